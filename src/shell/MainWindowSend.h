#pragma once
#include "send/DirectoryFileRecipients.h"
#include "send/SendDriver.h"
#include "send/SerialLine.h"
#include "send/TcpSend.h"

class gsm;

// The send as the main window runs it: Send (`lähetä`) and the progress panel's
// button (`nappi`) drive a SendDriver over the window's progress panel, its
// message and sender fields, its check-marked profile, the loaded settings
// dialogs, its serial component (dial-up and data card), the gateway library,
// the recipient grid's directory and the send log.
class MainWindowSend : public SendForm, public LogSink {
public:
    explicit MainWindowSend(gsm& window);

    void lähetä_Click() { m_driver.lähetä_Click(); }
    void nappi_Click() { m_driver.nappi_Click(); }
    SendDriver& driver() { return m_driver; }

    QString viesti() const override;
    QString lähettäjä() const override;
    Profile checkedProfile() const override;
    SettingsControlTexts controlTexts() const override;
    TcpipControlTexts tcpipTexts() const override;
    void AppendLogLine(const QString& line) override;
    QString saveLog() override;

private:
    gsm& m_window;
    Comm1Line m_line;
    DirectoryFileRecipients m_recipients;
    GatewaySend m_gateway;
    SendDriver m_driver;
};
