/*
 * Reads profile texts the way leadingNumber reads a number, then maps that number onto an option
 * index by shifting and scaling it. Any result that is not a whole number inside the group is
 * rejected; portNumber reads its own COMn pattern.
 */
#include "settings/SettingsValues.h"

#include <cmath>

namespace {

bool isBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n'); }

std::optional<int> optionOf(double value, int count)
{
    // Rejects NaN, infinities, fractions, negatives and anything at or past count; e.g. stop bits
    // "1.5" give (1.5-1)*2 = 1, but "1.25" gives 0.5 and no option.
    if (!std::isfinite(value) || value != std::floor(value) || value < 0 || value >= count)
        return std::nullopt;
    return int(value);
}

} // namespace

double leadingNumber(const QString& text)
{
    // Blanks are dropped everywhere, not only at the start, so "1 2" reads as 12; carriage returns
    // stay and end the number.
    QString s;
    for (QChar c : text) {
        if (!isBlank(c))
            s += c;
    }
    QString number;
    qsizetype i = 0;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'))
            number += s[i++];
        return i > start;
    };
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number += s[i++];
    bool any = digits();
    if (i < s.size() && s[i] == QLatin1Char('.')) {
        number += s[i++];
        // A number may start or end at the point: ".5" reads 0.5 and "5." reads 5, while a bare
        // "." or sign gives 0.
        any = digits() || any;
    }
    if (!any)
        return 0;
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                         s[i] == QLatin1Char('D'))) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent += s[j++];
        const qsizetype first = j;
        while (j < s.size() && s[j] >= QLatin1Char('0') && s[j] <= QLatin1Char('9'))
            exponent += s[j++];
        // The exponent counts only with digits: "12e" and "12e+" give 12.
        if (j > first)
            number += exponent;
    }
    bool ok = false;
    const double value = number.toDouble(&ok);
    return ok ? value : 0;
}

QString leadingNumberText(const QString& text)
{
    const double value = leadingNumber(text);
    // Whole values under 1e15 print without a point or exponent; other values use up to 15
    // significant digits, so "1.50" prints 1.5.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', 15);
}

std::optional<int> parityOption(const QString& pariteetti) { return optionOf(leadingNumber(pariteetti), 5); }

std::optional<int> dataBitsOption(const QString& data) { return optionOf(leadingNumber(data) - 4, 5); }

std::optional<int> stopBitsOption(const QString& stop) { return optionOf((leadingNumber(stop) - 1) * 2, 3); }

std::optional<int> flowControlOption(const QString& vuonohjaus) { return optionOf(leadingNumber(vuonohjaus), 4); }

std::optional<int> centreOption(const QString& keskus) { return optionOf(leadingNumber(keskus) - 1, 4); }

QString stopBitsText(int option)
{
    switch (option) {
    case 0: return QStringLiteral("1");
    case 1: return QStringLiteral("1.5");
    default: return QStringLiteral("2");
    }
}

std::optional<short> portNumber(const QString& portti)
{
    // Only four characters ending in one digit pass, so "COM0" gives 0 and "com3" gives 3.
    if (portti.size() != 4 || !portti.startsWith(QLatin1String("COM"), Qt::CaseInsensitive) ||
        portti[3] < QLatin1Char('0') || portti[3] > QLatin1Char('9'))
        return std::nullopt;
    return short(portti[3].unicode() - '0');
}
