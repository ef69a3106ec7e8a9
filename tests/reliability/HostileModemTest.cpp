// Dial-up sends against a modem that misbehaves: noise instead of every reply,
// output without end, a device that vanishes in command mode, after "CONNECT"
// or half-way through the service centre's answer. lumora-sim plays the modem in
// its own process on a real pseudo-terminal; the program's own serial component
// drives it. Every trial must end the way a send ends with such a peer (no
// acknowledgement, no connection, or the error exit), with the port closed, the
// directory file untouched, the send log holding its old lines plus exactly the
// reported ones, in bounded time and memory.
//
// The test clock moves 0.1 s on every yield and each yield sleeps about a
// millisecond of real time, so a 30-second wait takes a third of a second while
// the simulator still gets real time to answer.

#include "ModemPeer.h"
#include "SendFakes.h"
#include "Simulator.h"
#include "log/SendLog.h"
#include "platform/Comm1.h"
#include "platform/SerialDevice.h"
#include "send/DialUpSession.h"
#include "send/DirectoryFileRecipients.h"
#include "send/ReceiveWait.h"
#include "send/SendDriver.h"
#include "send/SerialLine.h"
#include "send/Ucp.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "support/DirectoryRecords.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define LUMORA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMORA_ASAN 1
#endif
#endif
#ifndef LUMORA_ASAN
#define LUMORA_ASAN 0
#endif
#if LUMORA_ASAN
// From the sanitizer run-time; gcc ships no header that declares it.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif
#include <sys/resource.h>
#include <unistd.h>

