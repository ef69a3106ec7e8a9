#pragma once
// The message line of "viesti.dat" as an SMPP short message.
//
// The program writes the message in its service-centre alphabet: Ä ä Ö ö Å å _ $
// stand at their GSM 03.38 positions (91 123 92 124 14 15 17 2) and every other
// character keeps its Windows-1252 code. Over SMPP the text goes as GSM 03.38
// (data coding 0, one septet per octet, extension characters after escape 0x1B)
// when every character has a GSM code; otherwise as Latin-1 (data coding 3) with
// "?" for what Latin-1 lacks. Of the two, the one that needs fewer "?" wins.
#include <cstdint>
#include <string>
#include <vector>

namespace sendual {

struct ShortMessage {
    uint8_t dataCoding = 0;
    std::vector<uint8_t> octets;
};

// The Unicode characters of a message line.
std::u32string decodeMessageLine(const std::string& line);

// The short message for a text; an encoding longer than a short message can
// carry (kMaxShortMessage) falls back to the other one.
ShortMessage encodeShortMessage(const std::u32string& text);

// GSM 03.38 octets of a text (escape pairs for the extension table), with "?"
// for characters outside both tables; *missing counts them when given.
std::vector<uint8_t> toGsm(const std::u32string& text, int* missing = nullptr);

// The text a handset shows for a short message: GSM 03.38 septets (escape pairs
// read through the extension table, an unknown one as a space) or Latin-1.
std::u32string shownText(const ShortMessage& message);

// The character at one position of the GSM 03.38 default alphabet; "?" for
// anything but 0..127 and for the escape code.
char32_t gsmDefaultCharacter(uint8_t septet);

} // namespace sendual
