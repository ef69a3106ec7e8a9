/*
 * Drives RecipientDirectory against real files in a temporary folder. vastaan.dat holds fixed
 * 102-byte records, and a page of eight rows is loaded into pageBuffer and shown through 40 box
 * indices (column × 10 + row). Edits go back when another page loads or before a rewrite, while
 * RewriteDirectory and sortBy replace the whole file through vastaan.$$$. Message boxes are
 * scripted, and faults come from a rename hook, a read-fault hook, a FIFO, a file size limit and
 * folder permissions. Each case checks the file, the page and the messages left.
 */
#include "directory/RecipientDirectory.h"

#include "directory/DirectoryTexts.h"
#include "platform/DataFile.h"
#include "support/DirectoryRecords.h"
#include "support/Edition.h"
#include "support/FileSizeLimit.h"
#include "support/PlantedFifo.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

// Built once per edition: the questions and reports are in its language, the file is the same.
using namespace testdata;
using edition::pick;

namespace {
// Returns the permission bits of path, setuid, setgid and sticky included, or -1 when stat fails.
// stat follows symbolic links, so a link reports its target's mode.
int fileMode(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}
} // namespace

class RecipientDirectoryTest : public QObject {
    Q_OBJECT
private slots:
    // With no vastaan.dat the scroll range is 0. Loading page 0 then creates an empty file whose
    // mode must be exactly 0600, and leaves all eight rows and 40 boxes blank.
    void missingFileGivesBlankPageAndEmptyFile()
    {
        TempDir d;
        RecipientDirectory dir(d.path());
        QCOMPARE(dir.initialScrollMaximum(), 0);
        dir.LoadPage(0);
        QVERIFY(QFile::exists(d.file("vastaan.dat")));
        QCOMPARE(QFileInfo(d.file("vastaan.dat")).size(), 0);
        QCOMPARE(fileMode(d.file("vastaan.dat")), 0600);
        QCOMPARE(dir.pageTop, qint16(0));
        for (int row = 0; row < 8; ++row) {
            QVERIFY(dir.pageBuffer[size_t(row)].isBlank());
            for (int col = 0; col < 5; ++col)
                QCOMPARE(dir.boxText(col * 10 + row), QString());
        }
    }

