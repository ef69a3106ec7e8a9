#include "platform/DataFile.h"

#include "platform/Logging.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const FileErrorTexts* g_texts = nullptr;
std::function<int(const QString&)> g_readFault;

QSet<QString>& unreadableFiles()
{
    static QSet<QString> files;
    return files;
}

// The key a file is remembered by: the file a path finally names, absolute and clean.
QString fileKey(const QString& path) { return QDir::cleanPath(QFileInfo(resolvedFilePath(path)).absoluteFilePath()); }

} // namespace

void setFileErrorTexts(const FileErrorTexts* texts) { g_texts = texts; }

QString fileErrorText(int code)
{
    if (g_texts) {
        const FileErrorTexts& t = *g_texts;
        switch (code) {
        case ENOSPC: return t.noSpace;
        case EDQUOT: return t.quotaExceeded;
        case EROFS: return t.readOnly;
        case EACCES:
        case EPERM: return t.noPermission;
        case EFBIG: return t.tooLarge;
        case EIO: return t.ioError;
        case EISDIR: return t.isFolder;
        case ENOENT: return t.notFound;
        case NotRegularFileError: return t.notRegular;
        case NotReadBeforeError: return t.notReadBefore;
        default: break;
        }
    }
    switch (code) {
    case NotRegularFileError: return QStringLiteral("Not a regular file");
    case NotReadBeforeError: return QStringLiteral("The file could not be read, so it was left as it is");
    default: return QString::fromLocal8Bit(std::strerror(code));
    }
}

QString resolvedFilePath(const QString& path)
{
    QString current = path;
    // The system's own limit of links in a row; a loop ends here and the
    // last name is used, where opening it then fails with its reason.
    for (int hops = 0; hops < 40; ++hops) {
        const QByteArray native = QFile::encodeName(current);
        struct stat st {};
        if (::lstat(native.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(native.constData(), target.data(), size_t(target.size()));
        if (n <= 0 || n >= target.size())
            return current;
        target.truncate(n);
        const QString next = QFile::decodeName(target);
        current = QDir::isAbsolutePath(next) ? next : QFileInfo(current).dir().filePath(next);
    }
    return current;
}

int dataFileRefusal(const QString& path)
{
    const QString target = resolvedFilePath(path);
    struct stat st {};
    if (::stat(QFile::encodeName(target).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return NotRegularFileError;
    if (unreadableFiles().contains(fileKey(target)))
        return NotReadBeforeError;
    return 0;
}

namespace {
// Reads at most `limit` bytes of a data file (the whole of it when negative).
DataFileRead readDataFileUpTo(const QString& path, QByteArray* bytes, int* errorCode, qint64 limit)
{
    bytes->clear();
    int code = 0;
    const auto fail = [&](int e) {
        if (errorCode)
            *errorCode = e;
        if (e != NotRegularFileError)
            unreadableFiles().insert(fileKey(path));
        qCWarning(lcFiles).noquote() << "reading" << path << "failed:" << fileErrorText(e);
        bytes->clear();
        return DataFileRead::Failed;
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        code = errno;
        // No file at the name (ENOTDIR: a part of the folder is a file).
        if (code == ENOENT || code == ENOTDIR) {
            if (errorCode)
                *errorCode = code;
            return DataFileRead::Missing;
        }
        return fail(code);
    }
    // Never opened unless regular: opening a device can have effects of its own.
    if (!S_ISREG(st.st_mode))
        return fail(NotRegularFileError);
    // Non-blocking, should a FIFO have taken the file's place since the look.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(NotRegularFileError);
    }
    if (g_readFault && (code = g_readFault(path)) != 0) {
        ::close(fd);
        return fail(code);
    }
    if (st.st_size > 0)
        bytes->reserve(qsizetype(limit < 0 ? st.st_size : std::min<qint64>(st.st_size, limit)));
    char buf[65536];
    while (limit < 0 || bytes->size() < limit) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            code = errno;
            ::close(fd);
            return fail(code);
        }
        if (n == 0)
            break;
        bytes->append(buf, qsizetype(n));
    }
    ::close(fd);
    if (errorCode)
        *errorCode = 0;
    return DataFileRead::Read;
}
} // namespace

DataFileRead readDataFile(const QString& path, QByteArray* bytes, int* errorCode)
{
    return readDataFileUpTo(path, bytes, errorCode, -1);
}

int reportUnreadableDataFiles(const QStringList& paths)
{
    QStringList lines;
    for (const QString& path : paths) {
        // The start of each file is enough to tell: the files are read in full
        // by the start-up steps that use them (a large log would otherwise be
        // read twice), and a failure there is remembered all the same.
        QByteArray bytes;
        int code = 0;
        if (readDataFileUpTo(path, &bytes, &code, 64 * 1024) == DataFileRead::Failed)
            lines.append(QDir::toNativeSeparators(path) + QStringLiteral(": ") + fileErrorText(code));
    }
    if (!lines.isEmpty()) {
        const QString text = g_texts ? g_texts->cannotRead : QStringLiteral("These files cannot be read:\n%1");
        showMessage(text.arg(lines.join(QLatin1Char('\n'))), MsgIcon::Exclamation);
    }
    return int(lines.size());
}

bool makePrivateFolder(const QString& path, QString* error)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (const QString& part : parts) {
        at += QLatin1Char('/') + part;
        if (::mkdir(QFile::encodeName(at).constData(), 0700) != 0 && errno != EEXIST) {
            if (error)
                *error = fileErrorText(errno);
            return false;
        }
    }
    if (QFileInfo(clean).isDir())
        return true;
    if (error)
        *error = fileErrorText(ENOTDIR);
    return false;
}

void setDataFileReadFault(std::function<int(const QString& path)> fault) { g_readFault = std::move(fault); }

void forgetUnreadableDataFiles() { unreadableFiles().clear(); }
