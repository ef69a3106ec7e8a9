#include "send/SendDriver.h"

#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "send/ArrivingText.h"
#include "send/DataCard.h"
#include "send/DialUpSession.h"
#include "send/PhoneTexts.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SendTexts.h"
#include "send/SmsPdu.h"
#include "send/Transport.h"

namespace {
constexpr int kMaxMessage = 160;
constexpr int kSenderField = 20;

size_t slot(TransportKind kind) { return size_t(kind); }
} // namespace

TransportKind transportKindOf(Profile profile)
{
    switch (profile) {
    case Profile::Tcp: return TransportKind::Gateway;
    case Profile::Dtp: return TransportKind::DataCard;
    case Profile::At: return TransportKind::Phone;
    default: return TransportKind::DialUp;
    }
}

SendDriver::SendDriver(SendPanel& panel, SendForm& form, RecipientSource& recipients, LogSink& log, SerialLine& line)
    : m_panel(panel), m_form(form), m_recipients(recipients), m_log(log),
      m_dialUp(std::make_unique<DialUpSession>(line, panel)), m_dataCard(std::make_unique<DataCard>(line, panel)),
      m_now([] { return QDateTime::currentDateTime(); })
{
    m_transports[slot(TransportKind::DialUp)] = m_dialUp.get();
    m_transports[slot(TransportKind::DataCard)] = m_dataCard.get();
}

SendDriver::~SendDriver() = default;

void SendDriver::setTransport(TransportKind kind, Transport* transport) { m_transports[slot(kind)] = transport; }

void SendDriver::report(const Recipient& recipient, SendOutcome outcome, const QString& reason)
{
    const QString line = resultLine(outcome, recipient.name, recipient.number, reason);
    m_panel.addResult(line);
    m_log.AppendLogLine(logLine(m_now(), line));
    ++m_reported;
    m_accepted << (outcome == SendOutcome::Accepted);
}

QList<Recipient> SendDriver::notAccepted() const
{
    QList<Recipient> out;
    if (!m_hasResult)
        return out;
    for (qsizetype i = 0; i < m_sending.size(); ++i)
        if (!m_accepted.value(i, false))
            out << m_sending[i];
    return out;
}

void SendDriver::saveLogAfterSend()
{
    if (m_reported == 0)
        return;
    const QString problem = m_log.saveLog();
    if (!problem.isEmpty()) {
        qCWarning(lcFiles) << "the send log could not be saved after the send:" << problem;
        m_panel.setStatusText(problem);
    }
}

void SendDriver::listNotReached()
{
    for (qsizetype i = m_reported; i < m_sending.size(); ++i)
        m_panel.addResult(notSentLine(m_sending[i].name, m_sending[i].number));
}

