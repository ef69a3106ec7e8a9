#pragma once
#include <QString>

// The texts of the nickname and standard messages dialogs in one edition.
struct ComposeDialogTexts {
    // `nmerkki`
    QString nicknameCaption;
    QString nicknameLabel;
    QString cancelButton;
    // `vakiov`
    QString standardCaption;
    QString counterSuffix; // after the remaining count
    QString chooseButton;
    QString closeButton;
    QString chooseFirst;        // "&Valitse" with no message selected
    QString standardSaveFailed; // "%1" is the file, "%2" the reason
};

const ComposeDialogTexts& composeDialogTexts();
