#pragma once
#include "send/SendOutcome.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <stdexcept>

// The service centre's side of a dial-up send: one UCP (EMI) operation 30
// request per recipient, answered with a result frame. Pure functions over text
// and bytes; the session carries the bytes, and the stored reference counter is
// kept elsewhere (TransactionReference.h).

// A transaction reference that cannot be counted on.
class ReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fields of one operation 30 request that vary; every other field is empty.
struct UcpSubmit {
    QString reference; // TRN, two digits
    QString adc;       // recipient's number
    QString oadc;      // sender: prefix + sender field
    QString message;   // already in the service centre's alphabet
    bool operator==(const UcpSubmit&) const = default;
};

// Converts a message to the codes the service centre reads: the letters that the
// GSM default alphabet keeps at other positions (Ä ä Ö ö Å å _ $) take those
// positions, a carriage return becomes a space and a line feed is dropped, so a
// typed line break turns into one space. Every other character stays.
QString ToServiceCentreAlphabet(const QString& message);

// The reference after `stored` (the last one used, as kept under "Referenssi"):
// the stored value's leading number plus one, two digits; references run
// 01 .. 99, 00, 01 ...; a missing or unreadable value counts as 0. Throws
// ReferenceError when the stored value plus one is not a 16-bit number.
QString referenceAfter(const QString& stored);

// The complete request frame, STX through ETX, as Windows-1252 bytes:
// TRN/LEN/O/30/AdC/OAdC/ followed by seven empty fields, AMsg (two upper-case
// hex digits per character) and the checksum. Lengths are not checked.
QByteArray buildFrame(const UcpSubmit& submit);
inline QByteArray BuildSubmitFrame(const QString& adc, const QString& oadc, const QString& convertedMessage,
                                   const QString& reference)
{
    return buildFrame({reference, adc, oadc, convertedMessage});
}

// Reads a request frame back: nothing unless it is STX .. ETX around an
// operation 30 request whose LEN and checksum are right and whose AMsg is hex.
std::optional<UcpSubmit> parseFrame(const QByteArray& frame);

// Reads the answer collected so far: a positive result of operation 30 anywhere
// in it gives Accepted, else a negative one gives Refused, else nothing yet.
std::optional<SendOutcome> ClassifyAnswer(const QByteArray& answer);
