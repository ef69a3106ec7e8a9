#pragma once
#include <QString>

// The edition's captions of the main window, set when it loads, and the
// edition constant that the About box tests.
struct ShellTexts {
    QString editionConstant;  // "RUOTSI" in the Swedish edition, empty in the Finnish
    QString label4Suffix;     // after the remaining count
    QString pane;
    QString versio;
    QString Label1;
    QString log;
    QString Command3D5;
    QString Command3D2;
    QString Command3D1;
    QString Label5;
    QString lähetä;
    QString caption;
    QString Command3D3;
    QString Command3D4;
    QString Tiedosto;
    QString asetu;
    QString dms;
    QString gsm;
    QString omatasetukset;
    QString nimmari;
    QString poista;
    QString lope;
    QString vakioviestit;
    QString miten;
    QString tieto;
    QString apua;
    QString help;
};

const ShellTexts& shellTexts();
