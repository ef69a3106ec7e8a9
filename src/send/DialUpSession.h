#pragma once
#include "send/ReceiveWait.h"
#include "send/SendOutcome.h"
#include "settings/SettingsControlTexts.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

class SendPanel;
class SerialLine;

// A settings value the session cannot work with (a connection time-out that is
// not a number, a delay that does not fit in 16 bits). Ends the send through its
// error exit like a port error.
class SendError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Address of the service centre in the operator's packet network, used on the
// DMS profile when the profile file has no "merivox" value. The operator gives
// the real one at installation; this placeholder is a 12-digit number in the
// shape of such an address (country prefix 2444, network 2, host 00000001).
inline constexpr const char* kDefaultPacketNetworkAddress = "244420000001";

// One message to one recipient through a modem on the serial line: dial, wait
// for "CONNECT" counting down in the progress panel, on the DMS profile open the
// packet network call, pause, send the frame, wait for the service centre's
// answer, hang up. Every wait polls the line and yields through the clock layer,
// so the window stays live and a cancel can close the port under a wait; the
// next access to the port then throws and ends the send.
//
// The modem and timing values are the texts of the loaded settings dialog.
class DialUpSession {
public:
    DialUpSession(SerialLine& line, SendPanel& panel, QByteArray& receiveBuffer, SettingsControlTexts settings,
                  QString indexFile);

    // Opens the port and initialises the modem (once per send).
    void start();
    // Dials and delivers one frame; `number` has no trailing spaces, `sender` is
    // the prefix plus the sender field, `message` is already in the service
    // centre's alphabet. `packetAddress` is used only when `dms` is set.
    SendOutcome deliver(const QString& number, const QString& sender, const QString& message, bool dms,
                        const QString& packetAddress);
    // After every recipient, whatever the outcome.
    void hangUpAndReopen();
    // After the last recipient.
    void end();

    // Sends the two hang-up commands and closes the port when it is open.
    void HangUp();

    // Polls the line into receiveBuffer until it holds `text`, `seconds` pass or
    // the clock passes midnight. Returns whether the text is in the buffer.
    bool WaitForText(const QByteArray& text, double seconds, bool clearFirst);

private:
    SerialLine& m_line;
    SendPanel& m_panel;
    QByteArray& m_receiveBuffer;
    SettingsControlTexts m_settings;
    QString m_indexFile;
};
