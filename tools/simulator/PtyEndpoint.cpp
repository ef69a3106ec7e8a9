/*
 * Joins a DevicePeer to the master side of a pseudo-terminal. The constructor hands the peer a
 * writer and a closer, open() makes the pair and starts watching the master, readMaster() passes
 * what the program writes on to the peer, and the peer's own writes queue in m_pending for
 * flush(). Until open() succeeds, and again after close(), the peer's writes are dropped.
 */
#include "PtyEndpoint.h"

#include "DevicePeer.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

PtyEndpoint::PtyEndpoint(DevicePeer& peer, QObject* parent) : QObject(parent), m_peer(peer)
{
    m_peer.setWriter([this](const QByteArray& bytes) { writeMaster(bytes); });
    m_peer.setCloser([this] { close(); });
}

PtyEndpoint::~PtyEndpoint()
{
    // The callbacks are cleared first, so a peer that outlives the endpoint stops calling into it.
    m_peer.setWriter({});
    m_peer.setCloser({});
    delete m_notifier;
    delete m_writeNotifier;
    if (m_master >= 0)
        ::close(m_master);
    if (m_slave >= 0)
        ::close(m_slave);
}

void PtyEndpoint::close()
{
    // A repeated close does nothing, so closed() is emitted only once.
    if (m_master < 0)
        return;
    if (m_trace)
        std::fprintf(stderr, "-- device closed\n");
    // The notifiers stop watching before their descriptor goes; they are deleted
    // later, since this may run inside one of their own signals.
    for (QSocketNotifier* n : {m_notifier, m_writeNotifier}) {
        if (n) {
            n->setEnabled(false);
            n->deleteLater();
        }
    }
    m_notifier = nullptr;
    m_writeNotifier = nullptr;
    ::close(m_master);
    m_master = -1;
    if (m_slave >= 0)
        ::close(m_slave);
    m_slave = -1;
    // Queued output is dropped, and closed() comes last, when isOpen() already answers false.
    m_pending.clear();
    emit closed();
}

bool PtyEndpoint::open()
{
    // O_NOCTTY keeps the pty from becoming the simulator's controlling terminal; grantpt and
    // unlockpt must succeed before the slave can be opened.
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    const char* name = ptsname(m_master);
    if (!name) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY);
    if (m_slave < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    termios t{};
    if (tcgetattr(m_slave, &t) == 0) {
        cfmakeraw(&t);
        tcsetattr(m_slave, TCSANOW, &t);
    }
    // Non-blocking, so reads end with EAGAIN, and a write to a full pty fails instead of stopping
    // the event loop.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readMaster(); });
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // A pty is almost always writable, so this notifier is enabled only while a write has been
    // refused; otherwise it would fire without end.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, [this] { flush(); });
    return true;
}

void PtyEndpoint::readMaster()
{
    char buf[4096];
    // The peer may close the device while it handles what it received.
    while (m_master >= 0) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            const QByteArray bytes(buf, n);
            if (m_trace)
                std::fprintf(stderr, "<< %s\n", bytes.toPercentEncoding(" /:+").constData());
            m_peer.received(bytes);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The loop also ends on end of file or on any other error.
        return; // EAGAIN: all read
    }
}

void PtyEndpoint::writeMaster(const QByteArray& bytes)
{
    // Bytes written while the device is closed are dropped.
    if (m_master < 0)
        return;
    if (m_trace)
        std::fprintf(stderr, ">> %s\n", bytes.toPercentEncoding(" /:+").constData());
    m_pending += bytes;
    flush();
}

void PtyEndpoint::flush()
{
    while (m_master >= 0) {
        if (m_pending.isEmpty()) {
            m_pending = m_peer.more();
            if (m_pending.isEmpty())
                break;
            // Traces once per mebibyte the peer hands out on its own: with 1,048,000 bytes so far
            // and 600 more, 1,048,600 modulo 1,048,576 is 24, which is below 600, so a line is
            // printed.
            if (m_trace && (m_moreBytes += m_pending.size()) % (1 << 20) < m_pending.size())
                std::fprintf(stderr, ">> ... %lld bytes of its own so far\n", static_cast<long long>(m_moreBytes));
        }
        const ssize_t n = ::write(m_master, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // The pty is full: go on when the program has read some.
            m_writeNotifier->setEnabled(true);
            return;
        }
        m_pending.clear(); // nobody can read it any more
        break;
    }
    // Reached when the queue is empty, when the peer has no more, or after a write error; after
    // close() the notifier is null.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(false);
}
