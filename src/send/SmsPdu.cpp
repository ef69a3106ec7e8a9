/*
 * Turns a message text into SMS-SUBMIT PDUs, and into the counts shown while the message is typed.
 * split() serves both planSms and encodeSmsSubmit. It changes line breaks to line feeds, maps each
 * character to GSM septets, and switches the whole text to UCS-2 when any character has no
 * mapping. It then fills parts greedily without dividing one character's units between parts.
 * Because both functions split the same way, the part count of the plan equals the number of PDUs
 * built. encodeSmsSubmit builds the service-centre prefix once and then a TPDU per part, adding a
 * concatenation header only when there is more than one part.
 */
#include "send/SmsPdu.h"

#include "GsmText.h"

#include <QList>

#include <optional>

namespace {

constexpr int kSeptetsSingle = 160;
constexpr int kSeptetsInPart = 153; // a concatenation header takes 7 septets
constexpr int kUnitsSingle = 70;
constexpr int kUnitsInPart = 67; // ... or 3 UCS-2 characters
constexpr quint8 kValidity4Days = 0xAA;

// A line break is one line feed on a phone.
QString phoneText(const QString& text)
{
    QString out = text;
    // "\r\n" must go first; otherwise each CRLF would become two line feeds.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

// Each character as the units it takes: GSM septets, or UTF-16 code units.
// Units of one character never go to different parts.
using Units = std::vector<std::vector<quint16>>;

std::optional<Units> gsmUnits(const QString& text)
{
    Units out;
    // toUcs4 yields whole code points, so a surrogate pair is converted as one character. A
    // character from the extension table comes back as two septets.
    for (const char32_t c : text.toUcs4()) {
        int missing = 0;
        const std::vector<uint8_t> septets = sendual::toGsm(std::u32string(1, c), &missing);
        // A single unmappable character sends the whole text to UCS-2.
        if (missing)
            return std::nullopt;
        out.emplace_back(septets.begin(), septets.end());
    }
    return out;
}

Units ucs2Units(const QString& text)
{
    Units out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        std::vector<quint16> units{text.at(i).unicode()};
        // A high surrogate without a low surrogate after it stays as a one-unit character.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            units.push_back(text.at(++i).unicode());
        out.push_back(units);
    }
    return out;
}

struct Split {
    SmsPlan::Coding coding;
    std::vector<std::vector<quint16>> parts; // the units of each part
    int leftInPart = 0;
};

Split split(const QString& text)
{
    const QString t = phoneText(text);
    const std::optional<Units> gsm = gsmUnits(t);
    Split s;
    s.coding = gsm ? SmsPlan::Coding::Gsm7 : SmsPlan::Coding::Ucs2;
    const Units units = gsm ? *gsm : ucs2Units(t);
    const int single = gsm ? kSeptetsSingle : kUnitsSingle;
    const int inPart = gsm ? kSeptetsInPart : kUnitsInPart;
    int total = 0;
    for (const auto& u : units)
        total += int(u.size());
    // Capacity is fixed for every part. For GSM, 160 septets make one part with 0 left; 161 make
    // parts of 153 and 8 with 145 left. An empty text gives one empty part with 160 left.
    const int capacity = total <= single ? single : inPart;
    s.parts.emplace_back();
    for (const auto& u : units) {
        // A two-septet character that would cross the limit moves whole to the next part, so such
        // a part may hold only 152 septets.
        if (int(s.parts.back().size() + u.size()) > capacity)
            s.parts.emplace_back();
        s.parts.back().insert(s.parts.back().end(), u.begin(), u.end());
    }
    s.leftInPart = capacity - int(s.parts.back().size());
    return s;
}

// Semi-octets of a number, low digit first, padded with F.
std::optional<QByteArray> semiOctets(const QString& digits)
{
    QByteArray out;
    for (qsizetype i = 0; i < digits.size(); i += 2) {
        const QChar lo = digits.at(i);
        // An odd count is padded with F in the high nibble: "12345" becomes the octets 0x21, 0x43,
        // 0xF5.
        const QChar hi = i + 1 < digits.size() ? digits.at(i + 1) : QLatin1Char('F');
        if (!lo.isDigit() || lo.unicode() > '9' || (hi != QLatin1Char('F') && (!hi.isDigit() || hi.unicode() > '9')))
            return std::nullopt;
        const int h = hi == QLatin1Char('F') ? 0xF : hi.unicode() - '0';
        out += char((h << 4) | (lo.unicode() - '0'));
    }
    return out;
}

struct Number {
    quint8 type; // 0x91 international, 0x81 as dialled
    QString digits;
};

std::optional<Number> parseNumber(const QString& text)
{
    // A leading "+" selects the international type and is not kept among the digits.
    const bool international = text.startsWith(QLatin1Char('+'));
    const QString digits = international ? text.mid(1) : text;
    if (digits.isEmpty() || !semiOctets(digits))
        return std::nullopt;
    return Number{quint8(international ? 0x91 : 0x81), digits};
}

QByteArray packSeptets(const std::vector<quint16>& septets, int fillBits)
{
    QByteArray out;
    int bit = fillBits;
    // Rounds up to whole octets: 8 septets with no fill are 56 bits, which is 7 octets.
    out.resize((fillBits + int(septets.size()) * 7 + 7) / 8, '\0');
    for (const quint16 s : septets) {
        // Bits go least significant first, starting after the fill bits, so septets run across
        // octet boundaries.
        for (int b = 0; b < 7; ++b, ++bit)
            if (s & (1 << b))
                out[bit / 8] = char(quint8(out[bit / 8]) | (1 << (bit % 8)));
    }
    return out;
}

} // namespace

