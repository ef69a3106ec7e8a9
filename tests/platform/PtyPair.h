#pragma once
#include <QByteArray>
#include <QString>

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

// A pseudo-terminal pair for serial tests: the program opens slavePath() as its
// serial device; the test plays the other end through the master descriptor.
// Both ends share one set of line settings, so tcgetattr on the master shows
// what the program applied.
class PtyPair {
public:
    PtyPair()
    {
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return;
        m_slave = QString::fromLocal8Bit(::ptsname(m_master));
        // Keep the slave open ourselves too, so that the line is not hung up
        // between the program's close and reopen.
        m_hold = ::open(m_slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    }
    ~PtyPair()
    {
        closeMaster();
        if (m_hold >= 0)
            ::close(m_hold);
    }
    bool ok() const { return m_master >= 0 && m_hold >= 0; }
    QString slavePath() const { return m_slave; }
    int master() const { return m_master; }

    termios lineSettings() const
    {
        termios t{};
        ::tcgetattr(m_hold, &t);
        return t;
    }

    bool send(const QByteArray& bytes)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            else
                waitFor(POLLOUT);
        }
        return true;
    }

    // Reads until `count` bytes have arrived or a second passes without any.
    QByteArray receive(qsizetype count)
    {
        QByteArray got;
        char buf[4096];
        while (got.size() < count) {
            if (!waitFor(POLLIN))
                break;
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                break;
        }
        return got;
    }

    // Whether some data is waiting at the master within a short time.
    bool waitFor(short events, int ms = 1000)
    {
        pollfd p{m_master, events, 0};
        return ::poll(&p, 1, ms) > 0;
    }

    void closeMaster()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

private:
    int m_master = -1;
    int m_hold = -1;
    QString m_slave;
};
