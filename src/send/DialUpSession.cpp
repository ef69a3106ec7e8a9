/*
 * Runs one dial-up call per recipient over a modem. open() initialises the modem, prepares the
 * message and sender text once, and on the DMS profile prepares the packet network address. send()
 * then calls deliver() and HangUp() for each usable number. deliver() dials and counts down toward
 * "CONNECT", then sends one UCP frame. It polls until ClassifyAnswer recognises the reply or the
 * answer wait runs out. Timing values are parsed from the settings texts, and values outside the
 * short range throw SendError.
 */
#include "send/DialUpSession.h"

#include "directory/RecipientRecord.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "send/ReceiveWait.h"
#include "send/RecipientNumber.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SendTexts.h"
#include "send/TransactionReference.h"
#include "send/Ucp.h"
#include "settings/SettingsStore.h"

#include <cmath>

namespace {
const QByteArray kCr("\r");
// The message limit in characters, applied before conversion to the service centre's alphabet.
constexpr int kMaxMessage = 160;
constexpr int kSenderField = 20;
// The pause before every recipient but the first.
constexpr short kPauseBetweenRecipients = 3;

QByteArray bytes(const QString& text) { return cp1252::encode(text); }

// Turns a parsed number into a short for WaitSeconds and the time-out. A value that toShort
// rejects throws SendError carrying `what`.
short wholeSeconds(double value, const char* what)
{
    const std::optional<short> s = toShort(value);
    if (!s)
        throw SendError(what);
    return *s;
}
} // namespace

DialUpSession::DialUpSession(SerialLine& line, SendPanel& panel, QString indexFile)
    : SerialTransport(line, panel), m_indexFile(std::move(indexFile))
{
}

void DialUpSession::open(const SendJob& job)
{
    begin(job);
    m_line.open();
    m_line.output(bytes(m_job.settings.alustus) + kCr);
    // The modem's reply to the initialisation is not examined.
    WaitSeconds(1);

    m_dms = job.profile == Profile::Dms;
    // Cleared so that a session reused for a non-DMS job carries no address from an earlier job.
    m_packetAddress.clear();
    if (m_dms) {
        const QString stored = ReadSetting(QStringLiteral("asetukset"), QStringLiteral("merivox"), job.profileFile);
        // When the profile file has a stored value, it goes through EncodeStoredText; when it has
        // none, the default address constant is used.
        m_packetAddress = stored.isEmpty() ? QString::fromLatin1(kDefaultPacketNetworkAddress)
                                           : EncodeStoredText(stored);
    }
    // The text is cut to 160 characters before conversion, so the limit counts typed characters.
    m_message = ToServiceCentreAlphabet(job.message.left(kMaxMessage));
    m_sender = job.settings.etu + job.sender.left(kSenderField);
}

void DialUpSession::send(const QList<Recipient>& recipients, const OutcomeReport& report)
{
    bool firstCall = true;
    for (const Recipient& r : recipients) {
        throwIfCancelled();
        // A number that would break the frame is never dialled.
        const std::optional<QString> number = recipientNumberFor(r, m_job.profile);
        if (!number) {
            report(r, SendOutcome::Refused);
            continue;
        }
        // The flag is cleared only after a number passes, so refused recipients never cause the 3
        // s pause.
        if (!firstCall)
            WaitSeconds(kPauseBetweenRecipients);
        firstCall = false;
        report(r, deliver(*number));
        HangUp();
        // The port is reopened after every hang-up, the last one included, so the line is open for
        // the next call.
        m_line.open();
    }
}

SendOutcome DialUpSession::deliver(const QString& number)
{
    Clock& clock = currentClock();
    const SendTexts& texts = sendTexts();
    const SettingsControlTexts& settings = m_job.settings;

    // Taken before dialling, so the time-out also counts the time spent sending the dial command.
    const double start = clock.secondsSinceMidnight();
    m_line.output(bytes(settings.soitto) + kCr);
    // A "CONNECT" already waiting is taken in here.
    m_receiveBuffer = m_line.input();

    // The reference is used up even when the call fails.
    const QString reference = m_indexFile.isEmpty() ? NextReference() : NextReference(m_indexFile);
    const QByteArray frame = buildFrame({reference, number, m_sender, m_message});

    const std::optional<double> timeoutText = wholeText(settings.Aikakatkaisu);
    if (!timeoutText)
        throw SendError("connection time-out is not a number: " + settings.Aikakatkaisu.left(40).toStdString());
    // Example: with the text "30" the call waits at most 30 s. With "0" the loop runs once and
    // gives up after one second unless "CONNECT" has come.
    const short timeout = wholeSeconds(*timeoutText, "connection time-out out of range");

    for (;;) {
        // Example: start 100.0, time-out 30. After one pass, now is 101.0, so the next status
        // shows 29 s left and the bar 3 % (1 × 100 / 30 rounded).
        const double left = start + timeout - clock.secondsSinceMidnight();
        m_panel.setStatusText(texts.connecting + QString::number(qint64(std::nearbyint(left))) + texts.secondsUnit);
        WaitSeconds(1);
        const double now = clock.secondsSinceMidnight();
        // With no time-out at all there is nothing to show progress against.
        const qint64 percent = timeout == 0 ? 0 : qint64(std::nearbyint(std::fabs((now - start) * 100.0 / timeout)));
        // The modulo keeps the bar within 0..99 once the time-out is passed.
        m_panel.setProgress(int(percent % 100));
        appendReceived(m_receiveBuffer, m_line.input());
        // A clock that reads less than at the start (its count restarted) also ends the wait, just
        // like a passed time-out.
        if (m_receiveBuffer.contains("CONNECT") || now > start + timeout || now < start)
            break;
    }
    m_panel.setProgress(0);
    if (!m_receiveBuffer.contains("CONNECT"))
        return SendOutcome::NoConnection;

    m_panel.setStatusText(texts.connected);

    if (m_dms) {
        // The packet network asks for the service centre's address; without the
        // prompt the frame goes out anyway after the pause.
        if (WaitForText("MERIVOX", 10, true)) {
            m_line.output(bytes(m_packetAddress) + kCr);
            // The reply to the address is awaited for at most 2 s and is not checked.
            WaitForText("Com", 2, true);
        }
    }

    // The pause value is read as its leading number, and its whole-second part must fit in a
    // short.
    WaitSeconds(wholeSeconds(leadingNumber(settings.viive), "delay out of range"));

    // What came during the pause is not part of the answer.
    m_receiveBuffer = m_line.input();
    m_line.output(frame);
    const double answerStart = clock.secondsSinceMidnight();
    // The answer wait is not range-checked; a negative value gives up after the first poll.
    const double answerWait = leadingNumber(settings.odota);
    QByteArray answer;
    for (;;) {
        clock.yield();
        appendReceived(answer, m_line.input());
        // ClassifyAnswer gives no outcome while the reply is still incomplete, so polling goes on
        // with the bytes gathered so far.
        if (const std::optional<SendOutcome> outcome = ClassifyAnswer(answer))
            return *outcome;
        const double now = clock.secondsSinceMidnight();
        if (now > answerStart + answerWait || now < answerStart)
            return SendOutcome::NoAcknowledgement;
    }
}

// The receive buffer and settings are passed so the hang-up uses this job's values and the same
// buffer as the call.
void DialUpSession::HangUp() { hangUpLine(m_line, m_panel, m_receiveBuffer, m_job.settings); }
