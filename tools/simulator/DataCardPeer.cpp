/*
 * Plays the card's end of a line-based text dialogue and records everything it is told. receive
 * passes each byte through a state machine (command mode, message mode, number entry, message
 * collection), and handleLine answers each finished line. Ctrl-Z hands the collected bytes to
 * finishMessage, which checks them, records a CardMessage and reports it through onMessage.
 * CardPty connects this to a pseudo-terminal: each pump reads what the program wrote and writes
 * the peer's answer back on the master side.
 */
#include "simulator/DataCardPeer.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';
constexpr char CtrlZ = '\x1a';
constexpr char Esc = '\x1b';
// Line bytes beyond maxLine and message bytes beyond maxCollected are dropped, which bounds memory
// whatever the program sends.
constexpr int maxLine = 256;
constexpr int maxCollected = 4096;

const QByteArray smsPrompt = "\r\nSMS>";
const QByteArray errorAnswer = "\r\nERROR" + smsPrompt;

// Code page 437 from 0x80: the accented letters run to 0x9A, then currency
// signs to 0x9F, then six more letters from 0xA0 to 0xA5.
const char16_t cp437High[] = u"ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑ";

// Bytes 0x9B to 0x9F fall between the two ranges, so finishMessage refuses them even though text()
// can still show them.
bool isCp437Letter(unsigned char b) { return (b >= 0x80 && b <= 0x9A) || (b >= 0xA0 && b <= 0xA5); }

// An optional leading "+" followed only by digits, at least one: "+12345" and "112" pass, while
// "+" alone, "" and "12+3" fail.
bool isPhoneNumber(const QByteArray& s)
{
    int digits = 0;
    for (int i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (!(c == '+' && i == 0))
            return false;
    }
    return digits > 0;
}

} // namespace

const QByteArray DataCardPeer::messagePrompt = "\r\nMESSAGE (CTRL-Z=SEND, ESC=QUIT):";

QString CardMessage::text() const
{
    QString t;
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // cp437High has one entry per byte from 0x80 to 0xA5, so the index b - 0x80 stays inside
        // it. Bytes above 0xA5 become the replacement character.
        t += QChar(b < 0x80 ? char16_t(b) : b <= 0xA5 ? cp437High[b - 0x80] : u'\uFFFD');
    }
    return t;
}

