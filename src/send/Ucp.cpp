#include "send/Ucp.h"

#include "platform/Cp1252.h"
#include "send/SendLines.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"

namespace {
constexpr char kStx = 2;
constexpr char kEtx = 3;
} // namespace

QString ToServiceCentreAlphabet(const QString& message)
{
    QString out;
    out.reserve(message.size());
    for (const QChar c : message) {
        switch (c.unicode()) {
        case 0x00C4: // Ä
            out.append(QChar(91));
            break;
        case 0x00E4: // ä
            out.append(QChar(123));
            break;
        case 0x00D6: // Ö
            out.append(QChar(92));
            break;
        case 0x00F6: // ö
            out.append(QChar(124));
            break;
        case 0x00C5: // Å
            out.append(QChar(14));
            break;
        case 0x00E5: // å
            out.append(QChar(15));
            break;
        case '_':
            out.append(QChar(17));
            break;
        case '$':
            out.append(QChar(2));
            break;
        case '\r':
            out.append(QLatin1Char(' '));
            break;
        case '\n':
            break;
        default:
            out.append(c);
        }
    }
    return out;
}

QString NextReference(const QString& indexFile)
{
    const QString stored = ReadSetting(kMainSection, QStringLiteral("Referenssi"), indexFile);
    const std::optional<short> next = toShort(leadingNumber(stored) + 1);
    if (!next)
        throw ReferenceError("stored transaction reference out of range");
    // Two digits is all the frame has room for; a negative stored value starts
    // the count again like one that has run past 99.
    const int value = (*next >= 100 || *next < 0) ? 0 : *next;
    const QString reference = QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    WriteSetting(kMainSection, QStringLiteral("Referenssi"), reference, indexFile);
    return reference;
}

QString NextReference() { return NextReference(appPaths().indexFile); }

QByteArray BuildSubmitFrame(const QString& adc, const QString& oadc, const QString& convertedMessage,
                            const QString& reference)
{
    QByteArray amsg;
    amsg.reserve(convertedMessage.size() * 2);
    const QByteArray messageBytes = cp1252::encode(convertedMessage);
    for (const char b : messageBytes)
        amsg.append(QByteArray::number(static_cast<unsigned char>(b), 16).rightJustified(2, '0').toUpper());

    const QByteArray adcBytes = cp1252::encode(adc);
    const QByteArray oadcBytes = cp1252::encode(oadc);
    const qsizetype len = 14 + (adcBytes.size() + 1) + (oadcBytes.size() + 1) + 7 + amsg.size() + 1 + 2;

    QByteArray body = cp1252::encode(reference);
    body += '/';
    body += QByteArray::number(len).rightJustified(5, '0');
    body += "/O/30/";
    body += adcBytes;
    body += '/';
    body += oadcBytes;
    body += '/';
    body += "///////"; // the seven empty fields between OAdC and AMsg
    body += amsg;
    body += '/';

    unsigned sum = 0;
    for (const char b : body)
        sum += static_cast<unsigned char>(b);
    body += QByteArray::number(sum % 256, 16).rightJustified(2, '0').toUpper();

    return kStx + body + kEtx;
}

std::optional<SendOutcome> ClassifyAnswer(const QByteArray& answer)
{
    if (answer.contains("/R/30/A/"))
        return SendOutcome::Accepted;
    if (answer.contains("/R/30/N/"))
        return SendOutcome::Refused;
    return std::nullopt;
}
