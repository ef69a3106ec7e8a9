#include "platform/AtomicFile.h"

#include "platform/DataFile.h"
#include "platform/Logging.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool fail(int code, QString* error)
{
    if (error)
        *error = fileErrorText(code);
    return false;
}

// Writes `content` to a new temporary file beside `target` and renames it over
// `target`. `keep` holds the mode and owner to give it (from the file it
// replaces), or is null for a new file of the owner only.
bool replaceFile(const QString& target, const QByteArray& content, const struct stat* keep, QString* error)
{
    QByteArray temp = QFile::encodeName(target) + ".XXXXXX";
    // mkstemp makes the file 0600 and never opens an existing name.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno, error);
    int code = 0;
    const char* p = content.constData();
    qsizetype left = content.size();
    while (left > 0 && code == 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            code = errno;
        else {
            p += n;
            left -= n;
        }
    }
    if (code == 0 && keep) {
        // Only root can give a file away; for it the file keeps its owner, for
        // anyone else it already has the owner it had.
        if (::geteuid() == 0) {
            [[maybe_unused]] const int owned = ::fchown(fd, keep->st_uid, keep->st_gid);
        }
        if (::fchmod(fd, keep->st_mode & 07777) != 0)
            code = errno;
    }
    if (code == 0 && ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temp.constData(), QFile::encodeName(target).constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temp.constData());
        return fail(code, error);
    }
    // Makes the rename itself durable.
    const int dir = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

namespace {

bool replaceAtomically(const QString& path, const QByteArray& content, QString* error)
{
    const QString target = resolvedFilePath(path);
    if (const int refusal = dataFileRefusal(target))
        return fail(refusal, error);
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0)
        return replaceFile(target, content, &st, error);
    if (errno != ENOENT)
        return fail(errno, error);
    return replaceFile(target, content, nullptr, error);
}

// Every failed write is put on record with the file and the reason.
bool logged(bool written, const QString& path, const QString& reason, QString* error)
{
    if (!written)
        qCWarning(lcFiles).noquote() << "writing" << path << "failed:" << reason;
    if (error)
        *error = reason;
    return written;
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& content, QString* error)
{
    QString reason;
    return logged(replaceAtomically(path, content, &reason), path, reason, error);
}

bool writeFreshFile(const QString& path, const QByteArray& content, QString* error)
{
    QString reason;
    return logged(replaceFile(path, content, nullptr, &reason), path, reason, error);
}
