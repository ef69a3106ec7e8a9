#pragma once
#include "send/Recipient.h"
#include "send/RecipientRules.h"
#include "send/SendOutcome.h"
#include "settings/Profiles.h"
#include "settings/SettingsControlTexts.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class DataCard;
class DialUpSession;
class SendPanel;
class SerialLine;
class Transport;

// The recipient directory as a send sees it. Both calls may throw (a file that
// cannot be read or written); the send then ends through its error exit.
class RecipientSource {
public:
    virtual ~RecipientSource() = default;
    // Writes the grid's pending edits into the directory file and counts the
    // marked entries.
    virtual int flushAndCountMarked() = 0;
    // Every record of the directory file, in file order.
    virtual QList<Recipient> entries() = 0;
};

// The send log list: one composed, time-stamped line per recipient outcome.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void AppendLogLine(const QString& line) = 0;
    // Writes the log to its file now, once a send has added its lines. Empty
    // when it was saved; otherwise what the panel's status tells the user.
    virtual QString saveLog() = 0;
};

// What the send reads from the main window and the loaded settings dialogs at
// the moment Send is pressed.
class SendForm {
public:
    virtual ~SendForm() = default;
    virtual QString viesti() const = 0;    // the message box
    virtual QString lähettäjä() const = 0; // the sender field
    virtual Profile checkedProfile() const = 0;
    // The profile file the send reads its keys from: the active one named in
    // the index file, unless the caller sends with another.
    virtual QString profilePath() const { return activeProfilePath(); }
    virtual SettingsControlTexts controlTexts() const = 0;
    virtual TcpipControlTexts tcpipTexts() const = 0;
};

// The transport a profile sends through: TCP the gateway, DTP the data card,
// AT the phone, every other profile the dial-up session.
TransportKind transportKindOf(Profile profile);

// The Send button and the progress panel's button of the main window: checks
// what is to be sent, opens the panel, hands the recipients the checked
// profile's transport selects to that transport, reports each outcome as the
// transport tells it (a result line in the panel, the same line stamped in the
// send log), saves the log once the last line is in, and leaves the panel open
// with "&OK". Any error during the send ends it through one exit that restores
// the panel, saves the lines already logged and closes the transport. A cancel
// shows its status and disables the button at once; the send then ends with
// that status, listing the recipients it never reached as not sent.
class SendDriver {
public:
    enum class State { Idle, Checking, Sending, Finished };

    // The dial-up session and the data card run on `line`; the gateway and the
    // phone have no transport until setTransport() gives them one.
    SendDriver(SendPanel& panel, SendForm& form, RecipientSource& recipients, LogSink& log, SerialLine& line);
    ~SendDriver();

    void lähetä_Click();
    void nappi_Click();

    State state() const { return m_state; }

    // From the end of a send whose recipients were known until the next send
    // starts: whether there is such a send, and its recipients whose outcome
    // was not Accepted (refused, unanswered, not connected, or never reached
    // because of a cancel or an error), in the order they were sent to.
    bool hasSendResult() const { return m_hasResult; }
    QList<Recipient> notAccepted() const;

    // Puts `transport` (not owned; null for none) in place for `kind`.
    void setTransport(TransportKind kind, Transport* transport);
    // The time stamped on log lines (the local time by default).
    void setNow(std::function<QDateTime()> now) { m_now = std::move(now); }

private:
    void report(const Recipient& recipient, SendOutcome outcome, const QString& reason);
    // `stopped`: the status a transport that stopped for a reason of its own gave.
    void errorExit(Transport* transport, const QString& stopped = QString());
    // Saves the log when this send has added lines; a failure replaces the status.
    void saveLogAfterSend();
    void listNotReached();

    SendPanel& m_panel;
    SendForm& m_form;
    RecipientSource& m_recipients;
    LogSink& m_log;
    std::unique_ptr<DialUpSession> m_dialUp;
    std::unique_ptr<DataCard> m_dataCard;
    std::array<Transport*, 4> m_transports{};
    std::function<QDateTime()> m_now;

    State m_state = State::Idle;
    QString m_buttonCaption;
    bool m_panelShown = false;
    bool m_cancelling = false;
    bool m_cancelled = false;       // the button cancelled the send under way
    Transport* m_current = nullptr; // the transport of the send under way, for the cancel
    QList<Recipient> m_sending;     // what the send under way was given, in order
    qsizetype m_reported = 0;       // how many of them were reported (transports report in order)
    bool m_recipientsKnown = false; // m_sending holds the recipients of the send under way
    QList<bool> m_accepted;         // per reported recipient: its outcome was Accepted
    bool m_hasResult = false;       // see hasSendResult()
};
