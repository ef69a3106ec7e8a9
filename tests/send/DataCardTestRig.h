#pragma once
// A data card on a real pseudo-terminal, answered in-process on every yield of
// the test clock, with the recipient directory and the sinks of one send.
#include "send/DataCard.h"
#include "simulator/DataCardPeer.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QtEndian>

// One directory record: number 20, name 50, three groups of 10, mark.
inline QByteArray directoryRecord(const QByteArray& number, const QByteArray& name, bool marked,
                                  char pad = ' ')
{
    QByteArray r =
        number.leftJustified(20, pad, true) + name.leftJustified(50, pad, true) + QByteArray(30, pad);
    char mark[2];
    qToLittleEndian<qint16>(marked ? -1 : 0, mark);
    return r + QByteArray(mark, 2);
}

// The program's own serial component on the pty slave, reached as port COM1
// through the index file.
class RigPort {
public:
    RigPort(const TempDir& dir, const QString& device) : m_comm(dir.file("lumora.ini"))
    {
        dir.write("lumora.ini", "[Sarjaportit]\r\nCOM1=" + device.toLocal8Bit() + "\r\n");
        m_comm.CommPort(1);
    }
    void send(const DataCardJob& job) { SendByDataCard(m_comm, job); }
    bool isOpen() const { return m_comm.PortOpen(); }
    // What the progress panel's cancel does to the port while a wait yields.
    void cancel() { m_comm.PortOpen(false); }

private:
    Comm1 m_comm;
};

class DataCardRig {
public:
    explicit DataCardRig(DataCardPeerOptions options = {})
        : peer(std::move(options)), port(dir, pty.slavePath())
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
