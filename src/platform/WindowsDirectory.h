#pragma once
#include <QString>

// The folder that plays the part of the Windows directory: it holds the user's
// index file "lumora.ini". On Linux this is "lumora/" in the user's
// configuration folder (XDG rules, usually ~/.config/lumora/). The folder is
// created when missing. The result always ends in "/".
QString windowsDirectory();

// Points windowsDirectory() at another folder (tests); an empty path restores the default.
void setWindowsDirectory(const QString& path);
