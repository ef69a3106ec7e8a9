/*
 * Lists the serial ports Qt finds. Each port appears under its /dev/serial/by-id link when one
 * resolves to the same device node, with a label built from its manufacturer, description and port
 * name, and the list is sorted by path. serialDeviceProblem and isDevicePath check a path given
 * directly.
 */
#include "platform/SerialPorts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

// Maps each canonical device node to the first symlink, in name order, that resolves to it. A
// broken link canonicalises to an empty string and is skipped, and a missing folder gives an empty
// map.
QHash<QString, QString> stableSerialNames(const QString& byIdFolder)
{
    QHash<QString, QString> names;
    const QDir dir(byIdFolder);
    for (const QFileInfo& link : dir.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!link.isSymLink())
            continue;
        const QString node = link.canonicalFilePath();
        if (!node.isEmpty() && !names.contains(node))
            names.insert(node, link.absoluteFilePath());
    }
    return names;
}

QList<SerialPortEntry> serialPortEntries(const QList<FoundSerialPort>& found, const QString& byIdFolder)
{
    const QHash<QString, QString> stable = stableSerialNames(byIdFolder);
    QList<SerialPortEntry> out;
    for (const FoundSerialPort& port : found) {
        // Canonicalising both sides still matches when the location is itself a link. A port
        // without a by-id link keeps its location.
        const QString node = QFileInfo(port.location).canonicalFilePath();
        QStringList about;
        // Manufacturer, then description, each only if non-empty and not yet listed, then the port
        // name. For example "X", "X" and "ttyUSB0" give "X, ttyUSB0".
        for (const QString& part : {port.manufacturer, port.description})
            if (!part.isEmpty() && !about.contains(part))
                about << part;
        about << port.portName;
        out << SerialPortEntry{stable.value(node, port.location), about.join(QStringLiteral(", "))};
    }
    // Plain string order, so "/dev/serial/by-id/…" sorts before "/dev/ttyS0".
    std::sort(out.begin(), out.end(),
              [](const SerialPortEntry& a, const SerialPortEntry& b) { return a.path < b.path; });
    return out;
}

QList<SerialPortEntry> availableSerialPorts()
{
    QList<FoundSerialPort> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        found << FoundSerialPort{info.systemLocation(), info.manufacturer(), info.description(), info.portName()};
    return serialPortEntries(found, QStringLiteral("/dev/serial/by-id"));
}

QString serialDeviceProblem(const QString& path)
{
    // Opened non-blocking so that it does not wait for carrier detect. Returns empty for a
    // terminal, otherwise the system's text for the open error or for ENOTTY.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    const bool terminal = ::isatty(fd) != 0;
    ::close(fd);
    return terminal ? QString() : QString::fromLocal8Bit(std::strerror(ENOTTY));
}

// Only an absolute path counts; a bare "ttyS0" does not.
bool isDevicePath(const QString& port) { return port.startsWith(QLatin1Char('/')); }
