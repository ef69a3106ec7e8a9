#pragma once
#include "platform/AtAnswer.h"
#include "send/SerialTransport.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

class PinPrompt;

// Text the device sent, for the panel and the log line: printable ASCII only
// and at most 60 characters, so a confused or hostile device cannot put
// control characters or pages of noise into the send log.
QString deviceText(const QByteArray& bytes);

// The transport of the AT profile: a GSM phone or USB modem taking short
// messages in PDU mode. open() opens the port and prepares the device:
//   AT, ATE0, AT+CMEE=1   the device answers, without echo, with numeric errors;
//   AT+CPIN?              READY goes on; SIM PIN asks the PIN prompt once per run
//                         (AT+CPIN="…"; a wrong PIN ends the send with the
//                         attempts left from AT+CPINR="SIM PIN"); SIM PUK ends it;
//   AT+CREG?              registered (1 home, 5 roaming) goes on; searching (2)
//                         is asked again once a second up to the time-out; else
//                         the send ends with "Ei verkkoa";
//   AT+CMGF=0             PDU mode.
// send() then sends every part of the message to each recipient with
// AT+CMGS=<octets>, the PDU after the "> " prompt and Ctrl-Z: "+CMGS: <n>" and
// "OK" is accepted, "+CMS ERROR: <code>" refused with the code's reason, no
// answer within the time-out ("aikakatkaisu") no acknowledgement. A service
// centre number in the profile ("viestikeskus") goes in each PDU, so the
// phone's own setting is never changed. Every wait polls the line through the
// clock layer; a cancel closes the port under it and the next access throws.
class PhoneSession : public SerialTransport {
public:
    PhoneSession(SerialLine& line, SendPanel& panel, PinPrompt* prompt = nullptr);

    void setPinPrompt(PinPrompt* prompt) { m_prompt = prompt; }
    // Whether a PIN that worked is kept for the next send of this run.
    bool pinKept() const { return !m_pin.isEmpty(); }

    void open(const SendJob& job) override;
    void send(const QList<Recipient>& recipients, const OutcomeReport& report) override;
    void cancel() override;

    // Sends every part of the message to `number`; the outcome and the device's reason.
    std::pair<SendOutcome, QString> deliver(const QString& number);

private:
    AtAnswer command(const QByteArray& text, double seconds, bool prompt = false);
    AtAnswer await(double seconds, bool prompt);
    // Sends a setup command that must be answered; no answer ends the send.
    AtAnswer setup(const QByteArray& text);
    void unlockSim();
    void enterPin();
    int pinAttemptsLeft();
    void waitForNetwork(bool justUnlocked);

    PinPrompt* m_prompt;
    QString m_pin; // the PIN that unlocked the SIM, for this run only
    double m_timeout = 0;
    QString m_centre;
    quint8 m_reference = 0;
};
