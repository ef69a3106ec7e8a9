/*
 * Checks SerialDevice against a pseudo-terminal from PtyPair. The device opens the slave path,
 * while the test reads the line settings back and exchanges bytes through the master end. Table
 * rows map SerialLineSettings to termios flag bits. Other slots cover reconfiguring an open line,
 * a speed with no B constant, refused settings, raw byte transfer, writes that queue their output,
 * loss of the other end, exclusive use of a port, and paths that are no serial device.
 */
#include "platform/SerialDevice.h"

#include "platform/PtyPair.h"
#include "support/TempDir.h"

#include <QTest>

#include <sys/ioctl.h>

namespace {

using Parity = SerialLineSettings::Parity;
using Stop = SerialLineSettings::StopBits;

// Builds settings from positional values, with both kinds of flow control off unless asked for.
SerialLineSettings line(int speed, Parity parity, int data, Stop stop, bool xon = false, bool rts = false)
{
    SerialLineSettings s;
    s.speed = speed;
    s.parity = parity;
    s.dataBits = data;
    s.stopBits = stop;
    s.xonXoff = xon;
    s.rtsCts = rts;
    return s;
}

// The output and input speeds a termios set carries, also ones set through termios2.
struct Speeds {
    unsigned out;
    unsigned in;
};
// The struct copies the kernel's termios2 layout, so the ioctl fills separate numeric output and
// input speeds that plain termios cannot show for a non-standard rate. Because t starts zeroed, a
// failed ioctl reads as speed 0 and fails the comparisons.
Speeds speedsOf(int fd)
{
    struct KernelTermios2 {
        tcflag_t c_iflag, c_oflag, c_cflag, c_lflag;
        cc_t c_line;
        cc_t c_cc[19];
        speed_t c_ispeed, c_ospeed;
    } t{};
    ::ioctl(fd, _IOR('T', 0x2A, KernelTermios2), &t);
    return {t.c_ospeed, t.c_ispeed};
}
unsigned speedOf(int fd) { return speedsOf(fd).out; }

// Every byte value from 0 to 255 once, so any translation or stripping by the line shows up.
QByteArray allBytes()
{
    QByteArray b;
    for (int i = 0; i < 256; ++i)
        b.append(char(i));
    return b;
}

} // namespace

// Lets SerialLineSettings travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(SerialLineSettings)

class SerialDeviceTest : public QObject {
    Q_OBJECT
private slots:
    // Rows pair settings with the cflag and iflag bits they should produce. Mark parity sets
    // CMSPAR with PARODD and space sets CMSPAR alone. 1.5 stop bits appear as CSTOPB with five
    // data bits.
    void settingsReachTheLine_data()
    {
        QTest::addColumn<SerialLineSettings>("settings");
        QTest::addColumn<unsigned>("cflagBits");
        QTest::addColumn<unsigned>("iflagBits");
        QTest::newRow("9600 8N1") << line(9600, Parity::None, 8, Stop::One) << unsigned(CS8) << 0u;
        QTest::newRow("odd 7 2") << line(2400, Parity::Odd, 7, Stop::Two) << unsigned(CS7 | PARENB | PARODD | CSTOPB)
                                 << 0u;
        QTest::newRow("even 6") << line(1200, Parity::Even, 6, Stop::One) << unsigned(CS6 | PARENB) << 0u;
        QTest::newRow("mark") << line(300, Parity::Mark, 8, Stop::One) << unsigned(CS8 | PARENB | CMSPAR | PARODD)
                              << 0u;
        QTest::newRow("space") << line(110, Parity::Space, 5, Stop::One) << unsigned(CS5 | PARENB | CMSPAR) << 0u;
        QTest::newRow("1.5 stop bits") << line(9600, Parity::None, 5, Stop::OneAndHalf) << unsigned(CS5 | CSTOPB) << 0u;
        QTest::newRow("xon/xoff") << line(19200, Parity::None, 8, Stop::One, true) << unsigned(CS8)
                                  << unsigned(IXON | IXOFF);
        QTest::newRow("rts/cts") << line(9600, Parity::None, 8, Stop::One, false, true) << unsigned(CS8 | CRTSCTS)
                                 << 0u;
        QTest::newRow("both") << line(14400, Parity::None, 8, Stop::One, true, true) << unsigned(CS8 | CRTSCTS)
                              << unsigned(IXON | IXOFF);
    }
    void settingsReachTheLine()
    {
        QFETCH(SerialLineSettings, settings);
        QFETCH(unsigned, cflagBits);
        QFETCH(unsigned, iflagBits);
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialDevice dev;
        QVERIFY2(dev.open(pty.slavePath(), settings), qPrintable(dev.errorString()));
        const termios t = pty.lineSettings();
        // A pty always reports 8 data bits without parity; the rest it keeps.
        const unsigned cmask = PARODD | CMSPAR | CSTOPB | CRTSCTS;
        QCOMPARE(t.c_cflag & cmask, cflagBits & cmask);
        QCOMPARE(t.c_iflag & unsigned(IXON | IXOFF | IXANY), iflagBits);
        // CLOCAL must be set so the open line ignores modem control lines.
        QVERIFY(t.c_cflag & CLOCAL);
        QCOMPARE(t.c_lflag & unsigned(ICANON | ECHO | ISIG), 0u); // raw: bytes pass untouched
        QCOMPARE(speedOf(pty.master()), unsigned(settings.speed));
    }

