#pragma once
#include <QByteArray>
#include <QList>

// Answers of a phone or modem to AT commands (verbose result codes), read from
// the bytes received so far. The send through a phone and the connection test
// of the settings dialog both read them.

// What a phone or modem has answered to one command so far.
struct AtAnswer {
    enum class Final { None, Ok, Error, CmeError, CmsError, Prompt };
    Final final = Final::None; // None: no final result (yet)
    int code = -1;             // the number of "+CME ERROR: n" / "+CMS ERROR: n"; -1 for a worded one
    QByteArray finalLine;      // the final result line as it came
    QList<QByteArray> lines;   // every other complete line before it, in order
};

// Reads the answer in `received`: complete lines (ended by CR or LF), up to
// the first final result ("OK", "ERROR", "+CME ERROR: …", "+CMS ERROR: …").
// With `prompt`, the "> " that asks for a PDU ends the answer too, and "OK"
// does not (an "OK" before the prompt is a late answer to an earlier command).
// Lines that are neither (an echo, "RING", "+CMTI: …", "^RSSI: …") stay in
// `lines`; whoever asked picks out the line it wants by its prefix.
AtAnswer parseAtAnswer(const QByteArray& received, bool prompt = false);

// The value of the last line in `answer` that starts with `prefix` ("+CPIN:"),
// without the prefix and blanks; empty when there is none.
QByteArray atValue(const AtAnswer& answer, const QByteArray& prefix);
