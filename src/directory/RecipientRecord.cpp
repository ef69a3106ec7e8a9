/*
 * Converts directory records between their 102-byte file layout and in-memory fields, and provides
 * the text tests the grid uses. fromBytes decodes each fixed-width field at its offset (number 0,
 * name 20, groups 70, 80, 90, mark 100), and appendTo writes the same fields back in the same
 * order, so the two must change together. The byte-level helpers let whole-file operations test
 * blankness and the mark without decoding a record. The free functions trim, blank NULs and decide
 * whether a typed number reads as non-zero.
 */
#include "directory/RecipientRecord.h"

#include "platform/Cp1252.h"

#include <QtEndian>

#include <algorithm>

namespace {
// One all-NUL string of the widest width; the shorter NUL fields of the blank template are its
// left parts.
const QString kNulField = QString(RecipientRecord::NameWidth, QChar(0));

QString decodeField(const char* data, qsizetype available, int offset, int width)
{
    // Clamped so a short record still gives a full-width field: with 60 bytes available, the name
    // (offset 20, width 50) gets 40 decoded characters and 10 NULs, and group 1 (offset 70) gets 0
    // decoded characters and 10 NULs.
    const qsizetype have = std::clamp<qsizetype>(available - offset, 0, width);
    QString field = cp1252::decode(QByteArray::fromRawData(data + offset, have));
    if (have < width)
        field.append(QString(width - have, QChar(0)));
    return field;
}

void appendField(QByteArray& out, const QString& field, int width)
{
    // Fields always hold exactly `width` characters; guard anyway so the record
    // keeps its 102 bytes whatever was assigned to it.
    const qsizetype n = std::min<qsizetype>(field.size(), width);
    const QChar* c = field.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const ushort u = c[i].unicode();
        // Below 0x80 and from 0xA0 to 0xFF, Windows-1252 matches Unicode, so the character is its
        // own byte; other characters go through the table lookup, and a negative result (no code)
        // is written as '?'.
        const int code = u < 0x80 || (u >= 0xA0 && u <= 0xFF) ? u : cp1252::codeOf(c[i]);
        out.append(char(code < 0 ? '?' : code));
    }
    // A short field is padded with spaces, never with NULs.
    for (qsizetype i = n; i < width; ++i)
        out.append(' ');
}

bool blankField(const QString& field)
{
    for (QChar c : field)
        if (c != QLatin1Char(' ') && c != QChar(0))
            return false;
    return true;
}
} // namespace

RecipientRecord::RecipientRecord()
    : number(kNulField.left(NumberWidth)),
      name(kNulField), groups{kNulField.left(GroupWidth), kNulField.left(GroupWidth), kNulField.left(GroupWidth)}
{
}

RecipientRecord RecipientRecord::fromBytes(const char* data, qsizetype size)
{
    RecipientRecord r;
    r.number = decodeField(data, size, 0, NumberWidth);
    r.name = decodeField(data, size, 20, NameWidth);
    for (int i = 0; i < GroupCount; ++i)
        r.groups[size_t(i)] = decodeField(data, size, 70 + i * GroupWidth, GroupWidth);
    // Mark bytes past the end of a short record read as 0, leaving it unmarked.
    uchar mark[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        if (100 + i < size)
            mark[i] = uchar(data[100 + i]);
    // Little-endian: the bytes FF FF give -1, the grid's mark.
    r.marked = qFromLittleEndian<qint16>(mark);
    return r;
}

void RecipientRecord::appendTo(QByteArray& out) const
{
    // The order here fixes the offsets fromBytes reads from.
    appendField(out, number, NumberWidth);
    appendField(out, name, NameWidth);
    for (const QString& g : groups)
        appendField(out, g, GroupWidth);
    uchar mark[2];
    qToLittleEndian<qint16>(marked, mark);
    out.append(char(mark[0])).append(char(mark[1]));
}

QByteArray RecipientRecord::toBytes() const
{
    QByteArray out;
    out.reserve(Size);
    appendTo(out);
    return out;
}

bool RecipientRecord::isBlank() const
{
    return blankField(number) && blankField(name) && blankField(groups[0]) && blankField(groups[1]) &&
           blankField(groups[2]);
}

// Only the 100 text bytes are tested; the mark at bytes 100 and 101 does not count.
bool RecipientRecord::bytesBlank(const char* record)
{
    for (int i = 0; i < 100; ++i)
        if (record[i] != ' ' && record[i] != '\0')
            return false;
    return true;
}

// Reads bytes 100 and 101 directly, so the caller must pass a full record.
qint16 RecipientRecord::markOfBytes(const char* record) { return qFromLittleEndian<qint16>(record + 100); }

void RecipientRecord::setMarkOfBytes(char* record, qint16 mark) { qToLittleEndian<qint16>(mark, record + 100); }

QString RecipientRecord::padded(const QString& text, int width)
{
    // For example, "abc" at width 5 becomes "abc  ", and "abcdefg" becomes "abcde".
    QString s = text.left(width);
    if (s.size() < width)
        s.append(QString(width - s.size(), QLatin1Char(' ')));
    return s;
}

QString TrimTrailingSpaces(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n);
}

QString BlankNuls(const QString& text)
{
    QString s = text;
    s.replace(QChar(0), QLatin1Char(' '));
    return s;
}

// Blanks are removed before reading, so "1 0" reads as 10. Further examples: "-0.05" is true,
// "0.0.1" stops at the second point and is false, and "&X1" is false.
bool numberReadsNonZero(const QString& text)
{
    QString s;
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    qsizetype i = 0;
    // A lone "&" skips this branch, then stops at '&' in the decimal loop and reads as zero.
    if (s.startsWith(QLatin1Char('&')) && s.size() > 1) {
        const QChar radix = s.at(1).toUpper();
        const QString digits = radix == QLatin1Char('H')   ? QStringLiteral("0123456789ABCDEF")
                               : radix == QLatin1Char('O') ? QStringLiteral("01234567")
                                                           : QString();
        if (digits.isEmpty())
            return false;
        for (i = 2; i < s.size(); ++i) {
            const qsizetype d = digits.indexOf(s.at(i).toUpper());
            if (d < 0)
                break;
            // Zero digits keep the loop going; the first non-zero digit settles the answer.
            if (d > 0)
                return true;
        }
        return false;
    }
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == QLatin1Char('.') && !point) {
            point = true;
            continue;
        }
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        if (c != QLatin1Char('0'))
            return true;
    }
    return false;
}
