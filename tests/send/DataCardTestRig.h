#pragma once
// A data card on a real pseudo-terminal, answered in-process on every yield of
// the test clock, with the recipient directory of one send.
#include "send/DataCard.h"
#include "send/RecipientRules.h"
#include "simulator/DataCardPeer.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/SendFakes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QtEndian>

// One directory record: number 20, name 50, three groups of 10, mark.
inline QByteArray directoryRecord(const QByteArray& number, const QByteArray& name, bool marked, char pad = ' ')
{
    QByteArray r = number.leftJustified(20, pad, true) + name.leftJustified(50, pad, true) + QByteArray(30, pad);
    char mark[2];
    qToLittleEndian<qint16>(marked ? -1 : 0, mark);
    return r + QByteArray(mark, 2);
}

// The card transport on the program's own serial component, the pty slave
// reached as port COM1 through the index file. send() runs the card's part of
// a send as the driver does: open, the card's recipients of "vastaan.dat" in
// the folder, close; the result lines go to *results as they are reported.
class RigPort {
public:
    RigPort(const TempDir& dir, const QString& device) : m_dir(dir), m_comm(dir.file("lumora.ini"))
    {
        dir.write("lumora.ini", "[Sarjaportit]\r\nCOM1=" + device.toLocal8Bit() + "\r\n");
        m_comm.CommPort(1);
    }
    void send(const SendJob& job, QStringList* results)
    {
        m_card.open(job);
        m_card.send(recipientsFor(TransportKind::DataCard, readRecipients(m_dir.file("vastaan.dat"))),
                    [results](const Recipient& r, SendOutcome o) { results->append(resultLine(o, r.name, r.number)); });
        m_card.close();
    }
    bool isOpen() const { return m_comm.PortOpen(); }
    // The progress panel's cancel while a wait yields.
    void cancel() { m_card.cancel(); }

private:
    const TempDir& m_dir;
    Comm1 m_comm;
    Comm1Line m_line{m_comm};
    FakePanel m_panel;
    DataCard m_card{m_line, m_panel};
};

class DataCardRig {
public:
    explicit DataCardRig(DataCardPeerOptions options = {}) : peer(std::move(options)), port(dir, pty.slavePath())
    {
        clock.onYield([this] {
            pty.pump(peer, 2);
            if (onYield)
                onYield();
        });
        job.profile = Profile::Dtp;
        job.settings.selectedCentre = 0;
        job.settings.numero = {"+358405202000", "+358405202999", "", ""};
        job.message = "Hei";
    }

    void writeDirectory(const QList<QByteArray>& records)
    {
        QByteArray all;
        for (const QByteArray& r : records)
            all += r;
        dir.write("vastaan.dat", all);
    }

    void run() { port.send(job, &results); }

    TempDir dir;
    CardPty pty;
    DataCardPeer peer;
    RigPort port;
    TestClock clock{12 * 3600.0, 0.05};
    ScriptedMessageBoxes boxes;
    SendJob job;
    QStringList results;
    std::function<void()> onYield;
};
