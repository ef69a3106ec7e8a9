/*
 * Tests RecipientGrid by running it in a fresh temporary directory, on an optional "vastaan.dat"
 * built from the testdata record helpers, inside a bare 480x148 host widget. The tests drive it
 * the way a user would: simulated key and mouse events, scroll bar values and direct calls of its
 * button handlers. The helpers find the forty line edits by the object name "text1" and their
 * "index" property, which is column*10+row. Results are checked both on screen, by text and Base
 * colour, and in the file, read back through the testdata decoders.
 */
#include "directory/RecipientGrid.h"

#include "support/DirectoryRecords.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace testdata;

// The grid hosted in a bare frame the size of the main window's Panel3D2, found
// by its controls' names as the main window's tests find them.
class RecipientGridTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> m_dir;
    // Owns the grid through Qt parenting: the grid is constructed with this widget as parent, so
    // m_grid is a non-owning pointer that dies with the host.
    std::unique_ptr<QWidget> m_host;
    RecipientGrid* m_grid = nullptr;

    // With writeFile false no "vastaan.dat" exists, so startUp must create it. The host is shown
    // and made the active window before startUp so that later setFocus, hasFocus and key clicks
    // act as in a real window.
    void start(const QByteArray& file, bool writeFile = true)
    {
        m_dir = std::make_unique<TempDir>();
        if (writeFile)
            m_dir->write("vastaan.dat", file);
        m_host = std::make_unique<QWidget>();
        m_host->resize(480, 148);
        m_grid = new RecipientGrid(m_host.get());
        m_host->show();
        QApplication::setActiveWindow(m_host.get());
        m_grid->startUp(m_dir->path());
    }
    // Linear search over all "text1" edits. It returns nullptr for any index with no box; rows run
    // only 0–7, so e.g. 8, 9 or 18 give nullptr.
    QLineEdit* box(int index) const
    {
        for (QLineEdit* e : m_host->findChildren<QLineEdit*>("text1"))
            if (e->property("index").toInt() == index)
                return e;
        return nullptr;
    }
    QScrollBar* scroll() const { return m_host->findChild<QScrollBar*>("VScroll1"); }
    QByteArray file() const { return m_dir->read("vastaan.dat"); }
    // Returns the eight visible texts of one column, e.g. column 1 reads indices 10–17. box() is
    // not null-checked, so col must be 0–4.
    QStringList column(int col) const
    {
        QStringList out;
        for (int row = 0; row < 8; ++row)
            out << box(col * 10 + row)->text();
        return out;
    }
    // Whether the row is painted light cyan; all five boxes of a row always share one colour.
    bool paintedMarked(int row) const
    {
        // A colour mismatch between boxes, or an unknown colour, only logs a warning; just the
        // first box decides the result.
        const QColor c = box(row)->palette().color(QPalette::Base);
        for (int col = 1; col < 5; ++col)
            if (box(col * 10 + row)->palette().color(QPalette::Base) != c)
                qWarning("row %d is painted in two colours", row);
        if (c != RecipientGrid::markColour() && c != QColor(Qt::white))
            qWarning("unexpected row colour %s", qPrintable(c.name()));
        return c == RecipientGrid::markColour();
    }
    // Selecting all first makes the typed text replace the old content. For empty text, Delete on
    // the selection clears the box. Every key goes to the focused box, so it passes through the
    // grid's own key handling.
    void type(int index, const QString& text)
    {
        box(index)->setFocus();
        box(index)->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box(index), Qt::Key_Delete);
        for (QChar c : text) {
            // QTest's key clicks take ASCII only; other letters arrive as text of an unknown key.
            if (c.unicode() < 0x80) {
                QTest::keyClick(box(index), c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(box(index), &press);
            }
        }
    }
    // The single click first mirrors what a real double click delivers, so tests see the click's
    // marking before the double-click's group action.
    void doubleClick(int index)
    {
        QTest::mouseClick(box(index), Qt::LeftButton);
        QTest::mouseDClick(box(index), Qt::LeftButton);
    }

