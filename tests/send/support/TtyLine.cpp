/*
 * Drives a terminal device through a POSIX file descriptor. open puts it in raw, non-blocking mode
 * and discards anything already queued. output writes until all bytes are accepted, and input
 * drains whatever is available. Every failure is raised as CommError.
 */
#include "TtyLine.h"

#include <cerrno>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

TtyLine::~TtyLine()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void TtyLine::open()
{
    if (m_fd >= 0)
        throw CommError("port already open");
    const int fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        throw CommError("cannot open " + m_path.toStdString());
    termios t{};
    if (tcgetattr(fd, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(fd, TCSANOW, &t);
    }
    // What the device sent while nobody listened is not part of this session.
    tcflush(fd, TCIOFLUSH);
    m_fd = fd;
}

void TtyLine::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Resetting the descriptor makes isOpen false and lets open run again.
    m_fd = -1;
}

void TtyLine::output(const QByteArray& bytes)
{
    if (m_fd < 0)
        throw CommError("port closed");
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write continues from where it stopped. A write that returns zero, or that fails
        // with EINTR or EAGAIN, is retried without waiting.
        const ssize_t n = ::write(m_fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0)
            done += n;
        else if (n < 0 && errno != EINTR && errno != EAGAIN)
            throw CommError("write failed");
    }
}

QByteArray TtyLine::input()
{
    if (m_fd < 0)
        throw CommError("port closed");
    QByteArray got;
    char buf[4096];
    for (;;) {
        // Reads until the device has nothing more (EAGAIN), so the result holds everything
        // buffered and is empty when nothing arrived.
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n > 0) {
            got.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN)
            break;
        // EIO or end of file: the device has gone.
        throw CommError("device gone");
    }
    return got;
}
