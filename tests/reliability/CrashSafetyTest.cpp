// Kills a process at random moments while it rewrites one of the program's files
// and checks after every kill that the file is wholly the old or wholly the new
// content. The process is this test program itself, started with "--rewrite".
#include "compose/StandardMessages.h"
#include "directory/RecipientDirectory.h"
#include "log/SendLog.h"
#include "settings/SettingsStore.h"
#include "support/DirectoryRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <ctime>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file never matches any
// non-empty old or new content and fails the trial.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates before writing, so a shorter old content never keeps the tail of what a killed child
// left. It is true only when the open succeeds and QFile took every byte.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The rewrite a child process does, on the files of `folder`.
int runRewrite(const QString& kind, const QString& folder)
{
    // Each kind runs one save of one module on the folder's files. The exit code is 0 on success,
    // 1 when the module reports failure and 2 for an unknown kind. Only 0 lets the parent's
    // undisturbed run pass.
    if (kind == QLatin1String("directory")) {
        RecipientDirectory dir(folder);
        dir.RewriteDirectory(RecipientDirectory::ClearMarks);
        return dir.failed() ? 1 : 0;
    }
    if (kind == QLatin1String("sort")) {
        RecipientDirectory dir(folder);
        return dir.sortBy(RecipientDirectory::ByNumber) ? 0 : 1;
    }
    // Loads loki.txt, inserts one line and saves it back to the same name, so the new content
    // differs from the old one by that line.
    if (kind == QLatin1String("log")) {
        SendLog log;
        log.load(folder + QStringLiteral("loki.txt"));
        log.insertLine(QStringLiteral("07.12.26 09:30 Vastaanotettu Uusi Rivi, 0401111111"));
        return log.save(folder + QStringLiteral("loki.txt")) ? 0 : 1;
    }
    if (kind == QLatin1String("vakiot")) {
        QStringList messages = loadStandardMessages(folder + kStandardMessagesFileName);
        messages[0] = QStringLiteral("Uusi vakioviesti");
        return saveStandardMessages(folder + kStandardMessagesFileName, messages) ? 0 : 1;
    }
    // Writes the key polku in section Lumora of gsm.ini. Any non-zero result from WriteSetting
    // counts as success.
    if (kind == QLatin1String("settings"))
        return WriteSetting(QStringLiteral("Lumora"), QStringLiteral("polku"), QStringLiteral("/uusi/kansio/"),
                            folder + QStringLiteral("gsm.ini"))
                   ? 0
                   : 1;
    return 2;
}

// Numbers run downwards, so a sort by number has to reorder the file. For count 3 the numbers are
// 0400000003, 0400000002 and 0400000001. Groups cycle through RYHMÄ0 to RYHMÄ6. The reserve is
// only a capacity hint.
QByteArray directoryBytes(int count)
{
    QByteArray out;
    out.reserve(qsizetype(count) * 102);
    for (int i = 0; i < count; ++i)
        out += testdata::record(QStringLiteral("040%1").arg(count - i, 7, 10, QLatin1Char('0')),
                                QStringLiteral("Vastaanottaja %1").arg(i), QStringLiteral("RYHMÄ%1").arg(i % 7), {}, {},
                                -1);
    return out;
}

// Day cycles 01–28, month 01–12 and minute 00–59, each zero-padded. For i = 0 the line is
// "01.01.26 10:00 Vastaanotettu Nimi 0, 0400" with CRLF.
QByteArray logBytes(int lines)
{
    QByteArray out;
    for (int i = 0; i < lines; ++i)
        out += QStringLiteral("%1.%2.26 10:%3 Vastaanotettu Nimi %4, 040%4\r\n")
                   .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i % 12 + 1, 2, 10, QLatin1Char('0'))
                   .arg(i % 60, 2, 10, QLatin1Char('0'))
                   .arg(i)
                   .toLatin1();
    return out;
}

} // namespace

