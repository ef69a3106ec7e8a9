#pragma once
#include <QStringList>

struct AppPaths;

// The files the program reads and later saves: the index file, the directory,
// the log, the standard messages and the profile files.
QStringList startupDataFiles(const AppPaths& paths);

// Shows one message naming each of those files that exists but cannot be read
// (or is no regular file). Saves of such a file are refused for the rest of the
// run, so it stays as it is. Returns how many were named.
int reportUnreadableStartupFiles(const AppPaths& paths);
