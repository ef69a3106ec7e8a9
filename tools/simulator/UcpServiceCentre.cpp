/*
 * Checks UCP operation 30 requests and builds the centre's result frames. parseSubmit() tests a
 * body field by field and stops at the first failure, leaving its error code and the name of the
 * field in the request. positiveResult() and negativeResult() wrap their fields with frameOf(),
 * which adds the TRN, LEN and checksum. The checksum test in parseSubmit() and the built frames
 * use the same checksum().
 */
#include "UcpServiceCentre.h"

#include "platform/Cp1252.h"

namespace ucpsim {
namespace {

// An empty string counts as all digits, which lets OAdC and the optional fields be empty.
bool allDigits(const QByteArray& s)
{
    for (const char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

bool isUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

SubmitRequest failed(SubmitRequest r, const char* code, const QString& text)
{
    r.error = code;
    r.errorText = text;
    return r;
}

QByteArray frameOf(const QByteArray& fieldsAfterLen, const QByteArray& trn)
{
    // TRN "/" LEN "/" fields "/" checksum
    const qsizetype len = trn.size() + 1 + 5 + 1 + fieldsAfterLen.size() + 1 + 2;
    QByteArray body = trn + '/' + QByteArray::number(len).rightJustified(5, '0') + '/' + fieldsAfterLen + '/';
    body += checksum(body);
    return char(2) + body + char(3);
}

} // namespace

QByteArray checksum(const QByteArray& upToLastSlash)
{
    unsigned sum = 0;
    for (const char c : upToLastSlash)
        sum += static_cast<unsigned char>(c);
    // For "01/" the sum is 48+49+47 = 144, which gives "90"; a sum of 261 gives "05", padded to
    // two digits.
    return QByteArray::number(sum % 256, 16).toUpper().rightJustified(2, '0');
}

SubmitRequest parseSubmit(const QByteArray& body)
{
    SubmitRequest r;
    const QList<QByteArray> f = body.split('/');
    if (f.size() >= 1 && f[0].size() == 2 && allDigits(f[0]))
        r.trn = f[0];
    else
        return failed(r, kSyntaxError, "TRN");
    // At least four fields must exist before LEN, O/R and OT are read. The exact count of fifteen
    // is checked only once OT is known to be 30, so another operation gets error 03 rather than a
    // syntax error.
    if (f.size() < 4)
        return failed(r, kSyntaxError, "header");
    if (f[1].size() != 5 || !allDigits(f[1]) || f[1].toInt() != body.size())
        return failed(r, kSyntaxError, "LEN");
    const qsizetype lastSlash = body.lastIndexOf('/');
    // The checksum is whatever follows the last slash, and it is summed over everything up to and
    // including that slash.
    const QByteArray cs = body.mid(lastSlash + 1);
    if (cs.size() != 2 || !isUpperHex(cs[0]) || !isUpperHex(cs[1]) || checksum(body.left(lastSlash + 1)) != cs)
        return failed(r, kChecksumError, "checksum");
    if (f[2] != "O")
        return failed(r, kSyntaxError, "O/R");
    if (f[3] != "30")
        return failed(r, kOperationNotSupported, "OT");
    if (f.size() != 15)
        return failed(r, kSyntaxError, "field count");
    r.adc = f[4];
    r.oadc = f[5];
    // AdC must hold one to 16 digits, while OAdC may be empty.
    if (r.adc.isEmpty() || r.adc.size() > 16 || !allDigits(r.adc))
        return failed(r, kAdcInvalid, "AdC");
    if (r.oadc.size() > 16 || !allDigits(r.oadc))
        return failed(r, kSyntaxError, "OAdC");
    // AC, NRq, NAdC, NPID, DD, DDT, VP: empty or numeric; NRq and DD are flags.
    for (int i = 6; i <= 12; ++i)
        if (!allDigits(f[i]))
            return failed(r, kSyntaxError, "optional field");
    // Fields 7 and 10 are NRq and DD.
    for (const int flag : {7, 10})
        if (!f[flag].isEmpty() && f[flag] != "0" && f[flag] != "1")
            return failed(r, kSyntaxError, "flag");
    r.amsg = f[13];
    if (r.amsg.isEmpty() || r.amsg.size() % 2 != 0)
        return failed(r, kSyntaxError, "AMsg");
    for (const char c : r.amsg)
        if (!isUpperHex(c))
            return failed(r, kSyntaxError, "AMsg");
    // 320 hex digits are 160 octets.
    if (r.amsg.size() > 320)
        return failed(r, kMessageTooLong, "AMsg");
    r.text = decodeMessage(r.amsg);
    return r;
}

QString decodeMessage(const QByteArray& amsg)
{
    const QByteArray codes = QByteArray::fromHex(amsg);
    QString out;
    for (const char b : codes) {
        switch (static_cast<unsigned char>(b)) {
        case 91: out += QChar(0x00C4); break;
        case 123: out += QChar(0x00E4); break;
        case 92: out += QChar(0x00D6); break;
        case 124: out += QChar(0x00F6); break;
        case 14: out += QChar(0x00C5); break;
        case 15: out += QChar(0x00E5); break;
        case 17: out += QLatin1Char('_'); break;
        case 2: out += QLatin1Char('$'); break;
        // Every other code goes through the Windows-1252 decoder one byte at a time, so "5B"
        // decodes as Ä rather than as the bracket Windows-1252 has there.
        default: out += cp1252::decode(QByteArray(1, b));
        }
    }
    return out;
}

QByteArray positiveResult(const QByteArray& trn, const QByteArray& adc, const QDateTime& when)
{
    // ACK, MVP (empty), SM: the recipient and the centre's time stamp.
    return frameOf("R/30/A//" + adc + ':' + when.toString("ddMMyyHHmmss").toLatin1(), trn);
}

QByteArray negativeResult(const QByteArray& trn, const QByteArray& error, const QString& text)
{
    // The error text is sent in Windows-1252.
    return frameOf("R/30/N/" + error + '/' + cp1252::encode(text), trn);
}

} // namespace ucpsim
