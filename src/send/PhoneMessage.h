#pragma once
#include "send/SmsPdu.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A message as the phone profile sends and counts it (the parts of SmsPdu.h).

// The counter under the message box in the phone profile: the characters still
// free in the current part and the number of parts ("148 merkkiä jäljellä (2
// viestiä)"); never negative.
QString phoneCounterText(const QString& crlfText);

// The longest beginning of `crlfText` that fits in `maxParts` messages; a line
// break or a character outside the basic plane is never cut in half.
QString fitToSmsParts(const QString& crlfText, int maxParts = kMaxSmsParts);

// What goes down the line for one part: the command, then (after the phone's
// "> " prompt) the PDU in hex ended by Ctrl-Z.
struct AtSubmit {
    QByteArray command; // "AT+CMGS=<octets>\r"
    QByteArray pdu;     // upper-case hex, then Ctrl-Z
};

// The commands for `message` (line breaks as CR LF) to `number` (digits, an
// optional leading "+") through `serviceCentre` (same form; empty: the SIM's
// own centre), one per part, in order. Empty when the message needs more than
// kMaxSmsParts parts or a number holds anything else.
std::vector<AtSubmit> atSubmitsFor(const QString& message, const QString& number, const QString& serviceCentre,
                                   quint8 reference);
