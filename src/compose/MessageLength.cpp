#include "compose/MessageLength.h"

#include <algorithm>

int countCharacters(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString leftCharacters(const QString& text, int count)
{
    if (count <= 0)
        return QString();
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (n == count)
            return text.left(i);
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        ++n;
    }
    return text;
}

QString toCrLf(const QString& boxText)
{
    QString out;
    out.reserve(boxText.size() + boxText.size() / 8);
    for (qsizetype i = 0; i < boxText.size(); ++i) {
        const QChar c = boxText.at(i);
        if (c == QLatin1Char('\r')) {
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
        v.maximum = std::max(0, kMessageCapacity - senderLength);
        v.used += senderLength;
    }
    return v;
}

QString withSignSpace(int n) { return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n); }
