/*
 * Simulates a dial-up modem in front of a message service centre, with configurable failures.
 * received assembles AT command lines in command mode and hands each byte to onlineByte once
 * connected. A dial schedules connected after a delay, which may first pass through a
 * packet-network address prompt. Online, STX/ETX-framed bodies go to frame, which answers through
 * the ucpsim helpers. The connect, prompt and delayed-answer callbacks carry the call number, so a
 * hang-up or redial drops those still pending.
 */
#include "ModemPeer.h"

#include "UcpServiceCentre.h"
#include "platform/Cp1252.h"

#include <QDateTime>
#include <QTimer>

ModemPeer::ModemPeer(Options options)
    : m_options(std::move(options)),
      m_schedule([this](int ms, std::function<void()> f) { QTimer::singleShot(ms, this, std::move(f)); }),
      m_random(m_options.seed)
{
}

bool ModemPeer::hostileFromName(const QString& name, Hostile* out)
{
    static const std::pair<const char*, Hostile> names[] = {
        {"none", Hostile::None},
        {"random", Hostile::Random},
        {"random-dial", Hostile::RandomDial},
        {"flood", Hostile::Flood},
        {"flood-frame", Hostile::FloodFrame},
        {"close-in-command-mode", Hostile::CloseInCommandMode},
        {"close-after-connect", Hostile::CloseAfterConnect},
        {"close-mid-frame", Hostile::CloseMidFrame},
        {"close-after-answer", Hostile::CloseAfterAnswer},
    };
    return modeFromName(names, name, out);
}

bool ModemPeer::noisy() const
{
    return m_options.hostile == Hostile::Random || m_options.hostile == Hostile::RandomDial;
}

QByteArray ModemPeer::noise()
{
    // The bytes that framing and line handling trip over most.
    static constexpr char special[] = {'\0', '\x02', '\x03', '\r', '\n', '\xff', '/'};
    // Each noise burst is 1 to 64 bytes long. Each byte is one of the special bytes with chance 1
    // in 3, otherwise a random byte.
    std::uniform_int_distribution<int> length(1, 64);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> choice(0, 2);
    std::uniform_int_distribution<int> which(0, int(sizeof special) - 1);
    QByteArray out;
    for (int n = length(m_random); n > 0; --n)
        out += choice(m_random) == 0 ? special[which(m_random)] : char(byte(m_random));
    return out;
}

void ModemPeer::reply(const QByteArray& text)
{
    // In both random modes every reply is pure noise. connected() skips this call in Random mode
    // so that its connect text stays readable among the noise.
    if (noisy())
        write(noise());
    else
        write("\r\n" + text + "\r\n");
}

void ModemPeer::startFlood()
{
    // Once deaf, received drops all later input, and more() keeps returning this same block, so
    // the flood is sent again each time the endpoint asks.
    m_deaf = true;
    m_flood.clear();
    // Noise is appended in bursts until the block reaches 64 KiB, so it ends up at most 63 bytes
    // longer than that.
    while (m_flood.size() < 64 * 1024)
        m_flood += noise();
    // The endpoint asks for more (more()) whenever the line has taken this.
    write(m_flood);
}

QByteArray ModemPeer::more() { return m_flood; }

void ModemPeer::received(const QByteArray& bytes)
{
    if (m_deaf)
        return;
    for (const char c : bytes) {
        if (m_state == State::Online || m_state == State::NetworkPrompt) {
            onlineByte(c);
            continue;
        }
        // Command mode reads lines ended by CR, ignores LF and trims them; blank lines get no
        // answer.
        if (c == '\r') {
            const QByteArray line = m_line.trimmed();
            m_line.clear();
            if (!line.isEmpty())
                commandLine(line);
        } else if (c != '\n') {
            m_line += c;
        }
    }
}

void ModemPeer::commandLine(const QByteArray& line)
{
    if (m_options.hostile == Hostile::CloseInCommandMode) {
        closeDevice();
        return;
    }
    const QByteArray cmd = line.toUpper();
    if (!cmd.startsWith("AT")) {
        reply("ERROR");
        return;
    }
    // Raising m_call voids any pending connect, network prompt or delayed answer. A hang-up is
    // counted only when a call was connected.
    if (cmd.startsWith("ATH")) {
        if (m_offHook)
            ++m_hangUps;
        m_offHook = false;
        m_state = State::Command;
        ++m_call;
        reply("OK");
        return;
    }
    if (!cmd.startsWith("ATD")) {
        reply("OK");
        return;
    }
    ++m_dials;
    const int call = ++m_call;
    m_state = State::Dialling;
    switch (m_options.dial) {
    // Silent leaves the state at Dialling with nothing scheduled; only a later command line moves
    // it on.
    case Dial::Silent: return;
    case Dial::Busy:
        reply("BUSY");
        m_state = State::Command;
        return;
    case Dial::NoCarrier:
    case Dial::Connect: break;
    }
    m_schedule(m_options.connectDelayMs, [this, call] {
        // An ATH or another ATD during the delay changes m_call, which drops this callback.
        if (call != m_call || m_state != State::Dialling)
            return;
        if (m_options.dial == Dial::NoCarrier) {
            m_state = State::Command;
            reply("NO CARRIER");
            return;
        }
        connected();
    });
}

