/*
 * Tests reading the recipient directory file "vastaan.dat" as 102-byte records (number 20, name
 * 50, groups 30, mark 2). It covers a missing file, marks read as a little-endian value, a
 * trailing partial record, the optional flush callback that replaces the marked count, and refusal
 * of anything but a regular file.
 */
#include "send/DirectoryFileRecipients.h"

#include "platform/Cp1252.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTest>

class DirectoryFileRecipientsTest : public QObject {
    Q_OBJECT
private slots:
    void readsRecords()
    {
        TempDir d;
        DirectoryFileRecipients none([&] { return d.path(); });
        // With no file the source counts zero marks and yields no entries, without throwing.
        QCOMPARE(none.flushAndCountMarked(), 0); // no file: an empty directory
        QVERIFY(none.entries().isEmpty());

        auto rec = [](const QByteArray& number, const QByteArray& name, const QByteArray& mark) {
            return number.leftJustified(20, ' ') + name.leftJustified(50, ' ') + QByteArray(30, ' ') + mark;
        };
        // The marks 0xFFFF, 0, 0x0001 and 0x8000 read as marked, unmarked, marked and marked, so
        // any non-zero mark counts; the fourth record is all NUL bytes apart from its mark.
        QByteArray file = rec("0401", "M\xe4rta", "\xff\xff") + rec("0402", "B", QByteArray(2, '\0')) +
                          rec("0403", "C", QByteArray("\x01\x00", 2)) + QByteArray(20, '\0') + QByteArray(50, '\0') +
                          QByteArray(30, '\0') + "\x00\x80";
        // The seven trailing bytes make no whole record and are dropped, so four entries result.
        file += "partial";
        d.write("vastaan.dat", file);

        int flushed = 0;
        DirectoryFileRecipients source([&] { return d.path(); });
        QCOMPARE(source.flushAndCountMarked(), 3);
        // With a flush callback the count comes from that callback: 1, then 2 on the next call,
        // not the file's 3.
        DirectoryFileRecipients flushing([&] { return d.path(); }, [&] { return ++flushed; });
        QCOMPARE(flushing.flushAndCountMarked(), 1);
        QCOMPARE(flushing.flushAndCountMarked(), 2);
        const QList<Recipient> e = source.entries();
        QCOMPARE(e.size(), 4);
        // Fields keep their padding: the number stays 20 characters wide.
        QCOMPARE(e[0].number, QString("0401").leftJustified(20));
        // The name byte 0xE4 decodes as ä, and the name stays padded to 50.
        QCOMPARE(e[0].name, QString::fromUtf8("Märta").leftJustified(50));
        QVERIFY(e[0].marked && !e[1].marked && e[2].marked && e[3].marked);
        QCOMPARE(e[3].number, QString(20, QChar(0)));
        // The index is the record's zero-based position in the file.
        QCOMPARE(e[2].index, 2);
        QCOMPARE(e[0].groups[0], QString(10, ' '));

        // Anything but a regular file at the name is refused, never read (a FIFO would block the send).
        TempDir folder;
        QVERIFY(QDir(folder.path()).mkdir("vastaan.dat"));
        DirectoryFileRecipients refused([&] { return folder.path(); });
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, refused.entries());
    }
};

QTEST_APPLESS_MAIN(DirectoryFileRecipientsTest)
#include "DirectoryFileRecipientsTest.moc"
