#include "shell/MainWindowSend.h"

#include "directory/RecipientGrid.h"
#include "log/LogTexts.h"
#include "log/SendLog.h"
#include "platform/Logging.h"
#include "send/PhoneTexts.h"
#include "settings/Profiles.h"
#include "settings/sala.h"
#include "shell/ProgressPanel.h"
#include "shell/gsm.h"

#include <stdexcept>

MainWindowSend::MainWindowSend(gsm& window)
    : m_window(window), m_line(window.comm1()),
      m_recipients([] { return appPaths().dataFolder; },
                   [&window] {
                       // The grid writes its page back and compacts the file; a
                       // failure it has reported ends the send like any error.
                       RecipientGrid* grid = window.recipientGrid();
                       const int marked = grid->RewriteDirectory(RecipientDirectory::FlushAndCompact);
                       if (grid->directory().failed()) {
                           qCWarning(lcSend) << "the directory file could not be rewritten before the send";
                           throw std::runtime_error("the directory file could not be rewritten");
                       }
                       return marked;
                   }),
      m_pinPrompt(window), m_phone(m_line, *window.pane(), &m_pinPrompt),
      m_driver(*window.pane(), *this, m_recipients, *this, m_line)
{
    m_driver.setTransport(TransportKind::Gateway, &m_gateway);
    m_driver.setTransport(TransportKind::Phone, &m_phone);
}

QString SimPinPrompt::askPin()
{
    if (!m_form) {
        m_form = new sala(&m_parent);
        m_form->setObjectName(QStringLiteral("pin"));
        m_form->setPromptTexts(phoneTexts().pinTitle, phoneTexts().pinLabel);
    }
    m_form->clearPassword();
    m_form->exec();
    QString pin = m_form->password();
    // The PIN stays only with the send that asked for it.
    m_form->clearPassword();
    return pin;
}

QString MainWindowSend::viesti() const { return m_window.messageText(); }

QString MainWindowSend::lähettäjä() const { return m_window.senderText(); }

Profile MainWindowSend::checkedProfile() const { return m_window.checkedProfile(); }

SettingsControlTexts MainWindowSend::controlTexts() const { return m_window.settingsControlTexts(); }

TcpipControlTexts MainWindowSend::tcpipTexts() const { return m_window.tcpipControlTexts(); }

void MainWindowSend::AppendLogLine(const QString& line) { ::AppendLogLine(line); }

QString MainWindowSend::saveLog()
{
    // The same shared, atomic save as at closing; a failure here is said in the
    // panel, and closing tries (and reports) it again.
    QString error;
    if (sendLog().saveShared(sendLogPath(), &error))
        return QString();
    return logTexts().saveFailed.arg(sendLogPath(), error);
}
