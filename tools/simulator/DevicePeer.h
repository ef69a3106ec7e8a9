#pragma once
#include <QByteArray>
#include <QObject>
#include <functional>

// A device at the far end of the simulated serial line. The endpoint hands it
// every byte the program writes and sends on whatever it writes back. One peer
// class per kind of device (modem, data card), chosen by the simulator's main.
class DevicePeer : public QObject {
    Q_OBJECT
public:
    using Writer = std::function<void(const QByteArray&)>;

    void setWriter(Writer writer) { m_writer = std::move(writer); }
    virtual void received(const QByteArray& bytes) = 0;

protected:
    void write(const QByteArray& bytes)
    {
        if (m_writer)
            m_writer(bytes);
    }

private:
    Writer m_writer;
};
