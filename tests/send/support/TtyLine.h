#pragma once
#include "send/SerialLine.h"

#include <QString>

// A serial line over a terminal device (the simulator's pseudo-terminal) for
// tests: raw mode, non-blocking reads, CommError for every failure the serial
// component reports the same way. Counts opens, and can record all traffic.
class TtyLine : public SerialLine {
public:
    explicit TtyLine(QString path) : m_path(std::move(path)) {}
    ~TtyLine() override;

    void open() override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    void output(const QByteArray& bytes) override;
    QByteArray input() override;

    int opens() const { return m_opens; }
    const QByteArray& written() const { return m_written; }
    const QByteArray& read() const { return m_read; }
    // Called after every output() (for timing measurements).
    std::function<void(const QByteArray&)> onOutput;

private:
    QString m_path;
    int m_fd = -1;
    int m_opens = 0;
    QByteArray m_written;
    QByteArray m_read;
};
