/*
 * Keeps a bounded receive buffer and polls a port into it, through the current clock, until an
 * expected text appears or the time runs out.
 */
#include "send/ReceiveWait.h"

#include "platform/Clock.h"

#include <algorithm>

void appendReceived(QByteArray& text, const QByteArray& more)
{
    text += more;
    // With a 100-byte read into a 70000-byte text, 65536 bytes are kept; with a 70000-byte read,
    // 71024 are kept: the whole read and the 1024 bytes before it.
    const qsizetype keep = std::max(kReceiveLimit, more.size() + kReceiveOverlap);
    if (text.size() > keep)
        text.remove(0, text.size() - keep);
}

bool WaitForReceivedText(QByteArray& receiveBuffer, const std::function<QByteArray()>& readPort, const QByteArray& text,
                         double seconds, bool clearFirst)
{
    if (clearFirst)
        receiveBuffer.clear();
    Clock& clock = currentClock();
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        clock.yield();
        appendReceived(receiveBuffer, readPort());
        if (receiveBuffer.contains(text))
            return true;
        const double now = clock.secondsSinceMidnight();
        // now < start catches the seconds-since-midnight clock wrapping at midnight, which ends
        // the wait at once instead of letting it run almost a day.
        if (now > start + seconds || now < start)
            return receiveBuffer.contains(text);
    }
}
