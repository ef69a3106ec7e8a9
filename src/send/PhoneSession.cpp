#include "send/PhoneSession.h"

#include "platform/Clock.h"
#include "platform/Logging.h"
#include "send/ModemErrors.h"
#include "send/PhoneMessage.h"
#include "send/PhoneTexts.h"
#include "send/PinPrompt.h"
#include "send/ReceiveWait.h"
#include "send/RecipientNumber.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SendTexts.h"
#include "settings/SettingsStore.h"

#include <algorithm>

namespace {
// The longest wait for the answer to a setup command or for the PDU prompt; the
// profile's time-out, when shorter, is used instead. Only a message's answer
// (it goes through the network) waits the whole time-out.
constexpr double kCommandWait = 10;
// A phone answers a command within milliseconds: for this long a wait looks
// every millisecond or so, then at the clock's usual pace.
constexpr double kBriskWait = 0.05;
const QByteArray kEscape("\x1b");

bool isError(const AtAnswer& a)
{
    return a.final == AtAnswer::Final::Error || a.final == AtAnswer::Final::CmeError ||
           a.final == AtAnswer::Final::CmsError;
}

// A PIN is 4 to 8 digits; anything else is not tried (it would cost an attempt
// or, with a quote in it, break the command).
bool pinLooksValid(const QString& pin)
{
    if (pin.size() < 4 || pin.size() > 8)
        return false;
    return std::all_of(pin.begin(), pin.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

[[noreturn]] void stop(const QString& status) { throw SendStopped(status); }
} // namespace

QString deviceText(const QByteArray& bytes)
{
    QString out;
    for (const char c : bytes)
        if (c >= 0x20 && c < 0x7F && out.size() < 60)
            out += QLatin1Char(c);
    return out.trimmed();
}

PhoneSession::PhoneSession(SerialLine& line, SendPanel& panel, PinPrompt* prompt)
    : SerialTransport(line, panel), m_prompt(prompt)
{
}

AtAnswer PhoneSession::await(double seconds, bool prompt)
{
    Clock& clock = currentClock();
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        appendReceived(m_receiveBuffer, m_line.input());
        AtAnswer answer = parseAtAnswer(m_receiveBuffer, prompt);
        if (answer.final != AtAnswer::Final::None)
            return answer;
        const double now = clock.secondsSinceMidnight();
        if (now > start + seconds || now < start)
            return answer;
        if (now < start + kBriskWait)
            clock.yieldBriefly();
        else
            clock.yield();
    }
}

AtAnswer PhoneSession::command(const QByteArray& text, double seconds, bool prompt)
{
    // What came since the last answer (a late line, a "RING") is not this one's.
    m_line.input();
    m_receiveBuffer.clear();
    m_line.output(text + '\r');
    return await(seconds, prompt);
}

AtAnswer PhoneSession::setup(const QByteArray& text)
{
    AtAnswer answer = command(text, std::min(m_timeout, kCommandWait));
    if (answer.final == AtAnswer::Final::None) {
        qCWarning(lcSend) << "the phone did not answer" << text.left(12) << "; it sent" << m_receiveBuffer.left(200);
        stop(phoneTexts().noAnswer);
    }
    return answer;
}

void PhoneSession::open(const SendJob& job)
{
    begin(job);
    const std::optional<double> timeout = wholeText(job.settings.Aikakatkaisu);
    if (!timeout || *timeout < 0)
        throw SendError("the time-out is not a number: " + job.settings.Aikakatkaisu.left(40).toStdString());
    m_timeout = *timeout;

    const QString centre = ReadSetting(QStringLiteral("Asetukset"), QStringLiteral("viestikeskus"), job.profileFile);
    m_centre.clear();
    if (!centre.trimmed().isEmpty()) {
        const std::optional<QString> number = numberForTransport(centre, Profile::At);
        if (!number)
            stop(phoneTexts().centreInvalid.arg(centre.trimmed()));
        m_centre = *number;
    }
    // Parts of two messages to one phone must not share a reference.
    m_reference = quint8(qint64(currentClock().secondsSinceMidnight()) & 0xFF);

    m_line.open();
    const AtAnswer hello = setup("AT");
    if (hello.final != AtAnswer::Final::Ok)
        stop(phoneTexts().noAnswer);
    setup("ATE0");
    setup("AT+CMEE=1"); // a device without numbered errors answers ERROR: still usable
    unlockSim();
    if (setup("AT+CMGF=0").final != AtAnswer::Final::Ok)
        stop(phoneTexts().refusedSetup.arg(QStringLiteral("AT+CMGF=0")));
    m_panel.setStatusText(sendTexts().connected);
}

void PhoneSession::unlockSim()
{
    const AtAnswer answer = setup("AT+CPIN?");
    if (isError(answer))
        stop(phoneTexts().simNotReady.arg(deviceText(answer.finalLine)));
    const QByteArray state = atValue(answer, "+CPIN:").toUpper();
    if (state == "READY") {
        waitForNetwork(false);
    } else if (state == "SIM PIN") {
        enterPin();
        waitForNetwork(true);
    } else if (state.startsWith("SIM PUK")) {
        stop(phoneTexts().simLocked);
    } else {
        stop(phoneTexts().simNotReady.arg(deviceText(state)));
    }
}

void PhoneSession::enterPin()
{
    const PhoneTexts& t = phoneTexts();
    QString pin = m_pin;
    if (pin.isEmpty() && m_prompt)
        pin = m_prompt->askPin();
    if (pin.isEmpty())
        stop(t.pinNotGiven);
    if (!pinLooksValid(pin))
        stop(t.pinNotValid);
    // The PIN is never written to a log.
    const AtAnswer answer = command("AT+CPIN=\"" + pin.toLatin1() + '"', std::min(m_timeout, kCommandWait));
    if (answer.final == AtAnswer::Final::Ok) {
        m_pin = pin;
        return;
    }
    m_pin.clear();
    if (answer.final == AtAnswer::Final::None)
        stop(t.noAnswer);
    qCWarning(lcSend) << "the SIM refused the PIN:" << answer.finalLine;
    const int left = pinAttemptsLeft();
    if (left == 0)
        stop(t.simLocked);
    stop(left > 0 ? t.wrongPinLeft.arg(left) : t.wrongPin);
}

int PhoneSession::pinAttemptsLeft()
{
    // "+CPINR: SIM PIN,<left>,<most>"; a device without the command answers ERROR.
    const AtAnswer answer = command("AT+CPINR=\"SIM PIN\"", std::min(m_timeout, kCommandWait));
    const QList<QByteArray> fields = atValue(answer, "+CPINR:").split(',');
    bool ok = false;
    const int left = fields.size() >= 2 ? fields.at(1).trimmed().toInt(&ok) : -1;
    return ok ? left : -1;
}

void PhoneSession::waitForNetwork(bool justUnlocked)
{
    Clock& clock = currentClock();
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        const AtAnswer answer = setup("AT+CREG?");
        // "+CREG: <n>,<stat>[,…]"; a line with one field is an unsolicited
        // "+CREG: <stat>", which says the same.
        int stat = -1;
        for (qsizetype i = answer.lines.size() - 1; i >= 0 && stat < 0; --i) {
            if (!answer.lines.at(i).startsWith("+CREG:"))
                continue;
            const QList<QByteArray> fields = answer.lines.at(i).mid(6).split(',');
            bool ok = false;
            const int value = fields.value(fields.size() >= 2 ? 1 : 0).trimmed().toInt(&ok);
            if (ok)
                stat = value;
        }
        if (stat == 1 || stat == 5)
            return;
        // Searching (2) goes on; a SIM unlocked a moment ago may still say 0.
        const bool searching = stat == 2 || (justUnlocked && stat == 0);
        const double now = clock.secondsSinceMidnight();
        if (!searching || now > start + m_timeout || now < start) {
            qCWarning(lcSend) << "the phone is not registered in a network:" << atValue(answer, "+CREG:");
            stop(phoneTexts().noNetwork);
        }
        WaitSeconds(1);
    }
}

