#pragma once
#include <QByteArray>
#include <QString>

// Replaces a file's whole content through a temporary file in the same folder,
// fsync and an atomic rename. On failure (read-only folder, full disk) the old
// file is left exactly as it was, and the reason, in the edition's words, is put
// into *error when given.
//
// A symbolic link at `path` stays: the file it leads to is the one replaced, so
// a linked file is updated rather than split in two. The replaced file keeps its
// mode; a new file is made for the owner only (0600). A path that is not a
// regular file, or a file that could not be read earlier in the run, is refused
// and left as it is (see DataFile.h).
bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error = nullptr);

// Writes a file made afresh for one use (an exchange file handed to another
// program): whatever is at `path`, a planted symbolic link included, is replaced
// by a new file of the owner only; a link's target is never touched.
bool writeFreshFile(const QString& path, const QByteArray& content, QString* error = nullptr);
