#pragma once
#include <QString>

// Messages about the settings files in this edition.
struct SettingsMessageTexts {
    QString notSaved;        // %1: the file that could not be written
    QString passwordNotKept; // the password would not read back as typed
    QString portNotUsable;   // %1: the port as stored, %2: the system's reason
    QString notAPort;        // the reason for a name that is neither COM1..COM4 nor a path
};

const SettingsMessageTexts& settingsMessageTexts();

// Tells the user that settings could not be written to `file`, which keeps
// what it held before.
void reportSettingsNotSaved(const QString& file);
