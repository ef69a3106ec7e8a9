#include "send/SendDriver.h"

#include "directory/RecipientRecord.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "send/DialUpSession.h"
#include "send/SendLines.h"
#include "send/SendPanel.h"
#include "send/SendTexts.h"
#include "send/SerialLine.h"
#include "send/Ucp.h"
#include "settings/SettingsStore.h"

namespace {
constexpr int kMaxMessage = 160;
constexpr int kSenderField = 20;

bool allSpaces(const QString& s)
{
    for (const QChar c : s)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// A record that a dial-up send goes to: marked, and with a number.
bool isDialUpRecipient(const DirectoryEntry& e)
{
    return e.marked && !e.number.startsWith(QChar(0)) && !allSpaces(e.number);
}
} // namespace

SendDriver::SendDriver(SendPanel& panel, SendForm& form, RecipientSource& recipients, LogSink& log,
                       SerialLine& line)
    : m_panel(panel), m_form(form), m_recipients(recipients), m_log(log), m_line(line),
      m_now([] { return QDateTime::currentDateTime(); })
{
}

void SendDriver::report(SendOutcome outcome, const QString& name, const QString& number)
{
    reportLine(resultLine(outcome, name, number));
}

void SendDriver::reportLine(const QString& line)
{
    m_panel.addResult(line);
    m_log.AppendLogLine(logLine(m_now(), line));
}

void SendDriver::lähetä_Click()
{
    const SendTexts& texts = sendTexts();
    const Profile profile = m_form.checkedProfile();
    m_state = State::Checking;
    m_buttonCaption = texts.cancelCaption;
    m_panel.setButtonCaption(m_buttonCaption);
    try {
        m_receiveBuffer.clear();
        m_gatewayAccepted = false;

        if (m_recipients.flushAndCountMarked() == 0) {
            showMessage(texts.nothingMarked, MsgIcon::Exclamation);
            m_state = State::Idle;
            return;
        }
        const QString message = m_form.viesti();
        if (message.isEmpty() || message.size() > kMaxMessage) {
            showMessage(texts.lengthBefore + QLatin1Char(' ') + QString::number(kMaxMessage) + texts.lengthAfter,
                        MsgIcon::Exclamation);
            m_state = State::Idle;
            return;
        }
        const QString sender = m_form.lähettäjä().left(kSenderField);
        if (SenderNumberInvalid(sender)) {
            showMessage(texts.senderInvalid, MsgIcon::Exclamation);
            m_state = State::Idle;
            return;
        }

        const QString profileFile = activeProfilePath();

        if (profile == Profile::Tcp) {
            // ---- TCP profile: the gateway password, before the panel opens ----
            if (!m_others || !m_others->obtainPassword(profileFile)) {
                errorExit(profile);
                return;
            }
        }

        m_panel.showPanel();
        m_panelShown = true;
        m_panel.setBackgroundEnabled(false);
        m_panel.setStatusText(texts.panelOpened);
        m_panel.clearResults();
        m_panel.repaintNow();
        m_state = State::Sending;

        if (profile == Profile::Tcp) {
            // ---- TCP profile: one call of the gateway library for everybody ----
            m_panel.setButtonEnabled(false);
            m_panel.setBusyPointer(true);
            m_others->sendThroughGateway(*this, profileFile);
            m_panel.setBusyPointer(false);
            m_panel.setButtonEnabled(true);
        } else if (profile != Profile::Dtp) {
            sendByDialUp(profileFile, profile, m_form.controlTexts());
        } else {
            // ---- DTP profile: the data card does its whole job ----
            if (!m_others)
                throw SendError("no data card transport");
            m_others->sendThroughDataCard(*this);
        }

        m_panel.setStatusText(texts.sendFinished);
        m_buttonCaption = texts.okCaption;
        m_panel.setButtonCaption(m_buttonCaption);
        m_panel.setButtonEnabled(true);
        m_panel.focusButton();
        m_state = State::Finished;
    } catch (const std::exception&) {
        errorExit(profile);
    }
}

void SendDriver::sendByDialUp(const QString& profileFile, Profile profile, const SettingsControlTexts& settings)
{
    DialUpSession session(m_line, m_panel, m_receiveBuffer, settings, appPaths().indexFile);
    session.start();

    const bool dms = profile == Profile::Dms;
    QString packetAddress;
    if (dms) {
        const QString stored = ReadSetting(QStringLiteral("asetukset"), QStringLiteral("merivox"), profileFile);
        packetAddress = stored.isEmpty() ? QString::fromLatin1(kDefaultPacketNetworkAddress)
                                         : EncodeStoredText(stored);
    }

    const QString converted = ToServiceCentreAlphabet(m_form.viesti().left(kMaxMessage));
    const QString oadc = settings.etu + m_form.lähettäjä().left(kSenderField);

    m_filesOpen = true;
    const QList<DirectoryEntry> entries = m_recipients.entries();
    bool firstRecipient = true;
    for (const DirectoryEntry& entry : entries) {
        if (!m_filesOpen)
            throw SendError("directory file closed by a cancel");
        if (!isDialUpRecipient(entry))
            continue;
        if (!firstRecipient)
            WaitSeconds(3);
        firstRecipient = false;
        const QString number = TrimTrailingSpaces(entry.number);
        const SendOutcome outcome = session.deliver(number, oadc, converted, dms, packetAddress);
        report(outcome, entry.name, number);
        session.hangUpAndReopen();
    }
    closeFiles();
    session.end();
}

void SendDriver::errorExit(Profile profile)
{
    const SendTexts& texts = sendTexts();
    try {
        closeFiles();
        m_panel.setProgress(0);
        m_panel.setStatusText(texts.sendFailed);
        m_panel.setButtonEnabled(true);
        m_buttonCaption = texts.okCaption;
        m_panel.setButtonCaption(m_buttonCaption);
        m_panel.setBusyPointer(false);
        if (profile != Profile::Tcp && m_line.isOpen())
            m_line.close();
    } catch (...) {
    }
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
    try {
        DialUpSession(m_line, m_panel, m_receiveBuffer, m_form.controlTexts(), appPaths().indexFile).HangUp();
    } catch (...) {
    }
    try {
        if (m_line.isOpen())
            m_line.close();
    } catch (...) {
    }
    closeFiles();
    m_panel.setProgress(0);
    m_panel.setStatusText(texts.sendCancelled);
    m_cancelling = false;
}
