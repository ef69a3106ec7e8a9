// The real send path against lumora-sim in its own process, over a real
// pseudo-terminal. The clock runs ten times faster than the wall clock so that
// the fixed pauses of a send (1 s after the initialisation, 2 + 2 + 1 s of
// hang-up, 3 s between recipients) take a fraction of a second; the simulator's
// delays are in real milliseconds.

#include "RecordingLine.h"
#include "ScaledClock.h"
#include "SendFakes.h"
#include "Simulator.h"
#include "TtyLine.h"
#include "send/DialUpSession.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <optional>
#include <sys/resource.h>

namespace {
// Expected result-line prefixes and status texts, compared literally with what the send produces,
// so they must match character for character, including the comma and space that end each result
// prefix; kConnecting is matched only as a prefix because a countdown follows it.
const QString kAccepted = QStringLiteral("Palvelukeskus vastaanottanut viestin, ");
const QString kRefused = QString::fromUtf8("Viestiä ei voida lähettää tähän numeroon, ");
const QString kNoAck = QStringLiteral("Palvelukeskukselta ei saatu kuittausta, ");
const QString kNoConnection = QString::fromUtf8("Lähetys epäonnistui: Yhteyttä ei saatu, ");
const QString kConnecting = QString::fromUtf8("Muodostetaan yhteyttä ... ");
const QString kConnected = QString::fromUtf8("Yhteys saatiin. Odota hetki. Lähetän sanomaa...");
const QString kFinished = QString::fromUtf8("Lähetys päättynyt, yhteys suljettu!");
const QString kFailed = QStringLiteral("Virhe yhteydenotossa");
const QString kCancelled = QStringLiteral("Yhteydenotto keskeytetty");

// Returns the CPU time this process has used so far, user plus system, in seconds; for example 1 s
// 250000 µs of user time and 0 s 250000 µs of system time give 1 + 0 + 0.5 = 1.5.
double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

#ifdef LUMORA_HAVE_COMM1
// The program's serial component, its COM1 mapped to the simulator's device
// through the index file.
struct Port {
    // comm is declared before line so it is constructed first, and line is built on the already
    // constructed component.
    Comm1 comm;
    Comm1Line line{comm};
    // Writes the COM1-to-device mapping into the index file first, then selects port 1 and sets
    // 9600 baud, no parity, 8 data bits and 1 stop bit.
    Port(const QString& device, const QString& indexFile) : comm(indexFile)
    {
        WriteSetting("Sarjaportit", "COM1", device, indexFile);
        comm.CommPort(1);
        comm.Settings("9600,N,8,1");
    }
};
#else
// Until the serial component is part of the build: the device opened directly.
struct Port {
    TtyLine line;
    // The index-file argument is ignored here; the simulator's device is opened as given.
    Port(const QString& device, const QString&) : line(device) {}
};
#endif

// A send against a fresh simulator.
struct Rig {
    // Members are built in declaration order, so dir exists before the constructor uses its paths,
    // the simulator starts before port opens its device, and driver is built last on the fakes and
    // on the recording line that wraps the port's line.
    TempDir dir;
    Simulator sim;
    Port port;
    RecordingLine line{port.line};
    FakePanel panel;
    FakeForm form;
    FakeRecipients recipients;
    FakeLog log;
    SendDriver driver{panel, form, recipients, log, line};

    // Starts the simulator with a 20 ms connect delay and a 600 ms prompt delay followed by the
    // test's own options, points the application at the temporary lumora.ini, stores the profile's
    // file name there, and sets odota to 5 and Aikakatkaisu to 10 as defaults that tests may
    // override.
    explicit Rig(const QStringList& options, Profile profile = Profile::Gsm)
        : sim(QStringList{"--connect-delay", "20", "--prompt-delay", "600"} + options),
          port(sim.device(), dir.file("lumora.ini"))
    {
        setAppPaths({dir.file("lumora.ini"), dir.path()});
        WriteSetting("Lumora", "Asetustiedosto", profileFileName(profile), dir.file("lumora.ini"));
        form.profile = profile;
        form.texts.odota = "5";
        form.texts.Aikakatkaisu = "10";
    }
};
} // namespace

class SendEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    // Each row is a profile and a recipient count; the two-recipient rows also check the total
    // send time on the scaled clock.
    void delivers_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<int>("count");
        QTest::newRow("GSM one") << int(Profile::Gsm) << 1;
        QTest::newRow("GSM two") << int(Profile::Gsm) << 2;
        QTest::newRow("own settings two") << int(Profile::Own) << 2;
        QTest::newRow("DMS one") << int(Profile::Dms) << 1;
        QTest::newRow("DMS two") << int(Profile::Dms) << 2;
    }
    void delivers()
    {
        QFETCH(int, profile);
        QFETCH(int, count);
        // Only the DMS profile starts the simulator with --dms, and only then is the
        // packet-network address expected in the accepted message.
        const bool dms = Profile(profile) == Profile::Dms;
        Rig rig(dms ? QStringList{"--dms"} : QStringList{}, Profile(profile));
        QVERIFY2(rig.sim.started(), qPrintable(rig.sim.errors()));
        // The CRLF in this message arrives as a single space in the accepted text, so rivi follows
        // 100% after one space.
        rig.form.message = QString::fromUtf8("Hyvää päivää! Ålö_$ 100%\r\nrivi");
        rig.form.texts.etu = "358";
        rig.form.sender = "401234567";
        rig.recipients.add("Ensimmäinen", "0401111111");
        // Added with false, this recipient is expected in neither the results, the log nor the
        // simulator's accepted messages.
        rig.recipients.add("Ohitettu", "0409999999", false);
        if (count == 2)
            rig.recipients.add("Toinen", "0402222222");

        // The packet network's prompt must come after the connection wait has
        // read "CONNECT" and within the 10 s the session waits for it.
        ScaledClock clock(dms ? 10 : 20);
        // The wall-clock timer checks that the scaled clock really shortens the pauses: the whole
        // send must finish in under 4 s of real time.
        QElapsedTimer real;
        real.start();
        // The send runs to its end inside this call; every check below reads the state it left
        // behind.
        rig.driver.lähetä_Click();
        // Subtracting 12 hours assumes the scaled clock starts at noon, so took is the clock
        // seconds the send lasted.
        const double took = clock.secondsSinceMidnight() - 12 * 3600.0;

        QStringList lines{kAccepted + QString::fromUtf8("Ensimmäinen, 0401111111")};
        if (count == 2)
            lines << kAccepted + "Toinen, 0402222222";
        QCOMPARE(rig.panel.results, lines);
        QCOMPARE(rig.log.lines.size(), count);
        QCOMPARE(rig.panel.status, kFinished);
        QVERIFY(!rig.line.isOpen());

        // The simulator reports each accepted message as a JSON object, in the order received.
        const QList<QJsonObject> got = rig.sim.accepted();
        QCOMPARE(got.size(), count);
        QCOMPARE(got[0]["recipient"].toString(), QString("0401111111"));
        // The sender is the etu prefix joined to the form's sender number: 358 followed by
        // 401234567.
        QCOMPARE(got[0]["sender"].toString(), QString("358401234567"));
        QCOMPARE(got[0]["text"].toString(), QString::fromUtf8("Hyvää päivää! Ålö_$ 100% rivi"));
        // With no stored reference the first message gets trn 01 and the second 02.
        QCOMPARE(got[0]["trn"].toString(), QString("01"));
        if (dms)
            QCOMPARE(got[0]["address"].toString(), QString(kDefaultPacketNetworkAddress));
        if (count == 2) {
            QCOMPARE(got[1]["recipient"].toString(), QString("0402222222"));
            QCOMPARE(got[1]["trn"].toString(), QString("02"));
            // 1 + 1 + 5 s for the first, the 3-second pause, 1 + 5 s for the second;
            // on DMS about 5 s more each for the network's prompt.
            const double least = dms ? 24 : 16;
            QVERIFY2(took > least && took < least + 10, qPrintable(QString::number(took)));
        }
        QVERIFY2(real.elapsed() < 4000, qPrintable(QString::number(real.elapsed())));
    }

    void outcomes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("odota");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        // The odota column is the form's answer wait; in the refused row only the number named
        // after --refuse is refused, so the second recipient is still accepted.
        QTest::newRow("refused") << QStringList{"--refuse", "0401111111"} << "5" << kRefused << kAccepted;
        QTest::newRow("no answer") << QStringList{"--answer", "none"} << "3" << kNoAck << kNoAck;
        QTest::newRow("garbled") << QStringList{"--answer", "garbled"} << "3" << kNoAck << kNoAck;
        // The 600 ms delay is real time, so on the faster clock the answer comes after the
        // 3-second wait and counts as no acknowledgement.
        QTest::newRow("late answer") << QStringList{"--answer-delay", "600"} << "3" << kNoAck << kNoAck;
        // A 50 ms answer would fit a numeric wait, so this row shows that an odota that is not a
        // number yields no acknowledgement.
        QTest::newRow("odota not a number") << QStringList{"--answer-delay", "50"} << "x" << kNoAck << kNoAck;
        // Silence, a busy signal and no carrier all give the same no-connection line for both
        // recipients.
        QTest::newRow("no connect") << QStringList{"--dial", "silent"} << "3" << kNoConnection << kNoConnection;
        QTest::newRow("busy") << QStringList{"--dial", "busy"} << "3" << kNoConnection << kNoConnection;
        QTest::newRow("no carrier") << QStringList{"--dial", "no-carrier", "--connect-delay", "100"} << "3"
                                    << kNoConnection << kNoConnection;
    }
    void outcomes()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, odota);
        QFETCH(QString, first);
        QFETCH(QString, second);
        Rig rig(options);
        QVERIFY2(rig.sim.started(), qPrintable(rig.sim.errors()));
        rig.form.texts.odota = odota;
        rig.recipients.add("A", "0401111111");
        rig.recipients.add("B", "0402222222");
        ScaledClock clock(20);
        rig.driver.lähetä_Click();
        // Each result line is the outcome prefix followed by the recipient's name and number.
        QCOMPARE(rig.panel.results, (QStringList{first + "A, 0401111111", second + "B, 0402222222"}));
        QCOMPARE(rig.log.lines.size(), 2);
        QCOMPARE(rig.panel.status, kFinished);
        QCOMPARE(rig.line.written().count("+++"), 2); // hung up after each, whatever the outcome
        QCOMPARE(rig.line.opens(), 3);
    }

    void cancelDuringConnectionWait()
    {
        Rig rig({"--dial", "silent"});
        QVERIFY(rig.sim.started());
        rig.recipients.add("A", "0401111111");
        rig.recipients.add("B", "0402222222");
        int countdowns = 0;
        // The third countdown status during the silent dial's connection wait presses the cancel
        // button from inside the status callback, so the cancel lands in the middle of that wait.
        rig.panel.onStatus = [&](const QString& s) {
            if (s.startsWith(kConnecting) && ++countdowns == 3)
                rig.driver.nappi_Click();
        };
        ScaledClock clock(10);
        rig.driver.lähetä_Click();
        // The send ends with the cancel's status; both recipients are listed as not sent, neither logged.
        QCOMPARE(rig.panel.status, kCancelled);
        QCOMPARE(rig.panel.results, (QStringList{QString::fromUtf8("Ei lähetetty, A, 0401111111"),
                                                 QString::fromUtf8("Ei lähetetty, B, 0402222222")}));
        QVERIFY(rig.log.lines.isEmpty());
        // Only A was dialled and hung up, once each; B was never dialled yet still gets a not-sent
        // line.
        QCOMPARE(rig.line.written().count("ATDT0200\r"), 1);
        QCOMPARE(rig.line.written().count("+++"), 1);
        QVERIFY(!rig.line.isOpen());
        QCOMPARE(rig.panel.caption, QString("&OK"));
    }

    void deviceVanishesMidSend()
    {
        Rig rig({});
        QVERIFY(rig.sim.started());
        rig.form.texts.viive = "2";
        rig.recipients.add("A", "0401111111");
        rig.recipients.add("B", "0402222222");
        // Killing the simulator as soon as the connected status appears removes the device from
        // under the open line while the message is being sent.
        rig.panel.onStatus = [&](const QString& s) {
            if (s == kConnected)
                rig.sim.kill();
        };
        ScaledClock clock(10);
        rig.driver.lähetä_Click();
        // A vanished device ends the whole send with the failure status, lists no results, closes
        // the line and leaves the driver in Finished.
        QCOMPARE(rig.panel.status, kFailed);
        QVERIFY(rig.panel.results.isEmpty());
        QVERIFY(!rig.line.isOpen());
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
    }

    void storedReferenceWraps()
    {
        Rig rig({});
        QVERIFY(rig.sim.started());
        // A stored reference of 98 makes the next two messages 99 and then 00, so the two-digit
        // reference wraps after 99.
        WriteSetting("Lumora", "Referenssi", "98", rig.dir.file("lumora.ini"));
        rig.recipients.add("A", "0401111111");
        rig.recipients.add("B", "0402222222");
        ScaledClock clock(10);
        rig.driver.lähetä_Click();
        const QList<QJsonObject> got = rig.sim.accepted();
        QCOMPARE(got.size(), 2);
        QCOMPARE(got[0]["trn"].toString(), QString("99"));
        QCOMPARE(got[1]["trn"].toString(), QString("00"));
    }

    // On the wall clock: from Send to the frame on the line with viive 0, less
    // the 1 s after the initialisation and the first 1 s of the connection wait.
    void timeFromSendToFrame()
    {
        // No connect delay and viive 0 keep the simulator's and the form's delays out of the
        // measured time.
        Rig rig({"--connect-delay", "0"});
        QVERIFY(rig.sim.started());
        rig.form.texts.viive = "0";
        rig.recipients.add("A", "0401111111");
        // Once the frame is out, the rest (answer, hang-up) may run fast.
        std::optional<ScaledClock> fast;
        // No scaled clock exists until the first output starting with the STX byte, the frame;
        // from then a scaled clock with factor 20, started at the current system time, shortens
        // the answer and hang-up waits.
        rig.line.onOutput = [&](const QByteArray& b) {
            if (b.startsWith('\x02'))
                fast.emplace(20, SystemClock().secondsSinceMidnight());
        };
        const qint64 pressed = QDateTime::currentMSecsSinceEpoch();
        rig.driver.lähetä_Click();
        const QList<QJsonObject> got = rig.sim.accepted();
        QCOMPARE(got.size(), 1);
        // received is the simulator's arrival time of the frame in milliseconds since the epoch;
        // subtracting the press time and the 2000 ms of prescribed waits leaves the send's own
        // overhead, which must be under 150 ms.
        const qint64 overhead = qint64(got[0]["received"].toDouble()) - pressed - 2000;
        qInfo("Send to frame on the line: %lld ms beyond the 2 s of prescribed waits", overhead);
        QVERIFY2(overhead >= 0 && overhead < 150, qPrintable(QString::number(overhead)));
    }

    // Long measurements on the wall clock, run when LUMORA_MEASURE is set.
    void cpuDuringWaits_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("aikakatkaisu");
        QTest::addColumn<QString>("odota");
        QTest::addColumn<QByteArray>("from"); // output that starts the measured wait
        // With a silent dial and Aikakatkaisu 30 the full connection wait is timed from ATDT; the
        // second row times the odota wait of 10 from the frame's first byte.
        QTest::newRow("30 s connection wait") << QStringList{"--dial", "silent"} << "30"
                                              << "10" << QByteArray("ATDT");
        QTest::newRow("10 s answer wait") << QStringList{"--answer", "none"} << "30"
                                          << "10" << QByteArray("\x02");
    }
    void cpuDuringWaits()
    {
        if (qEnvironmentVariableIsEmpty("LUMORA_MEASURE"))
            QSKIP("set LUMORA_MEASURE=1 to measure the CPU used by the waits");
        QFETCH(QStringList, options);
        QFETCH(QString, aikakatkaisu);
        QFETCH(QString, odota);
        QFETCH(QByteArray, from);
        Rig rig(options);
        QVERIFY(rig.sim.started());
        rig.form.texts.Aikakatkaisu = aikakatkaisu;
        rig.form.texts.odota = odota;
        rig.recipients.add("A", "0401111111");
        double cpuStart = 0, cpuEnd = 0;
        QElapsedTimer wall;
        qint64 wallMs = 0;
        // Measurement starts at the output that begins the wait and stops at the hang-up's +++;
        // with one recipient there is only one +++.
        rig.line.onOutput = [&](const QByteArray& b) {
            if (b.startsWith(from)) {
                cpuStart = cpuSeconds();
                wall.start();
            } else if (b.startsWith("+++")) {
                // The 2 s before the first hang-up command belong to the hang-up.
                cpuEnd = cpuSeconds();
                wallMs = wall.elapsed();
            }
        };
        rig.driver.lähetä_Click();
        // share is CPU seconds per wall second as a percentage: 0.03 s of CPU over 30 s of wall
        // time gives 0.1 %, well under the 5 % limit.
        const double share = (cpuEnd - cpuStart) / (wallMs / 1000.0) * 100.0;
        qInfo("%s: %.3f s CPU in %.1f s = %.2f %% of one core", QTest::currentDataTag(), cpuEnd - cpuStart,
              wallMs / 1000.0, share);
        QVERIFY(share < 5.0);
    }
};

QTEST_GUILESS_MAIN(SendEndToEndTest)
#include "SendEndToEndTest.moc"
