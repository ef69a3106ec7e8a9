// The DTP profile through the send driver: Send pressed with the data card on a
// real pseudo-terminal, the card answered in-process on every clock yield. The
// result lines must reach the progress panel and the send log through the
// driver, and a port fault must end the send through the driver's error exit.

#include "DataCardTestRig.h"
#include "settings/Profiles.h"
#include "support/SendFakes.h"

#include <QTest>

namespace {
// Expected result and status texts. Whole lines are compared, so these must match the driver's
// texts exactly.
const QString kDelivered = QStringLiteral("Palvelukeskus vastaanottanut viestin, ");
const QString kFailedLine = QStringLiteral("Lähetys epäonnistui: Yhteyttä ei saatu, ");
const QString kFinished = QStringLiteral("Lähetys päättynyt, yhteys suljettu!");
const QString kFailed = QStringLiteral("Virhe yhteydenotossa");

// Members are built in declaration order, so comm, line and the fakes exist before driver takes
// references to them.
struct DriverRig {
    TempDir dir;
    CardPty pty;
    DataCardPeer peer;
    Comm1 comm;
    Comm1Line line{comm};
    TestClock clock{12 * 3600.0, 0.05};
    ScriptedMessageBoxes boxes;
    FakePanel panel;
    FakeForm form;
    FakeRecipients recipients;
    FakeLog log;
    SendDriver driver{panel, form, recipients, log, line};
    std::function<void()> onYield;

    explicit DriverRig(DataCardPeerOptions options = {}) : peer(std::move(options)), comm(dir.file("lumora.ini"))
    {
        dir.write("lumora.ini", "[Lumora]\r\nAsetustiedosto=DTP2.ini\r\n[Sarjaportit]\r\nCOM1=" +
                                    pty.slavePath().toLocal8Bit() + "\r\n");
        setAppPaths({dir.file("lumora.ini"), dir.path() + "/"});
        comm.CommPort(1);
        // Each clock yield pumps the pseudo-terminal through the peer, so the card answers while
        // the driver waits. onYield then lets a test inject a fault at a chosen moment.
        clock.onYield([this] {
            pty.pump(peer, 2);
            if (onYield)
                onYield();
        });
        // A fixed time, so every log line carries the "07.12.26 09:05" stamp checked below.
        driver.setNow([] { return QDateTime(QDate(2026, 12, 7), QTime(9, 5)); });
        form.profile = Profile::Dtp;
        form.message = QStringLiteral("Hei");
        form.texts.selectedCentre = 0;
        form.texts.numero = {"+358405202000", "", "", ""};
    }

    // Adds each number and name pair as a recipient, in list order. The bytes are read as Latin-1.
    void directory(const QList<std::pair<QByteArray, QByteArray>>& marked)
    {
        for (const auto& [number, name] : marked)
            recipients.add(QString::fromLatin1(name), QString::fromLatin1(number));
    }
};
} // namespace

class DataCardDriverTest : public QObject {
    Q_OBJECT
private slots:
    void resultLinesReachPanelAndLog()
    {
        DataCardPeerOptions o;
        // The peer gives no message prompt for the second recipient, so only that send fails. The
        // first and third are delivered.
        o.noPromptFor = {"0402222222"};
        DriverRig rig(o);
        rig.directory({{"0401111111", "Aino"}, {"0402222222", "Eino"}, {"0403333333", "Into"}});
        rig.driver.lähetä_Click();

        const QStringList lines{kDelivered + "Aino, 0401111111", kFailedLine + "Eino, 0402222222",
                                kDelivered + "Into, 0403333333"};
        QCOMPARE(rig.panel.results, lines);
        QStringList logged;
        for (const QString& l : lines)
            logged += "07.12.26 09:05 " + l;
        QCOMPARE(rig.log.lines, logged);
        QCOMPARE(rig.panel.status, kFinished);
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
        QCOMPARE(rig.boxes.count(), 0);
        QCOMPARE(rig.peer.delivered().size(), 2);
        QVERIFY(rig.peer.commands().endsWith("Exit"));
        QVERIFY(!rig.line.isOpen());
    }

    void faultsEndThroughTheErrorExit_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("notSent"); // listed after the reported lines, never logged
        QTest::newRow("device vanishes") << "vanish" << kFailed << QStringList{};
        QTest::newRow("cancel while waiting") << "cancel" << QStringLiteral("Yhteydenotto keskeytetty")
                                              << QStringList{QString::fromUtf8("Ei lähetetty, Eino, 0402222222")};
        QTest::newRow("port cannot be opened") << "noport" << kFailed << QStringList{};
    }
    void faultsEndThroughTheErrorExit()
    {
        QFETCH(QString, fault);
        DriverRig rig;
        rig.directory({{"0401111111", "Aino"}, {"0402222222", "Eino"}});
        if (fault == "vanish") {
            rig.onYield = [&rig] {
                // Closes the device once the first message has reached the peer, while the driver
                // is still mid-send.
                if (rig.pty.isOpen() && rig.peer.messages().size() == 1)
                    rig.pty.close();
            };
        } else if (fault == "cancel") {
            rig.onYield = [&rig] {
                // Presses the driver's button once the second send command is out, while its
                // number prompt is awaited.
                if (rig.line.isOpen() && rig.peer.commands().count("send") == 2)
                    rig.driver.nappi_Click();
            };
        } else {
            // Rewrites the settings so that COM1 names a path that does not exist, which makes
            // opening the port fail.
            rig.dir.write("lumora.ini", "[Lumora]\r\nAsetustiedosto=DTP2.ini\r\n[Sarjaportit]\r\nCOM1=" +
                                            rig.dir.file("no-such-device").toLocal8Bit() + "\r\n");
        }
        rig.driver.lähetä_Click();

        QTEST(rig.panel.status, "status");
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
        QVERIFY(rig.panel.buttonEnabled);
        QVERIFY(!rig.line.isOpen());
        QFETCH(QStringList, notSent);
        // The trailing notSent lines are the driver's list of unsent recipients. The rest are card
        // results: at most one, and each of them is logged.
        const QStringList reported = rig.panel.results.mid(0, rig.panel.results.size() - notSent.size());
        QCOMPARE(rig.panel.results.mid(reported.size()), notSent);
        QVERIFY(reported.size() <= 1);
        QCOMPARE(rig.log.lines.size(), reported.size());
        // In every fault the second recipient's number never reaches the card.
        QVERIFY(!rig.peer.commands().contains("0402222222"));
    }
};

QTEST_GUILESS_MAIN(DataCardDriverTest)
#include "DataCardDriverTest.moc"
