#pragma once
#include <QByteArray>

#include <functional>

// The most a wait keeps of what the modem or the card sent. Every text a wait
// looks for is a few bytes long; a device that talks without end must not make
// the searched text grow (and every search of it slow down) without bound.
inline constexpr qsizetype kReceiveLimit = 64 * 1024;

// Appends what the port returned to a text that a wait searches. Beyond
// kReceiveLimit the oldest bytes go, but never any of the newest read nor the
// kReceiveOverlap bytes before it: a wait searches after every read, so a text
// that was not there before can only end inside the newest read, and it is
// still found whole.
inline constexpr qsizetype kReceiveOverlap = 1024;
void appendReceived(QByteArray& text, const QByteArray& more);

// The wait of the serial transports on their receive buffer: empty it if asked,
// then yield, read the port and append until `text` appears, `seconds` have
// passed or the clock has passed midnight. Returns whether the text was seen.
bool WaitForReceivedText(QByteArray& receiveBuffer, const std::function<QByteArray()>& readPort, const QByteArray& text,
                         double seconds, bool clearFirst);
