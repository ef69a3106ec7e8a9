/*
 * Runs a strict SMPP 3.4 server for tests. SmppTestServer accepts loopback TCP connections and
 * gives each socket a Connection. Each Connection buffers incoming octets, cuts them into whole
 * PDUs by command_length and dispatches each by command_id to the bind, submit_sm, enquire_link
 * and unbind handlers; pdu() builds every answer. BodyReader parses fields with a failure that
 * sticks, so one bad field fails the whole body, and decodeShortMessage and decodeGsm turn message
 * octets into text. All connections share the server's options, its throttle counter and its
 * record file, and a connection must bind before its submit_sm calls are accepted.
 */
#include "SmppTestServer.h"

#include <QJsonDocument>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

namespace {

// SMPP 3.4 command_id values. A response carries its request's id with the top bit set, so
// kEnquireLinkResp is kEnquireLink with 0x80000000 added, and kGenericNack is that bit alone.
constexpr quint32 kGenericNack = 0x80000000;
constexpr quint32 kBindTransmitter = 0x00000002;
constexpr quint32 kSubmitSm = 0x00000004;
constexpr quint32 kUnbind = 0x00000006;
constexpr quint32 kEnquireLink = 0x00000015;
constexpr quint32 kEnquireLinkResp = 0x80000015;

// The command_status values this server sends, each named for the SMPP 3.4 status it stands for.
constexpr quint32 kInvalidLength = 0x02;
constexpr quint32 kInvalidCommandId = 0x03;
constexpr quint32 kInvalidBindStatus = 0x04;
constexpr quint32 kAlreadyBound = 0x05;
constexpr quint32 kInvalidDestination = 0x0B;
constexpr quint32 kInvalidPassword = 0x0E;
constexpr quint32 kInvalidSystemId = 0x0F;
constexpr quint32 kThrottled = 0x58;

// Builds a 16-octet header of four big-endian words (command_length, command_id, command_status
// and sequence_number) followed by the body. command_length counts the header too, so an
// enquire_link_resp with no body has length 16 and a bind response with a 15-octet body has length
// 31.
QByteArray pdu(quint32 id, quint32 status, quint32 sequence, const QByteArray& body = {})
{
    QByteArray out(16, '\0');
    qToBigEndian<quint32>(quint32(16 + body.size()), out.data());
    qToBigEndian<quint32>(id, out.data() + 4);
    qToBigEndian<quint32>(status, out.data() + 8);
    qToBigEndian<quint32>(sequence, out.data() + 12);
    return out + body;
}

// Reads a PDU body field by field; any read past the end or a C-octet string
// without its NUL within its limit fails the whole body.
class BodyReader {
public:
    explicit BodyReader(const QByteArray& body) : m_body(body) {}
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos == m_body.size(); }
    QString error() const { return m_error; }

    // Once the reader has failed, every read returns 0 or empty, so a caller can read a whole body
    // and check ok() once at the end.
    quint8 u8(const char* name)
    {
        if (!need(1, name))
            return 0;
        return quint8(m_body[m_pos++]);
    }
    quint16 u16(const char* name)
    {
        if (!need(2, name))
            return 0;
        const quint16 v = qFromBigEndian<quint16>(m_body.constData() + m_pos);
        m_pos += 2;
        return v;
    }
    // `limit` counts the NUL, as the protocol's field sizes do.
    QByteArray cstring(const char* name, int limit)
    {
        if (!m_ok)
            return {};
        // The NUL is searched for from the current position. With limit 16 the string holds at
        // most 15 octets before its NUL, and a NUL right at m_pos gives an empty string that still
        // uses one octet.
        const qsizetype nul = m_body.indexOf('\0', m_pos);
        if (nul < 0 || nul - m_pos + 1 > limit) {
            fail(QStringLiteral("%1: no NUL within %2 octets").arg(name).arg(limit));
            return {};
        }
        QByteArray v = m_body.mid(m_pos, nul - m_pos);
        m_pos = nul + 1;
        return v;
    }
    QByteArray octets(const char* name, int n)
    {
        if (!need(n, name))
            return {};
        QByteArray v = m_body.mid(m_pos, n);
        m_pos += n;
        return v;
    }
    // Only the first failure's message is kept, so error() names the field that broke first.
    void fail(const QString& why)
    {
        if (m_ok)
            m_error = why;
        m_ok = false;
    }

private:
    // True while the reader is still good and at least n octets remain; otherwise the reader
    // fails, naming the field.
    bool need(int n, const char* name)
    {
        if (m_ok && m_body.size() - m_pos < n)
            fail(QStringLiteral("%1: body ends early").arg(name));
        return m_ok;
    }
    QByteArray m_body;
    qsizetype m_pos = 0;
    bool m_ok = true;
    QString m_error;
};

