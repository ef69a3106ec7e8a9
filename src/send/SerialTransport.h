#pragma once
#include "send/SerialLine.h"
#include "send/Transport.h"
#include "settings/SettingsControlTexts.h"

#include <QByteArray>

class SendPanel;

// Hangs the modem up: progress bar to 0 and the busy pointer, 2 s, then when
// the line is open: take in what waits, send the first hang-up command, 2 s,
// the second followed by a carriage return, 1 s, close the line.
void hangUpLine(SerialLine& line, SendPanel& panel, QByteArray& receiveBuffer, const SettingsControlTexts& settings);

// What the two transports on the serial line share: the line, the text received
// that a wait searches, the settings of the send, and the cancel of the
// progress panel's button, which hangs up and closes the line under a wait so
// that the transport's next access to the line throws.
class SerialTransport : public Transport {
public:
    SerialTransport(SerialLine& line, SendPanel& panel) : m_line(line), m_panel(panel) {}

    void cancel() override;
    void close() override;

    // Text received from the line that a wait is searching.
    QByteArray& receiveBuffer() { return m_receiveBuffer; }

protected:
    // Takes the job's settings, empties the receive buffer and clears a cancel.
    void begin(const SendJob& job);
    // Throws SendError when the send was cancelled: it ends at its next recipient.
    void throwIfCancelled() const;
    bool WaitForText(const QByteArray& text, double seconds, bool clearFirst);

    SerialLine& m_line;
    SendPanel& m_panel;
    QByteArray m_receiveBuffer;
    SendJob m_job;

private:
    bool m_cancelled = false;
    bool m_cancelling = false;
};
