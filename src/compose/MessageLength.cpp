/*
 * Counts, cuts and converts message text for the 160-character rule. measureMessage expects CR LF
 * text, as toCrLf produces, so each line break counts as two characters.
 */
#include "compose/MessageLength.h"

#include <algorithm>
#include <climits>

// Counts UTF-16 units, clamped to INT_MAX.
int countCharacters(const QString& text) { return int(std::min<qsizetype>(text.size(), INT_MAX)); }

QString leftCharacters(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    if (count >= text.size())
        return text;
    // A pair whose second half would be cut off goes as a whole.
    const bool splitsPair = text.at(count - 1).isHighSurrogate() && text.at(count).isLowSurrogate();
    // For example, count 3 on "ab" followed by an emoji (units a, b, high half, low half) would
    // end on the high half, so only 2 units are kept.
    return text.left(splitsPair ? count - 1 : count);
}

QString toCrLf(const QString& boxText)
{
    QString out;
    out.reserve(boxText.size() + boxText.size() / 8);
    for (qsizetype i = 0; i < boxText.size(); ++i) {
        const QChar c = boxText.at(i);
        if (c == QLatin1Char('\r')) {
            // A CR LF pair yields a single CR LF, not two.
            if (i + 1 < boxText.size() && boxText.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += QLatin1String("\r\n");
        } else if (c == QLatin1Char('\n') || c == QChar::ParagraphSeparator || c == QChar::LineSeparator) {
            out += QLatin1String("\r\n");
        } else {
            out += c;
        }
    }
    return out;
}

QString fromCrLf(const QString& text)
{
    QString out = text;
    // CR LF has to be replaced first; replacing lone CRs first would turn each pair into two LFs.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

LengthVerdict measureMessage(const QString& crlfText, bool tcpProfile, const QString& sender)
{
    LengthVerdict v;
    v.length = countCharacters(crlfText);
    v.used = v.length;
    if (tcpProfile) {
        const int senderLength = countCharacters(sender);
        // Clamped at 0 for senders longer than 160 characters.
        v.maximum = std::max(0, kMessageCapacity - senderLength);
        v.used += senderLength;
    }
    return v;
}

QString withSignSpace(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }
