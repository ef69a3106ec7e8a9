#pragma once
#include "send/Recipient.h"
#include "send/SendOutcome.h"
#include "settings/Profiles.h"
#include "settings/SettingsControlTexts.h"

#include <QList>
#include <QString>

#include <functional>
#include <stdexcept>

// An error of the send itself (a settings value it cannot work with, a send
// cancelled under it); it ends the send through the driver's error exit like a
// port error.
class SendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

// Told each recipient's outcome as soon as the transport knows it.
using OutcomeReport = std::function<void(const Recipient& recipient, SendOutcome outcome)>;

// A way of getting a message to the recipients: the dial-up session, the data
// card or the gateway library. The send driver calls, in this order:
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