namespace {
const QString kAccepted = QStringLiteral("Palvelukeskus vastaanottanut viestin, ");
const QString kNoAck = QStringLiteral("Palvelukeskukselta ei saatu kuittausta, ");
const QString kNoConnection = QString::fromUtf8("Lähetys epäonnistui: Yhteyttä ei saatu, ");
const QString kFinished = QString::fromUtf8("Lähetys päättynyt, yhteys suljettu!");
const QString kFailed = QStringLiteral("Virhe yhteydenotossa");

const QString kFirst = QStringLiteral("Aino, 0401111111");
const QString kSecond = QString::fromUtf8("Bäck, 0402222222");

// What a trial must end in.
enum class Ending {
    NoAckBoth,             // both recipients: no acknowledgement
    NoConnectionBoth,      // both recipients: no connection
    NoAckThenNoConnection, // the first no acknowledgement, the second no connection
    ErrorExit,             // the send's error exit, no result line
    AcceptedThenErrorExit, // the first recipient accepted, then the error exit
};

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Bytes the program has allocated and not freed. Not the resident size: the
// sanitizers' allocator keeps freed blocks in quarantine, which would look like
// growth.
qint64 heapInUse()
{
#if LUMORA_ASAN
    return qint64(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#endif
}

// Ends the whole test process when a trial runs past its time: a hang must fail
// the test with its name, not stall the run until ctest's time-out. The
// simulator goes with it.
class Watchdog {
public:
    Watchdog(int seconds, QByteArray what, qint64 simulator)
        : m_what(std::move(what)), m_thread([this, seconds, simulator] {
              std::unique_lock<std::mutex> lock(m_mutex);
              if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAIL: trial \"%s\" still running after %d s: hung\n", m_what.constData(),
                               seconds);
                  std::fflush(stderr);
                  if (simulator > 0)
                      ::kill(pid_t(simulator), SIGKILL);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_all();
        m_thread.join();
    }

private:
    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

// Passes everything to the program's serial line and keeps count: opens, bytes
// read, the first megabyte read (a flood is not kept whole), what was written.
class WatchedLine : public SerialLine {
public:
    explicit WatchedLine(SerialLine& inner) : m_inner(inner) {}
    void open() override
    {
        m_inner.open();
        ++opens;
    }
    void close() override
    {
        if (afterWrite)
            afterWrite();
        m_inner.close();
    }
    bool isOpen() const override { return m_inner.isOpen(); }
    void output(const QByteArray& bytes) override
    {
        m_inner.output(bytes);
        written += bytes;
        if (afterWrite)
            afterWrite();
    }
    QByteArray input() override
    {
        ++reads;
        const QByteArray got = m_inner.input();
        bytesRead += got.size();
        largestRead = std::max(largestRead, got.size());
        if (head.size() < (1 << 20))
            head += got.left((1 << 20) - head.size());
        return got;
    }

    int opens = 0;
    qint64 reads = 0;
    qint64 bytesRead = 0;
    qsizetype largestRead = 0;
    QByteArray head;
    QByteArray written;
    // Called after every write and before the port closes.
    std::function<void()> afterWrite;

private:
    SerialLine& m_inner;
};

// The send log list of the program.
class ProgramLog : public LogSink {
public:
    void AppendLogLine(const QString& line) override { ::AppendLogLine(line); }
    QString saveLog() override
    {
        QString error;
        return sendLog().save(sendLogPath(), &error) ? QString() : error;
    }
};

const QStringList kOldLogLines{
    QStringLiteral("01.12.26 10:00 Palvelukeskus vastaanottanut viestin, Vanha, 0409999999"),
    QStringLiteral("02.12.26 11:30 Palvelukeskukselta ei saatu kuittausta, Vanha, 0409999999")};

// One send against a fresh simulator in the given mode.
struct Rig {
    TempDir dir;
    Simulator sim;
    Comm1 comm;
    Comm1Line comm1Line{comm};
    WatchedLine line{comm1Line};
    FakePanel panel;
    FakeForm form;
    DirectoryFileRecipients recipients{[this] { return dir.path(); }};
    ProgramLog log;
    SendDriver driver{panel, form, recipients, log, line};
    QByteArray directoryBefore;

    Rig(const QStringList& options, Profile profile)
        : sim(QStringList{"--trace", "--connect-delay", "0", "--close-delay", "20"} + options),
          comm(dir.file("lumora.ini"))
    {
        sim.process().setReadChannel(QProcess::StandardError);
        line.afterWrite = [this] { waitUntilSimulatorHasRead(); };
        setAppPaths({dir.file("lumora.ini"), dir.path()});
        WriteSetting("Lumora", "Asetustiedosto", profileFileName(profile), dir.file("lumora.ini"));
        WriteSetting("Sarjaportit", "COM1", sim.device(), dir.file("lumora.ini"));
        comm.CommPort(1);
        comm.Settings("9600,N,8,1");
        form.profile = profile;
        form.texts.odota = "5";
        form.message = QString::fromUtf8("Hyvää päivää!");

        directoryBefore = testdata::person("0401111111", "Aino", true) +
                          testdata::person("0403333333", "Ohitettu", false) +
                          testdata::person("0402222222", QStringLiteral("Bäck"), true);
        dir.write("vastaan.dat", directoryBefore);
        sendLog().clear();
        dir.write("loki.txt", (kOldLogLines.join("\r\n") + "\r\n").toLatin1());
        sendLog().load(dir.file("loki.txt"));
        driver.setNow([] { return QDateTime(QDate(2026, 12, 7), QTime(9, 5)); });
    }

    // A modem reads what the program sends at once, and has long taken the
    // hang-up commands when the port closes a second later (closing discards
    // what it has not read). The simulator is a process of its own that a loaded
    // machine may not run for a while, and the test clock does not wait for it;
    // so every write waits (up to 2 s of real time) until the simulator's trace
    // shows it has read everything written so far.
    void waitUntilSimulatorHasRead()
    {
        QElapsedTimer t;
        t.start();
        QProcess& p = sim.process();
        for (;;) {
            m_trace += p.readAllStandardError();
            for (qsizetype end; (end = m_trace.indexOf('\n')) >= 0; m_trace.remove(0, end + 1))
                if (m_trace.startsWith("<< "))
                    m_traced += QByteArray::fromPercentEncoding(m_trace.mid(3, end - 3)).size();
            if (m_traced >= line.written.size() || p.state() != QProcess::Running || t.elapsed() > 2000)
                return;
            p.waitForReadyRead(10);
        }
    }

private:
    QByteArray m_trace;  // the simulator's trace not yet taken apart
    qint64 m_traced = 0; // bytes the simulator has read from the program
};

QString stamped(const QString& line) { return QStringLiteral("07.12.26 09:05 ") + line; }

struct TrialFigures {
    qint64 wallMs = 0;
    double cpu = 0;
    qint64 peakGrowth = 0; // heap in use above the level at the start
    qint64 bytesRead = 0;
    qsizetype largestRead = 0; // the most one read of the port returned
    int frames = 0;            // request frames sent
    bool sawConnect = false;
};

// Runs one send and checks how it ended. Returns the figures through *out.
// The two waits a trial sets: the answer wait and the connection time-out.
struct Waits {
    QString odota;
    QString aikakatkaisu = QStringLiteral("30");
};

// On the wall clock when `wallClock` is set (for measurements), else on the test clock.
void runTrial(const QStringList& options, Profile profile, Ending ending, const Waits& waits, TrialFigures* out,
              bool wallClock = false)
{
    Rig rig(options, profile);
    QVERIFY2(rig.sim.started(), qPrintable(rig.sim.errors()));
    rig.form.texts.odota = waits.odota;
    rig.form.texts.Aikakatkaisu = waits.aikakatkaisu;

    std::optional<TestClock> clock;
    const qint64 heapAtStart = heapInUse();
    qint64 heapPeak = heapAtStart;
    if (!wallClock) {
        clock.emplace(12 * 3600.0, 0.1);
        clock->onYield([&] {
            ::usleep(1000);
            heapPeak = std::max(heapPeak, heapInUse());
        });
    }

    QElapsedTimer wall;
    wall.start();
    const double cpuAtStart = cpuSeconds();
    {
        Watchdog watchdog(wallClock ? 600 : 60, QTest::currentDataTag(), rig.sim.processId());
        rig.driver.lähetä_Click();
    }
    TrialFigures figures;
    figures.wallMs = wall.elapsed();
    figures.cpu = cpuSeconds() - cpuAtStart;
    figures.peakGrowth = std::max(heapPeak, heapInUse()) - heapAtStart;
    figures.frames = int(rig.line.written.count('\x02'));
    figures.sawConnect = rig.line.head.contains("CONNECT");
    figures.bytesRead = rig.line.bytesRead;
    figures.largestRead = rig.line.largestRead;
    if (out)
        *out = figures;

    // Nothing the modem sent may be taken for a result; a marker in the noise
    // would make this trial's expectation wrong, not the program.
    if (ending != Ending::AcceptedThenErrorExit)
        QVERIFY2(!rig.line.head.contains("/R/30/"), "the noise holds a result marker");

    QStringList expected;
    switch (ending) {
    case Ending::NoAckBoth: expected = {kNoAck + kFirst, kNoAck + kSecond}; break;
    case Ending::NoConnectionBoth: expected = {kNoConnection + kFirst, kNoConnection + kSecond}; break;
    case Ending::NoAckThenNoConnection: expected = {kNoAck + kFirst, kNoConnection + kSecond}; break;
    case Ending::AcceptedThenErrorExit: expected = {kAccepted + kFirst}; break;
    case Ending::ErrorExit: break;
    }
    const bool errorExit = ending == Ending::ErrorExit || ending == Ending::AcceptedThenErrorExit;
    if (rig.panel.results != expected)
        qWarning("written: %s\nread: %s", rig.line.written.toPercentEncoding(" /:+").constData(),
                 rig.line.head.left(4096).toPercentEncoding(" /:+").constData());
    QCOMPARE(rig.panel.results, expected);
    QCOMPARE(rig.panel.status, errorExit ? kFailed : kFinished);
    QCOMPARE(rig.panel.caption, QStringLiteral("&OK"));
    QVERIFY(rig.panel.buttonEnabled);
    QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
    QVERIFY2(!rig.line.isOpen(), "the port is left open");

    if (!errorExit) {
        // Hung up after each recipient, whatever the modem did meanwhile.
        QCOMPARE(rig.line.written.count("+++"), 2);
        QCOMPARE(rig.line.written.count("ATH0\r"), 2);
        QCOMPARE(rig.line.opens, 3);
    }

    // The directory is as it was, and the log holds its old lines and one
    // stamped line per reported outcome, nothing the modem sent.
    QCOMPARE(rig.dir.read("vastaan.dat"), rig.directoryBefore);
    QStringList logged = kOldLogLines;
    for (const QString& line : expected)
        logged << stamped(line);
    logged.sort(Qt::CaseInsensitive);
    QCOMPARE(sendLog().lines(), logged);
}

// A modem peer in this process with its output, its closing and its timers
// caught: timers run when run() is called.
struct CaughtPeer {
    ModemPeer peer;
    QByteArray out;
    int closes = 0;
    QList<std::function<void()>> timers;

    explicit CaughtPeer(ModemPeer::Hostile hostile, quint32 seed = 1) : peer(options(hostile, seed))
    {
        peer.setWriter([this](const QByteArray& b) { out += b; });
        peer.setCloser([this] { ++closes; });
        peer.setScheduler([this](int, std::function<void()> f) { timers.append(std::move(f)); });
    }
    static ModemPeer::Options options(ModemPeer::Hostile hostile, quint32 seed)
    {
        ModemPeer::Options o;
        o.hostile = hostile;
        o.seed = seed;
        return o;
    }
    QByteArray send(const QByteArray& bytes)
    {
        out.clear();
        peer.received(bytes);
        while (!timers.isEmpty())
            timers.takeFirst()();
        return out;
    }
};

const QByteArray kFrame = BuildSubmitFrame("0401111111", "0501234567", "abc", "01");

} // namespace

Q_DECLARE_METATYPE(Ending)

class HostileModemTest : public QObject {
    Q_OBJECT

private slots:
    // The simulator's hostile modes themselves: repeatable noise holding the
    // bytes that trip framing up, a connect message only where promised, no
    // result marker, a flood that never runs dry, a device that vanishes at the
    // promised moment.
    void simulatorNoise()
    {
        CaughtPeer a(ModemPeer::Hostile::Random, 7), b(ModemPeer::Hostile::Random, 7), c(ModemPeer::Hostile::Random, 8);
        QByteArray all;
        for (int i = 0; i < 200; ++i) {
            const QByteArray got = a.send("ATZ\r");
            QVERIFY(!got.isEmpty() && got.size() <= 64);
            QCOMPARE(b.send("ATZ\r"), got);
            all += got;
        }
        QVERIFY(c.send("ATZ\r") != b.send("ATZ\r"));
        for (const char special : {'\0', '\x02', '\x03', '\r', '\n', '\xff'})
            QVERIFY2(all.contains(special), qPrintable(QString::number(uchar(special))));
        QVERIFY(!all.contains("OK"));

        const QByteArray dialled = a.send("ATDT0200\r");
        QVERIFY(dialled.contains("\r\nCONNECT 9600\r\n"));
        QCOMPARE(a.peer.state(), ModemPeer::State::Online);
        const QByteArray answer = a.send(kFrame);
        QVERIFY(!answer.isEmpty() && !answer.contains("/R/30/"));

        CaughtPeer d(ModemPeer::Hostile::RandomDial);
        QVERIFY(!d.send("ATDT0200\r").contains("CONNECT"));
        QVERIFY(a.peer.more().isEmpty());
    }

    void simulatorFlood()
    {
        CaughtPeer connectFlood(ModemPeer::Hostile::Flood);
        QCOMPARE(connectFlood.send("ATZ\r"), QByteArray("\r\nOK\r\n"));
        QVERIFY(connectFlood.peer.more().isEmpty());
        const QByteArray dialled = connectFlood.send("ATDT0200\r");
        QVERIFY(dialled.startsWith("\r\nCONNECT 9600\r\n"));
        QVERIFY(dialled.size() >= 64 * 1024);
        QVERIFY(connectFlood.peer.more().size() >= 64 * 1024);
        QVERIFY(connectFlood.send("+++").isEmpty()); // deaf
        QVERIFY(connectFlood.send("ATH0\rATDT0200\r").isEmpty());

        CaughtPeer frameFlood(ModemPeer::Hostile::FloodFrame);
        frameFlood.send("ATDT0200\r");
        QVERIFY(frameFlood.peer.more().isEmpty());
        const QByteArray answer = frameFlood.send(kFrame);
        QVERIFY(answer.size() >= 64 * 1024 && !answer.contains("/R/30/"));
        QVERIFY(!frameFlood.peer.more().isEmpty());
    }

    void simulatorVanishes()
    {
        CaughtPeer command(ModemPeer::Hostile::CloseInCommandMode);
        QVERIFY(command.send("ATZ\r").isEmpty());
        QCOMPARE(command.closes, 1);

        CaughtPeer connect(ModemPeer::Hostile::CloseAfterConnect);
        QCOMPARE(connect.send("ATZ\r"), QByteArray("\r\nOK\r\n"));
        QCOMPARE(connect.closes, 0);
        QVERIFY(connect.send("ATDT0200\r").contains("CONNECT"));
        QCOMPARE(connect.closes, 1);

        CaughtPeer midFrame(ModemPeer::Hostile::CloseMidFrame);
        midFrame.send("ATDT0200\r");
        QCOMPARE(midFrame.closes, 0);
        const QByteArray half = midFrame.send(kFrame);
        QVERIFY2(half.startsWith("\x02"
                                 "01/") &&
                     half.endsWith("/R/3"),
                 half.constData());
        QCOMPARE(midFrame.closes, 1);

        CaughtPeer afterAnswer(ModemPeer::Hostile::CloseAfterAnswer);
        afterAnswer.send("ATDT0200\r");
        const QByteArray whole = afterAnswer.send(kFrame);
        QVERIFY(whole.contains("/R/30/A/") && whole.endsWith('\x03'));
        QCOMPARE(afterAnswer.closes, 1);

        ModemPeer::Hostile h;
        QVERIFY(ModemPeer::hostileFromName("close-mid-frame", &h) && h == ModemPeer::Hostile::CloseMidFrame);
        QVERIFY(!ModemPeer::hostileFromName("Random", &h));
    }

    // A wait searches the text after every read. Bounding the text must not
    // change what the searches find: the first read after which the whole text
    // holds the marker is the first after which the bounded text holds it, and
    // the result markers keep their order of precedence.
    void boundedTextFindsWhatTheWholeTextFinds_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<int>("foundAfter"); // index of the read, -1 for never
        QTest::addColumn<int>("outcome");    // ClassifyAnswer at that read, -1 for none
        const QByteArray filler(40000, 'x');
        const QByteArray big(3 * kReceiveLimit, 'y');
        QTest::newRow("marker split over two reads past the limit")
            << QList<QByteArray>{filler, filler, filler + "/R/3", "0/A/01"} << 3 << int(SendOutcome::Accepted);
        QTest::newRow("marker at the start of a read larger than the limit")
            << QList<QByteArray>{filler, "/R/30/N/05/" + big} << 1 << int(SendOutcome::Refused);
        QTest::newRow("marker at the end of a read larger than the limit")
            << QList<QByteArray>{big, big + "/R/30/A/"} << 1 << int(SendOutcome::Accepted);
        QTest::newRow("marker begun just before a large read")
            << QList<QByteArray>{big + "/R/30", "/A/" + big} << 1 << int(SendOutcome::Accepted);
        QTest::newRow("positive and negative in the same read")
            << QList<QByteArray>{filler, filler, "/R/30/N/01/" + filler + "/R/30/A/"} << 2
            << int(SendOutcome::Accepted);
        QTest::newRow("CONNECT after a flood")
            << QList<QByteArray>{big, big, big, "\r\nCONN", "ECT 9600\r\n"} << 4 << -1;
        QTest::newRow("never") << QList<QByteArray>{big, filler, "/R/30/", "X/"} << -1 << -1;
    }
    void boundedTextFindsWhatTheWholeTextFinds()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(int, foundAfter);
        QFETCH(int, outcome);
        QByteArray whole;
        QByteArray bounded;
        int found = -1;
        for (int i = 0; i < reads.size() && found < 0; ++i) {
            whole += reads[i];
            appendReceived(bounded, reads[i]);
            QVERIFY(bounded.size() <= std::max(kReceiveLimit, reads[i].size() + kReceiveOverlap));
            QVERIFY(whole.endsWith(bounded));
            const std::optional<SendOutcome> a = ClassifyAnswer(whole);
            const std::optional<SendOutcome> b = ClassifyAnswer(bounded);
            QCOMPARE(b.has_value(), a.has_value());
            if (a)
                QCOMPARE(int(*b), int(*a));
            QCOMPARE(bounded.contains("CONNECT"), whole.contains("CONNECT"));
            if (a || whole.contains("CONNECT")) {
                found = i;
                if (a)
                    QCOMPARE(int(*b), outcome);
                else
                    QCOMPARE(outcome, -1);
            }
        }
        QCOMPARE(found, foundAfter);
    }

