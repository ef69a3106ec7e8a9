/*
 * Makes sure a profile file exists and gives group and others no permissions, creating it empty
 * when it is missing.
 */
#include "settings/PrivateProfileFile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool keepProfileFilePrivate(const QString& path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return false;
        // O_EXCL: never follow a link or take over a file someone else just made.
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        ::close(fd);
        return true;
    }
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode);
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return true;
    // Clears the group and other bits and keeps the owner's, so 0644 becomes 0600 and 0755 becomes
    // 0700.
    return ::chmod(native.constData(), st.st_mode & (S_IRWXU)) == 0;
}