// An absolute or relative time field is empty or exactly 16 characters.
void checkTime(BodyReader& r, const QByteArray& v, const char* name)
{
    // The reader's limit of 17 already caps the field at 16 characters, so this check rejects
    // lengths 1 to 15.
    if (!v.isEmpty() && v.size() != 16)
        r.fail(QStringLiteral("%1: %2 characters").arg(name).arg(v.size()));
}

// The text of a short message in the alphabets this server reads: the GSM
// default alphabet (0, and the message-waiting and message-class groups that
// use it), IA5 (1), Latin-1 (3) and UCS-2 (8, and its message-waiting group).
// Octets those alphabets cannot hold fail the body. Any other coding is taken
// as it is and recorded as hex only; returns whether *text was decoded.
bool decodeShortMessage(int dataCoding, const QByteArray& octets, QString* text, BodyReader& r)
{
    // Values from 0xF0 up count as GSM only when bit 0x04 is clear: 0xF1 is decoded, while 0xF5
    // falls through and stays undecoded.
    const bool gsm = dataCoding == 0 || (dataCoding >= 0xC0 && dataCoding <= 0xDF) ||
                     (dataCoding >= 0xF0 && !(dataCoding & 0x04));
    const bool ucs2 = dataCoding == 8 || (dataCoding >= 0xE0 && dataCoding <= 0xEF);
    if (gsm) {
        bool ok = true;
        *text = decodeGsm(octets, &ok);
        if (!ok)
            r.fail(QStringLiteral("short_message is not GSM 03.38"));
        return ok;
    }
    // IA5 accepts octets only up to 0x7F, which Latin-1 decoding maps one to one.
    if (dataCoding == 1) {
        for (const char c : octets) {
            if (quint8(c) > 0x7F) {
                r.fail(QStringLiteral("short_message is not IA5"));
                return false;
            }
        }
        *text = QString::fromLatin1(octets);
        return true;
    }
    // Every octet is a Latin-1 character, so this coding never fails.
    if (dataCoding == 3) {
        *text = QString::fromLatin1(octets);
        return true;
    }
    if (ucs2) {
        // Each pair of octets is one big-endian UTF-16 code unit, so 6 octets give 3 characters
        // and an odd count fails. The text is appended to, so the caller passes it in empty.
        if (octets.size() % 2) {
            r.fail(QStringLiteral("UCS-2 short_message of %1 octets").arg(octets.size()));
            return false;
        }
        for (int i = 0; i < octets.size(); i += 2)
            *text += QChar(qFromBigEndian<quint16>(octets.constData() + i));
        return true;
    }
    // Any other coding leaves the body valid, and the caller records only the hex.
    return false;
}

// A child of the server that owns its socket. It deletes itself once the socket disconnects, which
// also deletes the socket. For one connection it keeps the read buffer, the sequence numbers seen,
// whether it is bound, the enquire_link awaiting a response, and the answer and message-id
// counters.
class Connection : public QObject {
public:
    Connection(QTcpSocket* socket, SmppTestServer* server) : QObject(server), m_socket(socket), m_server(server)
    {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, &Connection::onReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &QObject::deleteLater);
    }

