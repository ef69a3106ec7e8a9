#pragma once
#include <QString>

// The log window's texts of one edition.
struct LogTexts {
    QString caption;        // window caption
    QString deleteButton;   // `Command3D1`
    QString closeButton;    // `OK`
    QString deleteQuestion; // "%1" is the whole line
    QString saveFailed;     // "%1" is the file, "%2" the reason
};

const LogTexts& logTexts();