QByteArray CardMessage::json() const
{
    QJsonObject o;
    o.insert("status", delivered ? "delivered" : "refused");
    o.insert("centre", QString::fromLatin1(centre));
    o.insert("to", QString::fromLatin1(to));
    o.insert("text", text());
    o.insert("bytes", QString::fromLatin1(bytes.toHex()));
    o.insert("length", int(bytes.size()));
    if (!problem.isEmpty())
        o.insert("problem", problem);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

DataCardPeer::DataCardPeer(DataCardPeerOptions options) : m_options(std::move(options)) {}

QList<CardMessage> DataCardPeer::delivered() const
{
    QList<CardMessage> out;
    for (const CardMessage& m : m_messages)
        if (m.delivered)
            out += m;
    return out;
}

QByteArray DataCardPeer::receive(const QByteArray& bytes)
{
    m_received += bytes;
    if (m_options.silent)
        return {};
    QByteArray answer;
    for (const char c : bytes) {
        // The state is checked again for each byte, because a CR earlier in the same buffer may
        // already have switched to message collection. In number entry, "12345\rHi\x1a" gives the
        // prompt, then collects and finishes "Hi" in a single call.
        if (m_state == State::Message) {
            if (c == CtrlZ) {
                answer += finishMessage();
            } else if (c == Esc) {
                m_message.clear();
                m_state = State::Sms;
                answer += smsPrompt;
            } else if (m_message.size() < maxCollected) {
                m_message += c;
            }
            continue;
        }
        // Outside message collection, CR ends a line and LF is dropped, so CR LF and a bare CR
        // both work. The line goes into m_commands even when it is empty.
        if (c == CR) {
            m_commands += m_line;
            answer += handleLine(m_line);
            m_line.clear();
        } else if (c != LF && m_line.size() < maxLine) {
            m_line += c;
        }
    }
    return answer;
}

QByteArray DataCardPeer::handleLine(const QByteArray& line)
{
    switch (m_state) {
    case State::Command:
        if (line.toLower() == "at*c") {
            m_state = State::Sms;
            return smsPrompt;
        }
        if (line.isEmpty())
            return {};
        return line.toLower().startsWith("at") ? QByteArray("\r\nOK\r\n") : QByteArray("\r\nERROR\r\n");
    case State::Sms:
        if (line.startsWith("SCA=")) {
            const QByteArray number = line.mid(4);
            if (!isPhoneNumber(number) || m_options.refuseCentre.contains(number))
                return errorAnswer;
            m_centre = number;
            return smsPrompt;
        }
        if (line == "send") {
            m_state = State::Number;
            return "\r\nTO (TEL.NO):";
        }
        if (line == "Exit") {
            m_state = State::Command;
            return "\r\nOK\r\n";
        }
        if (line.toLower() == "at*c" || line.isEmpty())
            return smsPrompt;
        return errorAnswer;
    case State::Number:
        // Setting message mode first means every early return below leaves the card there. A
        // noPromptFor number gets no answer at all, and the program's next line is read as a
        // message-mode command.
        m_state = State::Sms;
        if (!isPhoneNumber(line))
            return errorAnswer;
        if (m_options.noPromptFor.contains(line))
            return {};
        m_to = line;
        m_message.clear();
        m_state = State::Message;
        return messagePrompt;
    case State::Message: break;
    }
    return {};
}

QByteArray DataCardPeer::finishMessage()
{
    CardMessage m;
    m.centre = m_centre;
    m.to = m_to;
    m.bytes = m_message;
    m_message.clear();
    m_state = State::Sms;

    // Only the first problem is kept, in this order: centre, size, emptiness. The byte scan runs
    // only while no problem is set and stops at the first bad byte.
    if (m.centre.isEmpty())
        m.problem = QStringLiteral("no service centre set");
    else if (m.bytes.size() > maxMessageBytes)
        m.problem = QStringLiteral("%1 bytes, more than %2").arg(m.bytes.size()).arg(maxMessageBytes);
    else if (m.bytes.isEmpty())
        m.problem = QStringLiteral("empty message");
    // For example, "Hi\x07" fails at byte 2 with control character 7. A CR or LF is reported as a
    // line break before the general control check can catch it.
    for (int i = 0; i < m.bytes.size() && m.problem.isEmpty(); ++i) {
        const auto b = static_cast<unsigned char>(m.bytes[i]);
        if (b == CR || b == LF)
            m.problem = QStringLiteral("line break at byte %1").arg(i);
        else if (b < 0x20 || b == 0x7F)
            m.problem = QStringLiteral("control character %1 at byte %2").arg(b).arg(i);
        else if (b >= 0x80 && !isCp437Letter(b))
            m.problem = QStringLiteral("byte %1 at %2 is not a code page 437 letter").arg(b).arg(i);
    }
    // Forced refusals apply only to a message that passed every check, so a real problem is
    // reported instead of "refused as told".
    if (m.problem.isEmpty() && (m_options.errorAfterEveryMessage || m_options.errorAfterMessageFor.contains(m.to)))
        m.problem = QStringLiteral("refused as told");

    m.delivered = m.problem.isEmpty();
    m_messages += m;
    if (onMessage)
        onMessage(m);
    return m.delivered ? "\r\nMESSAGE SENT" + smsPrompt : errorAnswer;
}

CardPty::CardPty()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
        throw std::runtime_error(std::string("cannot make a pseudo-terminal: ") + std::strerror(errno));
    m_slavePath = QString::fromLocal8Bit(ptsname(m_master));
    m_slaveKeep = ::open(m_slavePath.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_slaveKeep < 0)
        throw std::runtime_error(std::string("cannot open the pseudo-terminal's slave: ") + std::strerror(errno));
    // Raw from the start: no echo of the card's answers back to the card and no
    // translation of CR, whatever the program sets when it opens the port.
    termios t{};
    tcgetattr(m_slaveKeep, &t);
    cfmakeraw(&t);
    tcsetattr(m_slaveKeep, TCSANOW, &t);
    // The master is non-blocking, so pump's read loop ends on EAGAIN once it has drained
    // everything instead of waiting.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
}

CardPty::~CardPty() { close(); }

void CardPty::close()
{
    if (m_slaveKeep >= 0)
        ::close(m_slaveKeep);
    if (m_master >= 0)
        ::close(m_master);
    // Both descriptors become -1, so a second call, including the one from the destructor, closes
    // nothing.
    m_slaveKeep = m_master = -1;
}

bool CardPty::pump(DataCardPeer& peer, int timeoutMs)
{
    if (m_master < 0)
        return false;
    pollfd p{m_master, POLLIN, 0};
    // A timeout, a poll error or readiness without POLLIN (a hang-up, say) all still return true;
    // only a closed pty returns false.
    if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN))
        return true;
    QByteArray in;
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            in.append(buf, n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break; // EAGAIN: all read; EIO: no slave open at the moment
    }
    const QByteArray answer = peer.receive(in);
    qsizetype done = 0;
    // Writing loops until the whole answer is out. On EAGAIN or EINTR it waits up to 100 ms for
    // room; any other error abandons the rest.
    while (done < answer.size()) {
        const ssize_t n = ::write(m_master, answer.constData() + done, size_t(answer.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            pollfd w{m_master, POLLOUT, 0};
            poll(&w, 1, 100);
        } else {
            break;
        }
    }
    if (!answer.isEmpty()) {
        // The pty hands bytes over asynchronously; wait until they can be read on
        // the slave side so a caller that reads right after a pump finds them.
        pollfd s{m_slaveKeep, POLLIN, 0};
        poll(&s, 1, 200);
    }
    return true;
}
