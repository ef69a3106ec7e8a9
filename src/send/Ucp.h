#pragma once
#include "send/SendOutcome.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <stdexcept>

// The service centre's side of a dial-up send: one UCP (EMI) operation 30
// request per recipient, answered with a result frame. Pure functions over text
// and bytes; the session carries the bytes.

// A stored transaction reference that cannot be counted on.
class ReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converts a message to the codes the service centre reads: the letters that the
// GSM default alphabet keeps at other positions (Ä ä Ö ö Å å _ $) take those
// positions, a carriage return becomes a space and a line feed is dropped, so a
// typed line break turns into one space. Every other character stays.
QString ToServiceCentreAlphabet(const QString& message);

// Takes the transaction reference after the one stored under "Referenssi" in
// section "Lumora" of the index file, stores it, and returns it as two digits.
// References run 01 .. 99, 00, 01 ...; a missing or unreadable value counts as
// 0. Throws ReferenceError when the stored value plus one is not a 16-bit number.
QString NextReference(const QString& indexFile);
// The same on the program's index file.
QString NextReference();

// The complete request frame, STX through ETX, as Windows-1252 bytes:
// TRN/LEN/O/30/AdC/OAdC/ followed by seven empty fields, AMsg (two upper-case
// hex digits per character) and the checksum. Lengths are not checked.
QByteArray BuildSubmitFrame(const QString& adc, const QString& oadc, const QString& convertedMessage,
                            const QString& reference);

// Reads the answer collected so far: a positive result of operation 30 anywhere
// in it gives Accepted, else a negative one gives Refused, else nothing yet.
std::optional<SendOutcome> ClassifyAnswer(const QByteArray& answer);
