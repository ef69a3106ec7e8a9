#pragma once
#include <QString>

// The recipient directory's message texts in the edition's language.
struct DirectoryTexts {
    // The delete question is deleteQuestionStart + name + deleteQuestionEnd.
    QString deleteQuestionStart;
    QString deleteQuestionEnd;
    // %1 the file, %2 the system's reason.
    QString writeFailed;
    QString readFailed;
    // The same for a rewrite or sort that failed after the page shown was
    // written in place, and for a page that could not be written in place.
    QString writeFailedAfterPage;
    QString pageWriteFailed;
};

const DirectoryTexts& directoryTexts();
