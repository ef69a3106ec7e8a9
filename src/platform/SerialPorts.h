#pragma once
#include <QHash>
#include <QList>
#include <QString>

// The serial devices of this machine as the port list offers them: USB modems,
// phones on ACM, Bluetooth rfcomm links and built-in ports, each with what the
// system knows of it. A device that udev also names under /dev/serial/by-id is
// offered by that name, which stays the same when the device is plugged into
// another socket or after other devices.
struct SerialPortEntry {
    QString path;        // what is stored in the profile and opened as is
    QString description; // maker, product and the kernel's name, as far as known
};

// What the system tells of one serial device.
struct FoundSerialPort {
    QString location; // device node, e.g. /dev/ttyUSB0
    QString manufacturer;
    QString description;
    QString portName; // the kernel's name, e.g. ttyUSB0
};

// The port list entries of `found`, each under its stable name in `byIdFolder`
// when it has one, sorted by path (so the by-id names of plugged-in devices
// come before the built-in ports).
QList<SerialPortEntry> serialPortEntries(const QList<FoundSerialPort>& found, const QString& byIdFolder);

// The serial devices of this machine (Qt Serial Port), by /dev/serial/by-id names.
QList<SerialPortEntry> availableSerialPorts();

// Why the serial device at `path` cannot be used, in the system's words
// ("No such file or directory", "Permission denied", ...); empty when it opens
// as a terminal. The device is opened without waiting and closed at once, with
// no line settings applied.
QString serialDeviceProblem(const QString& path);

// The stable names in `byIdFolder` (normally /dev/serial/by-id) for each device
// node they point to: node path -> link path.
QHash<QString, QString> stableSerialNames(const QString& byIdFolder);

// Whether a stored port names a device path (anything but COM1..COM4 and the
// bare numbers of the port list).
bool isDevicePath(const QString& port);