void SendDriver::lähetä_Click()
{
    const SendTexts& texts = sendTexts();
    const Profile profile = m_form.checkedProfile();
    const TransportKind kind = transportKindOf(profile);
    Transport* const transport = m_transports[slot(kind)];
    m_state = State::Checking;
    m_cancelled = false;
    m_reported = 0;
    m_buttonCaption = texts.cancelCaption;
    m_panel.setButtonCaption(m_buttonCaption);
    try {
        if (m_recipients.flushAndCountMarked() == 0) {
            showMessage(texts.nothingMarked, MsgIcon::Exclamation);
            m_state = State::Idle;
            return;
        }
        const QString message = m_form.viesti();
        // The phone sends a long text as up to six messages; every other
        // transport takes 160 characters.
        const bool parts = kind == TransportKind::Phone;
        if (message.isEmpty() || (parts ? planSms(message).tooLong : message.size() > kMaxMessage)) {
            showMessage(parts
                            ? phoneTexts().tooLong.arg(kMaxSmsParts)
                            : texts.lengthBefore + QLatin1Char(' ') + QString::number(kMaxMessage) + texts.lengthAfter,
                        MsgIcon::Exclamation);
            m_state = State::Idle;
            return;
        }
        const QString sender = m_form.lähettäjä();
        if (SenderNumberInvalid(sender.left(kSenderField))) {
            showMessage(texts.senderInvalid, MsgIcon::Exclamation);
            m_state = State::Idle;
            return;
        }

        // Characters the transport will not carry as typed: the user sees what
        // will arrive and may stop here, before anything is dialled or logged.
        if (!charactersNotArriving(message, profile).isEmpty() &&
            showMessage(sendAnywayQuestion(arrivingText(message, profile)), MsgIcon::Question, MsgButtons::YesNo) !=
                MsgAnswer::Yes) {
            m_state = State::Idle;
            return;
        }

        const SendJob job{profile, m_form.profilePath(), message, sender, m_form.controlTexts(), m_form.tcpipTexts()};
        if (!transport) {
            qCWarning(lcSend) << "no transport for profile" << profileFileName(profile)
                              << "; the send ends before it starts";
            errorExit(nullptr);
            return;
        }
        if (!transport->prepare(job)) {
            qCWarning(lcSend) << "the transport is not ready (no gateway password); the send ends before it starts";
            errorExit(transport);
            return;
        }

        // A new send: the last one's outcomes no longer describe the directory.
        m_current = transport;
        m_hasResult = false;
        m_recipientsKnown = false;
        m_sending.clear();
        m_accepted.clear();
        m_panel.showPanel();
        m_panelShown = true;
        m_panel.setBackgroundEnabled(false);
        m_panel.setStatusText(texts.panelOpened);
        m_panel.clearResults();
        m_panel.repaintNow();
        m_state = State::Sending;

        // A call that cannot be cancelled runs with the button disabled and the busy pointer.
        const bool cancellable = transport->cancellable();
        if (!cancellable) {
            m_panel.setButtonEnabled(false);
            m_panel.setBusyPointer(true);
        }
        // Known before the port opens, so that a cancel under the opening
        // lists every recipient as not sent.
        m_sending = recipientsFor(kind, m_recipients.entries());
        m_recipientsKnown = true;
        transport->open(job);
        transport->send(m_sending, [this](const Recipient& r, SendOutcome outcome, const QString& reason) {
            report(r, outcome, reason);
        });
        transport->close();
        m_current = nullptr;
        if (!cancellable) {
            m_panel.setBusyPointer(false);
            m_panel.setButtonEnabled(true);
        }

        // A cancel pressed as the last recipient was hung up ends here, not
        // through the error exit: it still says so.
        if (m_cancelled)
            listNotReached();
        m_panel.setStatusText(m_cancelled ? texts.sendCancelled : texts.sendFinished);
        saveLogAfterSend();
        m_buttonCaption = texts.okCaption;
        m_panel.setButtonCaption(m_buttonCaption);
        m_panel.setButtonEnabled(true);
        m_panel.focusButton();
        m_hasResult = true;
        m_state = State::Finished;
    } catch (const SendStopped& e) {
        qCWarning(lcSend) << "send on profile" << profileFileName(profile) << "stopped:" << e.status();
        errorExit(transport, e.status());
    } catch (const std::exception& e) {
        qCWarning(lcSend) << "send on profile" << profileFileName(profile) << "ended by an error:" << e.what();
        errorExit(transport);
    } catch (...) {
        qCWarning(lcSend) << "send on profile" << profileFileName(profile) << "ended by an unknown error";
        errorExit(transport);
    }
}

void SendDriver::errorExit(Transport* transport, const QString& stopped)
{
    const SendTexts& texts = sendTexts();
    m_current = nullptr;
    try {
        m_panel.setProgress(0);
        // After a cancel the error is the cancel's own doing: its status stays.
        // A transport that stopped for a reason of its own says it instead.
        if (m_cancelled || !stopped.isEmpty())
            listNotReached();
        m_panel.setStatusText(m_cancelled ? texts.sendCancelled : stopped.isEmpty() ? texts.sendFailed : stopped);
        saveLogAfterSend();
        m_panel.setButtonEnabled(true);
        m_buttonCaption = texts.okCaption;
        m_panel.setButtonCaption(m_buttonCaption);
        m_panel.setBusyPointer(false);
    } catch (const std::exception& e) {
        qCWarning(lcSend) << "error exit: the panel could not be restored:" << e.what();
    } catch (...) {
        qCWarning(lcSend) << "error exit: the panel could not be restored: unknown error";
    }
    try {
        if (transport)
            transport->close();
    } catch (const std::exception& e) {
        qCWarning(lcSerial) << "error exit: the port could not be closed:" << e.what();
    } catch (...) {
        qCWarning(lcSerial) << "error exit: the port could not be closed: unknown error";
    }
    // Recipients never reached count as not accepted; a send that failed
    // before it knew its recipients leaves nothing to go by.
    if (m_state == State::Sending)
        m_hasResult = m_recipientsKnown;
    m_state = m_panelShown ? State::Finished : State::Idle;
}

void SendDriver::nappi_Click()
{
    const SendTexts& texts = sendTexts();
    if (m_buttonCaption != texts.cancelCaption) {
        m_panel.hidePanel();
        m_panelShown = false;
        m_panel.setBackgroundEnabled(true);
        m_panel.clearResults();
        m_panel.setBusyPointer(false);
        m_state = State::Idle;
        return;
    }
    if (m_cancelling)
        return;
    m_cancelling = true;
    qCInfo(lcSend) << "send cancelled from the progress panel";
    // Said at once; the hang-up takes seconds, and the button stays disabled
    // until the send has ended (its end enables it again as "&OK").
    m_cancelled = m_state == State::Sending;
    m_panel.setStatusText(texts.sendCancelled);
    if (m_cancelled)
        m_panel.setButtonEnabled(false);
    m_panel.repaintNow();
    if (m_current)
        m_current->cancel();
    m_panel.setProgress(0);
    m_cancelling = false;
}
