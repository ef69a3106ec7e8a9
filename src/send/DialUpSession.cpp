#include "send/DialUpSession.h"

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SendTexts.h"
#include "send/SerialLine.h"
#include "send/Ucp.h"

#include <cmath>

namespace {
const QByteArray kCr("\r");

QByteArray bytes(const QString& text) { return cp1252::encode(text); }

short wholeSeconds(double value, const char* what)
{
    const std::optional<short> s = toShort(value);
    if (!s)
        throw SendError(what);
    return *s;
}
} // namespace

DialUpSession::DialUpSession(SerialLine& line, SendPanel& panel, QByteArray& receiveBuffer,
                             SettingsControlTexts settings, QString indexFile)
    : m_line(line), m_panel(panel), m_receiveBuffer(receiveBuffer), m_settings(std::move(settings)),
      m_indexFile(std::move(indexFile))
{
}

void DialUpSession::start()
{
    m_line.open();
    m_line.output(bytes(m_settings.alustus) + kCr);
    // The modem's reply to the initialisation is not examined.
    WaitSeconds(1);
}

SendOutcome DialUpSession::deliver(const QString& number, const QString& sender, const QString& message, bool dms,
                                   const QString& packetAddress)
{
    Clock& clock = currentClock();
    const SendTexts& texts = sendTexts();

    const double start = clock.secondsSinceMidnight();
    m_line.output(bytes(m_settings.soitto) + kCr);
    // A "CONNECT" already waiting is taken in here.
    m_receiveBuffer = m_line.input();

    // The reference is used up even when the call fails.
    const QByteArray frame = BuildSubmitFrame(number, sender, message, NextReference(m_indexFile));

    const std::optional<double> timeoutText = wholeText(m_settings.Aikakatkaisu);
    if (!timeoutText)
        throw SendError("connection time-out is not a number");
    const short timeout = wholeSeconds(*timeoutText, "connection time-out out of range");

    for (;;) {
        const double left = start + timeout - clock.secondsSinceMidnight();
        m_panel.setStatusText(texts.connecting + QString::number(qint64(std::nearbyint(left))) + texts.secondsUnit);
        WaitSeconds(1);
        const double now = clock.secondsSinceMidnight();
        // With no time-out at all there is nothing to show progress against.
        const qint64 percent = timeout == 0 ? 0 : qint64(std::nearbyint(std::fabs((now - start) * 100.0 / timeout)));
        m_panel.setProgress(int(percent % 100));
        appendReceived(m_receiveBuffer, m_line.input());
        if (m_receiveBuffer.contains("CONNECT") || now > start + timeout || now < start)
            break;
    }
    m_panel.setProgress(0);
    if (!m_receiveBuffer.contains("CONNECT"))
        return SendOutcome::NoConnection;

    m_panel.setStatusText(texts.connected);

    if (dms) {
        // The packet network asks for the service centre's address; without the
        // prompt the frame goes out anyway after the pause.
        if (WaitForText("MERIVOX", 10, true)) {
            m_line.output(bytes(packetAddress) + kCr);
            WaitForText("Com", 2, true);
        }
    }

    WaitSeconds(wholeSeconds(leadingNumber(m_settings.viive), "delay out of range"));

    // What came during the pause is not part of the answer.
    m_receiveBuffer = m_line.input();
    m_line.output(frame);
    const double answerStart = clock.secondsSinceMidnight();
    const double answerWait = leadingNumber(m_settings.odota);
    QByteArray answer;
    for (;;) {
        clock.yield();
        appendReceived(answer, m_line.input());
        if (const std::optional<SendOutcome> outcome = ClassifyAnswer(answer))
            return *outcome;
        const double now = clock.secondsSinceMidnight();
        if (now > answerStart + answerWait || now < answerStart)
            return SendOutcome::NoAcknowledgement;
    }
}

void DialUpSession::hangUpAndReopen()
{
    HangUp();
    m_line.open();
}

void DialUpSession::end() { m_line.close(); }

void DialUpSession::HangUp()
{
    m_panel.setProgress(0);
    m_panel.setBusyPointer(true);
    WaitSeconds(2);
    if (m_line.isOpen()) {
        m_receiveBuffer = m_line.input();
        m_line.output(bytes(m_settings.katko1));
        WaitSeconds(2);
        m_line.output(bytes(m_settings.katko2) + kCr);
        WaitSeconds(1);
        m_line.close();
    }
    m_panel.setBusyPointer(false);
}

bool DialUpSession::WaitForText(const QByteArray& text, double seconds, bool clearFirst)
{
    return WaitForReceivedText(m_receiveBuffer, [this] { return m_line.input(); }, text, seconds, clearFirst);
}
