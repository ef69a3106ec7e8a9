#pragma once
#include <QString>

// The words of lumora-send, one table per edition (CliTexts_fi.cpp,
// CliTexts_sv.cpp); each program links one.
struct CliTexts {
    QString help;                // the whole --help text
    QString version;             // "%1": the version
    QString tryHelp;             // added after a mistake on the command line
    QString unknownArgument;     // %1
    QString missingValue;        // %1: the option
    QString badLanguage;         // %1
    QString oneSelection;        // exactly one of --to, --group, --marked
    QString oneMessage;          // --message and --message-file together
    QString badNumber;           // %1
    QString noSuchGroup;         // %1
    QString messageUnreadable;   // %1 the file, %2 the reason
    QString noDataFolder;        // %1 the folder
    QString profileMissing;      // %1 the profile file
    QString directoryUnreadable; // %1 the reason
    QString passwordPrompt;      // asked on the terminal
    QString passwordNeeded;      // no terminal to ask on and no --password-file
    QString passwordUnreadable;  // %1 the file, %2 the reason
    QString pinPrompt;           // the SIM's PIN, asked on the terminal
    QString pinNeeded;           // no terminal to ask on and no --pin-file
    QString pinUnreadable;       // %1 the file, %2 the reason
    QString portInUse;           // %1 the device
    QString dryRunUnusable;      // a number no message can be sent to
    QString dryRunNoCentre;      // the data card profile without a chosen centre
};

const CliTexts& cliTexts();
