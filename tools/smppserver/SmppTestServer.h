#pragma once
// A small SMPP 3.4 server for tests and demonstrations. It listens on 127.0.0.1
// only, reads every PDU strictly (lengths, field limits, NUL ends, sequence
// numbers, bind state) and writes one JSON line per event to its record file:
//   {"event":"bind", ...}           every bind attempt, "accepted" true or false
//   {"event":"message", ...}        every accepted submit_sm: its data_coding, the
//                                   octets as hex and, in the alphabets it reads
//                                   (GSM, IA5, Latin-1, UCS-2), its "text"
//   {"event":"refused", ...}        every submit_sm answered with an error
//   {"event":"enquire_link_resp"}   the client answered our enquire_link
//   {"event":"unbind"}
//   {"event":"error","detail":...}  a PDU that breaks the protocol
// Its own PDU reader is written independently of the client's codec, so a
// fault in one is not mirrored in the other.
#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTcpServer>

struct SmppServerOptions {
    QString systemId = QStringLiteral("lumora");
    QString password = QStringLiteral("secret");
    QStringList refusedNumbers; // answered ESME_RINVDSTADR with an empty body
    int closeAfter = -1;        // close the connection after answering this many submits
    int delayMs = 0;            // delay of every submit_sm_resp
    bool silent = false;        // never answer submit_sm
    bool noBindAnswer = false;  // never answer a bind
    bool enquireLink = false;   // send one enquire_link right after a successful bind
    int throttleFirst = 0;      // answer this many first submits ESME_RTHROTTLED
};

class SmppTestServer : public QObject {
    Q_OBJECT
public:
    SmppTestServer(const SmppServerOptions& options, const QString& recordFile, QObject* parent = nullptr);
    bool listen(quint16 port);
    quint16 port() const { return m_server.serverPort(); }

    void record(const QJsonObject& event);
    const SmppServerOptions& options() const { return m_options; }
    int takeThrottle() { return m_throttleLeft > 0 ? m_throttleLeft-- : 0; }

private:
    SmppServerOptions m_options;
    QTcpServer m_server;
    QFile m_record;
    int m_throttleLeft = 0;
};

// GSM 03.38 (unpacked, escape 0x1B for the extension table) to text; invalid
// octets are reported through *ok.
QString decodeGsm(const QByteArray& octets, bool* ok);
