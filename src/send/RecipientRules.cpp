/*
 * Decides, per transport, which directory entries get an outcome line and which are addressed, and
 * filters the directory down to the reported ones.
 */
#include "send/RecipientRules.h"

namespace {

// A field left empty: only spaces (the grid's padding), or a NUL first (never filled).
bool blankOrNul(const QString& field)
{
    // A NUL first means the field was never filled, whatever follows it; an empty string is also
    // blank, since the loop finds no non-space character.
    if (field.startsWith(QChar(0)))
        return true;
    for (const QChar c : field)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

bool markedWithNumber(const Recipient& r) { return r.marked && !blankOrNul(r.number); }

} // namespace

RecipientSelection selectionFor(TransportKind kind, const Recipient& r)
{
    switch (kind) {
    case TransportKind::DialUp: {
        const bool chosen = markedWithNumber(r);
        // For these transports reported and addressed are the same, so every entry that gets a
        // line is also dialled or sent to.
        return {chosen, chosen};
    }
    case TransportKind::DataCard:
    case TransportKind::Phone: {
        const bool chosen = markedWithNumber(r);
        return {chosen, chosen};
    }
    case TransportKind::Gateway: {
        const bool reported = markedWithNumber(r);
        // A marked entry with a number but a blank name is reported yet not addressed, so it gets
        // an outcome line while its number never reaches the gateway.
        return {reported, reported && !blankOrNul(r.name)};
    }
    }
    // Reached only for a value outside the enum; the default selection neither reports nor
    // addresses the entry.
    return {};
}

QList<Recipient> recipientsFor(TransportKind kind, const QList<Recipient>& directory)
{
    QList<Recipient> out;
    for (const Recipient& r : directory)
        if (selectionFor(kind, r).reported)
            out.append(r);
    return out;
}
