#include "platform/SingleInstance.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// The temporary folder and no runtime folder while it lives, so the default
// socket goes into "lumora-<uid>" under a folder of the test's own.
struct PrivateTemp {
    TempDir tmp;
    QByteArray oldTmp = qgetenv("TMPDIR"), oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    PrivateTemp()
    {
        qputenv("TMPDIR", tmp.path().toLocal8Bit());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    ~PrivateTemp()
    {
        qputenv("TMPDIR", oldTmp);
        qputenv("XDG_RUNTIME_DIR", oldRuntime);
    }
    QString folder() const { return tmp.path() + QStringLiteral("lumora-%1").arg(::getuid()); }
};
} // namespace

class SingleInstanceTest : public QObject {
    Q_OBJECT
private slots:
    void secondCopyFindsTheFirstAndAsksForActivation()
    {
        TempDir d;
        const QString name = d.file("instance");
        LocalSingleInstance first(name);
        int activations = 0;
        first.setActivationHandler([&] { ++activations; });
        QVERIFY(!first.anotherInstanceRunning());
        // Asking again from the holder does not see itself as another copy.
        QVERIFY(!first.anotherInstanceRunning());

        LocalSingleInstance second(name);
        QVERIFY(second.anotherInstanceRunning());
        QTRY_COMPARE(activations, 1);
        LocalSingleInstance third(name);
        QVERIFY(third.anotherInstanceRunning());
        QTRY_COMPARE(activations, 2);
    }

    void instanceIsFreeAgainAfterTheHolderEnds()
    {
        TempDir d;
        const QString name = d.file("instance");
        {
            LocalSingleInstance first(name);
            QVERIFY(!first.anotherInstanceRunning());
        }
        LocalSingleInstance next(name);
        QVERIFY(!next.anotherInstanceRunning());
        LocalSingleInstance later(name);
        QVERIFY(later.anotherInstanceRunning());
    }

    void leftoverSocketFileIsTakenOver()
    {
        TempDir d;
        const QString name = d.file("instance");
        d.write("instance", "left behind by a crashed copy");
        LocalSingleInstance first(name);
        QVERIFY(!first.anotherInstanceRunning());
        LocalSingleInstance second(name);
        QVERIFY(second.anotherInstanceRunning());
    }

    void withoutAServiceNoOtherInstanceIsSeen()
    {
        setSingleInstance(nullptr);
        QVERIFY(!singleInstance().anotherInstanceRunning());
    }

    void defaultNameIsPrivateToTheUser()
    {
        PrivateTemp t;
        QCOMPARE(LocalSingleInstance::defaultName(), t.folder() + "/lumora.instance");
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(t.folder()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
        // A runtime folder that is the user's alone is preferred.
        TempDir runtime;
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
        QCOMPARE(LocalSingleInstance::defaultName(), runtime.path() + "lumora.instance");
        // One that others may use is not.
        ::chmod(QFile::encodeName(runtime.path()).constData(), 0777);
        QCOMPARE(LocalSingleInstance::defaultName(), t.folder() + "/lumora.instance");
    }

    // A folder at the name that others can use or that is not the user's own is
    // never trusted: the check is not made, the problem is told, start-up goes on.
    void foreignOrOpenFolderNeverStopsTheStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("open to all") << "mode";
        QTest::newRow("another user's") << "owner";
        QTest::newRow("a link") << "link";
    }
    void foreignOrOpenFolderNeverStopsTheStart()
    {
        QFETCH(QString, kind);
        PrivateTemp t;
        const QByteArray folder = QFile::encodeName(t.folder());
        if (kind == "link") {
            QVERIFY(QFile::link(t.tmp.path(), t.folder()));
        } else {
            QCOMPARE(::mkdir(folder.constData(), 0700), 0);
            if (kind == "mode")
                ::chmod(folder.constData(), 0777);
            else if (::geteuid() != 0 || ::chown(folder.constData(), 65534, 65534) != 0)
                QSKIP("giving a folder to another user needs the super-user");
        }
        LocalSingleInstance first;
        QVERIFY(!first.anotherInstanceRunning());
        QCOMPARE(first.problem(), SingleInstance::Problem::FolderNotPrivate);
        QCOMPARE(first.problemPath(), t.folder());
    }

    // Another user's program listening at the name is not a copy of this one.
    void anotherUsersSocketIsNotACopy()
    {
        if (::geteuid() != 0)
            QSKIP("a socket of another user needs the super-user");
        TempDir d;
        const QString name = d.file("instance");
        ::chmod(QFile::encodeName(d.path()).constData(), 0755);
        const QByteArray path = QFile::encodeName(name);
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // Bound by the super-user, listening as "nobody": the peer's
            // credentials are those of the listen() call.
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un addr = {};
            addr.sun_family = AF_UNIX;
            std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
            if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::setgid(65534) != 0 ||
                ::setuid(65534) != 0 || ::listen(fd, 4) != 0)
                ::_exit(1);
            [[maybe_unused]] ssize_t n = ::write(ready[1], "r", 1);
            for (;;)
                ::close(::accept(fd, nullptr, nullptr));
        }
        char c = 0;
        QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
        LocalSingleInstance second(name);
        const bool other = second.anotherInstanceRunning();
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        QVERIFY(!other);
        QCOMPARE(second.problem(), SingleInstance::Problem::ForeignSocket);
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "SingleInstanceTest.moc"
