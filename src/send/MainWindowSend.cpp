#include "send/MainWindowSend.h"

#include "settings/Profiles.h"
#include "shell/gsm.h"

MainWindowSend::MainWindowSend(gsm& window)
    : m_window(window), m_panel(&window), m_line(window.comm1()),
      m_recipients([] { return appPaths().dataFolder; }),
      m_driver(m_panel, *this, m_recipients, *this, m_line)
{
}

QString MainWindowSend::viesti() const { return m_window.messageText(); }

QString MainWindowSend::lähettäjä() const { return m_window.senderText(); }

Profile MainWindowSend::checkedProfile() const { return m_window.checkedProfile(); }

SettingsControlTexts MainWindowSend::controlTexts() const { return m_window.settingsControlTexts(); }

void MainWindowSend::AppendLogLine(const QString& line)
{
    if (m_logSink)
        m_logSink(line);
    else
        m_pending.append(line);
}
