#pragma once
#include "send/SerialLine.h"

#include <functional>

// Passes everything to another line and keeps a record of it: the bytes written,
// the bytes read, how often the port was opened; calls onOutput after each write.
class RecordingLine : public SerialLine {
public:
    explicit RecordingLine(SerialLine& inner) : m_inner(inner) {}

    void open() override
    {
        m_inner.open();
        ++m_opens;
    }
    void close() override { m_inner.close(); }
    bool isOpen() const override { return m_inner.isOpen(); }
    void output(const QByteArray& bytes) override
    {
        m_inner.output(bytes);
        m_written += bytes;
        if (onOutput)
            onOutput(bytes);
    }
    QByteArray input() override
    {
        const QByteArray got = m_inner.input();
        m_read += got;
        return got;
    }

    int opens() const { return m_opens; }
    const QByteArray& written() const { return m_written; }
    const QByteArray& read() const { return m_read; }
    std::function<void(const QByteArray&)> onOutput;

private:
    SerialLine& m_inner;
    int m_opens = 0;
    QByteArray m_written;
    QByteArray m_read;
};
