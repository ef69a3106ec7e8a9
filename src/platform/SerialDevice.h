#pragma once
#include <QByteArray>
#include <QString>

// The line settings a serial device is configured with.
struct SerialLineSettings {
    enum class Parity { None, Odd, Even, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };

    int speed = 9600; // bits per second
    Parity parity = Parity::None;
    int dataBits = 8;
    StopBits stopBits = StopBits::One;
    bool xonXoff = false; // software flow control in both directions
    bool rtsCts = false;  // hardware flow control
};

// A serial device driven through POSIX termios, without blocking: the file is
// opened non-blocking, writes queue what the kernel does not take at once, and
// reads return whatever has arrived. Pseudo-terminals work as well as real
// ports, which is how the tests and the simulators use it.
class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Whether the device layer can apply these settings at all (data bits 5 to
    // 8, a positive speed); *why receives the reason for a refusal.
    static bool supports(const SerialLineSettings& settings, QString* why = nullptr);

    // Opens the device read/write, without making it the controlling terminal,
    // takes its lock (refused when another holder has it) and applies the
    // settings. On failure the device stays closed and
    // errorString() says why.
    bool open(const QString& path, const SerialLineSettings& settings);
    void close();
    // Whether another program (or another open of this one) holds the device:
    // the lock open() takes, or the exclusive mode. Opens and closes the device
    // without configuring it; a device that cannot be opened for another reason
    // is not in use.
    static bool inUse(const QString& path);
    bool isOpen() const { return m_fd >= 0; }
    QString path() const { return m_path; }

    // Applies new settings to the open device; on failure the old ones stay.
    bool configure(const SerialLineSettings& settings);

    // Queues the bytes and returns at once; what the kernel does not take now is
    // sent by later calls of write() or read(). False when the device failed.
    bool write(const QByteArray& bytes);
    // Appends every byte that has arrived to *out, at most kMostPerRead in one
    // call. False when the device failed or went away (a USB adapter unplugged,
    // the other end of a pty closed).
    bool read(QByteArray* out);
    static constexpr qsizetype kMostPerRead = 64 * 1024;

    // Bytes still waiting to be handed to the kernel.
    qsizetype pendingOutput() const { return m_pending.size(); }
    QString errorString() const { return m_error; }

private:
    bool flushPending();
    bool fail(const QString& what, int err);

    int m_fd = -1;
    QString m_path;
    QByteArray m_pending;
    QString m_error;
};