    // A rewrite or a sort keeps the file's mode, and a link at "vastaan.dat"
    // stays a link whose target is the file rewritten.
    void rewriteKeepsModeAndLink_data()
    {
        // Each row picks the save, whether data/vastaan.dat is a relative link into shared/, and
        // the mode the save must keep.
        QTest::addColumn<bool>("sort");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<int>("mode");
        QTest::newRow("rewrite, private") << false << false << 0600;
        QTest::newRow("sort, group") << true << false << 0640;
        QTest::newRow("rewrite through a link") << false << true << 0600;
        QTest::newRow("sort through a link") << true << true << 0644;
    }
    void rewriteKeepsModeAndLink()
    {
        QFETCH(bool, sort);
        QFETCH(bool, linked);
        QFETCH(int, mode);
        TempDir d;
        QVERIFY(QDir().mkpath(d.file("data")) && QDir().mkpath(d.file("shared")));
        const QString real = d.file(linked ? "shared/people.dat" : "data/vastaan.dat");
        d.write(linked ? "shared/people.dat" : "data/vastaan.dat",
                records({record("2", "b", {}, {}, {}, -1), blankRecord(), record("1", "a")}));
        // The mode is set with chmod so the umask cannot change the starting mode.
        QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
        if (linked)
            QCOMPARE(::symlink("../shared/people.dat", QFile::encodeName(d.file("data/vastaan.dat")).constData()), 0);
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.file("data/"));
        dir.LoadPage(0);
        if (sort)
            QVERIFY(dir.sortBy(RecipientDirectory::ByName));
        else
            QCOMPARE(dir.RewriteDirectory(RecipientDirectory::ClearMarks), 0);
        QCOMPARE(boxes.count(), 0);
        QCOMPARE(QFileInfo(d.file("data/vastaan.dat")).isSymLink(), linked);
        // The blank middle record is dropped in both cases; only the sort changes the order of b
        // and a.
        QCOMPARE(names(d.read(linked ? "shared/people.dat" : "data/vastaan.dat")),
                 sort ? QStringList({"a", "b"}) : QStringList({"b", "a"}));
        QCOMPARE(fileMode(real), mode);
        // Afterwards data/ holds one entry: no vastaan.$$$ is left over, and the name is still the
        // file or the link it was.
        QCOMPARE(QDir(d.file("data")).entryList(QDir::Files | QDir::System).size(), 1);
    }

    // A FIFO at the file's name, or a file that could not be read, is never
    // opened for writing nor replaced: each save says why and leaves it.
    void refusedFileStaysAsItIs_data()
    {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("fifo") << true;
        QTest::newRow("unreadable") << false;
    }
    void refusedFileStaysAsItIs()
    {
        QFETCH(bool, fifo);
        TempDir d;
        const QByteArray before = numbered(20);
        std::unique_ptr<PlantedFifo> planted;
        if (fifo) {
            planted = std::make_unique<PlantedFifo>(d.file("vastaan.dat"));
        } else {
            d.write("vastaan.dat", before);
            // The read fault makes this one read fail with EIO. The directory opened below still
            // refuses the file after the fault is cleared, so the failed read outlives the hook.
            setDataFileReadFault([](const QString&) { return EIO; });
            QByteArray ignored;
            QCOMPARE(readDataFile(d.file("vastaan.dat"), &ignored), DataFileRead::Failed);
            setDataFileReadFault(nullptr);
        }
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        // Editing box 0 and moving to page 8 asks for a page save, the first refused write. The
        // rewrite and the sort that follow are refused as well.
        dir.storeBoxText(0, "edited");
        dir.LoadPage(8);
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::ClearMarks), 0);
        QVERIFY(dir.failed());
        QVERIFY(!dir.sortBy(RecipientDirectory::ByName));
        QVERIFY(boxes.count() >= 2);
        const QString why = fileErrorText(fifo ? int(NotRegularFileError) : int(NotReadBeforeError));
        for (const auto& b : boxes.shown())
            QVERIFY2(b.text.contains(d.file("vastaan.dat")) && b.text.contains(why), qPrintable(b.text));
        if (fifo) {
            QVERIFY(planted->stillThere());
            QVERIFY(!planted->rescued());
        } else {
            QCOMPARE(d.read("vastaan.dat"), before);
            // Clears what the failed read left recorded, so it cannot reach later test functions.
            forgetUnreadableDataFiles();
        }
        QVERIFY(!QFile::exists(d.file("vastaan.$$$")));
    }

    // With ten records and the page at 5, rows 0-4 show records 5-9. Rows 5-7 lie past the end and
    // are all-NUL slots with empty boxes.
    void pageAtTheEndOfTheFile()
    {
        TempDir d;
        d.write("vastaan.dat", numbered(10));
        RecipientDirectory dir(d.path());
        dir.LoadPage(5);
        QCOMPARE(dir.pageTop, qint16(5));
        for (int row = 0; row < 5; ++row)
            QCOMPARE(dir.boxText(row), QStringLiteral("Name%1").arg(row + 5));
        for (int row = 5; row < 8; ++row) {
            QCOMPARE(dir.boxText(row), QString());
            QCOMPARE(dir.pageBuffer[size_t(row)].toBytes(), QByteArray(102, '\0'));
        }
        // Nothing written while loading with no page loaded before.
        QCOMPARE(d.read("vastaan.dat"), numbered(10));
    }

    void pageMovesWriteTheOldPageBack()
    {
        TempDir d;
        d.write("vastaan.dat", numbered(10));
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        dir.storeBoxText(3, QStringLiteral("Äijälä"));
        dir.storeBoxText(13, QStringLiteral("0401"));
        // Moving from page 0 to page 2 writes page 0 back first. Row 1 of page 2 is record 3, the
        // row that was edited, so the new text reads back from the file.
        dir.LoadPage(2);
        QCOMPARE(dir.boxText(1), QStringLiteral("Äijälä"));
        const QByteArray file = d.read("vastaan.dat");
        QCOMPARE(file.size(), 1020);
        QCOMPARE(file.mid(3 * 102, 102), record("0401", "Äijälä"));
        // Only record 3 changed: everything after it is byte for byte as before, and the size
        // stays 10 × 102 = 1020.
        QCOMPARE(file.mid(4 * 102), numbered(10).mid(4 * 102));
    }

    void pagePastTheEndExtendsTheFileWithBlankRecords()
    {
        TempDir d;
        d.write("vastaan.dat", numbered(2));
        RecipientDirectory dir(d.path());
        dir.LoadPage(5); // rows past the end, nothing to write back yet
        dir.storeBoxText(7, "Late");
        // Writing page 5 back puts its eight rows at records 5-12 and fills the gap at records 2-4
        // with blank records, so the file grows to 13 × 102 bytes.
        dir.LoadPage(0);
        const QByteArray file = d.read("vastaan.dat");
        QCOMPARE(file.size(), 13 * 102);
        QCOMPARE(names(file).mid(0, 2), QStringList({"Name0", "Name1"}));
        QCOMPARE(names(file).at(12), QString("Late"));
        for (int i = 2; i < 12; ++i)
            QVERIFY(RecipientRecord::fromBytes(file.mid(i * 102, 102)).isBlank());
        // Compaction then drops the ten blank records, leaving three.
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::FlushAndCompact), 0);
        QCOMPARE(names(d.read("vastaan.dat")), QStringList({"Name0", "Name1", "Late"}));
    }

    void partialRecordAtTheEndIsShownAndKept()
    {
        TempDir d;
        // The file ends with 40 of a record's 102 bytes: the 20-byte number field and the first 20
        // bytes of the name.
        const QByteArray partial = record("777", "Half Record").left(40);
        d.write("vastaan.dat", numbered(1) + partial);
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        QCOMPARE(dir.boxText(1), QString("Half Record"));
        QCOMPARE(dir.boxText(11), QString("777"));
        dir.pageTop = -1; // as after start-up: nothing written back
        QCOMPARE(dir.RewriteDirectory(0), 0);
        const QByteArray file = d.read("vastaan.dat");
        // The partial record is kept and padded with 62 NUL bytes to a whole record, so the file
        // is 204 bytes.
        QCOMPARE(file.size(), 204);
        QCOMPARE(file.mid(102), partial + QByteArray(62, '\0'));

        // A partial record holding nothing but padding is dropped.
        d.write("vastaan.dat", numbered(1) + QByteArray(30, ' '));
        dir.pageTop = -1;
        dir.RewriteDirectory(0);
        QCOMPARE(d.read("vastaan.dat"), numbered(1));
    }

    // Each field shown loses its trailing spaces or NULs but keeps its leading spaces; the nuls
    // row pads with NUL instead of spaces.
    void boxesShowFieldsWithoutPadding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("spaces") << record("0401", "Äijälä", "a", "bb", "ccc")
                                << QStringList{"Äijälä", "0401", "a", "bb", "ccc"};
        QTest::newRow("nuls") << record("0401", "Anna", "a", "", "c", 0, '\0')
                              << QStringList{"Anna", "0401", "a", "", "c"};
        QTest::newRow("leading spaces kept")
            << record(" 1", "  x", " TEAM") << QStringList{"  x", " 1", " TEAM", "", ""};
    }
    void boxesShowFieldsWithoutPadding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, texts);
        TempDir d;
        d.write("vastaan.dat", bytes);
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        for (int col = 0; col < 5; ++col)
            QCOMPARE(dir.boxText(col * 10), texts.at(col));
    }

    // A box index is column × 10 + row: box 6 is row 6's name, 16 its number and 26-46 its three
    // groups. The twelve g's are cut to the group field's 10 characters. Name, number and group
    // boxes allow 50, 20 and 10 characters, and rows 8 and 9 of a column are not boxes.
    void boxTextGoesIntoItsField()
    {
        RecipientDirectory dir;
        dir.storeBoxText(6, "Name");
        dir.storeBoxText(16, "123");
        dir.storeBoxText(26, "g1");
        dir.storeBoxText(36, "g2");
        dir.storeBoxText(46, QString(12, 'g'));
        const RecipientRecord& r = dir.pageBuffer[6];
        QCOMPARE(r.toBytes(), record("123", "Name", "g1", "g2", QString(10, 'g')));
        QCOMPARE(RecipientDirectory::maxLengthOfBox(3), 50);
        QCOMPARE(RecipientDirectory::maxLengthOfBox(13), 20);
        QCOMPARE(RecipientDirectory::maxLengthOfBox(43), 10);
        QVERIFY(!RecipientDirectory::isBoxIndex(8));
        QVERIFY(!RecipientDirectory::isBoxIndex(39));
        QVERIFY(!RecipientDirectory::isBoxIndex(48));
    }

    // On an empty directory all eight rows go back, seven of them blank, and compaction drops the
    // blanks, which leaves the one record.
    void typingIntoRow5OfAnEmptyDirectoryLeavesOneRecord()
    {
        TempDir d;
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        dir.storeBoxText(5, "Only One");
        dir.storeBoxText(15, "0501");
        QCOMPARE(dir.RewriteDirectory(0), 0);
        // The untouched group fields keep the NULs of the blank template.
        QCOMPARE(d.read("vastaan.dat"), record("0501", "Only One").left(70) + QByteArray(32, '\0'));
        // After a rewrite pageTop is -1 again, as with no page loaded.
        QCOMPARE(dir.pageTop, qint16(-1));
        QVERIFY(!QFile::exists(d.file("vastaan.$$$")));
    }

    void compactionKeepsEverythingButBlankRecords()
    {
        TempDir d;
        d.write("vastaan.dat",
                records({blankRecord(), record("1", "A", {}, {}, {}, -1), blankRecord('\0'), record("", "", "", "TEAM"),
                         record("", "", "", "", "", -1), record("2", "B", {}, {}, {}, 5, '\0'), blankRecord()}));
        RecipientDirectory dir(d.path());
        // The dropped records are the three blank ones, whatever their padding, and the one whose
        // text fields are all empty even though its mark is -1. The TEAM record stays for its
        // single group. The result 2 counts the marks left, -1 and 5, and B keeps its NUL padding.
        QCOMPARE(dir.RewriteDirectory(0), 2);
        const QByteArray file = d.read("vastaan.dat");
        QCOMPARE(file, records({record("1", "A", {}, {}, {}, -1), record("", "", "", "TEAM"),
                                record("2", "B", {}, {}, {}, 5, '\0')}));
    }

    void countsEveryNonZeroMark()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("1", "a", {}, {}, {}, -1), record("2", "b", {}, {}, {}, 1),
                                        record("3", "c", {}, {}, {}, 0), record("4", "d", {}, {}, {}, -32768)}));
        RecipientDirectory dir(d.path());
        // Mode 0 leaves the marks as they are and returns 3, since 1 and -32768 count as marked
        // just like -1.
        QCOMPARE(dir.RewriteDirectory(0), 3);
        QCOMPARE(marks(d.read("vastaan.dat")), QList<qint16>({-1, 1, 0, -32768}));
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::ClearMarks), 0);
        QCOMPARE(marks(d.read("vastaan.dat")), QList<qint16>({0, 0, 0, 0}));
    }

    void rewriteWritesTheShownPageFirst()
    {
        TempDir d;
        d.write("vastaan.dat", numbered(12));
        RecipientDirectory dir(d.path());
        // Page 4 shows records 4-11. Clearing row 0's name and number leaves record 4 blank, row 2
        // is record 6, and row 3 is record 7.
        dir.LoadPage(4);
        dir.storeBoxText(0, ""); // erase entry 4 entirely
        dir.storeBoxText(10, "");
        dir.storeBoxText(2, "Renamed6");
        QVERIFY(dir.toggleRowMark(3));
        QCOMPARE(dir.RewriteDirectory(0), 1);
        // Record 4 is compacted away and everything after it moves up one: Name5 at 4, Renamed6 at
        // 5, and the newly marked record 7 at 6. The result 1 is that single mark.
        const QList<Entry> e = entries(d.read("vastaan.dat"));
        QCOMPARE(e.size(), 11);
        QCOMPARE(e.at(4).name, QString("Name5"));
        QCOMPARE(e.at(5).name, QString("Renamed6"));
        QCOMPARE(e.at(6).mark, qint16(-1));
    }

    void rewriteWithoutALoadedPageWritesNoPage()
    {
        TempDir d;
        d.write("vastaan.dat", numbered(3));
        RecipientDirectory dir(d.path());
        // Blank slots never loaded must not overwrite records 0-7.
        QCOMPARE(dir.pageTop, qint16(-1));
        dir.RewriteDirectory(0);
        QCOMPARE(d.read("vastaan.dat"), numbered(3));
    }

    void deleteAsksAboutEachMarkedEntryInFileOrder()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("1", "Äijälä", {}, {}, {}, -1), record("2", "Kept"),
                                        record("3", "Bertta  ", {}, {}, {}, -1), record("4", "", {}, {}, {}, 3)}));
        ScriptedMessageBoxes boxes;
        boxes.setNextAnswers({MsgAnswer::No, MsgAnswer::Yes, MsgAnswer::No});
        RecipientDirectory dir(d.path());
        // Each record with a non-zero mark is asked about in file order, including mark 3 with an
        // empty name, and the name in the question loses its trailing spaces. The answers No, Yes,
        // No delete only Bertta, and the 2 returned counts the marks left on Äijälä and record 4.
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::DeleteMarked), 2);
        QCOMPARE(boxes.count(), 3);
        const QString question = pick("Poistetaanko '%1' ?", "Vill du radera '%1' ?");
        QCOMPARE(boxes.shown().at(0).text, question.arg(QStringLiteral("Äijälä")));
        QCOMPARE(boxes.shown().at(1).text, question.arg("Bertta"));
        QCOMPARE(boxes.shown().at(2).text, question.arg(""));
        for (const MessageRequest& m : boxes.shown()) {
            QCOMPARE(m.buttons, MsgButtons::YesNo);
            QCOMPARE(m.icon, MsgIcon::Exclamation);
            QCOMPARE(m.caption, QStringLiteral("Lumora"));
        }
        const QList<Entry> e = entries(d.read("vastaan.dat"));
        QCOMPARE(e.size(), 3);
        QCOMPARE(e.at(0).name, QStringLiteral("Äijälä"));
        QCOMPARE(e.at(0).mark, qint16(-1));
        QCOMPARE(e.at(1).name, QStringLiteral("Kept"));
        QCOMPARE(e.at(2).number, QStringLiteral("4"));
        QCOMPARE(e.at(2).mark, qint16(3));
    }

    void deleteAnswersNoThenYes()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("1", "First", {}, {}, {}, -1), record("2", "Second", {}, {}, {}, -1)}));
        ScriptedMessageBoxes boxes;
        boxes.setNextAnswers({MsgAnswer::No, MsgAnswer::Yes});
        RecipientDirectory dir(d.path());
        // Mode 1 given as a number asks as a delete does: No keeps First, Yes deletes Second, and
        // the 1 returned is First's mark.
        QCOMPARE(dir.RewriteDirectory(1), 1);
        QCOMPARE(d.read("vastaan.dat"), record("1", "First", {}, {}, {}, -1));
    }

    void groupMarking_data()
    {
        QTest::addColumn<int>("groupMark");
        QTest::addColumn<QList<qint16>>("expected");
        // Entries: team in g1, "Team" in g2, TEAM in g3, " TEAM", "TEAMS", no group, NUL-padded team,
        // and a member of another group marked 5
        QTest::newRow("mark") << -1 << QList<qint16>{-1, -1, -1, 0, 0, 0, -1, 5};
        QTest::newRow("unmark") << 0 << QList<qint16>{0, 0, 0, 0, 0, 0, 0, 5};
    }
    void groupMarking()
    {
        QFETCH(int, groupMark);
        QFETCH(QList<qint16>, expected);
        TempDir d;
        // Unmarking starts from marked members and marking from unmarked ones, so either way every
        // member has to change.
        const qint16 start = qint16(groupMark == 0 ? -1 : 0);
        d.write("vastaan.dat",
                records({record("1", "a", "team", {}, {}, start), record("2", "b", "x", "Team  ", {}, start),
                         record("3", "c", {}, {}, "TEAM", start), record("4", "d", " TEAM", {}, {}, 0),
                         record("5", "e", "TEAMS", {}, {}, 0), record("6", "f", {}, {}, {}, 0),
                         record("7", "g", "team", {}, {}, start, '\0'), record("8", "h", "Other", "Äiti", {}, 5)}));
        RecipientDirectory dir(d.path());
        // The unmark row first clears group ÄITI, whose record 8 holds Äiti, so the key must match
        // across case for Ä as well and mark 5 becomes 0.
        dir.groupKey = groupMark == 0 ? QStringLiteral("ÄITI") : QStringLiteral("TEAM");
        dir.groupMark = qint16(groupMark);
        if (groupMark == 0) {
            // Unmarking group ÄITI (mixed case on file) and then TEAM.
            dir.RewriteDirectory(RecipientDirectory::MarkGroup);
            QCOMPARE(marks(d.read("vastaan.dat")).at(7), qint16(0));
            // Record 8 is put back with mark 5 before the TEAM pass, so the expected list can hold
            // 5 in both rows.
            d.write("vastaan.dat", d.read("vastaan.dat").left(7 * 102) + record("8", "h", "Other", "Äiti", {}, 5));
            dir.groupKey = QStringLiteral("TEAM");
        }
        const int count = dir.RewriteDirectory(RecipientDirectory::MarkGroup);
        QCOMPARE(marks(d.read("vastaan.dat")), expected);
        // The result counts every non-zero mark in the file, member or not: 5 after marking and 1
        // after unmarking.
        QCOMPARE(count, int(std::count_if(expected.begin(), expected.end(), [](qint16 m) { return m != 0; })));
    }

    void groupMarkFromBoxTakesTheRowsMark()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("1", "a", "kuoro"), record("2", "b", {}, "KUORO  "), record("3", "c")}));
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        QVERIFY(dir.toggleRowMark(0));
        QVERIFY(!dir.markGroupFromBox(10, "1"));   // number box: nothing
        QVERIFY(!dir.markGroupFromBox(41, "   ")); // blank group: nothing
        // Box 20 is row 0's first group. The text goes uppercased into groupKey, and row 0's mark,
        // just set to -1, goes to each record in group KUORO. That includes record 2, whose padded
        // KUORO sits in its second group, and the file is written at once.
        QVERIFY(dir.markGroupFromBox(20, "Kuoro"));
        QCOMPARE(dir.groupKey, QString("KUORO"));
        QCOMPARE(marks(d.read("vastaan.dat")), QList<qint16>({-1, -1, 0}));
        dir.LoadPage(0);
        QVERIFY(dir.toggleRowMark(1)); // unmark row 1, then its group
        // Box 31 is row 1's second group, KUORO. Row 1 was just unmarked, so its mark 0 clears the
        // whole group.
        QVERIFY(dir.markGroupFromBox(31, dir.boxText(31)));
        QCOMPARE(marks(d.read("vastaan.dat")), QList<qint16>({0, 0, 0}));
    }

    void clickMarksOnlyRowsWithANumber()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("0401", "a"), record("", "b"), record("000", "c"), record("abc", "d")}));
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        // Marking needs a number: an empty number, 000, abc and an empty row are all refused.
        QVERIFY(dir.toggleRowMark(0));
        QVERIFY(dir.rowMarked(0));
        QVERIFY(!dir.toggleRowMark(1));
        QVERIFY(!dir.toggleRowMark(2));
        QVERIFY(!dir.toggleRowMark(3));
        QVERIFY(!dir.toggleRowMark(6)); // empty row
        dir.storeBoxText(10, "");
        QVERIFY(dir.toggleRowMark(0)); // unmarking is always allowed
        QVERIFY(!dir.rowMarked(0));
    }

    void failedTemporaryFileLeavesTheFileWhole()
    {
        TempDir d;
        const QByteArray before = records({blankRecord(), record("1", "a", {}, {}, {}, -1)});
        d.write("vastaan.dat", before);
        QVERIFY(QDir(d.path()).mkpath("vastaan.$$$/blocked")); // cannot be removed or opened as a file
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::ClearMarks), 0);
        QVERIFY(dir.failed());
        QCOMPARE(dir.pageTop, qint16(0)); // the page still matches the file
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text.startsWith(pick("Vastaanottajaluetteloa ", "Mottagarregistret ")));
        QCOMPARE(boxes.last().buttons, MsgButtons::Ok);
        // Only the first two records are compared, because the page goes back before the copy
        // fails and its six rows past the end extend the file with blank records.
        QCOMPARE(d.read("vastaan.dat").left(204), before);
        QVERIFY(!dir.sortBy(RecipientDirectory::ByName));
        QCOMPARE(d.read("vastaan.dat").left(204), before);
    }

    void failedRenameLeavesTheFileWhole_data()
    {
        QTest::addColumn<int>("operation"); // 0-3 rewrite modes, 4 sort
        for (int m = 0; m <= 4; ++m)
            QTest::addRow("operation %d", m) << m;
    }
    void failedRenameLeavesTheFileWhole()
    {
        QFETCH(int, operation);
        TempDir d;
        const QByteArray before = records({record("9", "z", "g", {}, {}, -1), blankRecord(), record("1", "a", "g")});
        d.write("vastaan.dat", before);
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        int renames = 0;
        QStringList renamed;
        // The rename hook fails every call with its own error text and keeps what it was asked to
        // rename. This shows each mode reaching the final rename of vastaan.$$$ over vastaan.dat
        // exactly once.
        dir.setRenameFunction([&](const QString& from, const QString& to, QString* error) {
            ++renames;
            renamed = QStringList{from, to};
            *error = QStringLiteral("simulated");
            return false;
        });
        // Group G with mark 0 matches the g of records 0 and 2, so the group mode would clear
        // record 0's mark. With that mark and the blank record, each mode has something to change.
        dir.groupKey = "G";
        dir.groupMark = 0;
        if (operation < 4)
            QCOMPARE(dir.RewriteDirectory(qint16(operation)), 0);
        else
            QVERIFY(!dir.sortBy(RecipientDirectory::ByName));
        QVERIFY(dir.failed());
        QCOMPARE(renames, 1);
        QCOMPARE(renamed, QStringList({d.file("vastaan.$$$"), d.file("vastaan.dat")}));
        // No page was loaded, so nothing was written in place: the file is byte for byte as before
        // and the copy is removed.
        QCOMPARE(d.read("vastaan.dat"), before);
        QVERIFY(!QFile::exists(d.file("vastaan.$$$")));
        QVERIFY(boxes.last().text.endsWith("simulated"));
        QCOMPARE(boxes.last().text, directoryTexts().writeFailed.arg(d.file("vastaan.dat"), "simulated"));
    }

    // The page shown is written in place before the whole-file rewrite; when the
    // rewrite then fails, the message says the page's edits are on file.
    void failedRewriteAfterThePageWasWrittenSaysSo()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("1", "a", {}, {}, {}, -1), record("2", "b")}));
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        dir.storeBoxText(0, "alma");
        dir.setRenameFunction([](const QString&, const QString&, QString* error) {
            *error = QStringLiteral("simulated");
            return false;
        });
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::ClearMarks), 0);
        // The page went back in place (rows past the end as blank records).
        QCOMPARE(names(d.read("vastaan.dat")).first(2), QStringList({"alma", "b"}));
        // Row 0's mark stays -1 because the page went back but the ClearMarks copy never replaced
        // the file.
        QCOMPARE(marks(d.read("vastaan.dat")).first(2), QList<qint16>({-1, 0}));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, directoryTexts().writeFailedAfterPage.arg(d.file("vastaan.dat"), "simulated"));
        // Nothing edited: the old text, which says the file is unchanged.
        QCOMPARE(dir.RewriteDirectory(RecipientDirectory::ClearMarks), 0);
        QCOMPARE(boxes.last().text, directoryTexts().writeFailed.arg(d.file("vastaan.dat"), "simulated"));
    }

    // A full disk, simulated with a file size limit: the copy cannot be written.
    void fullDiskLeavesTheFileWhole_data()
    {
        QTest::addColumn<int>("records");
        QTest::newRow("one chunk") << 40;
        QTest::newRow("several chunks") << 2000;
    }
    void fullDiskLeavesTheFileWhole()
    {
        QFETCH(int, records);
        TempDir d;
        // The trailing blank record gives compaction something to drop, so a successful rewrite
        // would change the file.
        const QByteArray before = numbered(records) + blankRecord();
        d.write("vastaan.dat", before);
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        int count = -1;
        {
            // The limit allows half the file's size, so the copy fails partway; the limit object's
            // scope ends before the file is read back.
            FileSizeLimit limit(rlim_t(before.size() / 2));
            count = dir.RewriteDirectory(RecipientDirectory::FlushAndCompact);
        }
        QCOMPARE(count, 0);
        QVERIFY(dir.failed());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(d.read("vastaan.dat"), before);
        QVERIFY(!QFile::exists(d.file("vastaan.$$$")));
    }

    // Compacting and sorting are one replacement: when it fails the file is as
    // it was, with the shown page's edits written back in place, and the page
    // still matches it.
    void sortFailingLeavesFileAndPageAsTheyWere()
    {
        TempDir d;
        const QByteArray before = records({blankRecord(), record("2", "b"), record("1", "a")});
        d.write("vastaan.dat", before);
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        dir.LoadPage(0);
        dir.storeBoxText(1, "edited");
        dir.setRenameFunction([&](const QString&, const QString&, QString* error) {
            *error = QStringLiteral("simulated");
            return false;
        });
        // The edit in row 1 goes back in place before the sort's copy is attempted.
        QVERIFY(!dir.sortBy(RecipientDirectory::ByName));
        // The whole page went back, its empty rows as blank records.
        QCOMPARE(names(d.read("vastaan.dat")), QStringList({"", "edited", "a", "", "", "", "", ""}));
        QCOMPARE(dir.pageTop, qint16(0));
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, directoryTexts().writeFailedAfterPage.arg(d.file("vastaan.dat"), "simulated"));
    }

    void readOnlyFolder()
    {
        if (::geteuid() == 0)
            QSKIP("file permissions do not bind the super-user");
        TempDir d;
        const QByteArray before = records({blankRecord(), record("1", "a", {}, {}, {}, -1)});
        d.write("vastaan.dat", before);
        // The folder becomes read and search only, so no temporary file can be created in it.
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::ExeOwner);
        ScriptedMessageBoxes boxes;
        RecipientDirectory dir(d.path());
        QCOMPARE(dir.RewriteDirectory(3), 0);
        QVERIFY(dir.failed());
        QCOMPARE(boxes.count(), 1);
        // Write permission comes back before the check so the folder can be cleaned up afterwards.
        QFile::setPermissions(d.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(d.read("vastaan.dat"), before);
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("expectedNames");
        const QByteArray people = records({record("9", "anna"), record("10", "Anna"), record("050", "Ann"),
                                           record("0401", "Bo"), record("1", "Åke"), record("2", "Ärrä"),
                                           record("3", "Öljy"), record("4", "Zeta"), record("5", "anna b")});
        // Case is ignored, and Å, Ä and Ö come after Z. Anna (number 10) and anna (number 9) tie
        // on the name, so the number decides as text and 10 comes before 9.
        QTest::newRow("by name") << 0 << people
                                 << QStringList{"Ann", "Anna", "anna", "anna b", "Bo", "Zeta", "Åke", "Ärrä", "Öljy"};
        // Numbers compare as text: "0401" < "050" < "1" < "10" < "2" ... < "9".
        QTest::newRow("by number") << 1 << people
                                   << QStringList{"Bo", "Ann", "Åke", "Anna", "Ärrä", "Öljy", "Zeta", "anna b", "anna"};
        // Sama and sama tie on the name, so number 1 puts sama first.
        QTest::newRow("equal names by number")
            << 0 << records({record("2", "Sama"), record("1", "sama")}) << QStringList{"sama", "Sama"};
    }
    void sortOrders()
    {
        QFETCH(int, layout);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, expectedNames);
        TempDir d;
        d.write("vastaan.dat", input);
        RecipientDirectory dir(d.path());
        QVERIFY(dir.sortBy(layout == 0 ? RecipientDirectory::ByName : RecipientDirectory::ByNumber));
        QCOMPARE(names(d.read("vastaan.dat")), expectedNames);
        // There are no blank records here, so the size is unchanged, and after the sort pageTop is
        // -1.
        QCOMPARE(d.read("vastaan.dat").size(), input.size());
        QCOMPARE(dir.pageTop, qint16(-1));
    }

    void sortKeepsMarksAndFieldsAndCompacts()
    {
        TempDir d;
        d.write("vastaan.dat", records({record("2", "b", "x", "y", "z", 5), blankRecord('\0'),
                                        record("1", "a", "p", {}, "r", -1, '\0'), record("3", "c", {}, {}, {}, -1)}));
        RecipientDirectory dir(d.path());
        // Compaction kept a record's NUL padding, but the sort rewrites every field padded with
        // spaces; the NUL-padded blank record is dropped.
        QVERIFY(dir.sortBy(RecipientDirectory::ByName));
        // Fields come back to their own columns, padded with spaces; marks unchanged.
        QCOMPARE(d.read("vastaan.dat"), records({record("1", "a", "p", {}, "r", -1), record("2", "b", "x", "y", "z", 5),
                                                 record("3", "c", {}, {}, {}, -1)}));
    }

    // Every layout against the order written out plainly: the key texts of the
    // records (fields with NULs as spaces, in layout order, then the mark as
    // signed decimal text) compared character by character, each letter as its
    // lower-case form and å before ä, equal keys in file order. The records
    // are made of few characters, so that many share long prefixes and equal
    // keys, with both paddings and marks whose texts are prefixes of others.
    void sortMatchesThePlainTextOrder_data()
    {
        QTest::addColumn<int>("layout"); // 0 name, 1 number, 2 group
        QTest::addColumn<int>("groupColumn");
        QTest::newRow("by name") << 0 << 0;
        QTest::newRow("by number") << 1 << 0;
        // The group layout runs once for each of the three group columns.
        for (int k = 0; k < 3; ++k)
            QTest::addRow("by group %d", k + 1) << 2 << k;
    }
    void sortMatchesThePlainTextOrder()
    {
        QFETCH(int, layout);
        QFETCH(int, groupColumn);
        // A fixed seed per row, so each run builds the same 400 records.
        QRandomGenerator rng(uint(17 + layout * 3 + groupColumn));
        // The letters come in both cases with accents, plus digits, space and hyphen, so folding
        // and the å-before-ä rule are exercised.
        const QString letters = QString::fromUtf8("aAåÅäÄöÖšŠÿŸéÉ09 -");
        auto text = [&](int maxLength) {
            QString t;
            for (int n = int(rng.bounded(maxLength + 1)); n > 0; --n)
                t += letters.at(int(rng.bounded(letters.size())));
            return t;
        };
        // The marks include both 16-bit limits and values whose text is a prefix of another's,
        // such as 1 and 10.
        const qint16 markValues[] = {0, -1, 1, 5, 10, -32768, 32767};
        QList<QByteArray> input;
        for (int i = 0; i < 400; ++i)
            input << record(text(2), text(3), text(1), text(1), text(1), markValues[rng.bounded(7)],
                            rng.bounded(2) ? ' ' : '\0');
        // Two blank records, one of each padding, which the sort must drop.
        input << blankRecord('\0') << blankRecord();

        // Folds one cp1252 byte for the key: NUL reads as a space, letters become their lower
        // case, and the codes of å and ä are swapped so å sorts first.
        auto fold = [](char byte) {
            if (byte == '\0')
                return ' ';
            const QChar lower = cp1252::decode(QByteArray(1, byte)).at(0).toLower();
            const char c = char(cp1252::codeOf(lower));
            return c == '\xe5' ? '\xe4' : c == '\xe4' ? '\xe5' : c; // å before ä
        };
        // The other two group columns in order: column 0 is followed by 1 and 2, column 1 by 0 and
        // 2, and column 2 by 0 and 1.
        const int o1 = groupColumn == 0 ? 1 : 0, o2 = groupColumn == 2 ? 1 : 2;
        auto key = [&](const QByteArray& r) {
            const QByteArray name = r.mid(20, 50), number = r.left(20);
            const QByteArray groups = r.mid(70 + groupColumn * 10, 10) + r.mid(70 + o1 * 10, 10) +
                                      r.mid(70 + o2 * 10, 10);
            QByteArray k = layout == 0   ? name + number + groups
                           : layout == 1 ? number + name + groups
                                         : groups + name + number;
            for (char& c : k)
                c = fold(c);
            // The mark is the little-endian 16-bit value in bytes 100 and 101.
            const qint16 mark = qint16(quint8(r[100]) | quint8(r[101]) << 8);
            // A space before non-negative marks puts them ahead of negative ones, since a space is
            // below '-'. Within a sign the digits compare as text, so mark 10 sorts before 5 and
            // -1 before -32768.
            return k + (mark >= 0 ? " " : "") + QByteArray::number(mark);
        };
        QList<QByteArray> expected;
        // Records whose 100 text bytes are only spaces or NULs are dropped. The kept ones have
        // their NULs turned into spaces, matching the sort's re-padding, and keep their mark
        // bytes.
        for (const QByteArray& r : input)
            if (r.left(100).replace('\0', ' ').trimmed().size() > 0)
                expected << QByteArray(r).replace('\0', ' ').left(100) + r.mid(100);
        std::stable_sort(expected.begin(), expected.end(),
                         [&](const QByteArray& a, const QByteArray& b) { return key(a) < key(b); });

        TempDir d;
        d.write("vastaan.dat", records(input));
        RecipientDirectory dir(d.path());
        // Set directly, so the group layout sorts on this row's column.
        dir.groupSortColumn = qint16(groupColumn);
        const RecipientDirectory::SortLayout layouts[] = {RecipientDirectory::ByName, RecipientDirectory::ByNumber,
                                                          RecipientDirectory::ByGroup};
        QVERIFY(dir.sortBy(layouts[layout]));
        QCOMPARE(d.read("vastaan.dat"), records(expected));
    }

    void groupSortStepsThroughTheColumns()
    {
        TempDir d;
        // Group sorts rank by group k, then the other two groups in order.
        d.write("vastaan.dat", records({record("1", "one", "b", "c", "a"), record("2", "two", "c", "a", "b"),
                                        record("3", "three", "a", "b", "c"), record("4", "four", " ", "", "")}));
        RecipientDirectory dir(d.path());
        const QList<QStringList> expected = {{"four", "three", "one", "two"},
                                             {"four", "two", "three", "one"},
                                             {"four", "one", "two", "three"},
                                             {"four", "three", "one", "two"}};
        // Before each press the column is press mod 3, so each sortByGroup moves it on by one.
        // Column 0 gives four, three, one, two: four's blank groups come first, then a < b < c.
        for (int press = 0; press < 4; ++press) {
            QCOMPARE(int(dir.groupSortColumn), press % 3);
            QVERIFY(dir.sortByGroup());
            QCOMPARE(names(d.read("vastaan.dat")), expected.at(press));
            const QList<Entry> e = entries(d.read("vastaan.dat"));
            for (const Entry& x : e) // every group stays in its own field
                if (x.name == "one")
                    QCOMPARE(QStringList({x.g1, x.g2, x.g3}), QStringList({"b", "c", "a"}));
        }
        // The other sort buttons leave the group column where it is.
        QVERIFY(dir.sortBy(RecipientDirectory::ByName));
        // Four presses leave the column at 4 mod 3 = 1, and the name sort does not move it.
        QCOMPARE(int(dir.groupSortColumn), 1);
    }

    void groupSortWithSecondaryColumns()
    {
        TempDir d;
        d.write("vastaan.dat",
                records({record("1", "x", "Team", "b"), record("2", "y", "team", "a"), record("3", "z", "alpha", "")}));
        RecipientDirectory dir(d.path());
        // Team and team tie on the first group, so the second group orders them, a before b; alpha
        // leads.
        QVERIFY(dir.sortByGroup());
        QCOMPARE(names(d.read("vastaan.dat")), QStringList({"z", "y", "x"}));
    }

    void scrollMaximumFromFileSize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("maximum");
        // The expected values fit the record count rounded half to even, less the eight rows of a
        // page, held to 0-32767. For example, 8.5 records give 0, 9.5 give 10 - 8 = 2, and 10.5
        // give 2.
        QTest::newRow("empty") << qint64(0) << 0;
        QTest::newRow("three entries") << qint64(306) << 0;
        QTest::newRow("ten entries") << qint64(1020) << 2;
        QTest::newRow("8.5 records") << qint64(867) << 0;
        QTest::newRow("9.5 records") << qint64(969) << 2;
        QTest::newRow("10.5 records") << qint64(1071) << 2;
        // 32775 records less eight rows is 32767, the largest 16-bit value, and any bigger file is
        // held there.
        QTest::newRow("last reachable") << qint64(32775) * 102 << 32767;
        QTest::newRow("beyond 16 bits") << qint64(40000) * 102 << 32767;
    }
    void scrollMaximumFromFileSize()
    {
        QFETCH(qint64, bytes);
        QFETCH(int, maximum);
        QCOMPARE(RecipientDirectory::scrollMaximumForSize(bytes), maximum);
    }

    void scrollRangeGrowsOnlyBelowANameInRow7()
    {
        RecipientDirectory dir;
        dir.storeBoxText(7, "Name");
        // The range grows only for text in box 7, row 7's name, when the position equals the
        // maximum and the maximum is below 32767. Text made only of spaces does not count.
        QVERIFY(dir.growsScrollRange(7, 3, 3));
        QVERIFY(!dir.growsScrollRange(7, 2, 3));  // not at the last position
        QVERIFY(!dir.growsScrollRange(6, 3, 3));  // not row 7
        QVERIFY(!dir.growsScrollRange(17, 3, 3)); // the number box does not count
        QVERIFY(!dir.growsScrollRange(7, 32767, 32767));
        dir.storeBoxText(7, "   ");
        QVERIFY(!dir.growsScrollRange(7, 3, 3));
    }

    void lastReachableRecords()
    {
        TempDir d;
        // 32777 records of spaces, with real records at 0, 32767 and 32774, and at 32775 and
        // 32776, past the last page.
        QByteArray file(32777 * 102, ' ');
        for (int i : {0, 32767, 32774, 32775, 32776}) {
            const QByteArray r = record(QString::number(i + 1), QStringLiteral("R%1").arg(i));
            file.replace(i * 102, 102, r);
        }
        d.write("vastaan.dat", file);
        RecipientDirectory dir(d.path());
        QCOMPARE(dir.initialScrollMaximum(), 32767);
        // Position 40000 is held at 32767, whose page shows records 32767-32774.
        dir.LoadPage(40000); // beyond the range: held at the last position
        QCOMPARE(dir.pageTop, qint16(32767));
        QCOMPARE(dir.boxText(0), QString("R32767"));
        QCOMPARE(dir.boxText(7), QString("R32774"));
        dir.storeBoxText(7, "Changed");
        QVERIFY(!dir.growsScrollRange(7, 32767, 32767));
        QCOMPARE(dir.RewriteDirectory(0), 0);
        // Compaction drops the all-space records and keeps the two records past the reachable
        // range; the edit lands on record 32774.
        QCOMPARE(names(d.read("vastaan.dat")), QStringList({"R0", "R32767", "Changed", "R32775", "R32776"}));
    }
};

// QTEST_APPLESS_MAIN creates no application object, and these tests create no widgets.
QTEST_APPLESS_MAIN(RecipientDirectoryTest)
#include "RecipientDirectoryTest.moc"
