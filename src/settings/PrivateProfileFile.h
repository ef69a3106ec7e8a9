#pragma once
#include <QString>

// Profile files can hold a password whose encoding anyone can reverse, so they
// are kept readable and writable by their owner only. Called before a dialog
// writes a profile file: a missing file is created empty with mode 0600 (later
// writes replace it and keep that mode), an existing one that others may read
// or write is tightened to 0600. A path that is a folder is left alone.
// Returns false when the mode could not be set.
bool keepProfileFilePrivate(const QString& path);