    // configure changes the live line of an open device. A refused setting of 4 data bits must
    // return false and keep the stop bits and speed set before.
    void reconfigureWhileOpen()
    {
        PtyPair pty;
        SerialDevice dev;
        QVERIFY(dev.open(pty.slavePath(), line(9600, Parity::None, 8, Stop::One)));
        QVERIFY(dev.configure(line(2400, Parity::Even, 7, Stop::Two)));
        QCOMPARE(pty.lineSettings().c_cflag & unsigned(CSTOPB), unsigned(CSTOPB));
        QCOMPARE(speedOf(pty.master()), 2400u);
        // A refused setting leaves the line as it was.
        QVERIFY(!dev.configure(line(9600, Parity::None, 4, Stop::One)));
        QCOMPARE(pty.lineSettings().c_cflag & unsigned(CSTOPB), unsigned(CSTOPB));
        QCOMPARE(speedOf(pty.master()), 2400u);
    }

    void otherSpeedAndBack()
    {
        // 14400 has no B constant; after it a standard speed must again rule
        // both directions.
        PtyPair pty;
        SerialDevice dev;
        QVERIFY(dev.open(pty.slavePath(), line(14400, Parity::None, 8, Stop::One)));
        // Both directions must carry 14400 as a number.
        QCOMPARE(speedsOf(pty.master()).out, 14400u);
        QCOMPARE(speedsOf(pty.master()).in, 14400u);
        QVERIFY(dev.configure(line(9600, Parity::None, 8, Stop::One)));
        QCOMPARE(speedsOf(pty.master()).out, 9600u);
        QCOMPARE(speedsOf(pty.master()).in, 9600u);
        // The input speed must read back as B9600 through plain termios as well, not only through
        // termios2.
        termios t = pty.lineSettings();
        QCOMPARE(cfgetispeed(&t), speed_t(B9600));
    }

    // Data bits outside 5 to 8 and speeds of zero or below are refused.
    void refusedSettings_data()
    {
        QTest::addColumn<SerialLineSettings>("settings");
        QTest::newRow("4 data bits") << line(9600, Parity::None, 4, Stop::One);
        QTest::newRow("9 data bits") << line(9600, Parity::None, 9, Stop::One);
        QTest::newRow("speed 0") << line(0, Parity::None, 8, Stop::One);
        QTest::newRow("negative speed") << line(-300, Parity::None, 8, Stop::One);
    }
    // supports must reject each row and give a reason. open must then fail on a working pty and
    // leave the device closed.
    void refusedSettings()
    {
        QFETCH(SerialLineSettings, settings);
        QString why;
        QVERIFY(!SerialDevice::supports(settings, &why));
        QVERIFY(!why.isEmpty());
        PtyPair pty;
        SerialDevice dev;
        QVERIFY(!dev.open(pty.slavePath(), settings));
        QVERIFY(!dev.isOpen());
    }

