/*
 * Implements the serial-line base that transports share. begin resets the state for one send,
 * WaitForText polls the line into m_receiveBuffer, and cancel hangs the modem up and closes the
 * port. m_cancelled is later checked by throwIfCancelled, and m_cancelling keeps a second cancel
 * from starting another hang-up while the first is still waiting.
 */
#include "send/SerialTransport.h"

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Logging.h"
#include "send/ReceiveWait.h"
#include "send/SendPanel.h"

void hangUpLine(SerialLine& line, SendPanel& panel, QByteArray& receiveBuffer, const SettingsControlTexts& settings)
{
    panel.setProgress(0);
    panel.setBusyPointer(true);
    WaitSeconds(2);
    if (line.isOpen()) {
        // Replaces the buffer with the pending input, rather than appending it, before the hang-up
        // commands are sent.
        receiveBuffer = line.input();
        line.output(cp1252::encode(settings.katko1));
        WaitSeconds(2);
        // Only the second command is followed by a carriage return.
        line.output(cp1252::encode(settings.katko2) + '\r');
        WaitSeconds(1);
        line.close();
    }
    panel.setBusyPointer(false);
}

void SerialTransport::begin(const SendJob& job)
{
    m_job = job;
    m_receiveBuffer.clear();
    m_cancelled = false;
}

void SerialTransport::throwIfCancelled() const
{
    if (m_cancelled)
        throw SendError("the send was cancelled");
}

bool SerialTransport::WaitForText(const QByteArray& text, double seconds, bool clearFirst)
{
    return WaitForReceivedText(
        m_receiveBuffer, [this] { return m_line.input(); }, text, seconds, clearFirst);
}

void SerialTransport::cancel()
{
    // The hang-up yields; a second cancel pressed meanwhile has nothing to add.
    if (m_cancelling)
        return;
    m_cancelling = true;
    m_cancelled = true;
    // Failures are logged and swallowed so that cancel always reaches the close below and clears
    // m_cancelling.
    try {
        hangUpLine(m_line, m_panel, m_receiveBuffer, m_job.settings);
    } catch (const std::exception& e) {
        qCWarning(lcSerial) << "hang-up on cancel failed:" << e.what();
    } catch (...) {
        qCWarning(lcSerial) << "hang-up on cancel failed: unknown error";
    }
    // Closes the port again in case hangUpLine threw before it closed the line.
    try {
        if (m_line.isOpen())
            m_line.close();
    } catch (const std::exception& e) {
        qCWarning(lcSerial) << "closing the port on cancel failed:" << e.what();
    } catch (...) {
        qCWarning(lcSerial) << "closing the port on cancel failed: unknown error";
    }
    m_cancelling = false;
}

void SerialTransport::close()
{
    if (m_line.isOpen())
        m_line.close();
}
