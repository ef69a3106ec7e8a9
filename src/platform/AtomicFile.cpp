#include "platform/AtomicFile.h"

#include <QSaveFile>

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.write(content) != content.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    // Qt buffers small writes and only writes them out while committing; a write
    // that fails there (full disk, file size limit) would still be committed,
    // replacing the old file with a cut one. Flushing first catches it.
    if (!f.flush()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}