// This is the parent side. It starts copies of this same executable in "--rewrite" mode (see
// main), times them, kills them and inspects the file each one left.
class CrashSafetyTest : public QObject {
    Q_OBJECT

    // Starts a child doing one rewrite; returns its pid and the read end of a
    // pipe on which it says it is about to begin.
    static pid_t startChild(const QString& kind, const QString& folder, int* ready)
    {
        // The pipe lets the child signal just before its rewrite begins. The timing and the random
        // delay then cover the rewrite itself and not process start-up.
        int fds[2];
        if (::pipe(fds) != 0)
            return -1;
        const QByteArray exe = QFile::encodeName(QCoreApplication::applicationFilePath());
        const QByteArray k = kind.toLocal8Bit(), f = QFile::encodeName(folder);
        // pipe() sets no close-on-exec flag, so the write end survives execl. Its number is passed
        // as a decimal argument for the child to parse with atoi.
        const QByteArray fd = QByteArray::number(fds[1]);
        const pid_t pid = ::fork();
        // In the child only: execl replaces the process. _exit(127) runs only when exec fails, and
        // it skips the parent's exit handlers.
        if (pid == 0) {
            ::close(fds[0]);
            ::execl(exe.constData(), exe.constData(), "--rewrite", k.constData(), f.constData(), fd.constData(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        *ready = fds[0];
        return pid;
    }

    // Returns false if the child ends without writing its byte. Because startChild closed the
    // parent's own write end, read then sees end-of-file instead of blocking.
    static bool waitReady(int ready)
    {
        char c = 0;
        const bool ok = ::read(ready, &c, 1) == 1;
        ::close(ready);
        return ok;
    }

    // Retries waitpid while a signal interrupts it, and returns the raw status for WIFEXITED and
    // WEXITSTATUS.
    static int waitExit(pid_t pid)
    {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return status;
    }

private slots:
    // Each row names the child's kind, the file it rewrites and the old content written before
    // every trial. The large rows make a rewrite last long enough for random kills to land inside
    // it.
    void killedRewriteLeavesOldOrNewFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("oldContent");
        QTest::newRow("directory of 32775 records") << "directory"
                                                    << "vastaan.dat" << directoryBytes(32775);
        QTest::newRow("directory sort") << "sort"
                                        << "vastaan.dat" << directoryBytes(2000);
        QTest::newRow("send log") << "log"
                                  << "loki.txt" << logBytes(5000);
        QTest::newRow("standard messages") << "vakiot"
                                           << "vakiot.dat" << QByteArray("a\r\nb\r\n");
        // The 2000 extra keys make the settings file big enough that its rewrite takes measurable
        // time.
        QByteArray ini("[Lumora]\r\npolku=/vanha/kansio/\r\nAsetustiedosto=gsm.ini\r\n[Modeemi]\r\n");
        for (int i = 0; i < 2000; ++i)
            ini += "Avain" + QByteArray::number(i) + "=arvo\r\n";
        QTest::newRow("settings write") << "settings"
                                        << "gsm.ini" << ini;
    }

    void killedRewriteLeavesOldOrNewFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, oldContent);
        // The trial count comes from LUMORA_CRASH_TRIALS, or 200 when the variable is unset. A
        // non-numeric value reads as 0, and then no trial runs.
        const int trials = qEnvironmentVariableIsSet("LUMORA_CRASH_TRIALS")
                               ? qEnvironmentVariableIntValue("LUMORA_CRASH_TRIALS")
                               : 200;
        // In memory where the machine has it: a kill does not depend on the disk,
        // and 200 trials of a 3 MB file should not wear the shared disk.
        QTemporaryDir tmp(
            QDir(QFile::exists(QStringLiteral("/dev/shm")) ? QStringLiteral("/dev/shm") : QDir::tempPath())
                .filePath(QStringLiteral("lumora-crash-XXXXXX")));
        QVERIFY(tmp.isValid());
        // Ends with a slash because runRewrite and the file paths here append names directly.
        const QString folder = tmp.path() + QLatin1Char('/');
        const QString path = folder + fileName;

        // One undisturbed run gives the new content and how long a rewrite takes.
        QVERIFY(writeAll(path, oldContent));
        int ready = -1;
        pid_t pid = startChild(kind, folder, &ready);
        QVERIFY(pid > 0);
        QVERIFY(waitReady(ready));
        QElapsedTimer timer;
        timer.start();
        int status = waitExit(pid);
        // At least 1 ms, so the random delay always has a range. A 0.3 ms rewrite still draws
        // delays between 0 and 1.2 ms.
        const qint64 spanNs = std::max<qint64>(timer.nsecsElapsed(), 1000000);
        QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the undisturbed rewrite failed");
        const QByteArray newContent = readAll(path);
        // If the rewrite changed nothing, every trial would count as old and prove nothing.
        QVERIFY(newContent != oldContent);

        int sawOld = 0, sawNew = 0, finished = 0, leftTemporary = 0;
        for (int trial = 0; trial < trials; ++trial) {
            QVERIFY(writeAll(path, oldContent));
            pid = startChild(kind, folder, &ready);
            QVERIFY(pid > 0);
            QVERIFY(waitReady(ready));
            // A moment anywhere in the rewrite, a little past its usual end too.
            const qint64 delay = qint64(QRandomGenerator::global()->bounded(double(spanNs) * 1.2));
            // Splits nanoseconds into seconds and remainder: 1 500 000 000 ns becomes {1,
            // 500000000}.
            const timespec ts{time_t(delay / 1000000000), long(delay % 1000000000)};
            ::nanosleep(&ts, nullptr);
            ::kill(pid, SIGKILL);
            status = waitExit(pid);
            // Only a child that ended on its own before the signal arrived shows as exited; a
            // killed one shows as signalled.
            if (WIFEXITED(status))
                ++finished;
            const QByteArray now = readAll(path);
            if (now == oldContent)
                ++sawOld;
            else if (now == newContent)
                ++sawNew;
            else
                QFAIL(qPrintable(QStringLiteral("trial %1: %2 is neither the old nor the new content (%3 bytes)")
                                     .arg(trial)
                                     .arg(fileName)
                                     .arg(now.size())));
            // A kill between writing the temporary file and renaming it leaves
            // the temporary behind; count and clear it for the next trial.
            const QStringList others =
                QDir(folder)
                    .entryList(QDir::Files | QDir::Hidden)
                    .filter(QRegularExpression(QStringLiteral("^(?!%1$)").arg(QRegularExpression::escape(fileName))));
            // The pattern "^(?!name$)" matches every entry except the rewritten file itself.
            // escape() keeps the dot in the name literal, so any leftover file counts once per
            // trial.
            if (!others.isEmpty())
                ++leftTemporary;
            for (const QString& f : others)
                QFile::remove(folder + f);
        }
        // Prints only a summary. The test fails solely through QFAIL or QVERIFY above.
        qInfo("%s: %d trials, %d old, %d new (%d finished before the kill), %d left a temporary file, "
              "rewrite %.1f ms",
              qPrintable(kind), trials, sawOld, sawNew, finished, leftTemporary, double(spanNs) / 1e6);
    }
};

// One executable serves both roles. Exactly four arguments, starting with "--rewrite", give the
// child mode: kind, folder and pipe descriptor.
int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--rewrite") == 0) {
        QCoreApplication app(argc, argv);
        const int ready = std::atoi(argv[4]);
        const QString kind = QString::fromLocal8Bit(argv[2]);
        const QString folder = QFile::decodeName(argv[3]);
        // The ready byte goes out before the rewrite starts. If it cannot be written, the child
        // exits with 3 and does no rewrite.
        if (::write(ready, "r", 1) != 1)
            return 3;
        ::close(ready);
        return runRewrite(kind, folder);
    }
    // Any other argument list runs the QTest slots normally.
    QCoreApplication app(argc, argv);
    CrashSafetyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CrashSafetyTest.moc"
