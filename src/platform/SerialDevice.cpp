#include "platform/SerialDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

namespace {

// The speeds termios names with a B constant.
struct SpeedCode {
    int bps;
    speed_t code;
};
constexpr SpeedCode kSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

QString inUseText(const QString& path) { return QStringLiteral("%1 is in use by another program").arg(path); }

bool standardSpeed(int bps, speed_t* code)
{
    for (const SpeedCode& s : kSpeeds) {
        if (s.bps == bps) {
            *code = s.code;
            return true;
        }
    }
    return false;
}

#ifdef __linux__
// Speeds without a B constant (14400 is one the settings dialog offers) are set
// through the kernel's termios2 with BOTHER. Its header clashes with glibc's
// <termios.h>, so the layout and the request numbers are spelt out here; they
// are part of the kernel's stable interface.
struct KernelTermios2 {
    tcflag_t c_iflag;
    tcflag_t c_oflag;
    tcflag_t c_cflag;
    tcflag_t c_lflag;
    cc_t c_line;
    cc_t c_cc[19];
    speed_t c_ispeed;
    speed_t c_ospeed;
};
constexpr unsigned long kGetTermios2 = _IOR('T', 0x2A, KernelTermios2);
constexpr unsigned long kSetTermios2 = _IOW('T', 0x2B, KernelTermios2);
constexpr tcflag_t kOtherSpeed = 0010000; // BOTHER
constexpr tcflag_t kInputSpeedShift = 16; // IBSHIFT

bool setOtherSpeed(int fd, int bps)
{
    KernelTermios2 t{};
    if (::ioctl(fd, kGetTermios2, &t) != 0)
        return false;
    t.c_cflag &= ~(CBAUD | (CBAUD << kInputSpeedShift));
    t.c_cflag |= kOtherSpeed | (kOtherSpeed << kInputSpeedShift);
    t.c_ispeed = speed_t(bps);
    t.c_ospeed = speed_t(bps);
    if (::ioctl(fd, kSetTermios2, &t) != 0)
        return false;
    KernelTermios2 back{};
    return ::ioctl(fd, kGetTermios2, &back) == 0 && back.c_ospeed == speed_t(bps);
}
#endif

// Unix98 pseudo-terminal slaves have majors 136 to 143.
bool isPseudoTerminal(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= 136 && major(st.st_rdev) <= 143;
}

tcflag_t sizeFlag(int dataBits)
{
    switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
    }
}

} // namespace

SerialDevice::~SerialDevice() { close(); }

bool SerialDevice::supports(const SerialLineSettings& settings, QString* why)
{
    QString reason;
    if (settings.speed <= 0)
        reason = QStringLiteral("speed %1 is not possible").arg(settings.speed);
    else if (settings.dataBits < 5 || settings.dataBits > 8)
        reason = QStringLiteral("%1 data bits are not possible (5 to 8)").arg(settings.dataBits);
#ifndef __linux__
    else if (speed_t code; !standardSpeed(settings.speed, &code))
        reason = QStringLiteral("speed %1 is not supported").arg(settings.speed);
#endif
    if (why)
        *why = reason;
    return reason.isEmpty();
}

bool SerialDevice::inUse(const QString& path)
{
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY;
    const bool busy = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return busy;
}

bool SerialDevice::fail(const QString& what, int err)
{
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err));
    return false;
}

bool SerialDevice::open(const QString& path, const SerialLineSettings& settings)
{
    close();
    m_error.clear();
    QString why;
    if (!supports(settings, &why)) {
        m_error = why;
        return false;
    }
    // Non-blocking, so that opening does not wait for carrier detect and no read
    // or write ever waits for the line.
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EBUSY) {
        m_error = inUseText(path);
        return false;
    }
    if (fd < 0)
        return fail(QStringLiteral("cannot open %1").arg(path), errno);
    if (!::isatty(fd)) {
        ::close(fd);
        m_error = QStringLiteral("%1 is not a serial device").arg(path);
        return false;
    }
    // One sender per port: the window and the command-line sender both lock the
    // device, and the second one is refused instead of mixing its commands into
    // the first one's call. The exclusive mode below does not hold for root.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        m_error = inUseText(path);
        return false;
    }
    m_fd = fd;
    m_path = path;
    // Keep other programs off the port while it is in use, as the Windows driver
    // does. Not every device supports it; that is no reason to fail.
    ::ioctl(fd, TIOCEXCL);
    if (!configure(settings)) {
        const QString reason = m_error;
        close();
        m_error = reason;
        return false;
    }
    // Raise DTR so that a modem listens to commands. On a pseudo-terminal the
    // modem-line ioctls fail with ENOTTY; a pty has no such lines, so ignore it.
    int lines = TIOCM_DTR;
    ::ioctl(fd, TIOCMBIS, &lines);
    return true;
}

void SerialDevice::close()
{
    if (m_fd < 0)
        return;
    // Closing discards both queues, as the Windows serial control did; callers
    // wait for their last command to go out before they close. Leaving output
    // queued would also make close() block in the kernel for up to half a
    // minute when flow control holds it back.
    ::tcflush(m_fd, TCIOFLUSH);
    ::ioctl(m_fd, TIOCNXCL);
    ::close(m_fd);
    m_fd = -1;
    m_pending.clear();
}

