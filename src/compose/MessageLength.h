#pragma once
#include <QString>

// The 160-character rule of a short message, on plain text. Text here always
// has CR LF line breaks, because a line break is two characters of the message.

inline constexpr int kMessageCapacity = 160;

// Number of characters: one per character, CR and LF one each, and two for a
// character outside the basic plane (an emoji), because every transport's
// 160 counts it as the two it takes in the message.
int countCharacters(const QString& text);

// The first `count` characters of `text` (never half of a character).
QString leftCharacters(const QString& text, int count);

// A text box's text with every line break (LF, CR, CR LF, paragraph or line
// separator) written as CR LF, and back (CR LF and lone CR or LF become LF).
QString toCrLf(const QString& boxText);
QString fromCrLf(const QString& text);

// How a message measures against the rule.
struct LengthVerdict {
    // The most characters the message may hold: 160, less the sender number's
    // length in the TCP profile; never below 0 (a sender number longer than 160
    // characters leaves no room at all).
    int maximum = kMessageCapacity;
    // Message characters plus, in the TCP profile, the sender number's.
    int used = 0;
    // The message's own characters.
    int length = 0;
    // More than the maximum. For a sender number of up to 160 characters this is
    // the same as used > 160; a longer one only makes a non-empty message too long,
    // so an empty box is never warned about.
    bool overLength() const { return length > maximum; }
};

LengthVerdict measureMessage(const QString& crlfText, bool tcpProfile, const QString& sender);

// A number the way the warning shows it: a leading space in place of the plus
// sign (" 160"), a minus sign for negatives.
QString withSignSpace(int n);
