/*
 * Start-up checks that need no widget: a file's size through stat(), the grid scroll range that
 * size implies, and whether the TCP profile file can be read.
 */
#include "shell/Startup.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

FileSizeQuery queryFileSize(const QString& path)
{
    FileSizeQuery q;
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        const int e = errno;
        q.status = e == ENOENT ? FileSizeQuery::NotFound : FileSizeQuery::Failed;
        q.error = QString::fromLocal8Bit(std::strerror(e));
        return q;
    }
    if (S_ISDIR(st.st_mode)) {
        q.status = FileSizeQuery::Failed;
        q.error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return q;
    }
    q.status = FileSizeQuery::Ok;
    q.size = st.st_size;
    return q;
}

short directoryScrollMaximum(qint64 bytes)
{
    // For example, 1173 bytes leave 357 beyond the eight rows, which is 3 steps with 51 over. That
    // is an exact half with an odd step count, so the result is 4. At 1071 bytes the result stays
    // at 2.
    const qint64 beyond = bytes - 8 * 102;
    if (beyond <= 0)
        return 0;
    qint64 steps = beyond / 102;
    const qint64 rest = beyond % 102;
    if (2 * rest > 102 || (2 * rest == 102 && steps % 2 == 1))
        ++steps;
    return short(std::min<qint64>(steps, 32767));
}

bool tcpProfileAvailable(const QString& dataFolder)
{
    // The file name is appended directly, so dataFolder must already end in a separator.
    const QFileInfo info(dataFolder + QStringLiteral("tcp.ini"));
    return info.isFile() && info.isReadable();
}
