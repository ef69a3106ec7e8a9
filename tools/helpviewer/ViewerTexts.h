#pragma once
#include <QString>

// The help viewer's own words in Finnish and Swedish, the languages of the two
// editions. The viewer speaks the language it is asked for, else the one the
// help file is written in, else the user's locale; Finnish when none says.
struct ViewerTexts {
    QString language; // "fi" or "sv"
    QString back;
    QString forward;
    QString contents;
    QString find;
    QString notFound; // a search went round the whole page without a hit
    QString title;    // window title when the page has none
    QString missingTitle;
    QString missingText; // %1: the file's path
    QString unreadableTitle;
    QString unreadableText; // %1: the file's path, %2: the system's reason
    QString whereHelpLives;
    QString guideResource; // the built-in guide to using help
};

const ViewerTexts& viewerTexts(const QString& language);

// explicitLanguage: from --lang; documentLanguage: the help file's own;
// localeName: e.g. "sv_FI". Each is used only when it is "fi" or "sv".
QString chooseLanguage(const QString& explicitLanguage, const QString& documentLanguage, const QString& localeName);
