#pragma once
#include "send/DirectoryFileRecipients.h"
#include "send/PhoneSession.h"
#include "send/PinPrompt.h"
#include "send/SendDriver.h"
#include "send/SerialLine.h"
#include "send/TcpSend.h"

#include <QPointer>

class gsm;
class sala;

// The SIM's PIN asked with the password prompt form, titled for the PIN; the
// form is made on first use as a child of the main window.
class SimPinPrompt : public PinPrompt {
public:
    explicit SimPinPrompt(QWidget& parent) : m_parent(parent) {}
    QString askPin() override;

private:
    QWidget& m_parent;
    QPointer<sala> m_form;
};

// The send as the main window runs it: Send (`lähetä`) and the progress panel's
// button (`nappi`) drive a SendDriver over the window's progress panel, its
// message and sender fields, its check-marked profile, the loaded settings
// dialogs, its serial component (dial-up and data card), the gateway library,
// a phone or modem on the serial component (its PIN prompt), the recipient
// grid's directory and the send log.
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
    SimPinPrompt m_pinPrompt;
    PhoneSession m_phone;
    SendDriver m_driver;
};
