/*
 * Converts message-line bytes from the program's own coding to Unicode, and Unicode text to
 * short-message octets as GSM 03.38 (data coding 0) or Latin-1 (data coding 3); it can also give
 * back the text a handset would show. decodeMessageLine is the way in for file bytes.
 * encodeShortMessage runs both encoders over the same text and chooses by the length limit and by
 * how many "?" each needs. shownText and gsmDefaultCharacter read octets back through the same two
 * tables toGsm writes with.
 */
#include "GsmText.h"

#include "SmppPdu.h"

namespace sendual {

namespace {

// GSM 03.38 default alphabet, position -> Unicode.
constexpr char32_t kGsmBasic[128] = {
    U'@',      U'\u00A3', U'$',      U'\u00A5', U'\u00E8', U'\u00E9', U'\u00F9', U'\u00EC', U'\u00F2', U'\u00C7',
    U'\n',     U'\u00D8', U'\u00F8', U'\r',     U'\u00C5', U'\u00E5', U'\u0394', U'_',      U'\u03A6', U'\u0393',
    U'\u039B', U'\u03A9', U'\u03A0', U'\u03A8', U'\u03A3', U'\u0398', U'\u039E', 0x1B,      U'\u00C6', U'\u00E6',
    U'\u00DF', U'\u00C9', U' ',      U'!',      U'"',      U'#',      U'\u00A4', U'%',      U'&',      U'\'',
    U'(',      U')',      U'*',      U'+',      U',',      U'-',      U'.',      U'/',      U'0',      U'1',
    U'2',      U'3',      U'4',      U'5',      U'6',      U'7',      U'8',      U'9',      U':',      U';',
    U'<',      U'=',      U'>',      U'?',      U'\u00A1', U'A',      U'B',      U'C',      U'D',      U'E',
    U'F',      U'G',      U'H',      U'I',      U'J',      U'K',      U'L',      U'M',      U'N',      U'O',
    U'P',      U'Q',      U'R',      U'S',      U'T',      U'U',      U'V',      U'W',      U'X',      U'Y',
    U'Z',      U'\u00C4', U'\u00D6', U'\u00D1', U'\u00DC', U'\u00A7', U'\u00BF', U'a',      U'b',      U'c',
    U'd',      U'e',      U'f',      U'g',      U'h',      U'i',      U'j',      U'k',      U'l',      U'm',
    U'n',      U'o',      U'p',      U'q',      U'r',      U's',      U't',      U'u',      U'v',      U'w',
    U'x',      U'y',      U'z',      U'\u00E4', U'\u00F6', U'\u00F1', U'\u00FC', U'\u00E0'};

// One extension character: its code follows the escape 0x1B on the wire.
struct Extension {
    uint8_t code;
    char32_t ch;
};
constexpr Extension kGsmExtension[] = {{0x0A, U'\f'}, {0x14, U'^'}, {0x28, U'{'}, {0x29, U'}'}, {0x2F, U'\\'},
                                       {0x3C, U'['},  {0x3D, U'~'}, {0x3E, U']'}, {0x40, U'|'}, {0x65, U'\u20AC'}};

// Windows-1252 0x80..0x9F; 0 where the code page defines nothing.
constexpr char32_t kCp1252High[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// A byte in 0x80..0x9F that has no meaning in the table keeps its own value; every other byte maps
// to the same code point, which matches Latin-1 from 0xA0 up.
char32_t fromCp1252(uint8_t b)
{
    if (b >= 0x80 && b < 0xA0)
        return kCp1252High[b - 0x80] ? kCp1252High[b - 0x80] : char32_t(b);
    return char32_t(b);
}

// Any code point below 0x100 takes one octet; everything above becomes "?" and is counted.
std::vector<uint8_t> toLatin1(const std::u32string& text, int* missing)
{
    std::vector<uint8_t> out;
    int n = 0;
    for (char32_t c : text) {
        if (c < 0x100) {
            out.push_back(uint8_t(c));
        } else {
            out.push_back('?');
            ++n;
        }
    }
    if (missing)
        *missing = n;
    return out;
}

} // namespace

// The eight listed bytes are remapped before the code page is applied, so 91, which Windows-1252
// reads as "[", gives Ä, and 2 gives "$".
std::u32string decodeMessageLine(const std::string& line)
{
    std::u32string out;
    for (unsigned char b : line) {
        switch (b) {
        case 91: out += U'\u00C4'; break;
        case 123: out += U'\u00E4'; break;
        case 92: out += U'\u00D6'; break;
        case 124: out += U'\u00F6'; break;
        case 14: out += U'\u00C5'; break;
        case 15: out += U'\u00E5'; break;
        case 17: out += U'_'; break;
        case 2: out += U'$'; break;
        default: out += fromCp1252(b);
        }
    }
    return out;
}

std::vector<uint8_t> toGsm(const std::u32string& text, int* missing)
{
    std::vector<uint8_t> out;
    int n = 0;
    for (char32_t c : text) {
        bool found = false;
        // A linear scan of the basic table that skips position 0x1B, whose entry is the escape
        // value itself; a U+001B in the text therefore finds no match and ends as a counted "?".
        for (int i = 0; i < 128 && !found; ++i) {
            if (i != 0x1B && kGsmBasic[i] == c) {
                out.push_back(uint8_t(i));
                found = true;
            }
        }
        // Tried only when the basic table has no match; "€", for example, becomes 0x1B 0x65, two
        // octets against the length limit.
        for (const Extension& e : kGsmExtension) {
            if (!found && e.ch == c) {
                out.push_back(0x1B);
                out.push_back(e.code);
                found = true;
            }
        }
        if (!found) {
            out.push_back(0x3F); // "?" is at its ASCII position
            ++n;
        }
    }
    if (missing)
        *missing = n;
    return out;
}

ShortMessage encodeShortMessage(const std::u32string& text)
{
    int gsmMissing = 0;
    int latinMissing = 0;
    ShortMessage gsm{0, toGsm(text, &gsmMissing)};
    ShortMessage latin{3, toLatin1(text, &latinMissing)};
    // Escape pairs count as two octets here.
    const bool gsmFits = gsm.octets.size() <= kMaxShortMessage;
    // GSM wins ties on "?": "Hello €" needs none in GSM but one in Latin-1, so GSM is chosen,
    // while "©" needs one in GSM and none in Latin-1, so Latin-1 is chosen. When GSM does not fit,
    // Latin-1 is returned whatever its size.
    if (gsmFits && (gsmMissing <= latinMissing || latin.octets.size() > kMaxShortMessage))
        return gsm;
    return latin;
}

std::u32string shownText(const ShortMessage& message)
{
    std::u32string out;
    // Any nonzero coding is read as Latin-1, with each octet as its own code point.
    if (message.dataCoding != 0) {
        for (uint8_t b : message.octets)
            out += char32_t(b);
        return out;
    }
    for (size_t i = 0; i < message.octets.size(); ++i) {
        if (message.octets[i] != 0x1B) {
            out += gsmDefaultCharacter(message.octets[i]);
            continue;
        }
        // An escape as the last octet, or one followed by a code not in the extension table, shows
        // as a space; a pair uses up both octets.
        char32_t c = U' ';
        if (i + 1 < message.octets.size()) {
            ++i;
            for (const Extension& e : kGsmExtension)
                if (e.code == message.octets[i])
                    c = e.ch;
        }
        out += c;
    }
    return out;
}

// Octets 128 and above, and 0x1B, give "?".
char32_t gsmDefaultCharacter(uint8_t septet) { return septet < 128 && septet != 0x1B ? kGsmBasic[septet] : U'?'; }

} // namespace sendual
