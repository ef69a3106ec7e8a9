/*
 * Drives Comm1 against a pseudo-terminal pair whose slave end acts as the serial device. Port
 * numbers 1 to 4 resolve to device paths through the [Sarjaportit] section of an index file, or
 * else to /dev/ttyS defaults. Bad settings, handshaking or InputLen values throw CommError and
 * keep the old value. PortOpen(true) applies the line settings, and later changes reach the open
 * line at once. The port must be chosen before opening: CommPort, DevicePath and a second open
 * throw while open, and Input or Output throw on a closed or vanished port.
 */
#include "platform/Comm1.h"

#include "platform/PtyPair.h"
#include "support/TempDir.h"

#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// An index file that maps COM1 to the pty's slave.
QString indexFor(const TempDir& d, const PtyPair& pty)
{
    // Writes the index with CRLF line ends, [Lumora] polku pointing at the temporary folder and
    // COM1 mapped to the pty's slave, then returns its path for the Comm1 constructor.
    d.write("lumora.ini", "[Lumora]\r\npolku=" + d.path().toLocal8Bit() +
                              "\r\n[Sarjaportit]\r\nCOM1=" + pty.slavePath().toLocal8Bit() + "\r\n");
    return d.file("lumora.ini");
}

// Reads Input until `count` bytes have come or a second has passed.
QByteArray inputAtLeast(Comm1& comm, qsizetype count)
{
    QByteArray got;
    // At most 200 passes with 5 ms waits gives about one second. The loop stops as soon as count
    // bytes have come, and a short result is returned rather than waiting longer, so a missing
    // byte fails the comparison instead of hanging.
    for (int i = 0; i < 200 && got.size() < count; ++i) {
        got += comm.Input();
        if (got.size() < count)
            QTest::qWait(5);
    }
    return got;
}

QByteArray highBytes()
{
    // A modem command holding three bytes above 0x7f, followed by every value from 0x80 to 0xFF
    // (128 bytes), 142 bytes in all. Any stripping to seven bits or character translation on the
    // line would change them.
    QByteArray b("AT+CMGS=\"\xe4\xf6\xc5\"\r");
    for (int i = 0x80; i < 0x100; ++i)
        b.append(char(i));
    return b;
}

} // namespace

class Comm1Test : public QObject {
    Q_OBJECT
private slots:
    void portNumbersMapToDevices()
    {
        TempDir d;
        Comm1 comm(d.file("lumora.ini")); // no index file yet: the defaults
        // Without an index file each number n maps to /dev/ttyS(n-1), so port 3 gives /dev/ttyS2.
        for (short n = 1; n <= 4; ++n) {
            comm.CommPort(n);
            QCOMPARE(comm.CommPort(), n);
            QCOMPARE(comm.devicePath(), QString("/dev/ttyS%1").arg(n - 1));
        }
        // The index is read again at each lookup, so writing it now changes the next devicePath.
        // Keys match regardless of case and spaces around '=' are trimmed ("com4 = ..."). A port
        // the section leaves out, COM3 here, still falls back to /dev/ttyS2.
        d.write("lumora.ini", "[Sarjaportit]\r\nCOM2=/dev/ttyUSB0\r\ncom4 = /dev/ttyACM0\r\n");
        comm.CommPort(2);
        QCOMPARE(comm.devicePath(), QString("/dev/ttyUSB0"));
        comm.CommPort(4);
        QCOMPARE(comm.devicePath(), QString("/dev/ttyACM0"));
        comm.CommPort(3);
        QCOMPARE(comm.devicePath(), QString("/dev/ttyS2"));

        // A component made without an index file follows the default one.
        Comm1 unbound;
        unbound.CommPort(2);
        // The default index file is shared by every Comm1 built without one, and it is read at
        // lookup time, so it affects this already-built object. Clearing it with an empty string
        // restores /dev/ttyS1 and keeps later tests unaffected.
        Comm1::setDefaultIndexFile(d.file("lumora.ini"));
        QCOMPARE(unbound.devicePath(), QString("/dev/ttyUSB0"));
        Comm1::setDefaultIndexFile(QString());
        QCOMPARE(unbound.devicePath(), QString("/dev/ttyS1"));
    }

    void portNumberOutsideOneToFour_data()
    {
        QTest::addColumn<short>("port");
        // Each row is just outside 1..4, one on either side plus a negative value.
        QTest::newRow("0") << short(0);
        QTest::newRow("5") << short(5);
        QTest::newRow("-1") << short(-1);
    }
    void portNumberOutsideOneToFour()
    {
        QFETCH(short, port);
        Comm1 comm;
        comm.CommPort(3);
        QVERIFY_THROWS_EXCEPTION(CommError, comm.CommPort(port));
        // The rejected number must leave the earlier port 3 in place.
        QCOMPARE(comm.CommPort(), short(3));
    }