private slots:
    // Runs after every test function. Resetting the host destroys the grid, its child, before the
    // temporary directory and its file are removed.
    void cleanup()
    {
        m_host.reset();
        m_dir.reset();
    }

    void controlsAndLayout()
    {
        start({}, false);
        QCOMPARE(m_host->findChildren<QLineEdit*>("text1").size(), 40);
        QCOMPARE(RecipientGrid::frameSize(), QSize(480, 148));
        QCOMPARE(m_grid->frame(), m_host.get());
        // The controls lie in the frame itself, as on the form.
        QCOMPARE(scroll()->parentWidget(), m_host.get());
        for (QLineEdit* e : m_host->findChildren<QLineEdit*>("text1"))
            QCOMPARE(e->parentWidget(), m_host.get());
        // maxLength per column, left to right. Rows are 18 px apart while boxes are 19 px high, so
        // neighbours overlap by one pixel; e.g. box 47 (column 4, row 7) sits at y 126 = 18*7.
        const int widths[5] = {50, 20, 10, 10, 10};
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < 8; ++row) {
                QLineEdit* b = box(col * 10 + row);
                QVERIFY(b);
                QCOMPARE(b->maxLength(), widths[col]);
                QCOMPARE(b->y(), 18 * row);
            }
        QCOMPARE(box(0)->geometry(), QRect(2, 0, 222, 19));
        QCOMPARE(box(47)->geometry(), QRect(413, 126, 46, 19));
        QCOMPARE(scroll()->geometry(), QRect(460, 0, 18, 145));
        QCOMPARE(scroll()->minimum(), 0);
        QCOMPARE(scroll()->singleStep(), 1);
    }

    void startsWithAMissingFile()
    {
        start({}, false);
        // startUp created an empty file. Zero records give a scroll maximum of 0 and an all-blank,
        // unmarked page.
        QVERIFY(QFile::exists(m_dir->file("vastaan.dat")));
        QCOMPARE(file().size(), 0);
        QCOMPARE(scroll()->maximum(), 0);
        QCOMPARE(m_grid->directory().pageTop, qint16(0));
        QCOMPARE(column(0), QStringList(8, QString()));
        for (int row = 0; row < 8; ++row)
            QVERIFY(!paintedMarked(row));
    }

    void typingIntoRow5ThenFlushingLeavesOneRecord()
    {
        start({}, false);
        type(5, "Äijälä");
        type(15, "0401");
        // The typed name is held in the page buffer, space-padded to 50, before any write. The
        // flush returns 0 and compaction moves the single record from position 5 to 0.
        QCOMPARE(m_grid->directory().pageBuffer[5].name, RecipientRecord::padded("Äijälä", 50));
        QCOMPARE(m_grid->RewriteDirectory(RecipientDirectory::FlushAndCompact), 0);
        const QList<Entry> e = entries(file());
        QCOMPARE(e.size(), 1);
        QCOMPARE(e.at(0).name, QStringLiteral("Äijälä"));
        QCOMPARE(e.at(0).number, QStringLiteral("0401"));
        // The name field starts at byte offset 20 of the record and holds one Latin-1 byte per
        // letter.
        QCOMPARE(file().mid(20, 6), QByteArray("\xC4ij\xE4l\xE4"));
        // The grid shows the page again from the compacted file.
        QCOMPARE(box(0)->text(), QStringLiteral("Äijälä"));
        QCOMPARE(box(5)->text(), QString());
    }

    void scrollRangeGrowth_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("initialMaximum");
        // Ten entries give an initial maximum of 10 - 8 = 2; three entries fit on one page, so 0.
        QTest::newRow("ten entries") << 10 << 2;
        QTest::newRow("three entries") << 3 << 0;
    }
    void scrollRangeGrowth()
    {
        QFETCH(int, entries);
        QFETCH(int, initialMaximum);
        start(numbered(entries));
        QCOMPARE(scroll()->maximum(), initialMaximum);
        if (entries == 10) {
            // Scrolling to the end shows entry 9 in row 7, which opens one empty row below it.
            scroll()->setValue(2);
            QCOMPARE(column(0).first(), QString("Name2"));
            QCOMPARE(column(0).last(), QString("Name9"));
            QCOMPARE(scroll()->maximum(), 3);
            scroll()->setValue(3);
            QCOMPARE(box(7)->text(), QString());
            QCOMPARE(scroll()->maximum(), 3);
        } else {
            // Filling rows 3–6 gives seven entries, still one page. Only a name typed in row 7
            // grows the maximum to 1. After scrolling to 1, a name at position 8 grows it to 2.
            for (int row = 3; row < 7; ++row)
                type(row, QStringLiteral("New%1").arg(row));
            QCOMPARE(scroll()->maximum(), 0);
            type(17, "12345"); // a number in row 7 does not count
            QCOMPARE(scroll()->maximum(), 0);
            type(7, "Seventh");
            QCOMPARE(scroll()->maximum(), 1);
            // Erasing the name at the last position does not grow the range.
            scroll()->setValue(1);
            QCOMPARE(box(6)->text(), QString("Seventh"));
            type(7, "x");
            QCOMPARE(scroll()->maximum(), 2);
            scroll()->setValue(2);
            type(7, "");
            QCOMPARE(scroll()->maximum(), 2);
        }
    }

    void clickMarksRowsWithANumber()
    {
        // Row 1 has an empty number and row 2 has "0"; clicks on either leave the row unmarked, as
        // does a click on the empty row 5. Box 20 shows that a click in any column marks row 0.
        start(records({record("0401", "Anna"), record("", "NoNumber"), record("0", "Zero")}));
        QTest::mouseClick(box(20), Qt::LeftButton);
        QVERIFY(paintedMarked(0));
        QVERIFY(m_grid->directory().rowMarked(0));
        QTest::mouseClick(box(1), Qt::LeftButton);
        QTest::mouseClick(box(12), Qt::LeftButton);
        QTest::mouseClick(box(5), Qt::LeftButton); // empty row
        QVERIFY(!paintedMarked(1));
        QVERIFY(!paintedMarked(2));
        QVERIFY(!paintedMarked(5));
        // A marked row whose number was erased can still be unmarked.
        type(10, "");
        QTest::mouseClick(box(0), Qt::LeftButton);
        QVERIFY(!paintedMarked(0));
        // F2 is the same as a click.
        type(11, "7");
        QTest::keyClick(box(31), Qt::Key_F2);
        QVERIFY(paintedMarked(1));
        QTest::keyClick(box(31), Qt::Key_F2);
        QVERIFY(!paintedMarked(1));
    }

    void doubleClickMarksAndUnmarksTheGroup()
    {
        // Group fields match case-insensitively across all three group columns ("team", "Team",
        // "TEAM"), but " TEAM" with a leading space does not. numbered(8) adds further entries
        // after these five.
        start(records({record("1", "a", "team"), record("2", "b", {}, "Team"), record("3", "c", {}, {}, "TEAM"),
                       record("4", "d", " TEAM"), record("5", "e", "other")}) +
              numbered(8));
        doubleClick(20); // "team" in row 0
        // A group double-click writes -1 to the file at once, for rows 0–2 only.
        QCOMPARE(marks(file()).mid(0, 5), QList<qint16>({-1, -1, -1, 0, 0}));
        QCOMPARE(m_grid->directory().pageTop, qint16(0));
        QVERIFY(paintedMarked(0) && paintedMarked(1) && paintedMarked(2));
        QVERIFY(!paintedMarked(3) && !paintedMarked(4));
        // The second double-click first unmarks the row, then the whole group.
        doubleClick(31);
        QCOMPARE(marks(file()).mid(0, 5), QList<qint16>({0, 0, 0, 0, 0}));
        for (int row = 0; row < 8; ++row)
            QVERIFY(!paintedMarked(row));
        // On name and number boxes a double-click is only the click before it.
        doubleClick(14);
        QVERIFY(paintedMarked(4));
        // Box 14 is row 4's number box, so only the click ran. The mark exists only in the page
        // buffer until a rewrite.
        QCOMPARE(marks(file()).at(4), qint16(0)); // not written yet: no rewrite ran
    }

    void f3UsesTheRowsMarkWithoutToggling()
    {
        // Rows 0 and 1 start marked in the file, while row 2 of the same group does not.
        start(records(
            {record("1", "a", "kuoro", {}, {}, -1), record("2", "b", {}, "KUORO", {}, -1), record("3", "c", "Kuoro")}));
        // F3 copies the row's current mark to its whole group. Row 2 is unmarked, so the two -1
        // marks are cleared.
        QTest::keyClick(box(22), Qt::Key_F3); // row 2 is unmarked: the group is unmarked
        QCOMPARE(marks(file()), QList<qint16>({0, 0, 0}));
        QVERIFY(!paintedMarked(2));
        QTest::keyClick(box(0), Qt::Key_F2);
        QTest::keyClick(box(20), Qt::Key_F3);
        QCOMPARE(marks(file()), QList<qint16>({-1, -1, -1}));
        QTest::keyClick(box(3), Qt::Key_F3); // empty row: nothing happens
        QCOMPARE(marks(file()), QList<qint16>({-1, -1, -1}));
    }

    void keyboardMovesAndScrolls()
    {
        start(numbered(10));
        QSignalSpy returns(box(3), &QLineEdit::returnPressed);
        box(3)->setFocus();
        QTest::keyClick(box(3), Qt::Key_Return);
        QVERIFY(box(4)->hasFocus());
        // Return is consumed to move focus down one row, so the box's returnPressed signal never
        // fires.
        QCOMPARE(returns.size(), 0); // Enter never reaches the box
        QTest::keyClick(box(4), Qt::Key_Up);
        QVERIFY(box(3)->hasFocus());
        QTest::keyClick(box(3), Qt::Key_Down);
        QVERIFY(box(4)->hasFocus());

        box(0)->setFocus();
        QTest::keyClick(box(0), Qt::Key_Up); // at the top: nothing
        QCOMPARE(scroll()->value(), 0);
        QVERIFY(box(0)->hasFocus());

        box(17)->setFocus();
        // Down in the bottom row scrolls the page by one instead of moving focus, and the same box
        // keeps focus.
        QTest::keyClick(box(17), Qt::Key_Down);
        QCOMPARE(scroll()->value(), 1);
        QVERIFY(box(17)->hasFocus());
        QCOMPARE(box(17)->text(), QString("9"));
        // Key_Enter and Key_Return both act as Down, each scrolling one more step.
        QTest::keyClick(box(17), Qt::Key_Enter);
        QCOMPARE(scroll()->value(), 2);
        QCOMPARE(scroll()->maximum(), 3); // entry 9 shown in row 7
        QTest::keyClick(box(17), Qt::Key_Return);
        QCOMPARE(scroll()->value(), 3);
        // Enter in row 7 at the last position leaves the grid unchanged.
        const QStringList before = column(0);
        // At value 3 row 7 is the empty row after the last entry, so Return there neither scrolls
        // nor grows the range.
        QTest::keyClick(box(17), Qt::Key_Return);
        QCOMPARE(scroll()->value(), 3);
        QCOMPARE(scroll()->maximum(), 3);
        QCOMPARE(column(0), before);
        QVERIFY(box(17)->hasFocus());

        box(10)->setFocus();
        QTest::keyClick(box(10), Qt::Key_Up);
        QCOMPARE(scroll()->value(), 2);
        QCOMPARE(box(0)->text(), QString("Name2"));
    }

    void scrollingWritesEditsBack()
    {
        start(numbered(12));
        type(2, "Edited");
        // Changing the scroll value writes the current page back to the file before loading the
        // new page; twelve entries allow values up to 4.
        scroll()->setValue(3);
        QCOMPARE(names(file()).at(2), QString("Edited"));
        scroll()->setValue(0);
        QCOMPARE(box(2)->text(), QString("Edited"));
    }

    void sortingKeepsMarksAndTheScrollValue_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("order");
        // Command3D5 sorts by name and Command3D2 by number. The numbers "00".."09" follow the
        // order of the people list, so the number sort reproduces it. Command3D1 sorts by the
        // first group, and group "a" holds the odd indices, so those names come first.
        QTest::newRow("name") << "Command3D5" << QStringList{"Aino",  "Bea", "Cilla", "Doris", "Eeva",
                                                             "Fanny", "Gun", "Hilda", "Iida",  "Jonna"};
        QTest::newRow("number") << "Command3D2" << QStringList{"Jonna", "Iida",  "Hilda", "Gun", "Fanny",
                                                               "Eeva",  "Doris", "Cilla", "Bea", "Aino"};
        QTest::newRow("group") << "Command3D1" << QStringList{"Aino", "Cilla", "Eeva",  "Gun",   "Iida",
                                                              "Bea",  "Doris", "Fanny", "Hilda", "Jonna"};
    }
    void sortingKeepsMarksAndTheScrollValue()
    {
        QFETCH(QString, button);
        QFETCH(QStringList, order);
        const QStringList people = {"Jonna", "Iida", "Hilda", "Gun", "Fanny", "Eeva", "Doris", "Cilla", "Bea", "Aino"};
        QByteArray f;
        // Odd i gets group "a". Marks go on i = 0, 3, 6, 9, which are Jonna, Gun, Doris and Aino,
        // the list checked below.
        for (int i = 0; i < people.size(); ++i)
            f += record(QStringLiteral("0%1").arg(i), people[i], i % 2 ? "a" : "b", {}, {},
                        qint16(i % 3 == 0 ? -1 : 0));
        start(f);
        scroll()->setValue(2);
        if (button == "Command3D5")
            m_grid->Command3D5_Click();
        else if (button == "Command3D2")
            m_grid->Command3D2_Click();
        else
            m_grid->Command3D1_Click();
        QCOMPARE(names(file()), order);
        // Sorting keeps the scroll value and reloads the page from position 2, so rows show
        // entries 2–9 of the new order with marks following their records.
        QCOMPARE(scroll()->value(), 2);
        QCOMPARE(m_grid->directory().pageTop, qint16(2));
        QCOMPARE(column(0), order.mid(2, 8));
        const QStringList marked = {"Jonna", "Gun", "Doris", "Aino"};
        for (int row = 0; row < 8; ++row)
            QCOMPARE(paintedMarked(row), marked.contains(order.at(row + 2)));
        for (const Entry& e : entries(file()))
            QCOMPARE(e.mark != 0, marked.contains(e.name));
    }

    void groupButtonStepsThroughTheGroups()
    {
        start(records(
            {record("1", "x", "b", "a", "c"), record("2", "y", "a", "c", "b"), record("3", "z", "c", "b", "a")}));
        // Each press sorts by the next group field. The first uses field one (b, a, c gives y, x,
        // z), the second field two (a, c, b gives x, z, y), the third field three (c, b, a gives
        // z, y, x).
        m_grid->Command3D1_Click();
        QCOMPARE(column(0).mid(0, 3), QStringList({"y", "x", "z"}));
        m_grid->Command3D1_Click();
        QCOMPARE(column(0).mid(0, 3), QStringList({"x", "z", "y"}));
        m_grid->Command3D1_Click();
        QCOMPARE(column(0).mid(0, 3), QStringList({"z", "y", "x"}));
        // A name sort resets the cycle, so the next group press starts again at field one.
        m_grid->Command3D5_Click();
        m_grid->Command3D1_Click();
        QCOMPARE(column(0).mid(0, 3), QStringList({"y", "x", "z"}));
    }

    void deleteMarkedAsksForEachInFileOrder()
    {
        start(records({record("1", "Eka", {}, {}, {}, -1), record("2", "Toka"), record("3", "Kolmas", {}, {}, {}, -1),
                       record("4", "Neljäs", {}, {}, {}, -1)}));
        ScriptedMessageBoxes boxes;
        boxes.setNextAnswers({MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes});
        // Toka's mark exists only on the page, yet it is still asked about. So poista_Click takes
        // screen marks into account, and questions follow file order.
        QTest::mouseClick(box(1), Qt::LeftButton); // mark Toka on screen, not yet in the file
        m_grid->poista_Click();
        QCOMPARE(boxes.count(), 4);
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Poistetaanko 'Eka' ?"));
        QCOMPARE(boxes.shown().at(1).text, QStringLiteral("Poistetaanko 'Toka' ?"));
        // The answers delete Eka, keep Toka, delete Kolmas and, by the default Yes, Neljäs; the
        // kept Toka stays marked and is shown in row 0.
        QCOMPARE(boxes.shown().at(3).text, QStringLiteral("Poistetaanko 'Neljäs' ?"));
        // The script ran out: the fourth box got the default Yes.
        QCOMPARE(names(file()), QStringList({"Toka"}));
        QCOMPARE(column(0).first(), QString("Toka"));
        QVERIFY(paintedMarked(0));
    }

    void closingClearsEveryMark()
    {
        // All twelve entries start marked; at value 3, row 3 shows entry 6.
        start(numbered(12, -1));
        scroll()->setValue(3);
        type(3, "Last edit");
        m_grid->closeDown();
        // closeDown writes the pending page edit and clears every mark in the file, not only the
        // visible ones.
        QCOMPARE(marks(file()), QList<qint16>(12, 0));
        QCOMPARE(names(file()).at(6), QString("Last edit"));
        for (int row = 0; row < 8; ++row)
            QVERIFY(!paintedMarked(row));
    }

    void rewriteReloadsThePageItMoved()
    {
        // Two blank records in front: compaction moves every entry up by two.
        start(blankRecord() + blankRecord() + numbered(10));
        // The two blank records take positions 0 and 1, so at value 2 row 0 shows Name0.
        scroll()->setValue(2);
        QCOMPARE(box(0)->text(), QString("Name0"));
        QCOMPARE(m_grid->RewriteDirectory(RecipientDirectory::FlushAndCompact), 0);
        // After compaction the same page position 2 holds Name2, so the page was reloaded from the
        // moved file.
        QCOMPARE(box(0)->text(), QString("Name2"));
        // Scrolling away must not write the old page over the moved records.
        type(1, "Edited3");
        scroll()->setValue(0);
        QStringList expected;
        for (int i = 0; i < 10; ++i)
            expected << (i == 3 ? QString("Edited3") : QStringLiteral("Name%1").arg(i));
        QCOMPARE(names(file()), expected);
    }

    void failedRewriteKeepsThePage()
    {
        start(numbered(3));
        ScriptedMessageBoxes boxes;
        // A rename that always fails with message "no" makes the rewrite fail, which shows exactly
        // one message box.
        m_grid->directory().setRenameFunction([](const QString&, const QString&, QString* e) {
            *e = "no";
            return false;
        });
        type(0, "Typed");
        QTest::mouseClick(box(0), Qt::LeftButton);
        m_grid->RewriteDirectory(RecipientDirectory::ClearMarks);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(box(0)->text(), QString("Typed"));
        QVERIFY(paintedMarked(0));
        // The page was written back to the file before the failing rename, and the typed text, the
        // mark and pageTop all stay as they were.
        QCOMPARE(names(file()).first(), QString("Typed")); // the page itself went back in place
        QCOMPARE(m_grid->directory().pageTop, qint16(0));
    }
};

// QTEST_MAIN supplies the QApplication the widgets need and runs each private slot as a test. The
// moc include is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(RecipientGridTest)
#include "RecipientGridTest.moc"
