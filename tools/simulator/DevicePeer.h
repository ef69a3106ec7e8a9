#pragma once
#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>
#include <utility>

// A device at the far end of the simulated serial line. The endpoint hands it
// every byte the program writes and sends on whatever it writes back. One peer
// class per kind of device (modem, data card), chosen by the simulator's main.
class DevicePeer : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray&)>;
    using Closer = std::function<void()>;

    void setWriter(Writer writer) { m_writer = std::move(writer); }
    // How the peer makes the device vanish (the endpoint closes both ends).
    void setCloser(Closer closer) { m_closer = std::move(closer); }
    virtual void received(const QByteArray& bytes) = 0;

    // Asked whenever the line has taken everything written so far. A peer that
    // talks without end returns its next bytes here; the usual answer is none.
    virtual QByteArray more() { return {}; }

protected:
    void write(const QByteArray& bytes)
    {
        if (m_writer)
            m_writer(bytes);
    }
    void closeDevice()
    {
        if (m_closer)
            m_closer();
    }

private:
    Writer m_writer;
    Closer m_closer;
};

// Looks a mode up by its command-line name in a table of (name, mode) pairs.
template <typename Mode, std::size_t N>
bool modeFromName(const std::pair<const char*, Mode> (&names)[N], const QString& name, Mode* out)
{
    for (const auto& [n, m] : names) {
        if (name == QLatin1String(n)) {
            *out = m;
            return true;
        }
    }
    return false;
}
