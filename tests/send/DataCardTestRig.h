#pragma once
// A data card on a real pseudo-terminal, answered in-process on every yield of
// the test clock, with the recipient directory and the sinks of one send.
#include "send/DataCard.h"
#include "simulator/DataCardPeer.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QtEndian>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <termios.h>
#include <unistd.h>

// One directory record: number 20, name 50, three groups of 10, mark.
inline QByteArray directoryRecord(const QByteArray& number, const QByteArray& name, bool marked,
                                  char pad = ' ')
{
    QByteArray r = number.leftJustified(20, pad, true) + name.leftJustified(50, pad, true) + QByteArray(30, pad);
    char mark[2];
    qToLittleEndian<qint16>(marked ? -1 : 0, mark);
    return r + QByteArray(mark, 2);
}

// The serial port as the program's component behaves on a pty slave: raw line,
// non-blocking reads, and a CommError for any access while closed or after the
// device has gone.
class PtySlavePort : public DataCardPort {
public:
    explicit PtySlavePort(QString path) : m_path(std::move(path)) {}
    ~PtySlavePort() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    void open() override
    {
        m_fd = ::open(m_path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (m_fd < 0)
            throw CommError("cannot open " + m_path.toStdString());
        termios t{};
        tcgetattr(m_fd, &t);
        cfmakeraw(&t);
        tcsetattr(m_fd, TCSANOW, &t);
    }
    void close() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    void output(const QByteArray& bytes) override
    {
        if (m_fd < 0 || ::write(m_fd, bytes.constData(), size_t(bytes.size())) != bytes.size())
            throw CommError("write on a closed port");
    }
    QByteArray input() override
    {
        if (m_fd < 0)
            throw CommError("read on a closed port");
        QByteArray in;
        char buf[256];
        for (;;) {
            const ssize_t n = ::read(m_fd, buf, sizeof buf);
            if (n > 0)
                in.append(buf, n);
            else if (n < 0 && errno == EAGAIN)
                return in;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                throw CommError(std::string("the device has gone: ") + std::strerror(errno));
        }
    }
    bool isOpen() const { return m_fd >= 0; }

private:
    QString m_path;
    int m_fd = -1;
};

#ifdef DATACARD_TEST_OVER_COMM1
// The program's own serial component on the pty slave, reached as port COM1
// through the index file.
class RigPort {
public:
    RigPort(const TempDir& dir, const QString& device) : m_comm(dir.file("lumora.ini"))
    {
        dir.write("lumora.ini", "[Sarjaportit]\r\nCOM1=" + device.toLocal8Bit() + "\r\n");
        m_comm.setIndexFile(dir.file("lumora.ini"));
        m_comm.CommPort(1);
    }
    void send(const DataCardJob& job) { SendByDataCard(m_comm, job); }
    bool isOpen() const { return m_comm.PortOpen(); }
    void cancel() { m_comm.PortOpen(false); }

private:
    Comm1 m_comm;
};
#else
class RigPort {
public:
    RigPort(const TempDir&, const QString& device) : m_port(device) {}
    void send(const DataCardJob& job) { SendByDataCard(m_port, job); }
    bool isOpen() const { return m_port.isOpen(); }
    void cancel() { m_port.close(); }

private:
    PtySlavePort m_port;
};
#endif

class DataCardRig {
public:
    explicit DataCardRig(DataCardPeerOptions options = {}) : peer(std::move(options)), port(dir, pty.slavePath())
    {
        clock.onYield([this] {
            pty.pump(peer, 2);
            if (onYield)
                onYield();
        });
        job.directoryFile = dir.file("vastaan.dat");
        job.settings.selectedCentre = 0;
        job.settings.numero = {"+358405202000", "+358405202999", "", ""};
        job.message = "Hei";
        job.addResultLine = [this](const QString& l) { results += l; };
        job.addLogLine = [this](const QString& l) { logLines += l; };
        job.now = [] { return QDateTime(QDate(2026, 12, 7), QTime(9, 5)); };
    }

    void writeDirectory(const QList<QByteArray>& records)
    {
        QByteArray all;
        for (const QByteArray& r : records)
            all += r;
        dir.write("vastaan.dat", all);
    }

    void run() { port.send(job); }

    TempDir dir;
    CardPty pty;
    DataCardPeer peer;
    RigPort port;
    TestClock clock{12 * 3600.0, 0.05};
    ScriptedMessageBoxes boxes;
    DataCardJob job;
    QStringList results;
    QStringList logLines;
    std::function<void()> onYield;
};