private:
    // Errors are only recorded; each caller decides whether the client gets an answer.
    void error(const QString& detail) { m_server->record({{"event", "error"}, {"detail", detail}}); }

    // Writes are dropped once the socket has left the connected state, so an answer whose delay
    // ends after a disconnect is discarded.
    void write(const QByteArray& bytes)
    {
        if (m_socket->state() == QAbstractSocket::ConnectedState)
            m_socket->write(bytes);
    }

    void onReadyRead()
    {
        // PDUs may arrive split, or several in one read. The loop reads command_length from the
        // first 4 octets, waits while fewer octets than that have arrived, and otherwise cuts off
        // one whole PDU and handles it. For example, 36 buffered octets starting with length 16
        // give one PDU and leave 20 octets for the next pass. The state check ends the loop once a
        // handler has disconnected.
        m_buffer += m_socket->readAll();
        while (m_buffer.size() >= 4 && m_socket->state() == QAbstractSocket::ConnectedState) {
            const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
            // A length below the header size or above 4096 leaves no way to find the next PDU, so
            // the server answers generic_nack with sequence 0 and closes the connection.
            if (length < 16 || length > 4096) {
                error(QStringLiteral("command_length %1").arg(length));
                write(pdu(kGenericNack, kInvalidLength, 0));
                m_socket->disconnectFromHost();
                return;
            }
            if (quint32(m_buffer.size()) < length)
                return;
            const QByteArray whole = m_buffer.left(int(length));
            m_buffer.remove(0, int(length));
            handle(whole);
        }
    }

    void handle(const QByteArray& whole)
    {
        // Only whole PDUs of at least 16 octets reach handle(), so these header reads stay in
        // range.
        const quint32 id = qFromBigEndian<quint32>(whole.constData() + 4);
        const quint32 status = qFromBigEndian<quint32>(whole.constData() + 8);
        const quint32 sequence = qFromBigEndian<quint32>(whole.constData() + 12);
        const QByteArray body = whole.mid(16);

        // A response is accepted only for the one outstanding enquire_link, with its sequence,
        // status 0 and no body, and that clears m_enquireSequence. Any other response is recorded
        // as an error and gets no answer.
        if (id & 0x80000000u) {
            if (id == kEnquireLinkResp && m_enquireSequence && sequence == m_enquireSequence && status == 0 &&
                body.isEmpty()) {
                m_enquireSequence = 0;
                m_server->record({{"event", "enquire_link_resp"}});
            } else {
                error(QStringLiteral("unexpected response 0x%1 seq %2").arg(id, 8, 16, QChar('0')).arg(sequence));
            }
            return;
        }
        // A request with a nonzero status, or with a sequence that is 0, above 0x7FFFFFFF or
        // already used on this connection, is recorded as an error but still processed.
        if (status != 0)
            error(QStringLiteral("request 0x%1 with command_status %2").arg(id, 8, 16, QChar('0')).arg(status));
        if (sequence == 0 || sequence > 0x7FFFFFFFu || m_sequences.contains(sequence))
            error(QStringLiteral("sequence_number %1 reused or out of range").arg(sequence));
        m_sequences.insert(sequence);

        switch (id) {
        case kBindTransmitter: bind(sequence, body); break;
        case kSubmitSm: submit(sequence, body); break;
        case kEnquireLink:
            if (!body.isEmpty())
                error(QStringLiteral("enquire_link with a body"));
            // Answered even before a bind.
            write(pdu(kEnquireLinkResp, 0, sequence));
            break;
        case kUnbind:
            if (!body.isEmpty())
                error(QStringLiteral("unbind with a body"));
            if (m_enquireSequence)
                error(QStringLiteral("enquire_link left unanswered"));
            m_server->record({{"event", "unbind"}});
            // The answer is written before disconnectFromHost, which sends pending data before it
            // closes the socket.
            write(pdu(0x80000000u | kUnbind, 0, sequence));
            m_socket->disconnectFromHost();
            break;
        default:
            error(QStringLiteral("command_id 0x%1").arg(id, 8, 16, QChar('0')));
            write(pdu(kGenericNack, kInvalidCommandId, sequence));
        }
    }

    void bind(quint32 sequence, const QByteArray& body)
    {
        // Reads the bind_transmitter fields in order, each C-octet string with its protocol size.
        // addr_ton, addr_npi and address_range are read only to check the layout.
        BodyReader r(body);
        const QByteArray systemId = r.cstring("system_id", 16);
        const QByteArray password = r.cstring("password", 9);
        const QByteArray systemType = r.cstring("system_type", 13);
        const quint8 version = r.u8("interface_version");
        r.u8("addr_ton");
        r.u8("addr_npi");
        r.cstring("address_range", 41);
        if (r.ok() && !r.atEnd())
            r.fail(QStringLiteral("bind_transmitter: octets after address_range"));
        // The version is checked only when the layout is good, so a short body reports its missing
        // field rather than a version.
        if (r.ok() && version != 0x34)
            r.fail(QStringLiteral("interface_version 0x%1").arg(version, 2, 16, QChar('0')));
        // A malformed bind gets generic_nack with the length status, not a bind response.
        if (!r.ok()) {
            error(r.error());
            write(pdu(kGenericNack, kInvalidLength, sequence));
            return;
        }
        const SmppServerOptions& o = m_server->options();
        quint32 status = 0;
        // A second bind on a bound connection is refused before any credentials are compared, and
        // system_id is checked before password.
        if (m_bound)
            status = kAlreadyBound;
        else if (QString::fromLatin1(systemId) != o.systemId)
            status = kInvalidSystemId;
        else if (QString::fromLatin1(password) != o.password)
            status = kInvalidPassword;
        // The attempt is recorded before noBindAnswer is checked, so the record shows a bind even
        // when its answer is held back.
        m_server->record({{"event", "bind"},
                          {"system_id", QString::fromLatin1(systemId)},
                          {"system_type", QString::fromLatin1(systemType)},
                          {"accepted", status == 0}});
        if (o.noBindAnswer)
            return;
        if (status != 0) {
            write(pdu(0x80000000u | kBindTransmitter, status, sequence)); // no body on an error
            return;
        }
        m_bound = true;
        // The success body is a C-octet string: the literal's 14 characters plus its NUL make 15
        // octets.
        write(pdu(0x80000000u | kBindTransmitter, 0, sequence, QByteArray("LumoraTestSMSC", 15)));
        if (o.enquireLink) {
            // The only sequence for which handle() accepts an enquire_link_resp; a nonzero value
            // also marks the request as outstanding.
            m_enquireSequence = 0x40000000u;
            write(pdu(kEnquireLink, 0, m_enquireSequence));
        }
    }

    void submit(quint32 sequence, const QByteArray& body)
    {
        // Checked before the body is parsed, so an unbound client gets the bind-status error
        // whatever it sent.
        if (!m_bound) {
            error(QStringLiteral("submit_sm before bind"));
            write(pdu(0x80000000u | kSubmitSm, kInvalidBindStatus, sequence));
            return;
        }
        BodyReader r(body);
        const QByteArray serviceType = r.cstring("service_type", 6);
        const int sourceTon = r.u8("source_addr_ton");
        const int sourceNpi = r.u8("source_addr_npi");
        const QByteArray source = r.cstring("source_addr", 21);
        const int destTon = r.u8("dest_addr_ton");
        const int destNpi = r.u8("dest_addr_npi");
        const QByteArray destination = r.cstring("destination_addr", 21);
        const int esmClass = r.u8("esm_class");
        r.u8("protocol_id");
        r.u8("priority_flag");
        checkTime(r, r.cstring("schedule_delivery_time", 17), "schedule_delivery_time");
        checkTime(r, r.cstring("validity_period", 17), "validity_period");
        r.u8("registered_delivery");
        r.u8("replace_if_present_flag");
        const int dataCoding = r.u8("data_coding");
        r.u8("sm_default_msg_id");
        const int smLength = r.u8("sm_length");
        // A single octet holds at most 255, so this rejects only 255.
        if (r.ok() && smLength > 254)
            r.fail(QStringLiteral("sm_length %1").arg(smLength));
        const QByteArray shortMessage = r.octets("short_message", smLength);
        // Whatever follows short_message is read as TLVs: a 2-octet tag, a 2-octet length and that
        // many value octets, repeated to the end. A TLV cut short fails the body, and the values
        // are skipped unchecked.
        while (r.ok() && !r.atEnd()) {
            r.u16("tlv tag");
            r.octets("tlv value", r.u16("tlv length"));
        }
        if (r.ok() && destination.isEmpty())
            r.fail(QStringLiteral("empty destination_addr"));
        QString text;
        bool decoded = false;
        // Decoding runs only on a well-formed body and can itself fail it, for instance on GSM
        // octets above 0x7F.
        if (r.ok())
            decoded = decodeShortMessage(dataCoding, shortMessage, &text, r);
        if (!r.ok()) {
            error(r.error());
            write(pdu(kGenericNack, kInvalidLength, sequence));
            return;
        }
        const SmppServerOptions& o = m_server->options();
        quint32 status = 0;
        // Throttling comes first, so while the counter lasts even a submit to a refused number is
        // answered throttled. The counter is shared by all connections: with throttleFirst 2,
        // takeThrottle returns 2 and then 1, so the first two submits on the server are throttled
        // whichever connection sends them.
        if (m_server->takeThrottle())
            status = kThrottled;
        else if (o.refusedNumbers.contains(QString::fromLatin1(destination)))
            status = kInvalidDestination;
        // The octets are always recorded as hex; "text" is added only when they were decoded, and
        // "status" only when the submit is refused.
        QJsonObject event{{"event", status == 0 ? "message" : "refused"},
                          {"sequence", qint64(sequence)},
                          {"service_type", QString::fromLatin1(serviceType)},
                          {"source", QString::fromLatin1(source)},
                          {"source_ton", sourceTon},
                          {"source_npi", sourceNpi},
                          {"destination", QString::fromLatin1(destination)},
                          {"dest_ton", destTon},
                          {"dest_npi", destNpi},
                          {"esm_class", esmClass},
                          {"data_coding", dataCoding},
                          {"short_message", QString::fromLatin1(shortMessage.toHex())}};
        if (decoded)
            event.insert("text", text);
        if (status != 0)
            event.insert("status", qint64(status));
        m_server->record(event);
        // A silent server still records the submit but sends no answer.
        if (o.silent)
            return;
        // An accepted submit gets a message_id as a decimal C-octet string from a per-connection
        // counter, so the first message on every connection gets "1". A refused submit gets a
        // header only.
        const QByteArray answer = status == 0 ? pdu(0x80000000u | kSubmitSm, 0, sequence,
                                                    QByteArray::number(++m_messageIds) + '\0')
                                              : pdu(0x80000000u | kSubmitSm, status, sequence);
        // Refused answers also count toward closeAfter. With closeAfter 0 the connection closes
        // after its first answer, since m_answered is already 1 by then. The flush pushes the
        // answer out before the disconnect.
        auto send = [this, answer] {
            write(answer);
            ++m_answered;
            const int closeAfter = m_server->options().closeAfter;
            if (closeAfter >= 0 && m_answered >= closeAfter) {
                m_socket->flush();
                m_socket->disconnectFromHost();
            }
        };
        // The timer uses this connection as its context object, so it does not fire once the
        // connection has been deleted.
        if (o.delayMs > 0)
            QTimer::singleShot(o.delayMs, this, send);
        else
            send();
    }

    QTcpSocket* m_socket;
    SmppTestServer* m_server;
    QByteArray m_buffer;
    QSet<quint32> m_sequences;
    bool m_bound = false;
    // 0 while no enquire_link is waiting for its response.
    quint32 m_enquireSequence = 0;
    int m_answered = 0;
    int m_messageIds = 0;
};

} // namespace

