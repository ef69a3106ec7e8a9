/*
 * Checks the start-up helpers without an application object. It covers how the recipient
 * directory's byte size becomes a scroll maximum, how a file size query tells a missing file apart
 * from one that cannot be sized, and whether a folder holds the TCP profile.
 */
#include "shell/Startup.h"

#include "support/TempDir.h"

#include <QDir>
#include <QTest>

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // The maximum is the record count (bytes / 102) less 8, rounded half to even and kept between
    // 0 and 32767. For example, 1020 bytes is 10 records and 10 − 8 = 2, while 867 bytes is 8.5
    // records and its 0.5 rounds to 0.
    void scrollMaximumFromDirectorySize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("maximum");
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("one record") << qint64(102) << 0;
        QTest::newRow("eight records") << qint64(816) << 0;
        QTest::newRow("ten records") << qint64(1020) << 2;
        QTest::newRow("8.5 records: half rounds to even 0") << qint64(867) << 0;
        QTest::newRow("9.5 records: half rounds to even 2") << qint64(969) << 2;
        QTest::newRow("10.5 records: half rounds to even 2") << qint64(1071) << 2;
        // 866 bytes is about 8.49 records, so 0.49 above eight rounds to 0; 868 bytes is about
        // 8.51 records, so it rounds to 1.
        QTest::newRow("just under a half") << qint64(816 + 50) << 0;
        QTest::newRow("just over a half") << qint64(816 + 52) << 1;
        // 32775 records give exactly 32767, and a larger file is held at that same value.
        QTest::newRow("largest 16-bit") << qint64(102) * (32767 + 8) << 32767;
        QTest::newRow("beyond 16 bits") << qint64(102) * 100000 << 32767;
    }
    void scrollMaximumFromDirectorySize()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, maximum);
        // Comparing as int lets the rows hold plain ints whatever integer type the function
        // returns.
        QCOMPARE(int(directoryScrollMaximum(bytes)), maximum);
    }

    void fileSizeTellsMissingFromFailed()
    {
        TempDir d;
        d.write("vastaan.dat", QByteArray(1020, ' '));
        FileSizeQuery q = queryFileSize(d.file("vastaan.dat"));
        QCOMPARE(int(q.status), int(FileSizeQuery::Ok));
        QCOMPARE(q.size, qint64(1020));

        q = queryFileSize(d.file("missing.dat"));
        QCOMPARE(int(q.status), int(FileSizeQuery::NotFound));

        // A data folder that is really a file cannot hold the directory.
        d.write("plain", "x");
        // The path runs through an ordinary file, so the system reports ENOTDIR and the query
        // carries that error's text.
        q = queryFileSize(d.file("plain") + "/vastaan.dat");
        QCOMPARE(int(q.status), int(FileSizeQuery::Failed));
        QCOMPARE(q.error, QString::fromLocal8Bit(strerror(ENOTDIR)));

        // A folder by the file's name exists but cannot be sized as a file, so the query gives
        // Failed and not NotFound; only a non-empty message is required.
        QDir(d.path()).mkdir("folder.dat");
        q = queryFileSize(d.file("folder.dat"));
        QCOMPARE(int(q.status), int(FileSizeQuery::Failed));
        QVERIFY(!q.error.isEmpty());
    }

    void tcpProfileNeedsItsFile()
    {
        TempDir d;
        QVERIFY(!tcpProfileAvailable(d.path()));
        d.write("tcp.ini", "");
        QVERIFY(tcpProfileAvailable(d.path()));
        // path() ends in "/", so this names a subfolder that does not exist, and its tcp.ini
        // cannot be found.
        QVERIFY(!tcpProfileAvailable(d.path() + "nowhere/"));
    }
};

QTEST_APPLESS_MAIN(StartupTest)
#include "StartupTest.moc"
