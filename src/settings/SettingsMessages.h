#pragma once
#include <QString>

// Messages about the settings files in this edition.
struct SettingsMessageTexts {
    QString notSaved;        // %1: the file that could not be written
    QString passwordNotKept; // the password would not read back as typed
};

const SettingsMessageTexts& settingsMessageTexts();

// Tells the user that settings could not be written to `file`, which keeps
// what it held before.
void reportSettingsNotSaved(const QString& file);
