#pragma once
#include <QString>

#include <span>

// The reasons a phone or modem gives with "+CMS ERROR: <code>" (3GPP TS 27.005,
// 3.2.5: 0-127 from the network's relay protocol, 128-255 from the message
// layer, 300 and up from the phone itself), in the edition's words.
struct ModemErrorText {
    int code;
    const char16_t* text;
};

// The edition's table, in code order, ending with the text for any other
// code (code -1, "%1" the number).
std::span<const ModemErrorText> modemErrorTexts();

// The reason for one code; a code not in the table is named by its number.
QString modemErrorText(int code);
