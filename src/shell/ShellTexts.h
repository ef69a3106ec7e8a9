#pragma once
#include <QString>

// The edition's captions of the main window, set when it loads, the edition
// constant that the About box tests, and the answers of the command line.
struct ShellTexts {
    QString editionConstant; // "RUOTSI" in the Swedish edition, empty in the Finnish
    QString label4Suffix;    // after the remaining count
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
    QString puhelin;
    QString omatasetukset;
    QString nimmari;
    QString poista;
    QString lope;
    QString vakioviestit;
    QString miten;
    QString tieto;
    QString apua;
    QString help;
    QString tuo;
    QString vie;
    QString merkitse;

    // Start-up's messages about the data folder and the single-instance check.
    QString dataFolderCreate;         // %1 the missing folder, %2 the default folder
    QString dataFolderNotCreated;     // %1 the folder, %2 the system's reason
    QString dataFolderDefaultSaved;   // %1 the index file, %2 the folder now used
    QString dataFolderDefaultThisRun; // %1 the folder used for this run
    QString dataFolderUnusable;       // %1 the folder, %2 the reason; start-up ends
    QString instanceCheckFailed;      // %1 the reason
    QString instanceFolderNotPrivate; // %1 the folder
    QString instanceForeignSocket;    // %1 the socket

    // The close box pressed while a send runs: Yes cancels it and closes.
    QString closeDuringSend;

    // The command line, answered before any window is made.
    QString usage;         // --help: the options, several lines
    QString version;       // --version; %1 is the version number
    QString unknownOption; // %1 is the option refused
    QString noDisplay;     // one line: no display, and how to run on a virtual one

    // The edition's help file and the anchors in it that F1 opens in each dialog.
    QString helpLanguage;  // "fi" or "sv": lumora_fi.hlp or lumora_sv.hlp
    QString topicSettings; // the communication settings dialog
    QString topicTcpip;    // the TCP/IP settings and the password prompt
    QString topicPhone;    // the phone profile and its PIN prompt
    QString topicNickname;
    QString topicStandard; // the standard messages
    QString topicLog;
};

const ShellTexts& shellTexts();
