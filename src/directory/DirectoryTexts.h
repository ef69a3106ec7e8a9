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
    // The same for a rewrite that failed after the page shown was written in
    // place; for a page that could not be written in place; for a sort that
    // failed after the file was compacted.
    QString writeFailedAfterPage;
    QString pageWriteFailed;
    QString sortFailed;
};

const DirectoryTexts& directoryTexts();
