#pragma once
#include <QByteArray>
#include <QString>

#include <vector>

// Short messages as a phone or a USB modem takes them in PDU mode (AT+CMGS):
// SMS-SUBMIT units built by hand from their published layout, in the GSM 7-bit
// default alphabet with its extension table ({ } [ ] ~ € | ^ \ take two septets)
// or, when the text holds anything else, in UCS-2; a text too long for one
// message is split into parts that carry a concatenation header (reference,
// total, sequence) so that the phone shows one message again. Line breaks go
// as one line feed each.

inline constexpr int kMaxSmsParts = 6;

// How a text fills messages: the counter under the message box shows it.
struct SmsPlan {
    enum class Coding { Gsm7, Ucs2 };
    Coding coding = Coding::Gsm7;
    int parts = 1;        // messages the text takes (1 for an empty text)
    int leftInPart = 0;   // characters that still fit in the last part (may be negative when over the limit)
    bool tooLong = false; // more parts than allowed
};
SmsPlan planSms(const QString& text, int maxParts = kMaxSmsParts);

// One part ready for "AT+CMGS=<tpduLength>" followed by `hex` and Ctrl-Z.
struct SmsSubmitPdu {
    QByteArray hex;     // service-centre part and the SMS-SUBMIT, upper-case hex
    int tpduLength = 0; // octets after the service-centre part
};

// The parts of `text` for `destination` (digits with an optional leading "+"),
// through `serviceCentre` (same form; empty: the SIM's own centre). `reference`
// tells the parts of one message from another's. Nothing when the text needs
// more than `maxParts` parts or a number holds anything but digits.
std::vector<SmsSubmitPdu> encodeSmsSubmit(const QString& text, const QString& destination, const QString& serviceCentre,
                                          quint8 reference, int maxParts = kMaxSmsParts);
