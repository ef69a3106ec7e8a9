/*
 * Takes an exclusive flock on a lock file, waiting while another holder has it, and keeps the
 * descriptor until destruction; any failure leaves m_fd at -1.
 */
#include "platform/FileLock.h"

#include "platform/Logging.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

FileLock::FileLock(const QString& lockFile)
{
    const QByteArray native = lockFile.toLocal8Bit();
    // O_NOFOLLOW makes the open fail when the name is a symbolic link.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        qCWarning(lcFiles) << "the lock file" << lockFile << "cannot be opened:" << std::strerror(errno);
        return;
    }
    int rc;
    do
        rc = ::flock(fd, LOCK_EX);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        qCWarning(lcFiles) << "the lock file" << lockFile << "cannot be locked:" << std::strerror(errno);
        ::close(fd);
        return;
    }
    m_fd = fd;
}

FileLock::~FileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}
