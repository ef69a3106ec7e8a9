/*
 * Builds the phone profile's message texts and commands from the SMS plan and the PDU encoder. It
 * provides the counter shown under the message box, a cut of a too-long text to the part limit,
 * and one AT command with its PDU for each part. The cut tries only whole characters and uses a
 * binary search, relying on the plan's part count never falling as the text grows.
 */
#include "send/PhoneMessage.h"

#include "send/PhoneTexts.h"

#include <algorithm>

QString phoneCounterText(const QString& crlfText)
{
    const SmsPlan plan = planSms(crlfText);
    const PhoneTexts& t = phoneTexts();
    // The free count is clamped at zero, so an over-long text shows 0 rather than a negative
    // number.
    const QString left = QString::number(std::max(0, plan.leftInPart));
    // The one-part text takes only the free count; the other also takes the number of parts.
    return plan.parts == 1 ? t.counterOnePart.arg(left) : t.counterParts.arg(left).arg(plan.parts);
}

QString fitToSmsParts(const QString& crlfText, int maxParts)
{
    if (!planSms(crlfText, maxParts).tooLong)
        return crlfText;
    // Cut points: after each whole character, a CR LF pair counting as one.
    std::vector<qsizetype> ends;
    // ends holds the exclusive end of each whole character; "a\r\nb" gives 1, 3 and 4.
    for (qsizetype i = 0; i < crlfText.size(); ++i) {
        const QChar c = crlfText.at(i);
        const bool pair = (c.isHighSurrogate() && i + 1 < crlfText.size() && crlfText.at(i + 1).isLowSurrogate()) ||
                          (c == QLatin1Char('\r') && i + 1 < crlfText.size() &&
                           crlfText.at(i + 1) == QLatin1Char('\n'));
        if (pair)
            ++i;
        ends.push_back(i + 1);
    }
    // A longer beginning never takes fewer parts: the longest that fits is
    // found by halving.
    qsizetype lo = 0;
    qsizetype hi = qsizetype(ends.size());
    while (lo < hi) {
        // Rounding mid upward makes lo move each time a beginning fits; with lo 0 and hi 1, mid is
        // 1.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (planSms(crlfText.left(ends[size_t(mid - 1)]), maxParts).tooLong)
            hi = mid - 1;
        else
            lo = mid;
    }
    // When not even one character fits, the result is empty.
    return lo == 0 ? QString() : crlfText.left(ends[size_t(lo - 1)]);
}

std::vector<AtSubmit> atSubmitsFor(const QString& message, const QString& number, const QString& serviceCentre,
                                   quint8 reference)
{
    std::vector<AtSubmit> out;
    for (const SmsSubmitPdu& part : encodeSmsSubmit(message, number, serviceCentre, reference))
        out.push_back({"AT+CMGS=" + QByteArray::number(part.tpduLength) + '\r', part.hex + '\x1a'});
    return out;
}
