/*
 * Builds and reads the UCP operation 30 request frames of a dial-up send and classifies the
 * centre's answers. buildFrame and parseFrame share one field layout, hexByte and checksum, so a
 * frame built here parses back to the same UcpSubmit. referenceAfter gives the two-digit TRN that
 * NextReference stores, and ToServiceCentreAlphabet prepares the text before it goes into AMsg.
 */
#include "send/Ucp.h"

#include "platform/Cp1252.h"
#include "send/SendLines.h"

#include <QList>

namespace {
constexpr char kStx = 2;
constexpr char kEtx = 3;
// Field positions: TRN 0, LEN 1, O/R 2, OT 3, AdC 4, OAdC 5, the empty ones 6 to 12, then AMsg at
// 13 and the checksum at 14.
constexpr int kFieldsBeforeAMsg = 13; // TRN LEN O/R OT AdC OAdC and seven empty fields

// Two upper-case hex digits of the low eight bits: 10 gives "0A", 300 gives "2C".
QByteArray hexByte(unsigned value) { return QByteArray::number(value % 256, 16).rightJustified(2, '0').toUpper(); }

// Sums the unsigned value of every byte through the last slash; only the low eight bits survive
// hexByte, so a sum of 0x1A3 gives "A3".
QByteArray checksum(const QByteArray& upToLastSlash)
{
    unsigned sum = 0;
    for (const char b : upToLastSlash)
        sum += static_cast<unsigned char>(b);
    return hexByte(sum);
}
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
        case '_': out.append(QChar(17)); break;
        case '$': out.append(QChar(2)); break;
        // A carriage return becomes a space and a line feed vanishes, so CR LF gives one space, a
        // lone LF gives nothing and a lone CR a space.
        case '\r': out.append(QLatin1Char(' ')); break;
        case '\n': break;
        default: out.append(c);
        }
    }
    return out;
}

QString referenceAfter(const QString& stored)
{
    const std::optional<short> next = toShort(leadingNumber(stored) + 1);
    if (!next)
        throw ReferenceError("stored transaction reference out of range: " + stored.left(40).toStdString());
    // Two digits is all the frame has room for; a negative stored value starts
    // the count again like one that has run past 99.
    const int value = (*next >= 100 || *next < 0) ? 0 : *next;
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QByteArray buildFrame(const UcpSubmit& submit)
{
    QByteArray amsg;
    amsg.reserve(submit.message.size() * 2);
    for (const char b : cp1252::encode(submit.message))
        amsg.append(hexByte(static_cast<unsigned char>(b)));

    const QByteArray adcBytes = cp1252::encode(submit.adc);
    const QByteArray oadcBytes = cp1252::encode(submit.oadc);
    // LEN counts the body between STX and ETX: 14 for a two-character TRN, its slash, five LEN
    // digits and "/O/30/", then each address with its slash, the seven empty-field slashes, AMsg,
    // its slash and two checksum digits. The count holds for the two-character references
    // referenceAfter gives.
    const qsizetype len = 14 + (adcBytes.size() + 1) + (oadcBytes.size() + 1) + 7 + amsg.size() + 1 + 2;

    QByteArray body = cp1252::encode(submit.reference);
    body += '/';
    // Zero-padded to five digits, so 57 gives "00057"; parseFrame takes no other width.
    body += QByteArray::number(len).rightJustified(5, '0');
    body += "/O/30/";
    body += adcBytes;
    body += '/';
    body += oadcBytes;
    body += '/';
    body += "///////"; // the seven empty fields between OAdC and AMsg
    body += amsg;
    body += '/';
    body += checksum(body);

    return kStx + body + kEtx;
}

std::optional<UcpSubmit> parseFrame(const QByteArray& frame)
{
    if (frame.size() < 2 || frame.front() != kStx || frame.back() != kEtx)
        return std::nullopt;
    const QByteArray body = frame.mid(1, frame.size() - 2);
    const QList<QByteArray> fields = body.split('/');
    // Splitting on slashes must give exactly 15 fields, so a slash inside an address or in AMsg
    // makes the frame unreadable.
    if (fields.size() != kFieldsBeforeAMsg + 2 || fields[2] != "O" || fields[3] != "30")
        return std::nullopt;
    bool lenOk = false;
    if (fields[1].size() != 5 || fields[1].toLongLong(&lenOk) != body.size() || !lenOk)
        return std::nullopt;
    for (int i = 6; i < kFieldsBeforeAMsg; ++i)
        if (!fields[i].isEmpty())
            return std::nullopt;
    // Recomputed over the body without its last two characters, that is through the slash before
    // the checksum, as buildFrame computed it.
    if (fields.last() != checksum(body.left(body.size() - 2)))
        return std::nullopt;
    const QByteArray amsg = fields[kFieldsBeforeAMsg];
    if (amsg.size() % 2 != 0)
        return std::nullopt;
    QByteArray message;
    for (qsizetype i = 0; i < amsg.size(); i += 2) {
        bool ok = false;
        const int code = amsg.mid(i, 2).toInt(&ok, 16);
        // Comparing with hexByte's own rendering accepts only two upper-case hex digits, as
        // buildFrame writes them: "0a" parses as 10 but is rejected.
        if (!ok || amsg.mid(i, 2) != hexByte(unsigned(code)))
            return std::nullopt;
        message += char(code);
    }
    return UcpSubmit{cp1252::decode(fields[0]), cp1252::decode(fields[4]), cp1252::decode(fields[5]),
                     cp1252::decode(message)};
}

std::optional<SendOutcome> ClassifyAnswer(const QByteArray& answer)
{
    // The positive result is looked for first, so an answer holding both a positive and a negative
    // result counts as Accepted.
    if (answer.contains("/R/30/A/"))
        return SendOutcome::Accepted;
    if (answer.contains("/R/30/N/"))
        return SendOutcome::Refused;
    return std::nullopt;
}