void ModemPeer::connected()
{
    const QByteArray connectText = m_options.connectText.toLatin1();
    if (m_options.hostile == Hostile::Random)
        write(noise() + "\r\n" + connectText + "\r\n" + noise());
    else
        reply(connectText);
    if (m_options.hostile == Hostile::Flood) {
        m_state = State::Online;
        startFlood();
        return;
    }
    // The state stays Dialling here, so until the close anything sent is still read as command
    // lines.
    if (m_options.hostile == Hostile::CloseAfterConnect) {
        m_schedule(m_options.closeDelayMs, [this] { closeDevice(); });
        return;
    }
    m_offHook = true;
    m_inFrame = false;
    m_frame.clear();
    m_escape.clear();
    m_line.clear();
    m_packetAddress.clear();
    if (m_options.dms) {
        // The packet network takes a moment before it asks for the address.
        m_state = State::NetworkPrompt;
        const int call = m_call;
        m_schedule(m_options.promptDelayMs, [this, call] {
            if (call == m_call && m_state == State::NetworkPrompt)
                reply("MERIVOX");
        });
    } else {
        m_state = State::Online;
    }
}

void ModemPeer::onlineByte(char c)
{
    // The escape to command mode: three "+" in a row outside a frame.
    if (!m_inFrame) {
        // Pluses count only when they come in a row: "++x+" resets at "x" and never escapes.
        // Because a "+" returns here before the prompt handling, no "+" ever reaches the packet
        // address.
        if (c == '+') {
            m_escape += c;
            if (m_escape.size() == 3) {
                m_escape.clear();
                m_state = State::Command;
                m_line.clear();
                reply("OK");
            }
            return;
        }
        m_escape.clear();
    }

    if (m_state == State::NetworkPrompt) {
        if (c == '\r') {
            m_packetAddress = QString::fromLatin1(m_line.trimmed());
            m_line.clear();
            m_state = State::Online;
            reply("Com " + m_packetAddress.toLatin1());
        } else if (c != '\n') {
            m_line += c;
        }
        return;
    }

    // Bytes outside a frame are dropped, and an ETX with no frame open does nothing.
    if (c == 2) {
        // A new STX starts over: a real centre drops a frame cut short.
        m_inFrame = true;
        m_frame.clear();
    } else if (c == 3 && m_inFrame) {
        m_inFrame = false;
        frame(m_frame);
        m_frame.clear();
    } else if (m_inFrame) {
        m_frame += c;
    }
}

void ModemPeer::frame(const QByteArray& body)
{
    if (noisy()) {
        write(noise());
        return;
    }
    if (m_options.hostile == Hostile::FloodFrame) {
        startFlood();
        return;
    }
    const ucpsim::SubmitRequest r = ucpsim::parseSubmit(body);
    QByteArray answer;
    if (!r.error.isEmpty()) {
        answer = ucpsim::negativeResult(r.trn, r.error, r.errorText);
    } else if (m_options.refused.contains(r.adc)) {
        answer = ucpsim::negativeResult(r.trn, ucpsim::kCallBarringActive, QStringLiteral("barred"));
    } else {
        answer = ucpsim::positiveResult(r.trn, r.adc, QDateTime::currentDateTime());
        if (m_onAccepted) {
            QJsonObject o;
            o["trn"] = QString::fromLatin1(r.trn);
            o["recipient"] = QString::fromLatin1(r.adc);
            o["sender"] = QString::fromLatin1(r.oadc);
            o["text"] = r.text;
            o["amsg"] = QString::fromLatin1(r.amsg);
            if (m_options.dms)
                o["address"] = m_packetAddress;
            o["received"] = double(QDateTime::currentMSecsSinceEpoch());
            m_onAccepted(o);
        }
    }
    // An accepted message has already been reported by this point, so None still records it and
    // only withholds the answer.
    switch (m_options.answer) {
    case Answer::None: return;
    case Answer::Garbled:
        // What a noisy line makes of a result: neither result marker survives.
        answer.replace('/', '|');
        break;
    case Answer::Normal: break;
    }
    if (m_options.hostile == Hostile::CloseMidFrame) {
        // The answer breaks off inside its result marker ("/R/3"), the device is
        // gone before the rest.
        const qsizetype marker = answer.indexOf("/R/30/");
        // With the marker at index 20, the write is answer.left(24), which ends in "/R/3". Without
        // the marker, as after Garbled has turned every "/" into "|", half of the answer is sent.
        write(answer.left(marker < 0 ? answer.size() / 2 : marker + 4));
        m_schedule(m_options.closeDelayMs, [this] { closeDevice(); });
        return;
    }
    if (m_options.hostile == Hostile::CloseAfterAnswer) {
        write(answer);
        m_schedule(m_options.closeDelayMs, [this] { closeDevice(); });
        return;
    }
    if (m_options.answerDelayMs <= 0) {
        write(answer);
        return;
    }
    const int call = m_call;
    // The answer is captured by value and sent only if no hang-up or redial has happened in the
    // meantime.
    m_schedule(m_options.answerDelayMs, [this, call, answer] {
        if (call == m_call)
            write(answer);
    });
}
