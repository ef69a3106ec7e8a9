#pragma once
#include "send/SerialLine.h"

#include <QString>

// A serial line over a terminal device (the simulator's pseudo-terminal) for
// tests where the program's serial component is not at hand: raw mode,
// non-blocking reads, CommError for every failure the component reports the
// same way.
class TtyLine : public SerialLine {
public:
    explicit TtyLine(QString path) : m_path(std::move(path)) {}
    ~TtyLine() override;

    void open() override;
    void close() override;
    bool isOpen() const override { return m_fd >= 0; }
    void output(const QByteArray& bytes) override;
    QByteArray input() override;

private:
    QString m_path;
    int m_fd = -1;
};
