/*
 * Builds the lines that the progress panel and the send log show for each recipient, and holds
 * small helpers for the send: a repeating replace, a digits-only check of the sender number, and
 * the reading of settings texts as numbers. outcomeText and notSentLine take their leading text
 * from the edition's table in sendTexts(), so one composition serves every edition. logLine puts a
 * timestamp in front of a line made by resultLine. wholeText accepts a number only when the local
 * parser uses up the whole trimmed text, and toShort then rounds it into 16 bits.
 */
#include "send/SendLines.h"

#include "send/SendTexts.h"

#include <cmath>
#include <limits>

QString outcomeText(SendOutcome outcome)
{
    const SendTexts& t = sendTexts();
    switch (outcome) {
    case SendOutcome::Accepted: return t.accepted;
    case SendOutcome::Refused: return t.refused;
    case SendOutcome::NoAcknowledgement: return t.noAcknowledgement;
    case SendOutcome::NoConnection: return t.noConnection;
    }
    // Reached only for a value outside the four enumerators, such as one cast from an integer; the
    // line then starts directly with the name.
    return QString();
}

namespace {
// Strips only the plain space U+0020 and only at the end: "Anna  " gives "Anna", while " Anna" and
// a trailing tab stay as they are.
QString withoutTrailingSpaces(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
        --n;
    return s.left(n);
}
} // namespace

QString resultLine(SendOutcome outcome, const QString& name, const QString& number, const QString& reason)
{
    QString line = outcomeText(outcome) + withoutTrailingSpaces(name) + QStringLiteral(", ") +
                   withoutTrailingSpaces(number);
    // An empty reason adds nothing, so a line never ends in empty brackets "()".
    if (!reason.isEmpty())
        line += QStringLiteral(" (") + reason + QLatin1Char(')');
    return line;
}

QString notSentLine(const QString& name, const QString& number)
{
    return sendTexts().notSent + withoutTrailingSpaces(name) + QStringLiteral(", ") + withoutTrailingSpaces(number);
}

QString logLine(const QDateTime& when, const QString& resultLine)
{
    // The format gives two-digit day, month and year and a 24-hour time, so 9:05 in the morning is
    // written "09:05" after the date.
    return when.toString(QStringLiteral("dd.MM.yy HH:mm")) + QLatin1Char(' ') + resultLine;
}

QString ReplaceAll(const QString& text, const QString& search, const QString& replacement)
{
    if (search.isEmpty())
        return text;
    QString out = text;
    // Decides how the search goes on. With "aaa", search "aa" and replacement "a", restarting
    // gives "aaa" → "aa" → "a". With replacement "xaay", restarting would find "aa" inside every
    // insertion forever, so the search resumes just past it.
    const bool restart = !replacement.contains(search);
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = out.indexOf(search, from);
        if (at < 0)
            return out;
        out.replace(at, search.size(), replacement);
        from = restart ? 0 : at + replacement.size();
    }
}

bool SenderNumberInvalid(const QString& text)
{
    if (text.isEmpty())
        return true;
    // Compares code units with '0'..'9', so a "+", a blank or a non-ASCII digit each make the
    // number invalid.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
    return false;
}

namespace {
// Parses a number at the start of `s` (no blanks inside); returns the number of
// characters used, 0 when there is no number.
qsizetype parseNumber(const QString& s, double* value)
{
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        ++i;
    qsizetype digits = 0;
    // isDigit alone would also accept digits from other scripts; the check below 128 keeps only 0
    // to 9.
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        ++digits;
    }
    // Digits before and after the point count together, so "5." and ".5" both parse, while "." or
    // "+" alone has no digits and yields 0 characters used.
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    qsizetype end = i;
    // The exponent, written with e or d, counts only when at least one digit follows it. "1e"
    // therefore uses 1 character, and wholeText rejects it.
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                  s[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            ++j;
        const qsizetype expStart = j;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128)
            ++j;
        if (j > expStart)
            end = j;
    }
    QString num = s.left(end);
    for (QChar& c : num)
        if (c == QLatin1Char('d') || c == QLatin1Char('D'))
            c = QLatin1Char('e');
    bool ok = false;
    *value = num.toDouble(&ok);
    if (!ok)
        *value = 0;
    return end;
}
} // namespace

std::optional<double> wholeText(const QString& text)
{
    const QString t = text.trimmed();
    double value = 0;
    // " 12.5 " gives 12.5. "12 kg" stops after "12", which is shorter than the text, so it gives
    // nothing.
    if (t.isEmpty() || parseNumber(t, &value) != t.size())
        return std::nullopt;
    return value;
}

std::optional<short> toShort(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::nearbyint(value); // default rounding mode: halves to even
    // Rounding happens before the range check: 32766.5 rounds to 32766 and fits, while 32767.5
    // rounds to 32768 and is refused.
    if (r < std::numeric_limits<short>::min() || r > std::numeric_limits<short>::max())
        return std::nullopt;
    return short(r);
}
