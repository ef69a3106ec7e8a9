// The TCP/IP connection test through the real gateway library, against the test
// SMPP server.
#include "send/GatewayProbe.h"

#include "SmppServerProcess.h"
#include "send/GatewayCall.h"
#include "support/TestClock.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>

namespace {

// The report's lines with the times taken out ("(0.01 s)" -> "(s)").
QStringList withoutTimes(QStringList lines)
{
    // Only a parenthesised time with exactly two decimals, such as "(0.01 s)", becomes "(s)", so
    // the expected lines do not depend on speed.
    for (QString& l : lines)
        l.replace(QRegularExpression("\\(\\d+\\.\\d\\d s\\)"), "(s)");
    return lines;
}

} // namespace

class GatewayProbeTest : public QObject {
    Q_OBJECT
private slots:
    // Every test uses the real gateway library; libraryWithoutTheEntry swaps it only around its
    // one call.
    void initTestCase() { setGatewayLibraryName(QStringLiteral(SENDUAL_LIBRARY)); }

    void steps_data()
    {
        QTest::addColumn<QStringList>("serverOptions"); // "closed" for a port nobody listens on
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QStringList>("lines");
        // A good login reports three successful steps: connect, log in, log out.
        QTest::newRow("good password") << QStringList{} << "lumora"
                                       << "secret" << true
                                       << QStringList{"Yhteys palvelimeen: onnistui (s)", "Kirjautuminen: onnistui (s)",
                                                      "Uloskirjautuminen: onnistui (s)"};
        // A refused login ends the report at that step, with the server's status appended.
        QTest::newRow("wrong password")
            << QStringList{} << "lumora"
            << "wrong" << false
            << QStringList{"Yhteys palvelimeen: onnistui (s)",
                           "Kirjautuminen: epäonnistui (s): palvelin hylkäsi käyttäjätunnuksen tai salasanan "
                           "(tila 0x0000000e)"};
        // The nine-character password fails the login step before any connection line appears,
        // since the limit is eight.
        QTest::newRow("password too long for SMPP")
            << QStringList{} << "lumora"
            << "123456789" << false
            << QStringList{"Kirjautuminen: epäonnistui (s): palvelimen nimi, käyttäjätunnus (enintään 15 merkkiä) "
                           "tai salasana (enintään 8 merkkiä) ei kelpaa"};
        QTest::newRow("nobody listening")
            << QStringList{"closed"} << "lumora"
            << "secret" << false
            << QStringList{"Yhteys palvelimeen: epäonnistui (s): palvelinta ei löydy tai se ei ota yhteyttä vastaan"};
    }
    void steps()
    {
        QFETCH(QStringList, serverOptions);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, ok);
        QFETCH(QStringList, lines);
        // The "closed" option never reaches the server; its row targets closedLoopbackPort()
        // instead, so only the connection step is reported.
        const bool closed = serverOptions == QStringList{"closed"};
        SmppServerProcess s(closed ? QStringList{} : serverOptions);
        QVERIFY(s.started());
        const QString address = closed ? QStringLiteral("127.0.0.1:%1").arg(closedLoopbackPort()) : s.address();
        // The flag is never set, so no step here is cancelled.
        const std::atomic<bool> cancelled{false};
        const ConnectionTestReport report = testGatewayConnection({address, user, password}, cancelled);
        QCOMPARE(withoutTimes(report.lines), lines);
        QCOMPARE(report.ok, ok);
        // The probe only connects and logs in and out; the server records no message.
        QVERIFY(s.events("message").isEmpty());
    }

    // A server that never answers the bind: a cancel returns at once.
    void cancelWhileBinding()
    {
        SmppServerProcess s({"--no-bind-answer"});
        QVERIFY(s.started());
        std::atomic<bool> cancelled{false};
        TestClock clock(12 * 3600.0, 0.0);
        QElapsedTimer took;
        // The clock's yield hook raises the cancel flag once 300 ms of wall time have passed while
        // the bind waits unanswered.
        clock.onYield([&] {
            if (took.elapsed() > 300)
                cancelled = true;
        });
        took.start();
        const ConnectionTestReport report = testGatewayConnection({s.address(), "lumora", "secret"}, cancelled);
        QVERIFY(report.cancelled);
        QCOMPARE(report.lines, QStringList{"Testi keskeytettiin."});
        // The report must come within a second, well before any bind answer; a failure prints the
        // elapsed milliseconds.
        QVERIFY2(took.elapsed() < 1000, QByteArray::number(took.elapsed()));
        // The wait yielded through the test clock, the only path the cancel arrives by.
        QVERIFY(clock.yields() > 0);
    }

    void libraryWithoutTheEntry()
    {
        // The fake library lacks the "sendual_probe" entry; the name is restored before the checks
        // so a failing check cannot leave it set.
        setGatewayLibraryName(QStringLiteral(FAKE_GATEWAY));
        const std::atomic<bool> cancelled{false};
        const ConnectionTestReport report = testGatewayConnection({"127.0.0.1:1", "u", "p"}, cancelled);
        setGatewayLibraryName(QStringLiteral(SENDUAL_LIBRARY));
        QVERIFY(!report.ok);
        QCOMPARE(report.lines.size(), 1);
        // The single line starts with the unusable-library prefix and names the missing entry.
        QVERIFY2(report.lines[0].startsWith("Yhdyskäytäväkirjastoa ei voi käyttää: ") &&
                     report.lines[0].contains("sendual_probe"),
                 qPrintable(report.lines[0]));
    }
};

QTEST_GUILESS_MAIN(GatewayProbeTest)
#include "GatewayProbeTest.moc"
