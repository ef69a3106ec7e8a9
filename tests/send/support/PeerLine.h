#pragma once
#include "DevicePeer.h"
#include "send/SerialLine.h"

#include <functional>
#include <utility>

// A serial line wired straight to a simulated device in the same process, for
// tests on the test clock: the device's timers fire as the waits yield.
class PeerLine : public SerialLine {
public:
    explicit PeerLine(DevicePeer& peer) : m_peer(peer)
    {
        m_peer.setWriter([this](const QByteArray& b) {
            if (m_open)
                m_pending += b;
        });
    }
    ~PeerLine() override { m_peer.setWriter({}); }

    void open() override
    {
        if (m_open)
            throw CommError("port already open");
        m_open = true;
        ++opens;
    }
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    void output(const QByteArray& bytes) override
    {
        if (!m_open)
            throw CommError("port closed");
        written += bytes;
        if (onOutput)
            onOutput(bytes);
        m_peer.received(bytes);
    }
    QByteArray input() override
    {
        if (!m_open)
            throw CommError("port closed");
        if (beforeInput)
            beforeInput();
        return std::exchange(m_pending, QByteArray());
    }

    int opens = 0;
    QByteArray written;
    std::function<void(const QByteArray&)> onOutput;
    std::function<void()> beforeInput;

private:
    DevicePeer& m_peer;
    bool m_open = false;
    QByteArray m_pending;
};
