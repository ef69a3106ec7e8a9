/*
 * Checks the send log as a sorted model of text lines. It covers the order lines take when
 * inserted one at a time or loaded from Windows-1252 bytes, how long lines are shown, how bytes
 * split into lines, and that load followed by save gives the file back byte for byte. Further
 * tests cover the file shared with the command-line sender: saveShared takes in lines that
 * appendLogLines added after the window loaded, and concurrent appends and saves lose no line.
 * Most tests build their own SendLog in a fresh temporary directory. The last test uses the
 * program-wide log instead and clears it before and after.
 */
#include "log/SendLog.h"

#include "platform/Cp1252.h"
#include "settings/Profiles.h"
#include "support/FileSizeLimit.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <thread>

namespace {
QStringList listed(const SendLog& log) { return log.lines(); }
} // namespace

class SendLogTest : public QObject {
    Q_OBJECT
private slots:
    // The expected order compares the lines' characters case-insensitively, so dates sort day
    // first: "05.01.00" comes before "17.12.99".
    void insertsAtSortedPlace_data()
    {
        QTest::addColumn<QStringList>("inserted");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("day before month")
            << QStringList{"17.12.99 14:05 OK, Liisa, 0401", "05.01.00 09:30 OK, Matti, 0402"}
            << QStringList{"05.01.00 09:30 OK, Matti, 0402", "17.12.99 14:05 OK, Liisa, 0401"};
        // For example, "01.01.02" and "01.03.01" share "01.0", and then '1' < '3' puts the 2002
        // line first, ahead of every line starting "02".
        QTest::newRow("months interleave")
            << QStringList{"02.02.01 10:00 b", "01.03.01 10:00 c", "01.01.02 10:00 a", "02.01.01 10:00 d"}
            << QStringList{"01.01.02 10:00 a", "01.03.01 10:00 c", "02.01.01 10:00 d", "02.02.01 10:00 b"};
        QTest::newRow("time orders within a day")
            << QStringList{"05.01.00 21:00 x", "05.01.00 09:30 x", "05.01.00 09:29 y"}
            << QStringList{"05.01.00 09:29 y", "05.01.00 09:30 x", "05.01.00 21:00 x"};
        // Lines equal but for case stay in the order they came in.
        QTest::newRow("case-insensitive")
            << QStringList{"b", "A", "a", "B", "c"} << QStringList{"A", "a", "b", "B", "c"};
        // "Zeta" stays ahead of "ZETA" because lines equal under case folding keep the order they
        // were inserted in.
        QTest::newRow("letters with case")
            << QStringList{"Zeta", "alfa", "ZETA", "Beta"} << QStringList{"alfa", "Beta", "Zeta", "ZETA"};
        // "Aiti" comes first because 'A' sorts below 'Ä' after folding. "Äiti" and "äiti" fold
        // alike, so they keep their input order.
        QTest::newRow("windows-1252 letters")
            << QStringList{QString::fromUtf8("Äiti"), QString::fromUtf8("äiti"), "Aiti"}
            << QStringList{"Aiti", QString::fromUtf8("Äiti"), QString::fromUtf8("äiti")};
        // š and Š fold to one another, and their folded character sorts after 't', so "tikki"
        // comes before both.
        QTest::newRow("letters of the 0x80 row")
            << QStringList{QString::fromUtf8("šakki"), "sakki", QString::fromUtf8("Šakki"), "tikki"}
            << QStringList{"sakki", "tikki", QString::fromUtf8("šakki"), QString::fromUtf8("Šakki")};
        // Undated lines follow the same character rule: the empty line first, then the leading
        // space, which is below any letter or digit.
        QTest::newRow("not log lines") << QStringList{"", "zzz", "  indented", "05.01.00 x"}
                                       << QStringList{"", "  indented", "05.01.00 x", "zzz"};
    }
    // Each row is checked twice, once by inserting line by line and once by loading the same lines
    // as Windows-1252 bytes with CRLF ends. Both paths must give one order.
    void insertsAtSortedPlace()
    {
        QFETCH(QStringList, inserted);
        QFETCH(QStringList, expected);
        SendLog one;
        for (const QString& l : inserted)
            one.insertLine(l);
        QCOMPARE(listed(one), expected);
        // Loading the same lines from a file gives the same order.
        SendLog loaded;
        QByteArray bytes;
        for (const QString& l : inserted)
            bytes += cp1252::encode(l) + "\r\n";
        loaded.addText(bytes);
        QCOMPARE(listed(loaded), expected);
    }

    // Lines added one by one, loaded in bulk, or loaded and then appended to all
    // end in one order: the lines' case-folded characters compared one by one,
    // equal lines in the order they came. The lines share long prefixes, so
    // that comparisons go past the first eight characters, and hold letters
    // whose two cases lie far apart in Windows-1252, NULs and digits.
    void randomLinesStaySorted()
    {
        // The fixed seed makes the 3000 generated lines the same on every run.
        QRandomGenerator rng(42);
        const QStringList prefixes{"", "05.01.00", "05.01.00 ", "05.01.0", "05.01.00 09:30 L"};
        // The NUL is appended separately because fromUtf8 on a plain string literal stops at the
        // first NUL byte.
        const QString letters =
            QString::fromUtf8("aA\u00e4\u00c4\u00e5\u00c5\u0161\u0160\u00ff\u0178\u00b5\u20ac09 .") + QChar(0);
        QStringList lines;
        for (int i = 0; i < 3000; ++i) {
            QString l = prefixes.at(int(rng.bounded(prefixes.size())));
            const int n = int(rng.bounded(6));
            for (int k = 0; k < n; ++k)
                l += letters.at(int(rng.bounded(letters.size())));
            lines << l;
        }
        SendLog oneByOne;
        for (const QString& l : lines)
            oneByOne.insertLine(l);
        // Half the lines are loaded as bytes and the rest inserted afterwards. The insert path
        // must therefore place lines consistently with the bulk path's order.
        SendLog bulk;
        QByteArray bytes;
        for (const QString& l : lines.mid(0, 1500))
            bytes += cp1252::encode(l) + "\r\n";
        bulk.addText(bytes);
        for (const QString& l : lines.mid(1500))
            bulk.insertLine(l);

        // The reference key case-folds each UTF-16 unit and compares the lists lexically.
        // stable_sort keeps equal keys in input order, matching the arrival-order rule.
        const auto folded = [](const QString& s) {
            QList<char16_t> key;
            for (QChar c : s)
                key << c.toCaseFolded().unicode();
            return key;
        };
        QStringList expected = lines;
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QString& a, const QString& b) { return folded(a) < folded(b); });
        QCOMPARE(oneByOne.lines(), expected);
        QCOMPARE(bulk.lines(), expected);
    }

    // The list shows a long line cut, so that drawing it stays quick; the line
    // itself and the file keep all of it.
    void longLinesAreShownCut_data()
    {
        QTest::addColumn<int>("length");
        QTest::newRow("short") << 40;
        QTest::newRow("at the limit") << SendLog::ShownLength;
        QTest::newRow("one over") << SendLog::ShownLength + 1;
        QTest::newRow("ten megabytes") << 10 * 1024 * 1024;
    }
    void longLinesAreShownCut()
    {
        QFETCH(int, length);
        QString line = QStringLiteral("05.01.00 09:30 ");
        // The line is built to exactly `length` characters: a 15-character prefix, then x's, then
        // the 4-character ", 04". For "ten megabytes" that makes 10485760 characters.
        line += QString(length - line.size() - 4, QLatin1Char('x')) + QStringLiteral(", 04");
        SendLog log;
        log.insertLine(line);
        // Above ShownLength, both display and tooltip show the first ShownLength characters plus
        // U+2026. At exactly the limit nothing is cut.
        const QString shown = length > SendLog::ShownLength ? line.left(SendLog::ShownLength) + QChar(0x2026) : line;
        QCOMPARE(log.data(log.index(0), Qt::DisplayRole).toString(), shown);
        QCOMPARE(log.data(log.index(0), Qt::ToolTipRole).toString(), shown);
        QCOMPARE(log.line(0), line);
        // toLatin1 equals the Windows-1252 bytes here only because the line is all ASCII.
        QCOMPARE(log.toFileContent(), line.toLatin1() + "\r\n");
    }

    void insertReturnsRowAndSignalsView()
    {
        SendLog log;
        log.insertLine("10.01.00 a");
        log.insertLine("30.01.00 c");
        int signalled = -1;
        connect(&log, &QAbstractItemModel::rowsInserted, this,
                [&](const QModelIndex&, int first, int) { signalled = first; });
        // "20.01.00 b" sorts between the two existing lines, so both the returned row and the
        // rowsInserted signal must report 1.
        QCOMPARE(log.insertLine("20.01.00 b"), 1);
        QCOMPARE(signalled, 1);
        QCOMPARE(log.data(log.index(1)).toString(), QString("20.01.00 b"));
        QCOMPARE(log.rowCount(), 3);
    }

    // Any of CRLF, LF or CR ends a line. A final line end adds no extra empty line, a missing one
    // still yields the last line, and blank lines in between are kept.
    void splitsLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("lf only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("cr only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("windows-1252") << QByteArray("\xe4\xf6\xe5\x80\r\n") << QStringList{QString::fromUtf8("äöå€")};
    }
    void splitsLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(splitTextLines(bytes), lines);
    }

    void roundTripIsByteForByte()
    {
        TempDir d;
        // The lines are already in the log's order: the two "01.02.03" lines fold equal until 'ä'
        // (0xE4) meets 'ö' (0xF6), and "not…" sorts after the digits. So saving must reproduce the
        // exact bytes, including the bytes of the 0x80 row.
        const QByteArray original("01.02.03 10:00 L\xe4hetetty, \xc4ij\xe4, 0401234567\r\n"
                                  "01.02.03 10:00 l\xe4hetetty, \xf6rn, 040\r\n"
                                  "17.12.99 14:05 Ei yhteytt\xe4, Mikko, 0501\r\n"
                                  "not a log line at all \x80\x81\x9d\r\n");
        d.write("loki.txt", original);
        SendLog log;
        QVERIFY(log.load(d.file("loki.txt")));
        QCOMPARE(log.count(), 4);
        QVERIFY(log.save(d.file("loki.txt")));
        QCOMPARE(d.read("loki.txt"), original);
    }

    void unsortedFileIsWrittenSorted()
    {
        TempDir d;
        // Mixed line ends are read, and the file is rewritten sorted with CRLF throughout; "A"
        // sorts after the digit-led lines.
        d.write("loki.txt", "17.12.99 14:05 b\n05.01.00 09:30 a\r\nA\r");
        SendLog log;
        QVERIFY(log.load(d.file("loki.txt")));
        QVERIFY(log.save(d.file("loki.txt")));
        QCOMPARE(d.read("loki.txt"), QByteArray("05.01.00 09:30 a\r\n17.12.99 14:05 b\r\nA\r\n"));
    }

    // A failed load returns false and keeps the lines already held. This holds both for a missing
    // file and for a directory of that name.
    void missingOrUnreadableFileLoadsNothing()
    {
        TempDir d;
        SendLog log;
        log.insertLine("kept");
        QVERIFY(!log.load(d.file("loki.txt")));
        QVERIFY(QDir(d.path()).mkdir("loki.txt"));
        QVERIFY(!log.load(d.file("loki.txt")));
        QCOMPARE(log.lines(), QStringList{"kept"});
    }

    // An empty file loads as zero lines, and saving an empty log still creates the file, with no
    // bytes in it.
    void emptyLogWritesEmptyFile()
    {
        TempDir d;
        SendLog log;
        d.write("loki.txt", "");
        QVERIFY(log.load(d.file("loki.txt")));
        QCOMPARE(log.count(), 0);
        QVERIFY(log.save(d.file("new.txt")));
        QVERIFY(QFile::exists(d.file("new.txt")));
        QCOMPARE(d.read("new.txt"), QByteArray());
    }

    void deletedLinesLeaveTheFile()
    {
        TempDir d;
        d.write("loki.txt", "a\r\nb\r\nc\r\n");
        SendLog log;
        log.load(d.file("loki.txt"));
        // removeLine ignores rows outside 0..count-1, so only "b" goes.
        log.removeLine(1);
        log.removeLine(5); // out of range: nothing
        log.removeLine(-1);
        QVERIFY(log.save(d.file("loki.txt")));
        QCOMPARE(d.read("loki.txt"), QByteArray("a\r\nc\r\n"));
    }

    void failedSaveKeepsOldFile()
    {
        TempDir d;
        const QByteArray old("01.01.01 00:00 old\r\n");
        d.write("loki.txt", old);
        SendLog log;
        for (int i = 0; i < 200; ++i)
            log.insertLine(QStringLiteral("%1.01.01 12:00 a rather long line for the limit").arg(i % 28 + 1));
        QString error;
        {
            // Inside this scope the save must fail. It then fills error, leaves the old file byte
            // for byte and leaves no other file beside it in the directory.
            FileSizeLimit limit(100);
            QVERIFY(!log.save(d.file("loki.txt"), &error));
        }
        QVERIFY(!error.isEmpty());
        QCOMPARE(d.read("loki.txt"), old);
        QCOMPARE(QDir(d.path()).entryList(QDir::Files), QStringList{"loki.txt"});
    }

    // The window's log and the command-line sender share "loki.txt": lines
    // appended while the window runs survive its save, lines the user deleted
    // stay deleted, and a last line without its end is not joined.
    void appendedLinesSurviveTheWindowsSave()
    {
        TempDir d;
        const QString path = d.file("loki.txt");
        // The last line has no line end. The expected result shows the appended "script" line
        // starting its own line instead of being joined onto "c".
        d.write("loki.txt", "01.01.26 10:00 a\r\n02.01.26 10:00 b\r\n03.01.26 10:00 c");
        SendLog window;
        QVERIFY(window.load(path));
        window.removeLine(1);
        window.insertLine("05.01.26 10:00 window");
        QVERIFY(appendLogLines(path, {"04.01.26 10:00 script"}));
        // The saved file holds the window's lines plus the line appended since load, sorted. "b",
        // which the window removed, stays out.
        QVERIFY(window.saveShared(path));
        QCOMPARE(d.read("loki.txt"), QByteArray("01.01.26 10:00 a\r\n03.01.26 10:00 c\r\n04.01.26 10:00 script\r\n"
                                                "05.01.26 10:00 window\r\n"));
        // Taken in once: a second save adds nothing twice.
        QVERIFY(appendLogLines(path, {"06.01.26 10:00 again"}));
        // After one more append, two saves still leave 5 lines (a, c, script, window, again), so
        // the appended line is taken in only once. The file then matches the window's lines.
        QVERIFY(window.saveShared(path));
        QVERIFY(window.saveShared(path));
        QCOMPARE(window.count(), 5);
        QCOMPARE(splitTextLines(d.read("loki.txt")), window.lines());
    }

    // Two writers at once: threads appending as the command-line sender does
    // while the window adds lines and saves. The lock keeps every line.
    void concurrentWritersLoseNoLine()
    {
        TempDir d;
        const QString path = d.file("loki.txt");
        // Two threads each append 40 lines while the window inserts and saves 40 times. The file
        // must end with 3 × 40 = 120 distinct lines, in the window's order.
        constexpr int kRounds = 40;
        std::vector<std::thread> scripts;
        scripts.reserve(2);
        for (int t = 0; t < 2; ++t)
            scripts.emplace_back([&, t] {
                for (int i = 0; i < kRounds; ++i)
                    appendLogLines(path, {QStringLiteral("script %1 line %2").arg(t).arg(i)});
            });
        SendLog window;
        window.load(path);
        for (int i = 0; i < kRounds; ++i) {
            window.insertLine(QStringLiteral("window line %1").arg(i));
            QVERIFY(window.saveShared(path));
        }
        for (std::thread& t : scripts)
            t.join();
        QVERIFY(window.saveShared(path));
        const QStringList lines = splitTextLines(d.read("loki.txt"));
        QCOMPARE(lines.size(), 3 * kRounds);
        QCOMPARE(QSet<QString>(lines.begin(), lines.end()).size(), 3 * kRounds);
        QCOMPARE(lines, window.lines());
    }

    // An unreadable log is never replaced by an append.
    void appendRefusesAnUnreadableLog()
    {
        TempDir d;
        // A directory named loki.txt stands for a log that cannot be read. The append must fail,
        // set error and leave the directory in place.
        QVERIFY(QDir(d.path()).mkdir("loki.txt"));
        QString error;
        QVERIFY(!appendLogLines(d.file("loki.txt"), {"x"}, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(d.file("loki.txt")).isDir());
    }

    void appendLogLineGoesToTheProgramLog()
    {
        TempDir d;
        // The send log's path is loki.txt in the data directory given here. AppendLogLine adds to
        // the program-wide sendLog() in sorted order, so "1" ends up before "2". The shared log is
        // cleared on both sides so other tests see it empty.
        setAppPaths(AppPaths{d.file("lumora.ini"), d.path()});
        QCOMPARE(sendLogPath(), d.file("loki.txt"));
        sendLog().clear();
        AppendLogLine("2");
        AppendLogLine("1");
        QCOMPARE(sendLog().lines(), (QStringList{"1", "2"}));
        sendLog().clear();
    }
};

QTEST_GUILESS_MAIN(SendLogTest)
#include "SendLogTest.moc"
