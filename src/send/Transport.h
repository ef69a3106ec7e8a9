#pragma once
#include "send/Recipient.h"
#include "send/SendOutcome.h"
#include "settings/Profiles.h"
#include "settings/SettingsControlTexts.h"

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>
#include <type_traits>

// An error of the send itself (a settings value it cannot work with, a send
// cancelled under it); it ends the send through the driver's error exit like a
// port error.
class SendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The send cannot go on for a reason the user can act on (no network, the SIM
// locked): it ends through the error exit, which shows `status` in the panel
// in place of the general error text.
class SendStopped : public SendError {
public:
    explicit SendStopped(const QString& status)
        : SendError("the send was stopped: " + status.toStdString()), m_status(status)
    {
    }
    const QString& status() const { return m_status; }

private:
    QString m_status;
};

// What one press of Send hands to its transport.
struct SendJob {
    Profile profile = Profile::Gsm;
    QString profileFile;           // the active profile file
    QString message;               // the message box as typed (the transport cuts and converts it)
    QString sender;                // the sender field as typed
    SettingsControlTexts settings; // the loaded communication settings dialog
    TcpipControlTexts tcpip;       // the TCP/IP settings dialog
};

// Told each recipient's outcome as soon as the transport knows it, with the
// device's reason when it gave one (a phone's "+CMS ERROR" in words). Made from
// any callable taking (recipient, outcome) or (recipient, outcome, reason).
class OutcomeReport {
public:
    using Function = std::function<void(const Recipient& recipient, SendOutcome outcome, const QString& reason)>;
    OutcomeReport() = default;
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, OutcomeReport>)
        OutcomeReport(F f) // NOLINT(google-explicit-constructor): lambdas convert as before
    {
        if constexpr (std::is_invocable_v<F&, const Recipient&, SendOutcome, const QString&>)
            m_f = std::move(f);
        else
            m_f = [g = std::move(f)](const Recipient& r, SendOutcome o, const QString&) mutable { g(r, o); };
    }
    void operator()(const Recipient& recipient, SendOutcome outcome, const QString& reason = QString()) const
    {
        m_f(recipient, outcome, reason);
    }

private:
    Function m_f;
};

// A way of getting a message to the recipients: the dial-up session, the data
// card, the phone or the gateway library. The send driver calls, in this order:
// prepare (before the progress panel opens), open, send, close; cancel comes
// from the panel's button while a wait of the transport yields, and close from
// the driver's error exit as well. Every step except prepare and cancel may
// throw; the driver then ends the send through its error exit.
class Transport {
public:
    virtual ~Transport() = default;

    // Anything to settle before the panel opens (the gateway's password); false
    // ends the press through the error exit without showing the panel.
    virtual bool prepare(const SendJob&) { return true; }
    // Whether the panel's button can cancel while send() runs; when not, the
    // button is disabled and the busy pointer shown for the whole send.
    virtual bool cancellable() const { return true; }

    virtual void open(const SendJob& job) = 0;
    // Sends the job's message to `recipients` (already selected, in directory
    // order) and reports every one of them through `report`, in that order (the
    // driver takes the ones after the last reported as never reached).
    virtual void send(const QList<Recipient>& recipients, const OutcomeReport& report) = 0;
    // Stops a running send: what the transport has open is closed, and its next
    // step throws, so no further recipient is tried. Never throws.
    virtual void cancel() = 0;
    // Closes what open() opened; does nothing when it is already closed.
    virtual void close() = 0;
};
