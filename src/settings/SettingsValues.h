#pragma once
#include <QString>

#include <optional>

// How the communication settings dialog turns stored profile values into
// control states and serial line settings. Plain functions, so that the rules
// hold the same whether a widget or a test asks.

// The number at the start of a text, the way the program has always read
// numbers: blanks are skipped, then an optional sign, digits, a decimal point
// and an exponent are taken up to the first character that does not fit. A text
// without a number gives 0 ("12s" gives 12, "abc" and "" give 0).
double leadingNumber(const QString& text);

// The number of a text written back as text: "30" stays "30", "" and "abc"
// become "0", "1.50" becomes "1.5".
QString leadingNumberText(const QString& text);

// The option button chosen by a stored value, or nothing when the value points
// outside the group (the loading step is then skipped):
std::optional<int> parityOption(const QString& pariteetti);      // "0".."4" -> 0..4
std::optional<int> dataBitsOption(const QString& data);          // "4".."8" -> 0..4
std::optional<int> stopBitsOption(const QString& stop);          // "1", "1.5", "2" -> 0, 1, 2
std::optional<int> flowControlOption(const QString& vuonohjaus); // "0".."3" -> 0..3
std::optional<int> centreOption(const QString& keskus);          // "1".."4" -> 0..3

// What an option button writes back: its number, data bits, or stop bits
// ("1", "1.5", "2").
QString stopBitsText(int option);

// The serial port number of a port name "COMn" (any letter case): n, or nothing
// for a name of another form ("COM12", "ttyS0", "").
std::optional<short> portNumber(const QString& portti);
