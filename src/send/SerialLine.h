#pragma once
#include "platform/Comm1.h"

#include <QByteArray>

// The serial port as the dial-up session and the data card use it: by polling,
// and nothing here blocks. output() queues bytes and returns; input() returns at
// once everything received since the previous call (empty when nothing came).
// Reading or writing while the line is closed throws CommError: a cancelled send
// relies on that to end at its next access to the port.
class SerialLine {
public:
    virtual ~SerialLine() = default;
    // Opens the port so that input() returns everything received; throws CommError
    // when the device cannot be opened.
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual void output(const QByteArray& bytes) = 0;
    virtual QByteArray input() = 0;
};

// The program's serial component seen as a line. The component keeps its port,
// speed, framing and flow control from the settings dialog; open() only asks for
// whole reads and opens it.
class Comm1Line : public SerialLine {
public:
    explicit Comm1Line(Comm1& comm) : m_comm(comm) {}
    void open() override
    {
        m_comm.InputLen(0);
        m_comm.PortOpen(true);
    }
    void close() override { m_comm.PortOpen(false); }
    bool isOpen() const override { return m_comm.PortOpen(); }
    void output(const QByteArray& bytes) override { m_comm.Output(bytes); }
    QByteArray input() override { return m_comm.Input(); }

private:
    Comm1& m_comm;
};
