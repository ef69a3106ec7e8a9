// The serial devices offered in the port list, by their stable names.
#include "platform/SerialPorts.h"

#include "platform/PtyPair.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {
// Device nodes in `d` (an empty name: none, the link left dangling) and their
// links under by-id (an empty link name: none).
bool devicesWithStableNames(const TempDir& d, const QList<std::pair<QString, QString>>& nodesAndLinks)
{
    if (!QDir().mkpath(d.file("by-id")))
        return false;
    for (const auto& [node, link] : nodesAndLinks) {
        if (!node.isEmpty())
            d.write(node, "");
        const QString target = d.file(node.isEmpty() ? QStringLiteral("gone") : node);
        if (!link.isEmpty() && !QFile::link(target, d.file("by-id/" + link)))
            return false;
    }
    return true;
}
} // namespace

class SerialPortsTest : public QObject {
    Q_OBJECT
private slots:
    void stableNamesPointAtTheirNodes()
    {
        TempDir d;
        QVERIFY(devicesWithStableNames(d, {{"ttyACM0", "usb-Phone_Maker_Model_123-if00"},
                                           {"ttyUSB3", "usb-Modem_X-if02-port0"},
                                           {"", "usb-Unplugged"}})); // a link left behind
        const QHash<QString, QString> names = stableSerialNames(d.file("by-id"));
        QCOMPARE(names.size(), 2);
        QCOMPARE(names.value(QFileInfo(d.file("ttyACM0")).canonicalFilePath()),
                 d.file("by-id/usb-Phone_Maker_Model_123-if00"));
        QCOMPARE(names.value(QFileInfo(d.file("ttyUSB3")).canonicalFilePath()), d.file("by-id/usb-Modem_X-if02-port0"));
        QVERIFY(stableSerialNames(d.file("no-such-folder")).isEmpty());
    }

    // Devices as the system lists them become entries under their stable names,
    // with maker and product, sorted so the by-id names come first.
    void entriesPreferStableNames()
    {
        TempDir d;
        QVERIFY(devicesWithStableNames(d, {{"ttyACM0", "usb-Phone_Maker-if00"}, {"ttyS0", ""}}));
        const QList<SerialPortEntry> entries = serialPortEntries(
            {{d.file("ttyS0"), "", "", "ttyS0"}, {d.file("ttyACM0"), "Phone Maker", "Phone Maker", "ttyACM0"}},
            d.file("by-id"));
        QCOMPARE(entries.size(), 2);
        QCOMPARE(entries[0].path, d.file("by-id/usb-Phone_Maker-if00"));
        QCOMPARE(entries[0].description, QString("Phone Maker, ttyACM0"));
        QCOMPARE(entries[1].path, d.file("ttyS0"));
        QCOMPARE(entries[1].description, QString("ttyS0"));
    }

    void deviceProblems()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        QCOMPARE(serialDeviceProblem(pty.slavePath()), QString());
        QCOMPARE(serialDeviceProblem("/dev/serial/by-id/none"), QString(std::strerror(ENOENT)));
        QCOMPARE(serialDeviceProblem("/dev/null"), QString(std::strerror(ENOTTY)));
    }

    void storedPortKinds()
    {
        QVERIFY(!isDevicePath(QStringLiteral("COM1")));
        QVERIFY(!isDevicePath(QStringLiteral("2")));
        QVERIFY(isDevicePath(QStringLiteral("/dev/serial/by-id/usb-Phone-if00")));
        for (const SerialPortEntry& e : availableSerialPorts()) { // whatever this machine has
            QVERIFY(isDevicePath(e.path));
            QVERIFY(!e.description.isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(SerialPortsTest)
#include "SerialPortsTest.moc"
