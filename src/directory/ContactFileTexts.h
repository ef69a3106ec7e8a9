#pragma once
#include <QString>

// The edition's words for bringing people in from files and taking them out.
struct ContactFileTexts {
    QString importTitle;
    QString exportTitle;
    QString fileTypes; // the chooser's filters, ";;" between them
    QString csvType;   // the export chooser's CSV filter
    QString vcardType; // the export chooser's vCard filter
    QString summary;   // %1 added, %2 skipped
    QString headings;  // the preview's column headings, "|" between them
    QString add;       // what happens to a row
    QString skipDuplicate;
    QString skipNoNumber;
    QString skipTooLong;
    QString skipUnstorable;
    QString nameCut; // notes on a row that is added
    QString groupCut;
    QString unstorable;        // %1 the characters
    QString replaceUnstorable; // the consent box; %1 the characters
    QString columnName;        // the column choice of a CSV file
    QString columnNumber;
    QString columnGroup;
    QString columnNone;
    QString column; // %1 its number, %2 its first cell
    QString firstRowHeader;
    QString importButton;
    QString cancelButton;
    QString readFailed;  // %1 the file, %2 the reason
    QString onlyMarked;  // %1 marked, %2 all
    QString replaceFile; // %1 the file
    QString writeFailed; // %1 the file, %2 the reason
    QString exported;    // %1 how many, %2 the file
    QString nothingToExport;
};

const ContactFileTexts& contactFileTexts();
