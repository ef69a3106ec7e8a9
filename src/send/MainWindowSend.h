#pragma once
#include "send/DirectoryFileRecipients.h"
#include "send/PaneSendPanel.h"
#include "send/SendDriver.h"
#include "send/SerialLine.h"

#include <QStringList>
#include <functional>

class gsm;

// The send as the main window runs it: Send (`lähetä`) and the progress panel's
// button (`nappi`) drive a SendDriver over the window's panel widgets, its
// message and sender fields, its check-marked profile, the loaded settings
// dialog and its serial component.
class MainWindowSend : public SendForm, public LogSink {
public:
    explicit MainWindowSend(gsm& window);

    void lähetä_Click() { m_driver.lähetä_Click(); }
    void nappi_Click() { m_driver.nappi_Click(); }
    SendDriver& driver() { return m_driver; }

    // Where the stamped log lines go: the send log's list. Until one is set
    // they are kept in pendingLogLines().
    void setLogLineSink(std::function<void(const QString&)> sink) { m_logSink = std::move(sink); }
    const QStringList& pendingLogLines() const { return m_pending; }

    QString viesti() const override;
    QString lähettäjä() const override;
    Profile checkedProfile() const override;
    SettingsControlTexts controlTexts() const override;
    void AppendLogLine(const QString& line) override;

private:
    gsm& m_window;
    PaneSendPanel m_panel;
    Comm1Line m_line;
    DirectoryFileRecipients m_recipients;
    SendDriver m_driver;
    std::function<void(const QString&)> m_logSink;
    QStringList m_pending;
};
