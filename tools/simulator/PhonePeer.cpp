/*
 * Plays the phone end of an AT conversation. received() splits incoming bytes into command lines,
 * or into PDU hex while an AT+CMGS prompt is open. commandLine() answers each line from the
 * options and the modes the program has set, and pduEnd() checks a finished PDU with Gammu's
 * decoder and turns it into records. Every answer goes through reply() or error(), which add the
 * unsolicited lines and, in Random mode, the noise; echo bytes and the prompt are written
 * directly. The options are copied in and change as the conversation goes on: a PIN entry readies
 * or locks the SIM.
 */
#include "PhonePeer.h"

#include <QDateTime>

#include <gammu.h>

namespace {

// Reads the big-endian UCS-2 strings Gammu keeps, two bytes per character, up to a pair of zero
// bytes; for example 00 41 00 42 00 00 gives "AB".
QString gammuText(const unsigned char* s)
{
    QString out;
    for (int i = 0; s[i] || s[i + 1]; i += 2)
        out += QChar(char16_t((s[i] << 8) | s[i + 1]));
    return out;
}

// An empty string counts as hex; pduEnd() then rejects it by its length.
bool isHex(const QByteArray& s)
{
    for (const char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

bool PhonePeer::hostileFromName(const QString& name, Hostile* out)
{
    static const std::pair<const char*, Hostile> names[] = {
        {"none", Hostile::None},
        {"random", Hostile::Random},
        {"close-in-command-mode", Hostile::CloseInCommandMode},
        {"close-after-prompt", Hostile::CloseAfterPrompt},
    };
    return modeFromName(names, name, out);
}

PhonePeer::PhonePeer(Options options) : m_options(std::move(options)), m_noise(m_options.seed) {}

void PhonePeer::unsolicitedLine()
{
    if (!m_options.unsolicited)
        return;
    // Cycles through the five lines, one per call, so the sixth call sends "RING" again.
    static const char* lines[] = {"RING", "+CMTI: \"SM\",3", "^RSSI: 17", "+CREG: 2", "+CDSI: \"SM\",4"};
    write(QByteArray("\r\n") + lines[m_unsolicited++ % std::size(lines)] + "\r\n");
}

void PhonePeer::reply(const QByteArray& lines)
{
    unsolicitedLine();
    QByteArray out = "\r\n" + lines + "\r\n";
    if (m_options.hostile == Hostile::Random) {
        // A small generator of its own keeps a trial repeatable byte for byte.
        for (int n = 0; n < 24; ++n) {
            // Each step of this linear congruential generator inserts one byte, taken from bits 16
            // to 23, at a position from the bits above 7, anywhere from the front to just past the
            // end; 24 bytes go into every reply.
            m_noise = m_noise * 1103515245u + 12345u;
            out.insert(int((m_noise >> 8) % quint32(out.size() + 1)), char(m_noise >> 16));
        }
    }
    write(out);
}

void PhonePeer::error(int code, bool cms)
{
    // Plain "ERROR" until AT+CMEE=1 or =2; after that the code, under +CMS for message service
    // errors and +CME for the rest.
    if (!m_numericErrors)
        reply("ERROR");
    else
        reply((cms ? "+CMS ERROR: " : "+CME ERROR: ") + QByteArray::number(code));
}

void PhonePeer::record(QJsonObject o)
{
    // Every record gets the time it was made, is kept for records() and then goes to the callback,
    // if one is set.
    o.insert(QStringLiteral("time"), QDateTime::currentMSecsSinceEpoch());
    m_records << o;
    if (m_onRecord)
        m_onRecord(o);
}

void PhonePeer::received(const QByteArray& bytes)
{
    // Closes on any bytes at all, so not even the first line gets an answer.
    if (m_options.hostile == Hostile::CloseInCommandMode) {
        closeDevice();
        return;
    }
    for (const char c : bytes) {
        // While a PDU is being typed, nothing is echoed, line ends are dropped, Ctrl-Z sends the
        // PDU and Esc cancels it.
        if (m_pduLength >= 0) {
            if (c == '\x1a' || c == '\x1b') {
                pduEnd(c == '\x1a');
            } else if (c != '\r' && c != '\n') {
                m_line += c;
            }
            continue;
        }
        // The echo includes the CR itself, just as the program typed it.
        if (m_echo)
            write(QByteArray(1, c));
        if (c == '\r') {
            const QByteArray line = m_line.trimmed();
            m_line.clear();
            // A line that is blank after trimming gets no answer at all.
            if (!line.isEmpty())
                commandLine(line);
        } else if (c != '\n') {
            m_line += c;
        }
    }
}

void PhonePeer::commandLine(const QByteArray& line)
{
    // Every line is logged as typed, before any check. It is matched upper-cased, so "at+csq"
    // works too, but the PIN itself is taken from the original line.
    m_commands << line;
    const QByteArray cmd = line.toUpper();
    if (!cmd.startsWith("AT")) {
        reply("ERROR");
    } else if (cmd == "AT" || cmd == "ATZ") {
        reply("OK");
    } else if (cmd == "ATE0" || cmd == "ATE1") {
        m_echo = cmd == "ATE1";
        reply("OK");
    } else if (cmd == "AT+CMEE=0" || cmd == "AT+CMEE=1" || cmd == "AT+CMEE=2") {
        m_numericErrors = cmd != "AT+CMEE=0";
        reply("OK");
    } else if (cmd == "AT+CPIN?") {
        static const char* states[] = {"READY", "SIM PIN", "SIM PUK"};
        // Indexed by the Sim enumerators in their order: Ready, Pin, Puk.
        reply(QByteArray("+CPIN: ") + states[int(m_options.sim)] + "\r\n\r\nOK");
    } else if (cmd.startsWith("AT+CPIN=")) {
        const QByteArray pin = line.mid(8).replace('"', "");
        if (m_options.sim != Sim::Pin) {
            error(m_options.sim == Sim::Puk ? 12 : 3, false); // PUK needed / not allowed
        } else if (pin == m_options.pin) {
            m_options.sim = Sim::Ready;
            reply("OK");
        } else {
            // With the default three attempts, the third wrong PIN moves the SIM to PUK, and any
            // further AT+CPIN= is answered with error 12.
            if (--m_options.pinAttempts <= 0)
                m_options.sim = Sim::Puk;
            error(16, false); // incorrect password
        }
    } else if (cmd.startsWith("AT+CPINR")) {
        // Never reports fewer than zero attempts left.
        reply("+CPINR: SIM PIN," + QByteArray::number(std::max(m_options.pinAttempts, 0)) + ",3\r\n\r\nOK");
    } else if (cmd == "AT+CREG?") {
        reply("+CREG: 0," + QByteArray::number(m_options.registration) + "\r\n\r\nOK");
    } else if (cmd == "AT+CSQ") {
        reply("+CSQ: " + QByteArray::number(m_options.rssi) + ",99\r\n\r\nOK");
    } else if (cmd == "AT+CGMI") {
        reply("Lumora Devices\r\n\r\nOK");
    } else if (cmd == "AT+CGMM") {
        reply("Phone Simulator 1\r\n\r\nOK");
    } else if (cmd == "AT+CMGF=0" || cmd == "AT+CMGF=1") {
        m_pduMode = cmd == "AT+CMGF=0";
        reply("OK");
    } else if (cmd.startsWith("AT+CMGS=")) {
        bool ok = false;
        const int length = cmd.mid(8).toInt(&ok);
        // The checks run in this order: SIM ready, then registered at home (1) or roaming (5),
        // then PDU mode with a length from 7 to 164 octets.
        if (m_options.sim != Sim::Ready)
            error(m_options.sim == Sim::Pin ? 311 : 316, true);
        else if (m_options.registration != 1 && m_options.registration != 5)
            error(331, true);
        else if (!m_pduMode || !ok || length < 7 || length > 164)
            error(304, true);
        else {
            m_pduLength = length;
            m_line.clear();
            unsolicitedLine();
            // The prompt bypasses reply(), so it carries no noise and no trailing line end.
            write("\r\n> ");
            if (m_options.hostile == Hostile::CloseAfterPrompt)
                closeDevice();
        }
    } else {
        error(4, false); // operation not supported
    }
}

void PhonePeer::pduEnd(bool send)
{
    const QByteArray hex = m_line;
    const int announced = m_pduLength;
    m_line.clear();
    // The PDU state ends before anything is answered, so whatever the outcome the next bytes are
    // read as commands again; Esc gets a plain OK.
    m_pduLength = -1;
    if (!send) {
        reply("OK");
        return;
    }
    auto problem = [this](const QString& what) {
        record({{QStringLiteral("event"), QStringLiteral("problem")}, {QStringLiteral("detail"), what}});
        error(304, true);
    };
    if (hex.size() % 2 || !isHex(hex))
        return problem(QStringLiteral("the PDU is not hex"));
    const QByteArray bytes = QByteArray::fromHex(hex);
    // The first octet gives the length of the service-centre part, which AT+CMGS does not count: a
    // PDU starting 00 with 20 octets after it matches AT+CMGS=20. An empty PDU leaves this 0 and
    // fails the size test, since AT+CMGS took at least 7, so bytes[centreOctets] below is in
    // range.
    const int centreOctets = bytes.isEmpty() ? 0 : 1 + quint8(bytes[0]);
    if (bytes.size() - centreOctets != announced)
        return problem(
            QStringLiteral("AT+CMGS announced %1 octets, %2 came").arg(announced).arg(bytes.size() - centreOctets));
    // The two low bits of the first TPDU octet give the message type; 01 is SMS-SUBMIT.
    if ((quint8(bytes[centreOctets]) & 0x03) != 0x01)
        return problem(QStringLiteral("not an SMS-SUBMIT"));

    GSM_SMSMessage sms{};
    size_t end = 0;
    const GSM_Error e = GSM_DecodePDUFrame(GSM_GetGlobalDebug(), &sms,
                                           reinterpret_cast<const unsigned char*>(bytes.constData()),
                                           size_t(bytes.size()), &end, TRUE);
    // Bytes left over after a frame that decodes are rejected as well.
    if (e != ERR_NONE || end != size_t(bytes.size()))
        return problem(QStringLiteral("the PDU does not decode"));
    const bool gsm = sms.Coding == SMS_Coding_Default_No_Compression;
    if (!gsm && sms.Coding != SMS_Coding_Unicode_No_Compression)
        return problem(QStringLiteral("a coding other than GSM 7-bit or UCS-2"));
    const bool concatenated = sms.UDH.Type == UDH_ConcatenatedMessages;
    if (sms.UDH.Type != UDH_NoUDH && !concatenated)
        return problem(QStringLiteral("a user data header other than concatenation"));
    if (concatenated && (sms.UDH.AllParts < 2 || sms.UDH.PartNumber < 1 || sms.UDH.PartNumber > sms.UDH.AllParts))
        return problem(QStringLiteral("a concatenation header out of range"));

    const QString to = gammuText(sms.Number);
    const QByteArray toKey = to.toLatin1();
    // A silent destination gets neither a reply nor a record. Neither a silent nor a refused
    // destination uses up a message reference.
    if (m_options.silentFor.contains(toKey))
        return;
    if (m_options.refuse.contains(toKey)) {
        const int code = m_options.refuse.value(toKey);
        record({{QStringLiteral("event"), QStringLiteral("refused")},
                {QStringLiteral("destination"), to},
                {QStringLiteral("code"), code}});
        error(code, true);
        return;
    }
    // The reference goes up before use and wraps at 256: the first message gets 1, the 256th gets
    // 0.
    reply("+CMGS: " + QByteArray::number(m_messageRef = (m_messageRef + 1) % 256) + "\r\n\r\nOK");

    QJsonObject message{{QStringLiteral("event"), QStringLiteral("message")},
                        {QStringLiteral("destination"), to},
                        {QStringLiteral("coding"), gsm ? QStringLiteral("gsm7") : QStringLiteral("ucs2")}};
    // The service centre the PDU names; none means the SIM's own.
    if (const QString centre = gammuText(sms.SMSC.Number); !centre.isEmpty())
        message.insert(QStringLiteral("centre"), centre);
    if (!concatenated) {
        message.insert(QStringLiteral("parts"), 1);
        message.insert(QStringLiteral("text"), gammuText(sms.Text));
        record(message);
        return;
    }
    // Parts are gathered under the destination and the 8-bit reference, so two long messages to
    // one number with different references stay apart.
    const QString key = to + QLatin1Char('/') + QString::number(sms.UDH.ID8bit);
    QStringList& parts = m_parts[key];
    // Parts must come in the order 1, 2, and so on, so part n finds n-1 parts gathered. A repeated
    // or skipped part discards the gathered parts and records a problem.
    if (parts.size() != sms.UDH.PartNumber - 1) {
        m_parts.remove(key);
        return problem(QStringLiteral("part %1 of %2 out of order").arg(sms.UDH.PartNumber).arg(sms.UDH.AllParts));
    }
    parts << gammuText(sms.Text);
    // Only the last part produces the "message" record.
    if (parts.size() < sms.UDH.AllParts)
        return;
    message.insert(QStringLiteral("parts"), sms.UDH.AllParts);
    message.insert(QStringLiteral("reference"), sms.UDH.ID8bit);
    message.insert(QStringLiteral("text"), parts.join(QString()));
    m_parts.remove(key);
    record(message);
}