void PhoneSession::send(const QList<Recipient>& recipients, const OutcomeReport& report)
{
    qsizetype done = 0;
    for (const Recipient& r : recipients) {
        throwIfCancelled();
        const std::optional<QString> number = recipientNumberFor(r, Profile::At);
        if (!number) {
            report(r, SendOutcome::Refused);
        } else {
            const auto [outcome, reason] = deliver(*number);
            report(r, outcome, reason);
        }
        m_panel.setProgress(int(++done * 100 / recipients.size()) % 100);
    }
}

std::pair<SendOutcome, QString> PhoneSession::deliver(const QString& number)
{
    const std::vector<AtSubmit> parts = atSubmitsFor(m_job.message, number, m_centre, m_reference++);
    if (parts.empty())
        return {SendOutcome::Refused, QString()};
    for (const AtSubmit& part : parts) {
        AtAnswer answer = command(part.command.chopped(1), std::min(m_timeout, kCommandWait), true);
        if (answer.final == AtAnswer::Final::Prompt) {
            m_receiveBuffer.clear();
            m_line.output(part.pdu);
            answer = await(m_timeout, false);
        } else if (answer.final == AtAnswer::Final::None) {
            // A prompt that came too late must not take the next command as its PDU.
            m_line.output(kEscape);
            return {SendOutcome::NoAcknowledgement, QString()};
        }
        switch (answer.final) {
        case AtAnswer::Final::Ok: continue;
        case AtAnswer::Final::CmsError:
            qCInfo(lcSend) << "the phone refused a message:" << answer.finalLine;
            return {SendOutcome::Refused,
                    answer.code >= 0 ? modemErrorText(answer.code) : deviceText(answer.finalLine.mid(11))};
        case AtAnswer::Final::CmeError:
            // The phone's own error numbers are another table: shown as they came.
            qCInfo(lcSend) << "the phone refused a message:" << answer.finalLine;
            return {SendOutcome::Refused, deviceText(answer.finalLine)};
        case AtAnswer::Final::Error: return {SendOutcome::Refused, QString()};
        default: return {SendOutcome::NoAcknowledgement, QString()};
        }
    }
    return {SendOutcome::Accepted, QString()};
}

void PhoneSession::cancel()
{
    // Leaves a PDU being typed before the line closes.
    try {
        if (m_line.isOpen())
            m_line.output(kEscape);
    } catch (const std::exception& e) {
        qCWarning(lcSerial) << "cancel: the phone could not be told to drop the message:" << e.what();
    }
    SerialTransport::cancel();
}
