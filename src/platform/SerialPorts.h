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

QList<SerialPortEntry> availableSerialPorts();

// The stable names in `byIdFolder` (normally /dev/serial/by-id) for each device
// node they point to: node path -> link path.
QHash<QString, QString> stableSerialNames(const QString& byIdFolder);

// Whether a stored port names a device path (anything but COM1..COM4 and the
// bare numbers of the port list).
bool isDevicePath(const QString& port);
