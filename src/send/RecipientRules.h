#pragma once
#include "send/Recipient.h"

#include <QList>

// The ways a message leaves the program.
enum class TransportKind { DialUp, DataCard, Gateway, Phone };

// Who gets a message, per transport, side by side:
// - reported: the send reports an outcome line for the entry;
// - addressed: the entry's number is handed to the transport.
// Dial-up, data card and phone address exactly the entries they report: marked,
// with a number (not beginning with a NUL, not all spaces); the name may be blank. The
// gateway's address list also leaves out a blank name (all spaces, or beginning
// with a NUL), yet such an entry is reported.
struct RecipientSelection {
    bool reported = false;
    bool addressed = false;
    bool operator==(const RecipientSelection&) const = default;
};
RecipientSelection selectionFor(TransportKind kind, const Recipient& r);

// The entries that are reported, in directory order: what a transport is given.
QList<Recipient> recipientsFor(TransportKind kind, const QList<Recipient>& directory);
