#pragma once
#include "send/SendOutcome.h"
#include "settings/SettingsValues.h" // leadingNumber: how settings texts are read as numbers

#include <QDateTime>
#include <QString>

#include <optional>

// The line reported for one recipient in the progress panel: outcome text +
// name + ", " + number, name and number without their trailing spaces.
// A device's reason for the outcome, when it gave one, follows in brackets:
// "…, Anna, 0401234567 (Tuntematon tilaaja)".
QString resultLine(SendOutcome outcome, const QString& name, const QString& number, const QString& reason = QString());

// The panel's line for a recipient a cancelled send never reached, composed
// like a result line with the edition's "not sent" text in front.
QString notSentLine(const QString& name, const QString& number);

// The same line for the send log, stamped "dd.mm.yy hh:nn" and a space in front.
QString logLine(const QDateTime& when, const QString& resultLine);

// Replaces every occurrence of `search` in `text` by `replacement`, searching
// again from the beginning after each replacement (so occurrences that a
// replacement forms with its neighbours are replaced too). When the replacement
// itself contains the search text that rule would never end; the search then
// continues after each inserted replacement instead. An empty search text
// changes nothing.
QString ReplaceAll(const QString& text, const QString& search, const QString& replacement);

// True when the sender number is empty or holds anything but the digits 0 to 9.
bool SenderNumberInvalid(const QString& text);

// A settings text that must be a number as a whole (blanks around it allowed),
// or nothing when it is not one.
std::optional<double> wholeText(const QString& text);

// Rounds to the nearest whole number, halves to the even neighbour, and checks
// that it fits in 16 bits; nothing when it does not.
std::optional<short> toShort(double value);