// The throttle count starts from the options. The record file is opened only when a name is given;
// if opening fails, record() writes nothing.
SmppTestServer::SmppTestServer(const SmppServerOptions& options, const QString& recordFile, QObject* parent)
    : QObject(parent), m_options(options), m_record(recordFile), m_throttleLeft(options.throttleFirst)
{
    if (!recordFile.isEmpty())
        m_record.open(QIODevice::WriteOnly | QIODevice::Append);
    // Each signal drains every pending socket; the server becomes the parent of each new
    // Connection.
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection())
            new Connection(s, this);
    });
}

// Listens on loopback only; port 0 lets the system pick, and port() reads the choice back.
bool SmppTestServer::listen(quint16 port) { return m_server.listen(QHostAddress::LocalHost, port); }

void SmppTestServer::record(const QJsonObject& event)
{
    if (!m_record.isOpen())
        return;
    m_record.write(QJsonDocument(event).toJson(QJsonDocument::Compact) + '\n');
    m_record.flush();
}

// Unpacked means one octet per character. An octet above 0x7F, a 0x1B escape as the last octet, or
// an escape followed by a code the switch does not list sets *ok false and returns the text
// decoded so far. For example, 0x1B 0x28 gives '{'.
QString decodeGsm(const QByteArray& octets, bool* ok)
{
    static const char16_t basic[128] = {
        u'@',  0xA3, u'$',  0xA5,  0xE8,  0xE9,  0xF9,  0xEC,  0xF2,  0xC7,  u'\n', 0xD8, 0xF8, u'\r', 0xC5, 0xE5,
        0x394, u'_', 0x3A6, 0x393, 0x39B, 0x3A9, 0x3A0, 0x3A8, 0x3A3, 0x398, 0x39E, 0,    0xC6, 0xE6,  0xDF, 0xC9,
        u' ',  u'!', u'"',  u'#',  0xA4,  u'%',  u'&',  u'\'', u'(',  u')',  u'*',  u'+', u',', u'-',  u'.', u'/',
        u'0',  u'1', u'2',  u'3',  u'4',  u'5',  u'6',  u'7',  u'8',  u'9',  u':',  u';', u'<', u'=',  u'>', u'?',
        0xA1,  u'A', u'B',  u'C',  u'D',  u'E',  u'F',  u'G',  u'H',  u'I',  u'J',  u'K', u'L', u'M',  u'N', u'O',
        u'P',  u'Q', u'R',  u'S',  u'T',  u'U',  u'V',  u'W',  u'X',  u'Y',  u'Z',  0xC4, 0xD6, 0xD1,  0xDC, 0xA7,
        0xBF,  u'a', u'b',  u'c',  u'd',  u'e',  u'f',  u'g',  u'h',  u'i',  u'j',  u'k', u'l', u'm',  u'n', u'o',
        u'p',  u'q', u'r',  u's',  u't',  u'u',  u'v',  u'w',  u'x',  u'y',  u'z',  0xE4, 0xF6, 0xF1,  0xFC, 0xE0};
    QString out;
    *ok = true;
    for (int i = 0; i < octets.size(); ++i) {
        const quint8 c = quint8(octets[i]);
        if (c > 0x7F) {
            *ok = false;
            return out;
        }
        // Entry 0x1B of the table is 0 because that octet never reaches the lookup.
        if (c != 0x1B) {
            out += QChar(basic[c]);
            continue;
        }
        if (++i >= octets.size()) {
            *ok = false;
            return out;
        }
        switch (quint8(octets[i])) {
        case 0x0A: out += u'\f'; break;
        case 0x14: out += u'^'; break;
        case 0x28: out += u'{'; break;
        case 0x29: out += u'}'; break;
        case 0x2F: out += u'\\'; break;
        case 0x3C: out += u'['; break;
        case 0x3D: out += u'~'; break;
        case 0x3E: out += u']'; break;
        case 0x40: out += u'|'; break;
        case 0x65: out += QChar(0x20AC); break;
        default: *ok = false; return out;
        }
    }
    return out;
}
