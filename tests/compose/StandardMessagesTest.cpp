/*
 * Checks the standard-messages file format. parseStandardMessages turns bytes into
 * kStandardMessageCount slots, and standardMessagesFileContent writes slots back as exactly 100
 * CRLF lines. loadStandardMessages and saveStandardMessages do the same through a file. Lines past
 * the hundredth are dropped, short input is padded with empty slots, and a missing or unreadable
 * file gives empty slots with ok set to false. A failed save must leave the old file's bytes as
 * they were.
 */
#include "compose/StandardMessages.h"

#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTest>

namespace {
// Builds lines "viesti 0", "viesti 1" and so on, each ending in CRLF, to match the
// QStringLiteral("viesti %1") the checks build.
QByteArray numberedLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "viesti " + QByteArray::number(i) + "\r\n";
    return out;
}

QByteArray emptyLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "\r\n";
    return out;
}
} // namespace

class StandardMessagesTest : public QObject {
    Q_OBJECT
private slots:
    void readsAtMost100_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("filled");
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("3 lines") << numberedLines(3) << 3;
        QTest::newRow("100 lines") << numberedLines(100) << 100;
        // 150 lines fill the 100 slots, and the remaining 50 are dropped.
        QTest::newRow("150 lines") << numberedLines(150) << 100;
        QTest::newRow("last line without end") << QByteArray("viesti 0\r\nviesti 1") << 2;
        // Bare LF ends are accepted as line ends as well as CRLF.
        QTest::newRow("lf line ends") << QByteArray("viesti 0\nviesti 1\n") << 2;
    }
    void readsAtMost100()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, filled);
        const QStringList read = parseStandardMessages(bytes);
        QCOMPARE(read.size(), kStandardMessageCount);
        for (int k = 0; k < kStandardMessageCount; ++k)
            QCOMPARE(read[k], k < filled ? QStringLiteral("viesti %1").arg(k) : QString());
    }

    void emptyLinesAreEmptySlots()
    {
        const QStringList m = parseStandardMessages("a\r\n\r\nc\r\n");
        QCOMPARE(m.mid(0, 4), (QStringList{"a", "", "c", ""}));
    }

    void writesExactly100Lines_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QByteArray>("expected");
        QStringList few{"a", QString::fromUtf8("Hyvää päivää, Åsa €")};
        // The expected bytes are the Windows-1252 form, one byte per character (€ is 0x80),
        // followed by 98 empty lines to reach 100.
        QTest::newRow("two") << few << QByteArray("a\r\nHyv\xe4\xe4 p\xe4iv\xe4\xe4, \xc5sa \x80\r\n") + emptyLines(98);
        QTest::newRow("none") << QStringList{} << emptyLines(100);
        QStringList many;
        for (int i = 0; i < 120; ++i)
            many << QStringLiteral("viesti %1").arg(i);
        // Of 120 messages, only the first 100 are written.
        QTest::newRow("more than 100") << many << numberedLines(100);
    }
    void writesExactly100Lines()
    {
        QFETCH(QStringList, messages);
        QFETCH(QByteArray, expected);
        QCOMPARE(standardMessagesFileContent(messages), expected);
        QCOMPARE(standardMessagesFileContent(messages).count("\r\n"), 100);
    }

    void fileRoundTrip()
    {
        TempDir d;
        // 3 lines plus 97 empty lines make 100, so saving what was loaded reproduces the same
        // bytes.
        const QByteArray original = QByteArray("Tervetuloa \xe4\xf6\xe5!\r\n\r\nMuista kokous klo 10/11\r\n") +
                                    emptyLines(97);
        d.write("vakiot.dat", original);
        bool ok = false;
        const QStringList m = loadStandardMessages(d.file("vakiot.dat"), &ok);
        QVERIFY(ok);
        QCOMPARE(m[0], QString::fromUtf8("Tervetuloa äöå!"));
        QVERIFY(saveStandardMessages(d.file("vakiot.dat"), m));
        QCOMPARE(d.read("vakiot.dat"), original);
    }

    void missingOrUnreadableGivesEmptySlots()
    {
        TempDir d;
        bool ok = true;
        QStringList m = loadStandardMessages(d.file("vakiot.dat"), &ok);
        QVERIFY(!ok);
        QCOMPARE(m, QStringList(kStandardMessageCount, QString()));
        // A directory under the file's name makes the path exist but unreadable as a file; the
        // load still gives 100 slots.
        QVERIFY(QDir(d.path()).mkdir("vakiot.dat"));
        ok = true;
        m = loadStandardMessages(d.file("vakiot.dat"), &ok);
        QVERIFY(!ok);
        QCOMPARE(m.size(), kStandardMessageCount);
    }

    void failedSaveKeepsOldFile()
    {
        TempDir d;
        const QByteArray old = numberedLines(3);
        d.write("vakiot.dat", old);
        QString error;
        {
            // The test relies on the 20-byte limit making the write of 100 lines of 50 characters
            // fail. The limit ends with the block, before the file is read back.
            FileSizeLimit limit(20);
            QVERIFY(!saveStandardMessages(d.file("vakiot.dat"), QStringList(100, QString(50, 'z')), &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(d.read("vakiot.dat"), old);
    }
};

// No QApplication is created because this test makes no widgets.
QTEST_APPLESS_MAIN(StandardMessagesTest)
#include "StandardMessagesTest.moc"
