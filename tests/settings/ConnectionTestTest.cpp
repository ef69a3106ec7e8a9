// The connection test of the serial profiles, against the simulator's phone and
// modem on a pseudo-terminal, and against a device that never answers.
#include "ModemPeer.h"
#include "PhonePeer.h"
#include "PtyEndpoint.h"
#include "platform/PtyPair.h"
#include "settings/SerialConnectionTest.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QTest>

#include <cerrno>
#include <cstring>

namespace {

// Gives fixed line settings for the port, so each report depends only on the device that answers.
ProfileSettings onPort(const QString& port)
{
    ProfileSettings s;
    s.portti = port;
    s.nopeus = QStringLiteral("115200");
    s.pariteetti = 0;
    s.data = 4;
    s.stop = 0;
    s.vuonohjaus = 0;
    return s;
}

// Runs the test against a peer on its own pty.
ConnectionTestReport against(DevicePeer& peer, bool atProfile)
{
    // Serves the simulated device on its own pseudo-terminal. If that fails, the result is a
    // failed report whose only line is the endpoint's error.
    PtyEndpoint endpoint(peer);
    if (!endpoint.open())
        return {false, false, {endpoint.errorString()}};
    // The TempDir temporary lives until the end of this full expression, so its directory exists
    // for the whole run().
    return SerialConnectionTest(onPort(endpoint.slavePath()), atProfile, TempDir().file("none.ini")).run();
}

} // namespace

class ConnectionTestTest : public QObject {
    Q_OBJECT
private slots:
    void phone_data()
    {
        QTest::addColumn<int>("sim"); // PhonePeer::Sim
        QTest::addColumn<int>("registration");
        QTest::addColumn<int>("rssi");
        QTest::addColumn<QStringList>("lines"); // after the maker and model
        // The registration codes follow the standard AT+CREG values: 0 not searching, 1 home, 2
        // searching, 3 denied and 5 roaming. The signal in dBm is -113 plus twice the rssi, so 20
        // gives -73, and 99 means unknown.
        QTest::newRow("ready, home, fair signal")
            << int(PhonePeer::Sim::Ready) << 1 << 20
            << QStringList{"SIM-kortti: valmis", "Verkko: kotiverkossa", "Signaali: 4/5 (-73 dBm)"};
        QTest::newRow("PIN, roaming, unknown signal")
            << int(PhonePeer::Sim::Pin) << 5 << 99
            << QStringList{"SIM-kortti: odottaa PIN-koodia", "Verkko: verkkovierailulla", "Signaali: tuntematon"};
        QTest::newRow("PUK, not searching, no signal")
            << int(PhonePeer::Sim::Puk) << 0 << 0
            << QStringList{"SIM-kortti: lukittu, tarvitaan PUK-koodi", "Verkko: ei rekisteröity, ei hae verkkoa",
                           "Signaali: 0/5 (-113 dBm)"};
        QTest::newRow("denied, full signal")
            << int(PhonePeer::Sim::Ready) << 3 << 31
            << QStringList{"SIM-kortti: valmis", "Verkko: rekisteröinti evätty", "Signaali: 5/5 (-51 dBm)"};
        QTest::newRow("searching, weakest bar")
            << int(PhonePeer::Sim::Ready) << 2 << 1
            << QStringList{"SIM-kortti: valmis", "Verkko: ei rekisteröity, hakee verkkoa", "Signaali: 1/5 (-111 dBm)"};
    }
    void phone()
    {
        QFETCH(int, sim);
        QFETCH(int, registration);
        QFETCH(int, rssi);
        QFETCH(QStringList, lines);
        PhonePeer::Options o;
        o.sim = PhonePeer::Sim(sim);
        o.registration = registration;
        o.rssi = rssi;
        PhonePeer phone(o);
        const ConnectionTestReport report = against(phone, true);
        QVERIFY2(report.ok, qPrintable(report.lines.join('\n')));
        // The first line names the pty, whose number varies, so it is checked only by its prefix.
        QCOMPARE(report.lines.mid(1),
                 QStringList({"AT: OK", "Valmistaja: Lumora Devices", "Malli: Phone Simulator 1"}) + lines);
        QVERIFY(report.lines[0].startsWith("Portti /dev/pts/"));
        // It only asked; nothing was set on the device.
        for (const QByteArray& c : phone.commands())
            QVERIFY2(c == "AT" || c.endsWith('?') || c == "AT+CGMI" || c == "AT+CGMM" || c == "AT+CSQ", c.constData());
    }

    void plainModemAnswersAt()
    {
        ModemPeer modem(ModemPeer::Options{});
        const ConnectionTestReport report = against(modem, false);
        QVERIFY(report.ok);
        // A profile that is not an AT phone gets only the port line and the AT line, with no SIM,
        // network or signal lines.
        QCOMPARE(report.lines.size(), 2);
        QCOMPARE(report.lines[1], QString("AT: OK"));
    }

    void portThatDoesNotOpen_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("line");
        // The expected text includes strerror(ENOENT), so it matches the platform's own wording
        // for a missing file.
        QTest::newRow("missing") << "/dev/serial/by-id/none"
                                 << "Porttia /dev/serial/by-id/none ei voi avata: cannot open "
                                    "/dev/serial/by-id/none: " +
                                        QString(std::strerror(ENOENT));
        // A name that is neither COM1 to COM4 nor a device path is refused with its own message
        // instead of an open error.
        QTest::newRow("COM7") << "COM7"
                              << "Porttia COM7 ei ole: nimi ei ole COM1–COM4 eikä laitteen polku.";
    }
    void portThatDoesNotOpen()
    {
        QFETCH(QString, port);
        QFETCH(QString, line);
        const ConnectionTestReport report = SerialConnectionTest(onPort(port), true).run();
        QVERIFY(!report.ok);
        QCOMPARE(report.lines, QStringList{line});
    }

    // A device that never answers: the test gives up after its wait, or at once
    // when cancelled; either way through the clock, never spinning.
    void silentDevice_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("no answer") << false;
        QTest::newRow("cancelled") << true;
    }
    void silentDevice()
    {
        QFETCH(bool, cancel);
        // Nothing reads or writes the other side of the pair, so the AT command is never answered.
        PtyPair pty;
        QVERIFY(pty.ok());
        TestClock clock;
        SerialConnectionTest test(onPort(pty.slavePath()), true);
        if (cancel)
            clock.onYield([&] {
                // Cancels on the fifth yield, so the run must end well before the answer wait runs
                // out.
                if (clock.yields() == 5)
                    test.cancel();
            });
        const double start = clock.secondsSinceMidnight();
        const ConnectionTestReport report = test.run();
        QVERIFY(!report.ok);
        QCOMPARE(report.cancelled, cancel);
        QCOMPARE(report.lines.last(),
                 cancel ? QString("Testi keskeytettiin.") : QString("AT: ei vastausta 3 sekunnissa."));
        const double waited = clock.secondsSinceMidnight() - start;
        // Without cancelling, the run must wait at least the full answer time. With cancelling, it
        // must end within half a second of clock time.
        QVERIFY(cancel ? waited < 0.5 : waited >= SerialConnectionTest::kAnswerSeconds);
        // Both cases must stop within half a second after the answer wait, which shows the wait
        // ends on time rather than overrunning.
        QVERIFY(waited < SerialConnectionTest::kAnswerSeconds + 0.5);
    }
};

QTEST_GUILESS_MAIN(ConnectionTestTest)
#include "ConnectionTestTest.moc"
