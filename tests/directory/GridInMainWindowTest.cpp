/*
 * Builds the whole main window over a temporary folder holding an ini file and ten entries, two of
 * them marked, and drives it as a user would. Start-up fills the 40 boxes and the scroll bar in
 * Panel3D2, the name heading sorts the file, the Poista menu action deletes with scripted answers,
 * and closing writes the shown page back. Each step is checked against both the widgets and the
 * bytes of vastaan.dat.
 */
#include "directory/RecipientGrid.h"
#include "platform/WindowsDirectory.h"
#include "shell/gsm.h"
#include "support/DirectoryRecords.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace testdata;

// The grid as the main window holds it: in Panel3D2, loaded at start-up,
// saved at closing, sorted by the heading buttons, deleted from by the menu.
class GridInMainWindowTest : public QObject {
    Q_OBJECT

    static QLineEdit* box(QWidget* w, int index)
    {
        // All 40 boxes share the object name text1, so the index property (column × 10 + row)
        // tells them apart; nullptr means no box has that index.
        for (QLineEdit* e : w->findChildren<QLineEdit*>("text1"))
            if (e->property("index").toInt() == index)
                return e;
        return nullptr;
    }

private slots:
    void startUpSortDeleteAndClose()
    {
        TempDir d;
        d.write("lumora.ini", "[Lumora]\r\npolku=" + d.path().toUtf8() + "\r\n");
        QByteArray file;
        const QStringList people = {"Jussi",   "Eino",  "Aada",  "Helmi", "Bertta",
                                    "Cecilia", "Iiris", "Frans", "Gun",   "Doris"};
        // Entries 2 (Aada) and 7 (Frans) start marked, and the numbers run from 100 to 109.
        for (int i = 0; i < people.size(); ++i)
            file += record(QString::number(100 + i), people[i], {}, {}, {}, qint16(i == 2 || i == 7 ? -1 : 0));
        d.write("vastaan.dat", file);
        setWindowsDirectory(d.path());
        TestClock clock;
        ScriptedMessageBoxes boxes;

        gsm w;
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
        auto* panel = w.findChild<QFrame*>("Panel3D2");
        QCOMPARE(panel->findChildren<QLineEdit*>("text1", Qt::FindDirectChildrenOnly).size(), 40);
        QCOMPARE(panel->findChildren<QScrollBar*>("VScroll1", Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(w.findChildren<QScrollBar*>("VScroll1").size(), 1);
        // Ten records less the eight rows shown gives a maximum of 2.
        QCOMPARE(w.recipientGrid()->VScroll1()->maximum(), 2);
        QCOMPARE(w.recipientGrid()->VScroll1()->geometry(), QRect(460, 0, 18, 145));
        QCOMPARE(box(panel, 0)->text(), QString("Jussi"));
        // Box 12 is the number column of row 2, so it holds entry 2's number, 100 + 2.
        QCOMPARE(box(panel, 12)->text(), QString("102"));
        QCOMPARE(box(panel, 2)->palette().color(QPalette::Base), RecipientGrid::markColour());
        QCOMPARE(box(panel, 1)->palette().color(QPalette::Base), QColor(Qt::white));

        // The name heading sorts; marks stay with their entries.
        QTest::mouseClick(w.findChild<QPushButton*>("Command3D5"), Qt::LeftButton);
        QCOMPARE(names(d.read("vastaan.dat")).mid(0, 3), QStringList({"Aada", "Bertta", "Cecilia"}));
        QCOMPARE(box(panel, 0)->text(), QString("Aada"));
        QCOMPARE(box(panel, 0)->palette().color(QPalette::Base), RecipientGrid::markColour());

        // Menu "&Poista" asks about each marked entry.
        QAction* poista = w.findChild<QAction*>("poista");
        QVERIFY(poista);
        QCOMPARE(poista->text(), QString("&Poista"));
        boxes.setNextAnswers({MsgAnswer::No, MsgAnswer::Yes});
        poista->trigger();
        // Only the two marked entries are asked about: No keeps Aada and Yes removes Frans, which
        // leaves nine.
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.shown().at(0).text, QStringLiteral("Poistetaanko 'Aada' ?"));
        QCOMPARE(boxes.shown().at(1).text, QStringLiteral("Poistetaanko 'Frans' ?"));
        QCOMPARE(names(d.read("vastaan.dat")).size(), 9);

        // Closing writes the page back and clears every mark.
        QTest::mouseClick(box(panel, 1), Qt::LeftButton);
        // After the name sort, row 3 shows Doris, so this edit lands on sorted entry 3. Whatever
        // the click on row 1 changed, every mark must read 0 after closing.
        box(panel, 3)->setText("Uusi");
        w.Form_Unload();
        const QList<Entry> e = entries(d.read("vastaan.dat"));
        QCOMPARE(e.size(), 9);
        QCOMPARE(e.at(3).name, QString("Uusi"));
        for (const Entry& x : e)
            QCOMPARE(x.mark, qint16(0));
        // Undoes the setWindowsDirectory made at the start, so later test functions in this
        // process do not see the folder.
        setWindowsDirectory(QString());
    }
};

// QTEST_MAIN creates the QApplication that the window's widgets need.
QTEST_MAIN(GridInMainWindowTest)
#include "GridInMainWindowTest.moc"