SmsPlan planSms(const QString& text, int maxParts)
{
    const Split s = split(text);
    SmsPlan plan;
    plan.coding = s.coding;
    plan.parts = int(s.parts.size());
    plan.leftInPart = s.leftInPart;
    plan.tooLong = plan.parts > maxParts;
    return plan;
}

std::vector<SmsSubmitPdu> encodeSmsSubmit(const QString& text, const QString& destination, const QString& serviceCentre,
                                          quint8 reference, int maxParts)
{
    const Split s = split(text);
    const std::optional<Number> to = parseNumber(destination);
    // An empty centre becomes a digitless Number. It passes the check below and selects the
    // zero-length service-centre field.
    const std::optional<Number> centre = serviceCentre.isEmpty() ? std::optional<Number>(Number{0, {}})
                                                                 : parseNumber(serviceCentre);
    // Any failure returns an empty vector rather than a partial set of parts.
    if (!to || !centre || int(s.parts.size()) > maxParts)
        return {};

    QByteArray smsc;
    if (centre->digits.isEmpty()) {
        smsc += char(0); // the SIM's own service centre
    } else {
        const QByteArray bcd = *semiOctets(centre->digits);
        // The length octet counts the type octet and the BCD octets: "12345" takes 3 BCD octets,
        // so the length is 4.
        smsc += char(1 + bcd.size());
        smsc += char(centre->type);
        smsc += bcd;
    }

    const bool concatenated = s.parts.size() > 1;
    std::vector<SmsSubmitPdu> out;
    for (size_t n = 0; n < s.parts.size(); ++n) {
        const auto& units = s.parts[n];
        QByteArray header;
        // The header ends with the reference, the part count and the part's 1-based sequence
        // number, six octets in all.
        if (concatenated)
            header = QByteArray::fromHex("050003") + char(reference) + char(s.parts.size()) + char(n + 1);

        QByteArray tpdu;
        tpdu += char(0x01 | 0x10 | (concatenated ? 0x40 : 0)); // SMS-SUBMIT, relative validity, header flag
        tpdu += char(0);                                       // message reference: the phone sets it
        // The address length counts digits, not octets: "12345" gives 5 here, followed by 3
        // octets.
        tpdu += char(to->digits.size());
        tpdu += char(to->type);
        tpdu += *semiOctets(to->digits);
        tpdu += char(0); // protocol identifier: plain short message
        tpdu += char(s.coding == SmsPlan::Coding::Gsm7 ? 0x00 : 0x08);
        tpdu += char(kValidity4Days);

        QByteArray body;
        int length = 0;
        if (s.coding == SmsPlan::Coding::Gsm7) {
            // The header fills whole septets: pad bits bring the text to a septet boundary.
            const int headerBits = int(header.size()) * 8;
            // A six-octet header is 48 bits; 48 % 7 = 6, so 1 fill bit makes 49 bits, or 7
            // septets. A full part of 153 septets then gives a length of 160.
            const int fill = (7 - headerBits % 7) % 7;
            body = header + packSeptets(units, fill);
            length = (headerBits + fill) / 7 + int(units.size());
        } else {
            body = header;
            for (const quint16 u : units) {
                body += char(u >> 8);
                body += char(u & 0xFF);
            }
            // For UCS-2 the length is in octets and includes the header: 67 units give 134 octets,
            // plus 6, which is 140.
            length = int(body.size());
        }
        tpdu += char(length);
        tpdu += body;
        // tpduLength leaves out the service-centre octets, as AT+CMGS expects.
        out.push_back({(smsc + tpdu).toHex().toUpper(), int(tpdu.size())});
    }
    return out;
}
