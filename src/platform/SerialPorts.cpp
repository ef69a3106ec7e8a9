#include "platform/SerialPorts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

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

QList<SerialPortEntry> availableSerialPorts()
{
    const QHash<QString, QString> stable = stableSerialNames(QStringLiteral("/dev/serial/by-id"));
    QList<SerialPortEntry> out;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString node = QFileInfo(info.systemLocation()).canonicalFilePath();
        QStringList about;
        for (const QString& part : {info.manufacturer(), info.description()})
            if (!part.isEmpty() && !about.contains(part))
                about << part;
        about << info.portName();
        out << SerialPortEntry{stable.value(node, info.systemLocation()), about.join(QStringLiteral(", "))};
    }
    return out;
}

bool isDevicePath(const QString& port) { return port.startsWith(QLatin1Char('/')); }
