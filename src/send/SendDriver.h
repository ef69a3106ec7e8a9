#pragma once
#include "send/SendOutcome.h"
#include "settings/Profiles.h"
#include "settings/SettingsControlTexts.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class SendDriver;
class SendPanel;
class SerialLine;

// One record of the recipient directory as stored: number (20 characters) and
// name (50) with their padding, and the mark.
struct DirectoryEntry {
    QString number;
    QString name;
    bool marked = false;
};

// The recipient directory as a send sees it. Both calls may throw (a file that
// cannot be read or written); the send then ends through its error exit.
class RecipientSource {
public:
    virtual ~RecipientSource() = default;
    // Writes the grid's pending edits into the directory file and counts the
    // marked entries.
    virtual int flushAndCountMarked() = 0;
    // Every record of the directory file, in file order.
    virtual QList<DirectoryEntry> entries() = 0;
};

// The send log list: one composed, time-stamped line per recipient outcome.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void AppendLogLine(const QString& line) = 0;
};

// What the send reads from the main window and the loaded settings dialog at the
// moment Send is pressed.
class SendForm {
public:
    virtual ~SendForm() = default;
    virtual QString viesti() const = 0;      // the message box
    virtual QString lähettäjä() const = 0;   // the sender field
    virtual Profile checkedProfile() const = 0;
    virtual SettingsControlTexts controlTexts() const = 0;
};

// The transports that are not dial-up: the gateway call of the TCP profile and
// the data card of the DTP profile. They report through the driver.
class OtherTransports {
public:
    virtual ~OtherTransports() = default;
    // TCP, before the panel opens: makes sure a password is at hand (the stored
    // one or one typed at the prompt); false ends the press without a send.
    virtual bool obtainPassword(const QString& profileFile) = 0;
    // TCP: hands the message and the marked recipients to the gateway and
    // reports every recipient with SendDriver::report().
    virtual void sendThroughGateway(SendDriver& driver, const QString& profileFile) = 0;
    // DTP: the data card's whole send; it adds its own result lines.
    virtual void sendThroughDataCard(SendDriver& driver) = 0;
};

// The Send button and the progress panel's button of the main window: checks
// what is to be sent, opens the panel, runs the transport of the checked
// profile recipient by recipient, reports each outcome in the panel and in the
// send log, and leaves the panel open with "&OK". Any error during the send ends
// it through one exit that restores the panel and closes the port.
class SendDriver {
public:
    enum class State { Idle, Checking, Sending, Finished };

    SendDriver(SendPanel& panel, SendForm& form, RecipientSource& recipients, LogSink& log, SerialLine& line);

    void lähetä_Click();
    void nappi_Click();

    State state() const { return m_state; }
    // Text received from the port that a wait is searching; shared with the data card.
    QByteArray& receiveBuffer() { return m_receiveBuffer; }
    SendPanel& panel() { return m_panel; }
    SerialLine& line() { return m_line; }
    RecipientSource& recipients() { return m_recipients; }

    // Adds the result line to the panel and the stamped line to the send log.
    void report(SendOutcome outcome, const QString& name, const QString& number);
    // The same for a result line a transport has composed itself.
    void reportLine(const QString& line);

    void setOtherTransports(OtherTransports* transports) { m_others = transports; }
    // The time stamped on log lines (the local time by default).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    void sendByDialUp(const QString& profileFile, Profile profile, const SettingsControlTexts& settings);
    void errorExit(Profile profile);
    void closeFiles() { m_filesOpen = false; }

    SendPanel& m_panel;
    SendForm& m_form;
    RecipientSource& m_recipients;
    LogSink& m_log;
    SerialLine& m_line;
    OtherTransports* m_others = nullptr;
    std::function<QDateTime()> m_now;

    State m_state = State::Idle;
    QString m_buttonCaption;
    bool m_panelShown = false;
    QByteArray m_receiveBuffer;
    bool m_gatewayAccepted = false;
    bool m_cancelling = false;
    // The directory is read while the send runs; a cancel closes it, and the
    // send's next read then fails.
    bool m_filesOpen = false;
};