    // Noise instead of every reply: the call goes through on the connect message
    // inside the noise, the frame's answer is noise, the hang-up's replies too.
    // On DMS the packet network's prompt is noise as well: the frame still goes
    // out after the 10 s wait.
    void noise_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("profile");
        QTest::addColumn<Ending>("ending");
        for (int seed = 1; seed <= 60; ++seed)
            QTest::addRow("GSM random seed %d", seed)
                << QStringList{"--hostile", "random", "--seed", QString::number(seed)} << int(Profile::Gsm)
                << Ending::NoAckBoth;
        for (int seed = 101; seed <= 110; ++seed)
            QTest::addRow("DMS random seed %d", seed)
                << QStringList{"--dms", "--hostile", "random", "--seed", QString::number(seed)} << int(Profile::Dms)
                << Ending::NoAckBoth;
        for (int seed = 201; seed <= 210; ++seed)
            QTest::addRow("GSM random-dial seed %d", seed)
                << QStringList{"--hostile", "random-dial", "--seed", QString::number(seed)} << int(Profile::Gsm)
                << Ending::NoConnectionBoth;
    }
    void noise()
    {
        QFETCH(QStringList, options);
        QFETCH(int, profile);
        QFETCH(Ending, ending);
        TrialFigures f;
        // A connection time-out long enough for a simulator held up by a loaded
        // machine; it costs time only where no connect message comes.
        runTrial(options, Profile(profile), ending, {"5", ending == Ending::NoAckBoth ? "30" : "10"}, &f);
        if (QTest::currentTestFailed())
            return;
        // The noise reached the program: with a connect message inside it both
        // frames went out, without one none did.
        QVERIFY(f.bytesRead > 0);
        QCOMPARE(f.sawConnect, ending == Ending::NoAckBoth);
        QCOMPARE(f.frames, ending == Ending::NoAckBoth ? 2 : 0);
        QVERIFY2(f.wallMs < 10000, qPrintable(QStringLiteral("took %1 ms").arg(f.wallMs)));
    }

    // Output without end, from the connect message on or instead of the answer
    // to the frame. The modem hears nothing any more: the first recipient gets
    // no acknowledgement, the second no connection. Reading the flood must not
    // hold a wait inside one read, nor pile it up in memory.
    void endlessOutput_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("profile");
        QTest::addColumn<QString>("odota");
        QTest::newRow("GSM flood") << QStringList{"--hostile", "flood"} << int(Profile::Gsm) << "60";
        QTest::newRow("DMS flood") << QStringList{"--dms", "--hostile", "flood"} << int(Profile::Dms) << "60";
        QTest::newRow("GSM flood after the frame")
            << QStringList{"--hostile", "flood-frame"} << int(Profile::Gsm) << "60";
        QTest::newRow("GSM flood, long answer wait") << QStringList{"--hostile", "flood"} << int(Profile::Gsm) << "300";
    }
    void endlessOutput()
    {
        QFETCH(QStringList, options);
        QFETCH(int, profile);
        QFETCH(QString, odota);
        TrialFigures f;
        runTrial(options, Profile(profile), Ending::NoAckThenNoConnection, {odota, "10"}, &f);
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: %lld ms, %.2f s CPU, %lld MiB read, largest read %lld KiB, heap in use grew by at most %lld KiB",
              QTest::currentDataTag(), f.wallMs, f.cpu, f.bytesRead >> 20, qint64(f.largestRead) >> 10,
              f.peakGrowth >> 10);
        QVERIFY2(f.largestRead <= SerialDevice::kMostPerRead,
                 qPrintable(QStringLiteral("one read of the port returned %1 bytes").arg(f.largestRead)));
        QVERIFY2(f.peakGrowth < 16 * 1024 * 1024,
                 qPrintable(QStringLiteral("heap in use grew by %1 KiB").arg(f.peakGrowth / 1024)));
        QVERIFY2(f.wallMs < 20000, qPrintable(QStringLiteral("took %1 ms").arg(f.wallMs)));
    }

    // On the wall clock: the share of a core the program takes while the modem
    // floods it, through the connection wait, the network prompt wait and the
    // answer wait. Run when LUMORA_MEASURE is set.
    void cpuUnderFlood_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("profile");
        QTest::newRow("GSM flood") << QStringList{"--hostile", "flood"} << int(Profile::Gsm);
        QTest::newRow("DMS flood") << QStringList{"--dms", "--hostile", "flood"} << int(Profile::Dms);
    }
    void cpuUnderFlood()
    {
        if (qEnvironmentVariableIsEmpty("LUMORA_MEASURE"))
            QSKIP("set LUMORA_MEASURE=1 to measure the CPU used under a flood on the wall clock");
        QFETCH(QStringList, options);
        QFETCH(int, profile);
        TrialFigures f;
        runTrial(options, Profile(profile), Ending::NoAckThenNoConnection, {"10", "10"}, &f, true);
        if (QTest::currentTestFailed())
            return;
        const double share = f.cpu / (f.wallMs / 1000.0) * 100.0;
        qInfo("%s: %.2f s CPU in %.1f s = %.1f %% of one core; %lld MiB read, heap in use grew by %lld KiB",
              QTest::currentDataTag(), f.cpu, f.wallMs / 1000.0, share, f.bytesRead >> 20, f.peakGrowth >> 10);
        QVERIFY(share < 50.0);
        QVERIFY(f.peakGrowth < 16 * 1024 * 1024);
    }

    // The device vanishes: the next access to the port fails and the send ends
    // through its error exit, with the port closed and no line reported.
    void deviceVanishes_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("profile");
        QTest::addColumn<Ending>("ending");
        QTest::newRow("GSM in command mode")
            << QStringList{"--hostile", "close-in-command-mode"} << int(Profile::Gsm) << Ending::ErrorExit;
        QTest::newRow("GSM right after CONNECT")
            << QStringList{"--hostile", "close-after-connect"} << int(Profile::Gsm) << Ending::ErrorExit;
        QTest::newRow("DMS right after CONNECT")
            << QStringList{"--dms", "--hostile", "close-after-connect"} << int(Profile::Dms) << Ending::ErrorExit;
        QTest::newRow("GSM mid-frame") << QStringList{"--hostile", "close-mid-frame"} << int(Profile::Gsm)
                                       << Ending::ErrorExit;
        // The answer is in: the recipient keeps its line, the hang-up then fails.
        QTest::newRow("GSM after the answer")
            << QStringList{"--hostile", "close-after-answer"} << int(Profile::Gsm) << Ending::AcceptedThenErrorExit;
    }
    void deviceVanishes()
    {
        QFETCH(QStringList, options);
        QFETCH(int, profile);
        QFETCH(Ending, ending);
        TrialFigures f;
        runTrial(options, Profile(profile), ending, {"30", "30"}, &f);
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: %lld ms, %.2f s CPU", QTest::currentDataTag(), f.wallMs, f.cpu);
        QVERIFY2(f.wallMs < 10000, qPrintable(QStringLiteral("took %1 ms").arg(f.wallMs)));
    }
};

QTEST_GUILESS_MAIN(HostileModemTest)
#include "HostileModemTest.moc"
