/*
 * Tests the file layer: readDataFile, writeFileAtomically, writeFreshFile and makePrivateFolder.
 * Two pieces of state are shared across calls. One is a read-fault hook that fakes errno values
 * for chosen paths. The other is a record of files that existed but could not be read;
 * writeFileAtomically refuses those with NotReadBeforeError. cleanup resets both after every test
 * function so one test's failures cannot block another's writes.
 */
#include "platform/DataFile.h"

#include "platform/AtomicFile.h"
#include "support/PlantedFifo.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {
// Uses lstat, so callers pass the real file rather than a link to it. Returns the permission bits
// including setuid, setgid and sticky, or -1 when nothing is at the path.
int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

class DataFileTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Runs after each test function even when it fails, so a leftover fault hook or remembered
        // unreadable file cannot leak into the next test.
        setDataFileReadFault(nullptr);
        forgetUnreadableDataFiles();
    }

    // A rewrite keeps the file's mode, a new file is the owner's only, and a
    // link stays a link with its target updated (also a relative link into
    // another folder).
    void rewriteKeepsModeAndLinks_data()
    {
        // The link column's "ABS" is a marker for a link holding the target's absolute path. Any
        // other non-empty text is written into the link as it is.
        QTest::addColumn<int>("oldMode");  // -1: no file yet
        QTest::addColumn<QString>("link"); // the link's text, empty: no link
        QTest::addColumn<int>("expectedMode");
        QTest::newRow("new file") << -1 << "" << 0600;
        QTest::newRow("private file") << 0600 << "" << 0600;
        QTest::newRow("shared file") << 0644 << "" << 0644;
        QTest::newRow("group file") << 0640 << "" << 0640;
        QTest::newRow("absolute link") << 0600 << "ABS" << 0600;
        QTest::newRow("relative link") << 0640 << "../elsewhere/real.txt" << 0640;
        // A dangling link is followed: the missing target is created through it as a new file, and
        // so gets 0600.
        QTest::newRow("link to a missing file") << -1 << "../elsewhere/real.txt" << 0600;
    }
    void rewriteKeepsModeAndLinks()
    {
        QFETCH(int, oldMode);
        QFETCH(QString, link);
        TempDir d;
        // Two sibling folders, so the relative text ../elsewhere/real.txt from data reaches
        // elsewhere/real.txt.
        QVERIFY(QDir().mkpath(d.file("data")) && QDir().mkpath(d.file("elsewhere")));
        const QString name = d.file("data/loki.txt");
        const QString real = link.isEmpty() ? name : d.file("elsewhere/real.txt");
        if (oldMode >= 0) {
            d.write(link.isEmpty() ? "data/loki.txt" : "elsewhere/real.txt", "old");
            QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(oldMode)), 0);
        }
        if (!link.isEmpty())
            QCOMPARE(::symlink(QFile::encodeName(link == "ABS" ? real : link).constData(),
                               QFile::encodeName(name).constData()),
                     0);
        QString error;
        QVERIFY2(writeFileAtomically(name, "new", &error), qPrintable(error));
        QCOMPARE(QFileInfo(name).isSymLink(), !link.isEmpty());
        QCOMPARE(d.read(link.isEmpty() ? "data/loki.txt" : "elsewhere/real.txt"), QByteArray("new"));
        QTEST(modeOf(real), "expectedMode");
        // Nothing else is left in either folder.
        QCOMPARE(QDir(d.file("data")).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);
        QCOMPARE(QDir(d.file("elsewhere")).entryList(QDir::Files | QDir::Hidden).size(), link.isEmpty() ? 0 : 1);
    }

    // Anything but a regular file is refused at once: never opened, never replaced.
    void nonRegularFilesAreRefused_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("folder") << false;
    }
    void nonRegularFilesAreRefused()
    {
        QFETCH(bool, fifo);
        TempDir d;
        const QString path = d.file("vastaan.dat");
        std::unique_ptr<PlantedFifo> planted;
        if (fifo) {
            // The fifo is made at the very path the calls will use. An open for reading would wait
            // for a writer, so refusing at once matters here.
            planted = std::make_unique<PlantedFifo>(path);
            QVERIFY(planted->made());
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        QByteArray bytes;
        int code = 0;
        // Both the read and the write must refuse with the same NotRegularFileError, and the
        // object at the path must remain what it was.
        QCOMPARE(readDataFile(path, &bytes, &code), DataFileRead::Failed);
        QCOMPARE(code, int(NotRegularFileError));
        QString error;
        QVERIFY(!writeFileAtomically(path, "x", &error));
        QCOMPARE(error, fileErrorText(NotRegularFileError));
        QCOMPARE(QFileInfo(path).isDir(), !fifo);
        if (planted) {
            QVERIFY(planted->stillThere());
            QVERIFY(!planted->rescued());
        }
    }

    // A file that exists but cannot be read is never replaced afterwards; a
    // missing one is no failure and may be written.
    void unreadableFileIsNeverReplaced_data()
    {
        QTest::addColumn<int>("fault");
        QTest::newRow("read error") << EIO;
        QTest::newRow("no permission") << EACCES;
    }
    void unreadableFileIsNeverReplaced()
    {
        QFETCH(int, fault);
        TempDir d;
        d.write("vakiot.dat", "kept");
        const QString path = d.file("vakiot.dat");
        // The hook returns an errno only for this path and 0, meaning no fault, for every other
        // path. The file itself is a readable regular file.
        setDataFileReadFault([&](const QString& p) { return p == path ? fault : 0; });
        QByteArray bytes;
        int code = 0;
        QCOMPARE(readDataFile(path, &bytes, &code), DataFileRead::Failed);
        QCOMPARE(code, fault);
        QVERIFY(bytes.isEmpty());
        // The hook is removed before writing, so the refusal below comes from the remembered
        // failed read rather than a live fault.
        setDataFileReadFault(nullptr);
        QString error;
        // Even empty contents are refused, and "kept" stays on disk.
        QVERIFY(!writeFileAtomically(path, "", &error));
        QCOMPARE(error, fileErrorText(NotReadBeforeError));
        QCOMPARE(d.read("vakiot.dat"), QByteArray("kept"));

        // A missing file reports Missing, not Failed, and writing it is allowed.
        QCOMPARE(readDataFile(d.file("missing.dat"), &bytes, &code), DataFileRead::Missing);
        QVERIFY(writeFileAtomically(d.file("missing.dat"), "new"));
    }

    // A file made afresh for one use replaces a link planted at its name and
    // leaves the link's target alone.
    void freshFileReplacesAPlantedLink()
    {
        TempDir d;
        d.write("target", "someone else's");
        QCOMPARE(::symlink(QFile::encodeName(d.file("target")).constData(),
                           QFile::encodeName(d.file("viesti.dat")).constData()),
                 0);
        // Unlike writeFileAtomically, which writes through a link, this replaces the link itself
        // with a regular 0600 file and leaves the target's bytes untouched.
        QVERIFY(writeFreshFile(d.file("viesti.dat"), "message"));
        QVERIFY(!QFileInfo(d.file("viesti.dat")).isSymLink());
        QCOMPARE(d.read("viesti.dat"), QByteArray("message"));
        QCOMPARE(modeOf(d.file("viesti.dat")), 0600);
        QCOMPARE(d.read("target"), QByteArray("someone else's"));
    }

    void newFoldersAreTheOwnersOnly()
    {
        TempDir d;
        // Intermediate folders are made too, each with mode 0700, not only the last one.
        QVERIFY(makePrivateFolder(d.file("a/b")));
        QCOMPARE(modeOf(d.file("a")), 0700);
        QCOMPARE(modeOf(d.file("a/b")), 0700);
    }
};

QTEST_GUILESS_MAIN(DataFileTest)
#include "DataFileTest.moc"