bool SerialDevice::configure(const SerialLineSettings& settings)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("the device is not open");
        return false;
    }
    QString why;
    if (!supports(settings, &why)) {
        m_error = why;
        return false;
    }
    termios old{};
    if (::tcgetattr(m_fd, &old) != 0)
        return fail(QStringLiteral("cannot read the line settings of %1").arg(m_path), errno);

    termios t = old;
    ::cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD | HUPCL;
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= sizeFlag(settings.dataBits);
    switch (settings.parity) {
    case SerialLineSettings::Parity::None: break;
    case SerialLineSettings::Parity::Odd: t.c_cflag |= PARENB | PARODD; break;
    case SerialLineSettings::Parity::Even: t.c_cflag |= PARENB; break;
    // Stick parity: with CMSPAR the parity bit is always PARODD's value.
    case SerialLineSettings::Parity::Mark: t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case SerialLineSettings::Parity::Space: t.c_cflag |= PARENB | CMSPAR; break;
    }
    // termios knows one or two stop bits only. With five data bits the UART turns
    // CSTOPB into 1.5 stop bits by itself; with more, Linux can do no better than
    // 2, so 1.5 is sent as 2 (a receiver set for 1.5 accepts that).
    if (settings.stopBits != SerialLineSettings::StopBits::One)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (settings.xonXoff)
        t.c_iflag |= IXON | IXOFF;
    if (settings.rtsCts)
        t.c_cflag |= CRTSCTS;
    // One byte satisfies a read, and O_NONBLOCK turns "nothing there" into
    // EAGAIN; that keeps a read of 0 bytes for a device that has gone away.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;

    speed_t code = B9600;
    const bool standard = standardSpeed(settings.speed, &code);
    if (standard) {
        ::cfsetispeed(&t, code);
        ::cfsetospeed(&t, code);
#ifdef CIBAUD
        // A speed set through termios2 earlier leaves its own input speed in
        // CIBAUD, which glibc does not touch; zero there means "as output".
        t.c_cflag &= ~CIBAUD;
#endif
    }
    if (::tcsetattr(m_fd, TCSANOW, &t) != 0)
        return fail(QStringLiteral("cannot apply the line settings to %1").arg(m_path), errno);

    bool ok = true;
#ifdef __linux__
    if (!standard && !setOtherSpeed(m_fd, settings.speed)) {
        m_error = QStringLiteral("%1 does not support %2 bit/s").arg(m_path).arg(settings.speed);
        ok = false;
    }
#endif
    // tcsetattr succeeds when any part was applied; a driver that cannot do a
    // mode (stick parity, a character size) leaves it out quietly. Read back.
    termios back{};
    if (ok && ::tcgetattr(m_fd, &back) == 0) {
        tcflag_t wanted = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
        // A pseudo-terminal has no line to frame characters on: the kernel
        // always reports 8 bits without parity there, whatever was asked.
        if (isPseudoTerminal(m_fd))
            wanted &= ~(CSIZE | PARENB);
        if ((back.c_cflag & wanted) != (t.c_cflag & wanted)) {
            m_error = QStringLiteral("%1 refuses these line settings").arg(m_path);
            ok = false;
        } else if (standard && ::cfgetospeed(&back) != code) {
            m_error = QStringLiteral("%1 does not support %2 bit/s").arg(m_path).arg(settings.speed);
            ok = false;
        }
    }
    if (!ok)
        ::tcsetattr(m_fd, TCSANOW, &old);
    return ok;
}

bool SerialDevice::flushPending()
{
    while (!m_pending.isEmpty()) {
        const ssize_t n = ::write(m_fd, m_pending.constData(), size_t(m_pending.size()));
        if (n > 0) {
            m_pending.remove(0, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true; // the kernel buffer is full; try again on the next call
        return fail(QStringLiteral("cannot write to %1").arg(m_path), n < 0 ? errno : EIO);
    }
    return true;
}

bool SerialDevice::write(const QByteArray& bytes)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("the device is not open");
        return false;
    }
    m_pending += bytes;
    return flushPending();
}

bool SerialDevice::read(QByteArray* out)
{
    if (m_fd < 0) {
        m_error = QStringLiteral("the device is not open");
        return false;
    }
    if (!flushPending())
        return false;
    char buf[4096];
    // A device that writes as fast as this reads (a pty whose far end never
    // stops) would keep the loop going for ever; one call takes at most what a
    // pty or a serial driver queues, the rest waits for the next call.
    for (qsizetype taken = 0; taken < kMostPerRead;) {
        const ssize_t n = ::read(m_fd, buf, size_t(std::min<qsizetype>(sizeof buf, kMostPerRead - taken)));
        if (n > 0) {
            out->append(buf, n);
            taken += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return true;
        // 0 bytes with VMIN 1 is end of file: the device has been hung up or
        // removed. EIO and ENXIO mean the same on ttys.
        return fail(QStringLiteral("%1 has gone away").arg(m_path), n < 0 ? errno : EIO);
    }
    return true;
}
