#pragma once
#include "DevicePeer.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>

#include <functional>

// A GSM phone or USB modem answering AT commands, as a program sending short
// messages in PDU mode meets it:
//
//   AT, ATE0/ATE1, AT+CMEE=0|1, AT+CMGF=0|1     "OK"
//   AT+CPIN?            "+CPIN: READY" | "+CPIN: SIM PIN" | "+CPIN: SIM PUK"
//   AT+CPIN="1234"      "OK", or "+CME ERROR: 16" (wrong; the SIM locks to PUK
//                       after the last attempt)
//   AT+CPINR="SIM PIN"  "+CPINR: SIM PIN,<left>,3"
//   AT+CREG?            "+CREG: 0,<state>"
//   AT+CSQ              "+CSQ: <rssi>,99"
//   AT+CGMI, AT+CGMM    maker and model
//   AT+CMGS=<n>         "> ", then the PDU in hex and Ctrl-Z (Esc cancels):
//                       "+CMGS: <ref>" "OK", "+CMS ERROR: <code>" for a number
//                       told to refuse, nothing for a number told to stay silent
//
// Echo is on until ATE0, as on real devices. Every PDU is read strictly: hex
// digits only, the length AT+CMGS announced, a whole SMS-SUBMIT in the GSM
// 7-bit or UCS-2 coding with a well-formed concatenation header; anything else
// is answered "+CMS ERROR: 304" and recorded as a problem. A concatenated
// message is recorded once its last part arrives.
class PhonePeer : public DevicePeer {
    Q_OBJECT
public:
    enum class Sim { Ready, Pin, Puk };
    enum class Hostile { None, Random, CloseInCommandMode, CloseAfterPrompt };
    struct Options {
        Sim sim = Sim::Ready;
        QByteArray pin = "1234";
        int pinAttempts = 3;
        int registration = 1; // +CREG state: 1 home, 5 roaming, 0 not searching, 2 searching, 3 denied
        int rssi = 20;
        QHash<QByteArray, int> refuse; // destination -> +CMS ERROR code
        QSet<QByteArray> silentFor;    // destinations that get no answer
        Hostile hostile = Hostile::None;
        quint32 seed = 1;
        // Unsolicited lines ("RING", "+CMTI: …", "^RSSI: …", "+CREG: …") in
        // front of every reply and prompt, as a phone in use sends them.
        bool unsolicited = false;
    };
    static bool hostileFromName(const QString& name, Hostile* out);

    explicit PhonePeer(Options options);
    void received(const QByteArray& bytes) override;

    // One record per event: "message" (destination, coding, parts, reference,
    // text, and centre when the PDU names one), "refused" (destination, code),
    // "problem" (what was wrong).
    void onRecord(std::function<void(const QJsonObject&)> f) { m_onRecord = std::move(f); }
    const QList<QJsonObject>& records() const { return m_records; }
    QList<QByteArray> commands() const { return m_commands; }

private:
    void commandLine(const QByteArray& line);
    void pduEnd(bool send);
    void reply(const QByteArray& lines); // wraps in CR LF, adds noise when hostile
    void unsolicitedLine();
    void error(int code, bool cms);
    void record(QJsonObject o);

    Options m_options;
    bool m_echo = true;
    bool m_numericErrors = false;
    bool m_pduMode = false;
    int m_pduLength = -1; // >= 0 while a PDU is being typed
    QByteArray m_line;
    int m_messageRef = 0;
    QList<QByteArray> m_commands;
    QList<QJsonObject> m_records;
    // Parts of concatenated messages so far, by destination and reference.
    QHash<QString, QStringList> m_parts;
    std::function<void(const QJsonObject&)> m_onRecord;
    quint32 m_noise;
    int m_unsolicited = 0;
};
