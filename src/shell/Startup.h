#pragma once
#include <QString>
#include <QtGlobal>

// Start-up decisions of the main window that need no widget.

// The size of a file, telling a missing file apart from any other failure.
struct FileSizeQuery {
    enum Status { Ok, NotFound, Failed };
    Status status = NotFound;
    qint64 size = 0;
    QString error; // the system's description of a failure
};
FileSizeQuery queryFileSize(const QString& path);

// The grid scroll bar's maximum for a directory file of `bytes` bytes: one step
// per 102-byte record beyond the eight rows on show, i.e. bytes / 102 - 8
// rounded half to even, 0 when negative, at most the largest 16-bit value.
short directoryScrollMaximum(qint64 bytes);

// The TCP profile is offered only when its profile file can be read.
bool tcpProfileAvailable(const QString& dataFolder);
