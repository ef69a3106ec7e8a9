/*
 * Reduces a stored directory number to the digits, with an optional leading "+", that a transport
 * sends, and logs each recipient whose number cannot be sent.
 */
#include "send/RecipientNumber.h"

#include "platform/Logging.h"

std::optional<QString> numberForTransport(const QString& stored, Profile profile)
{
    // Trailing spaces and NULs are the record's padding.
    qsizetype end = stored.size();
    // isNull() matches the NUL padding; only the end is trimmed here, and the loop below skips
    // spaces anywhere, leading ones included.
    while (end > 0 && (stored.at(end - 1) == QLatin1Char(' ') || stored.at(end - 1).isNull()))
        --end;
    QString number;
    for (const QChar c : QStringView(stored).left(end)) {
        if (c == QLatin1Char(' '))
            continue;
        // A "+" counts only while nothing has been kept yet, so " +358 40" passes, but "40+1" and
        // "++358" give nullopt.
        const bool leadingPlus = c == QLatin1Char('+') && number.isEmpty();
        if (!leadingPlus && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return std::nullopt;
        number += c;
    }
    // Nothing kept (all padding) or a bare "+" leaves no digits to send.
    if (number.isEmpty() || number == QLatin1String("+"))
        return std::nullopt;
    // These profiles go through the dial-up frame, whose address takes digits only:
    // "+358401234567" becomes "00358401234567".
    const bool dialUp = profile == Profile::Gsm || profile == Profile::Dms || profile == Profile::Own;
    if (dialUp && number.startsWith(QLatin1Char('+')))
        number.replace(0, 1, QStringLiteral("00"));
    return number;
}

std::optional<QString> recipientNumberFor(const Recipient& recipient, Profile profile)
{
    std::optional<QString> number = numberForTransport(recipient.number, profile);
    // trimmed() keeps the record's padding out of the warning.
    if (!number)
        qCWarning(lcSend) << "recipient" << recipient.index << "not sent: the number" << recipient.number.trimmed()
                          << "holds a character no transport can carry";
    return number;
}
