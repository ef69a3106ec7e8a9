#pragma once
#include "send/SerialTransport.h"

#include <QString>

// Address of the service centre in the operator's packet network, used on the
// DMS profile when the profile file has no "merivox" value. The operator gives
// the real one at installation; this placeholder is a 12-digit number in the
// shape of such an address (country prefix 2444, network 2, host 00000001).
inline constexpr const char* kDefaultPacketNetworkAddress = "244420000001";

// The dial-up transport of the DMS, GSM and own-settings profiles: a modem on
// the serial line. open() opens the port and initialises the modem once; then
// for every recipient whose number it can use (RecipientNumber.h; any other
// is reported refused without dialling), 3 s after the previous call's
// hang-up, it dials, waits for
// "CONNECT" counting down in the progress panel, on the DMS profile opens the
// packet network call, pauses, sends one UCP frame, waits for the service
// centre's answer, reports it, hangs up and reopens the port. Every wait polls
// the line and yields through the clock layer, so the window stays live and a
// cancel can close the port under a wait; the next access to the port then
// throws and ends the send.
//
// The modem and timing values are the texts of the loaded settings dialog.
class DialUpSession : public SerialTransport {
public:
    DialUpSession(SerialLine& line, SendPanel& panel, QString indexFile = QString());

    void open(const SendJob& job) override;
    void send(const QList<Recipient>& recipients, const OutcomeReport& report) override;

    // Dials and delivers one frame; `number` is the frame's address (digits only).
    SendOutcome deliver(const QString& number);
    // Sends the two hang-up commands and closes the port when it is open.
    void HangUp();

private:
    QString m_indexFile; // where the transaction reference is kept; the program's index file when empty
    QString m_sender;    // prefix + the first 20 characters of the sender field
    QString m_message;   // the first 160 characters in the service centre's alphabet
    bool m_dms = false;
    QString m_packetAddress;
};