    void lineSettingsText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        // Text is speed,parity,data bits,stop bits. The rows show parity letters N, E, O, M and S
        // accepted in either case, 5 to 8 data bits, and stop bits 1, 1.5 or 2. The text is handed
        // back exactly as given, so "m" stays lowercase. A zero or non-numeric speed, an unknown
        // letter, a missing field or "1." is refused.
        QTest::newRow("9600,N,8,1") << "9600,N,8,1" << true;
        QTest::newRow("14400,E,7,2") << "14400,E,7,2" << true;
        QTest::newRow("stick parity") << "110,m,5,1.5" << true;
        QTest::newRow("space") << "19200,S,6,1" << true;
        QTest::newRow("4 data bits") << "9600,N,4,1" << false;
        QTest::newRow("parity missing") << "9600,8,1" << false;
        QTest::newRow("letter speed") << "fast,N,8,1" << false;
        QTest::newRow("speed 0") << "0,N,8,1" << false;
        QTest::newRow("parity X") << "9600,X,8,1" << false;
        QTest::newRow("stop 3") << "9600,N,8,3" << false;
        QTest::newRow("stop 1.") << "9600,N,8,1." << false;
        QTest::newRow("empty") << "" << false;
    }
    void lineSettingsText()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        Comm1 comm;
        if (accepted) {
            comm.Settings(text);
            QCOMPARE(comm.Settings(), text);
        } else {
            QVERIFY_THROWS_EXCEPTION(CommError, comm.Settings(text));
            // A refused text leaves the default 9600,N,8,1 unchanged.
            QCOMPARE(comm.Settings(), QString("9600,N,8,1"));
        }
    }

    void flowControlRange()
    {
        Comm1 comm;
        for (int mode = 0; mode <= 3; ++mode) {
            comm.Handshaking(mode);
            QCOMPARE(comm.Handshaking(), mode);
        }
        // Only modes 0 to 3 exist; both refusals keep the last accepted mode, 3.
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Handshaking(4));
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Handshaking(-1));
        QCOMPARE(comm.Handshaking(), 3);
    }

    void openAppliesSettings()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        TempDir d;
        Comm1 comm(indexFor(d, pty));
        comm.CommPort(1);
        comm.Settings("2400,O,8,2");
        comm.Handshaking(3);
        // InputLen 0 places no limit on how many bytes one Input call returns.
        comm.InputLen(0);
        comm.PortOpen(true);
        QVERIFY(comm.PortOpen());
        // The pty reports the slave's termios, so the checks see what Comm1 really set on the
        // line. Mode 3 turns on both RTS/CTS and XON/XOFF, and the O parity and 2 stop bits appear
        // as PARODD and CSTOPB.
        termios t = pty.lineSettings();
        QCOMPARE(cfgetospeed(&t), speed_t(B2400));
        QCOMPARE(t.c_cflag & unsigned(PARODD | CSTOPB | CRTSCTS), unsigned(PARODD | CSTOPB | CRTSCTS));
        QCOMPARE(t.c_iflag & unsigned(IXON | IXOFF), unsigned(IXON | IXOFF));

        // Changes while open reach the line at once.
        comm.Settings("9600,N,8,1");
        // Mode 0 and the N,8,1 text must clear every one of those flags again without reopening.
        comm.Handshaking(0);
        t = pty.lineSettings();
        QCOMPARE(cfgetospeed(&t), speed_t(B9600));
        QCOMPARE(t.c_cflag & unsigned(PARODD | CSTOPB | CRTSCTS), 0u);
        QCOMPARE(t.c_iflag & unsigned(IXON | IXOFF), 0u);

        // The port cannot move while open, and cannot be opened twice.
        QVERIFY_THROWS_EXCEPTION(CommError, comm.CommPort(2));
        QVERIFY_THROWS_EXCEPTION(CommError, comm.PortOpen(true));
        comm.PortOpen(false);
        QVERIFY(!comm.PortOpen());
        // Once closed the port number may change again.
        comm.CommPort(2);
    }

    void bytesBothWays()
    {
        PtyPair pty;
        TempDir d;
        Comm1 comm(indexFor(d, pty));
        comm.InputLen(0);
        comm.PortOpen(true);
        // Input on a freshly opened port with nothing pending returns at once with no bytes.
        QVERIFY(comm.Input().isEmpty());

        const QByteArray bytes = highBytes();
        comm.Output(bytes);
        QCOMPARE(pty.receive(bytes.size()), bytes);

        QVERIFY(pty.send(bytes));
        QVERIFY(pty.send("OK\r\n"));
        // 142 bytes plus "OK\r\n" make 146, which must come back in order and unchanged.
        QCOMPARE(inputAtLeast(comm, bytes.size() + 4), bytes + "OK\r\n");
        // Everything was handed out: the next read is empty.
        QVERIFY(comm.Input().isEmpty());
    }

    void inputLenLimitsOneRead()
    {
        PtyPair pty;
        TempDir d;
        Comm1 comm(indexFor(d, pty));
        // With InputLen 4, the 14-byte "CONNECT 9600\r\n" is handed out 4 bytes per call. The rest
        // stays buffered, so after lifting the limit the remaining 10 bytes, "ECT 9600\r\n",
        // arrive.
        comm.InputLen(4);
        comm.PortOpen(true);
        QVERIFY(pty.send("CONNECT 9600\r\n"));
        // Gives the pty time to deliver all bytes before the single limited read.
        QTest::qWait(20);
        QCOMPARE(comm.Input(), QByteArray("CONN"));
        comm.InputLen(0);
        QCOMPARE(inputAtLeast(comm, 10), QByteArray("ECT 9600\r\n"));
        QVERIFY_THROWS_EXCEPTION(CommError, comm.InputLen(-1));
    }

    void closedPortRaises()
    {
        PtyPair pty;
        TempDir d;
        Comm1 comm(indexFor(d, pty));
        QVERIFY(!comm.PortOpen());
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Input());
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Output("AT\r"));
        comm.PortOpen(true);
        comm.Output("AT\r");
        // A cancel closes the port under a running send; its next access fails.
        comm.PortOpen(false);
        // Closing under use leaves the object reusable. Only access through the closed port fails,
        // and a second close does nothing.
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Input());
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Output("ATH\r"));
        comm.PortOpen(false); // closing a closed port is harmless
        // Reopening works and nothing old is left over.
        comm.PortOpen(true);
        // A reopened port starts with no pending input.
        QVERIFY(comm.Input().isEmpty());
    }

    void unopenableDevice()
    {
        TempDir d;
        d.write("lumora.ini", "[Sarjaportit]\r\nCOM3=" + d.file("missing-tty").toLocal8Bit() + "\r\n");
        Comm1 comm(d.file("lumora.ini"));
        comm.CommPort(3);
        // The device's own reason goes to the log as well as into the error.
        const QString reason = QString::fromLocal8Bit(std::strerror(ENOENT));
        // The expected warning is registered before PortOpen, because the warning must carry the
        // device path and the system's own text for ENOENT.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("missing-tty.*cannot be opened.*" + reason));
        try {
            comm.PortOpen(true);
            QFAIL("opening a missing device succeeded");
        } catch (const CommError& e) {
            QVERIFY(QString::fromStdString(e.what()).contains("missing-tty"));
            QVERIFY(QString::fromStdString(e.what()).contains(reason));
        }
        // A failed open leaves the port reported as closed.
        QVERIFY(!comm.PortOpen());
    }

    void devicePathOpensAsIs()
    {
        PtyPair pty;
        QVERIFY(pty.ok());
        Comm1 comm(TempDir().file("no-index.ini"));
        // An explicit device path is used as it is, without any index lookup, so a non-existent
        // index file does not matter.
        comm.DevicePath(pty.slavePath());
        QCOMPARE(comm.devicePath(), pty.slavePath());
        comm.PortOpen(true);
        comm.Output("AT\r");
        QCOMPARE(pty.receive(3), QByteArray("AT\r"));
        QVERIFY_THROWS_EXCEPTION(CommError, comm.DevicePath("/dev/ttyUSB0"));
        comm.PortOpen(false);
        // A port number takes over again.
        comm.CommPort(2);
        QCOMPARE(comm.devicePath(), QString("/dev/ttyS1"));
        QCOMPARE(comm.devicePathOf(4), QString("/dev/ttyS3"));
    }

    void deviceVanishes()
    {
        PtyPair pty;
        TempDir d;
        Comm1 comm(indexFor(d, pty));
        comm.PortOpen(true);
        // Closing the master end takes the device away under the open port; the next read must
        // throw, and a close must still succeed.
        pty.closeMaster();
        QVERIFY_THROWS_EXCEPTION(CommError, comm.Input());
        comm.PortOpen(false);
        QVERIFY(!comm.PortOpen());
    }
};

QTEST_MAIN(Comm1Test)
#include "Comm1Test.moc"
