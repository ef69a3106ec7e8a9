// The program ended from outside (a signal, a lost display) still runs its
// closing sequence: the directory's marks are cleared and written, as when the
// user closes the window.
#include "directory/DirectoryTestData.h"
#include "platform/Cp1252.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <sys/stat.h>

using namespace testdata;

namespace {
// A user with an index file, a data folder whose directory has a marked entry,
// and a private runtime folder where the running program's socket shows.
struct User {
    TempDir home, data, runtime;
    User()
    {
        QDir().mkpath(home.path() + "config/lumora");
        QFile ini(home.path() + "config/lumora/lumora.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(cp1252::encode("[Lumora]\r\npolku=" + data.path() + "\r\nAsetustiedosto=gsm.ini\r\n"));
        ini.close();
        data.write("vastaan.dat", record("0401", "Anna", {}, {}, {}, -1) + record("0402", "Berg", {}, {}, {}, -1));
        data.write("gsm.ini", "[Asetukset]\r\n");
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    }
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "config");
        env.insert("XDG_DATA_HOME", home.path() + "share");
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        return env;
    }
    // Start-up has passed the single-instance step once the socket is there.
    bool waitUntilRunning(QProcess& p) const
    {
        if (!p.waitForStarted())
            return false;
        for (int i = 0; i < 200 && p.state() == QProcess::Running; ++i) {
            if (QFile::exists(runtime.file("lumora.instance")))
                return true;
            QTest::qWait(50);
        }
        return false;
    }
    QList<qint16> marksOnFile() const { return marks(data.read("vastaan.dat")); }
};
} // namespace

class ClosingTest : public QObject {
    Q_OBJECT
private slots:
    void signalsRunTheClosingSequence_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM};
        QTest::newRow("SIGHUP") << QList<int>{SIGHUP};
        QTest::newRow("SIGINT") << QList<int>{SIGINT};
        QTest::newRow("two at once") << QList<int>{SIGTERM, SIGTERM};
    }
    void signalsRunTheClosingSequence()
    {
        QFETCH(QList<int>, sent);
        User user;
        QProcess p;
        QProcessEnvironment env = user.environment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(LUMORA_TEST_PROGRAM, {});
        QVERIFY(user.waitUntilRunning(p));
        QTest::qWait(300);
        for (int s : sent)
            ::kill(pid_t(p.processId()), s);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(user.marksOnFile(), QList<qint16>({0, 0}));
        QVERIFY(!QFile::exists(user.data.file("vastaan.$$$")));
    }

    // The display server goes away: the toolkit ends the program, which still
    // writes its files on the way out.
    void lostDisplayRunsTheClosingSequence()
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty())
            QSKIP("Xvfb is not installed");
        QProcess server;
        server.setProcessChannelMode(QProcess::SeparateChannels);
        server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "800x600x24"});
        QVERIFY(server.waitForStarted());
        QByteArray display;
        for (int i = 0; i < 100 && !display.endsWith('\n'); ++i) {
            server.waitForReadyRead(100);
            display += server.readAllStandardOutput();
        }
        QVERIFY2(!display.trimmed().isEmpty(), "Xvfb did not report its display");

        User user;
        QProcess p;
        QProcessEnvironment env = user.environment();
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.insert("DISPLAY", ":" + QString::fromLatin1(display.trimmed()));
        p.setProcessEnvironment(env);
        p.start(LUMORA_TEST_PROGRAM, {});
        const bool running = user.waitUntilRunning(p);
        QTest::qWait(500);
        server.kill();
        server.waitForFinished();
        QVERIFY(running);
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(user.marksOnFile(), QList<qint16>({0, 0}));
    }
};

QTEST_GUILESS_MAIN(ClosingTest)
#include "ClosingTest.moc"
