#pragma once
#include <QByteArray>
#include <QString>

#include <memory>
#include <stdexcept>

class SerialDevice;

// The run-time error of the serial component: a port that cannot be opened,
// line settings it refuses, or a read or write while the port is closed. A send
// that meets it ends through its error exit.
class CommError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The one serial port of the program, used by polling only. The port number
// (1 to 4, "COM1" to "COM4") maps to a device path through section
// "Sarjaportit" of the index file, keys "COM1" to "COM4" (default /dev/ttyS0 to
// /dev/ttyS3). A component made without an index file uses the default one,
// which the program sets together with its paths (setAppPaths). A device path
// given with DevicePath() is opened as it is instead, until a port number is
// set again.
//
// Contract: nothing here blocks. Output() queues bytes and returns; Input()
// returns at once every byte received since the previous read (InputLen 0).
// Bytes are Windows-1252 in both directions, passed through unchanged.
class Comm1 {
public:
    explicit Comm1(const QString& indexFile = QString());
    ~Comm1();
    Comm1(const Comm1&) = delete;
    Comm1& operator=(const Comm1&) = delete;

    void setIndexFile(const QString& indexFile);
    // The index file of every component made without one of its own.
    static void setDefaultIndexFile(const QString& indexFile);

    void CommPort(short port); // throws CommError for a port outside 1..4 or while open
    short CommPort() const;
    void Settings(const QString& settings); // "9600,N,8,1"; throws CommError when malformed
    QString Settings() const;
    void Handshaking(int mode); // 0 none, 1 XON/XOFF, 2 RTS, 3 RTS and XON/XOFF
    int Handshaking() const;
    void InputLen(short n);
    short InputLen() const;
    void PortOpen(bool open); // opening throws CommError when the device cannot be opened
    bool PortOpen() const;
    void Output(const QByteArray& bytes); // throws CommError when the port is closed
    QByteArray Input();                   // throws CommError when the port is closed

    // Opens `path` ("/dev/ttyUSB0", "/dev/serial/by-id/...") instead of a
    // numbered port; an empty path goes back to the port number. Throws
    // CommError while the port is open.
    void DevicePath(const QString& path);
    // The device the port opens: the path given, or the one the port number maps to.
    QString devicePath() const;
    // The device path port number `port` (1..4) maps to.
    QString devicePathOf(short port) const;

private:
    QString m_indexFile;
    short m_port = 1;
    QString m_devicePath; // opened instead of m_port when not empty
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_handshaking = 0;
    short m_inputLen = 0;
    std::unique_ptr<SerialDevice> m_device;
    QByteArray m_received; // read from the device but not yet handed out (InputLen > 0)
};
