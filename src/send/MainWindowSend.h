#pragma once
#include "send/DirectoryFileRecipients.h"
#include "send/SendDriver.h"
#include "send/SerialLine.h"

class gsm;

// The send as the main window runs it: Send (`lähetä`) and the progress panel's
// button (`nappi`) drive a SendDriver over the window's progress panel, its
// message and sender fields, its check-marked profile, the loaded settings
// dialog, its serial component, the recipient grid's directory and the send log.
class MainWindowSend : public SendForm, public LogSink, public OtherTransports {
public:
    explicit MainWindowSend(gsm& window);

    void lähetä_Click() { m_driver.lähetä_Click(); }
    void nappi_Click() { m_driver.nappi_Click(); }
    SendDriver& driver() { return m_driver; }

    QString viesti() const override;
    QString lähettäjä() const override;
    Profile checkedProfile() const override;
    SettingsControlTexts controlTexts() const override;
    void AppendLogLine(const QString& line) override;

    // The TCP profile: the gateway password, then one gateway call for all.
    bool obtainPassword(const QString& profileFile) override;
    void sendThroughGateway(SendDriver& driver, const QString& profileFile) override;
    // The DTP profile: the data card's dialogue on the window's serial component.
    void sendThroughDataCard(SendDriver& driver) override;

private:
    gsm& m_window;
    Comm1Line m_line;
    DirectoryFileRecipients m_recipients;
    SendDriver m_driver;
    QString m_password;
};