    // All 256 byte values go out through write and back in through read. Reading polls up to 100
    // times, 5 ms apart, appending to got. A final read with nothing waiting still succeeds with
    // no data.
    void bytesPassBothWaysUnchanged()
    {
        PtyPair pty;
        SerialDevice dev;
        QVERIFY(dev.open(pty.slavePath(), line(9600, Parity::None, 8, Stop::One)));
        const QByteArray bytes = allBytes();
        QVERIFY(dev.write(bytes));
        QCOMPARE(pty.receive(bytes.size()), bytes);

        QVERIFY(pty.send(bytes));
        QByteArray got;
        for (int i = 0; i < 100 && got.size() < bytes.size(); ++i) {
            QVERIFY(dev.read(&got));
            if (got.size() < bytes.size())
                QTest::qWait(5);
        }
        QCOMPARE(got, bytes);
        QByteArray none;
        QVERIFY(dev.read(&none));
        QVERIFY(none.isEmpty());
    }

    void writeNeverBlocks()
    {
        // More than the kernel buffers while the other end reads nothing: write
        // returns at once and keeps the rest, later calls hand it on in order.
        PtyPair pty;
        SerialDevice dev;
        QVERIFY(dev.open(pty.slavePath(), line(9600, Parity::None, 8, Stop::One)));
        QByteArray big;
        for (int i = 0; i < 200000; ++i)
            big.append(char('A' + i % 26));
        QElapsedTimer timer;
        timer.start();
        QVERIFY(dev.write(big));
        // A write that blocked until the reader drained would take far longer than one second.
        QVERIFY(timer.elapsed() < 1000);
        QVERIFY(dev.pendingOutput() > 0);
        QByteArray got;
        char buf[8192];
        // Each pass lets read push on queued output, then drains up to 8192 bytes from the master.
        // The 2000 passes with 20 ms waits bound the loop.
        for (int i = 0; i < 2000 && got.size() < big.size(); ++i) {
            QByteArray ignored;
            QVERIFY(dev.read(&ignored)); // also flushes what is pending
            pty.waitFor(POLLIN, 20);
            const ssize_t n = ::read(pty.master(), buf, sizeof buf);
            if (n > 0)
                got.append(buf, n);
        }
        QCOMPARE(got.size(), big.size());
        QCOMPARE(got, big);
        QCOMPARE(dev.pendingOutput(), 0);
    }

    // With the master end closed, read must fail and set an error text, and a later write must
    // fail too.
    void deviceGoneWhileOpen()
    {
        PtyPair pty;
        SerialDevice dev;
        QVERIFY(dev.open(pty.slavePath(), line(9600, Parity::None, 8, Stop::One)));
        pty.closeMaster();
        QByteArray got;
        QVERIFY(!dev.read(&got));
        QVERIFY(!dev.errorString().isEmpty());
        QVERIFY(!dev.write("AT\r"));
    }

    // One sender per port: a second open of the same device (another program,
    // or the command-line sender beside the window) is refused by name, and
    // the port is free again once the first one closes it.
    void secondOpenIsRefusedWhileInUse()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        SerialDevice first;
        SerialDevice second;
        QVERIFY(!SerialDevice::inUse(pty.slavePath()));
        QVERIFY(first.open(pty.slavePath(), SerialLineSettings{}));
        QVERIFY(SerialDevice::inUse(pty.slavePath()));
        QVERIFY(!second.open(pty.slavePath(), SerialLineSettings{}));
        QCOMPARE(second.errorString(), pty.slavePath() + " is in use by another program");
        QVERIFY(!second.isOpen());
        first.close();
        QVERIFY(!SerialDevice::inUse(pty.slavePath()));
        QVERIFY(second.open(pty.slavePath(), SerialLineSettings{}));
    }

    // A missing path fails with the path in the message, and a regular file is refused as well.
    // The device then stays closed and refuses read and write.
    void cannotOpen()
    {
        TempDir d;
        SerialDevice dev;
        QVERIFY(!dev.open(d.file("no-such-device"), SerialLineSettings{}));
        QVERIFY(dev.errorString().contains("no-such-device"));
        d.write("plain", "x");
        QVERIFY(!dev.open(d.file("plain"), SerialLineSettings{}));
        QVERIFY(!dev.isOpen());
        QByteArray got;
        QVERIFY(!dev.read(&got));
        QVERIFY(!dev.write("x"));
    }
};

QTEST_APPLESS_MAIN(SerialDeviceTest)
#include "SerialDeviceTest.moc"
