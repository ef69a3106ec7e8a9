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

    // Start-up's messages about the data folder and the single-instance check.
    QString dataFolderCreate;        // %1 the missing folder, %2 the default folder
    QString dataFolderNotCreated;    // %1 the folder, %2 the system's reason
    QString dataFolderDefaultSaved;  // %1 the index file, %2 the folder now used
    QString dataFolderDefaultThisRun; // %1 the folder used for this run
    QString dataFolderUnusable;      // %1 the folder, %2 the reason; start-up ends
    QString instanceCheckFailed;     // %1 the reason
    QString instanceFolderNotPrivate; // %1 the folder
    QString instanceForeignSocket;   // %1 the socket
};

const ShellTexts& shellTexts();
