/*
 * Drives the Loki log window over a SendLog: its captions in each edition, confirming and deleting
 * selected lines, showing a whole line on double-click, following lines added while it is open,
 * hiding on close, and loading and saving the log file. ScriptedMessageBoxes stands in for message
 * boxes: it records every box shown and answers from a queue, so each test checks both what was
 * asked and the log's lines afterwards. A SendLog is built before each window and outlives it.
 */
#include "log/Loki.h"

#include "log/SendLog.h"
#include "platform/DataFile.h"
#include "support/Edition.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QListView>
#include <QPushButton>
#include <QTest>

#include <cerrno>
#include <functional>
#include <optional>
#include <utility>

namespace {
using edition::pick;
// pick returns the string of the edition under test, so one test covers both languages.
const QString kCaption = pick("Loki", "Log");
const QString kDelete = pick("&Poista", "&Ta bort");
const QString kClose = pick("&Sulje", "&Stäng");
QString question(const QString& line) { return pick("Poistetaanko '%1' ?", "Vill du radera '%1' ?").arg(line); }

// The list is found by its object name; a rename makes this return null, which
// captionsOfTheEdition checks.
QListView* lista(Loki& w) { return w.findChild<QListView*>("lista"); }

// Clears first, so that the selection is exactly the given rows.
void selectRows(Loki& w, const QList<int>& rows)
{
    QListView* l = lista(w);
    l->clearSelection();
    for (int r : rows)
        l->selectionModel()->select(l->model()->index(r, 0), QItemSelectionModel::Select);
}
// Scripted boxes that run `duringFirst` while the first one is open, as a
// send's nested event loop would.
struct BoxesWhileSending : ScriptedMessageBoxes {
    std::function<void()> duringFirst;
    MsgAnswer show(const MessageRequest& request) override
    {
        // std::exchange empties duringFirst before running it, so the callback runs only at the
        // first box, before that box is answered.
        if (const auto run = std::exchange(duringFirst, {}))
            run();
        return ScriptedMessageBoxes::show(request);
    }
};
} // namespace

class LokiTest : public QObject {
    Q_OBJECT
private slots:
    void captionsOfTheEdition()
    {
        SendLog log;
        Loki w(log);
        QCOMPARE(w.windowTitle(), kCaption);
        QCOMPARE(w.findChild<QPushButton*>("Command3D1")->text(), kDelete);
        QCOMPARE(w.findChild<QPushButton*>("OK")->text(), kClose);
        QVERIFY(lista(w));
        QCOMPARE(lista(w)->selectionMode(), QAbstractItemView::ExtendedSelection);
    }

    void deleteAsksAboutEachSelectedLineTopDown_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<MsgAnswer>>("answers");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<QStringList>("remaining");
        QTest::addColumn<QStringList>("addedWhileAsked"); // by a send, while the first question is open
        const QStringList all{"a1", "b2", "c3", "d4", "e5"};
        // The log keeps lines sorted, so rows 0 to 4 are a1 to e5 whatever order they were
        // inserted in. Questions come in row order, and only the lines answered Yes are removed.
        QTest::newRow("yes no yes") << QList<int>{0, 2, 4}
                                    << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes}
                                    << QStringList{"a1", "c3", "e5"} << QStringList{"b2", "c3", "d4"} << QStringList{};
        QTest::newRow("adjacent yes yes") << QList<int>{1, 2} << QList<MsgAnswer>{MsgAnswer::Yes, MsgAnswer::Yes}
                                          << QStringList{"b2", "c3"} << QStringList{"a1", "d4", "e5"} << QStringList{};
        QTest::newRow("no no") << QList<int>{3, 4} << QList<MsgAnswer>{MsgAnswer::No, MsgAnswer::No}
                               << QStringList{"d4", "e5"} << all << QStringList{};
        // The count constructor gives five Yes answers, one per selected line.
        QTest::newRow("all yes") << QList<int>{0, 1, 2, 3, 4} << QList<MsgAnswer>{5, MsgAnswer::Yes} << all
                                 << QStringList{} << QStringList{};
        QTest::newRow("nothing selected")
            << QList<int>{} << QList<MsgAnswer>{} << QStringList{} << all << QStringList{};
        // Sorted lines a send adds above the asked one: the line answered Yes is
        // the one removed, not the line that moved into its row.
        QTest::newRow("send adds lines above")
            << QList<int>{2, 4} << QList<MsgAnswer>{2, MsgAnswer::Yes} << QStringList{"c3", "e5"}
            << QStringList{"0a", "a1", "b2", "b25", "d4"} << QStringList{"0a", "b25"};
    }
    void deleteAsksAboutEachSelectedLineTopDown()
    {
        QFETCH(QList<int>, selected);
        QFETCH(QList<MsgAnswer>, answers);
        QFETCH(QStringList, asked);
        QFETCH(QStringList, remaining);
        QFETCH(QStringList, addedWhileAsked);
        SendLog log;
        // Inserted out of order, to show that the lines are stored sorted.
        for (const char* l : {"e5", "c3", "a1", "d4", "b2"})
            log.insertLine(l);
        Loki w(log);
        selectRows(w, selected);
        BoxesWhileSending boxes;
        boxes.duringFirst = [&] {
            for (const QString& l : addedWhileAsked)
                log.insertLine(l);
        };
        boxes.setNextAnswers(answers);
        // Command3D1 is the delete button; the click runs the whole confirm-and-remove loop before
        // returning.
        QTest::mouseClick(w.findChild<QPushButton*>("Command3D1"), Qt::LeftButton);
        QCOMPARE(boxes.count(), asked.size());
        for (int i = 0; i < asked.size(); ++i) {
            QCOMPARE(boxes.shown()[i].text, question(asked[i]));
            QCOMPARE(boxes.shown()[i].icon, MsgIcon::Question);
            QCOMPARE(boxes.shown()[i].buttons, MsgButtons::YesNo);
            // The caption of the question boxes is the same in both editions.
            QCOMPARE(boxes.shown()[i].caption, QString("Lumora"));
        }
        QCOMPARE(log.lines(), remaining);
    }

    // A line wider than the list is shown whole on double-click; a line of
    // megabytes is shown cut in the list, so the window opens at once.
    void doubleClickShowsTheWholeLine_data()
    {
        QTest::addColumn<int>("middle");
        QTest::newRow("wider than the list") << 200;
        // Ten megabytes is far over ShownLength; 200 is checked against ShownLength below, as
        // either branch may apply.
        QTest::newRow("ten megabytes") << 10 * 1024 * 1024;
    }
    void doubleClickShowsTheWholeLine()
    {
        QFETCH(int, middle);
        SendLog log;
        const QString longLine = "05.01.00 09:30 " + QString(middle, 'x') + ", Matti Meikäläinen, 0401234567";
        log.insertLine("01.01.00 00:00 first");
        log.insertLine(longLine);
        Loki w(log);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QListView* l = lista(w);
        const QString shown = l->model()->index(1, 0).data().toString();
        // A line longer than ShownLength is shown cut to that length, followed by an ellipsis
        // character.
        if (longLine.size() <= SendLog::ShownLength)
            QCOMPARE(shown, longLine);
        else
            QCOMPARE(shown, longLine.left(SendLog::ShownLength) + QChar(0x2026));
        // SendLog itself supplies the model indexes that the view uses for geometry.
        const QRect rect = l->visualRect(log.index(1));
        ScriptedMessageBoxes boxes;
        // The click selects the row first, then the double-click on the same point opens the box
        // with the full text.
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, longLine);
        QVERIFY(boxes.last().text.endsWith("0401234567"));
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        QCOMPARE(boxes.last().buttons, MsgButtons::Ok);
        QTest::mouseClick(w.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(w.isHidden());
    }

    void linesAddedWhileOpenAppearInPlace()
    {
        SendLog log;
        log.insertLine("10.01.00 b");
        log.insertLine("30.01.00 d");
        Loki w(log);
        w.show();
        // The window must be modeless so that a send can add lines while it is open.
        QVERIFY(!w.isModal());
        selectRows(w, {1});
        log.insertLine("20.01.00 c");
        log.insertLine("01.02.00 a");
        QListView* l = lista(w);
        QCOMPARE(l->model()->rowCount(), 4);
        // Sorting is by the text of the line, so "01.02.00 a" comes before "10.01.00 b".
        QCOMPARE(l->model()->index(0, 0).data().toString(), QString("01.02.00 a"));
        QCOMPARE(l->model()->index(2, 0).data().toString(), QString("20.01.00 c"));
        // The selection follows its line, so a delete asks about the right one.
        ScriptedMessageBoxes boxes;
        boxes.setNextAnswer(MsgAnswer::Yes);
        // Calling the handler directly skips the button: the selected row, now row 3, must still
        // be "30.01.00 d".
        w.Command3D1_Click();
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, question("30.01.00 d"));
        QCOMPARE(log.lines(), (QStringList{"01.02.00 a", "10.01.00 b", "20.01.00 c"}));
    }

    void closeHidesAndKeepsTheList()
    {
        SendLog log;
        log.insertLine("x");
        Loki w(log);
        w.show();
        QTest::mouseClick(w.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(w.isHidden());
        QCOMPARE(log.count(), 1);
        w.show();
        QCOMPARE(lista(w)->model()->rowCount(), 1);
    }

    void startUpLoadAndClosingSave()
    {
        TempDir d;
        SendLog log;
        ScriptedMessageBoxes boxes;
        // The file does not exist in the fresh directory; loading leaves the log empty and shows
        // no box, which the last check confirms.
        loadSendLogFile(log, d.file("loki.txt")); // missing: quietly empty
        QCOMPARE(log.count(), 0);
        log.insertLine(QString::fromUtf8("07.12.26 08:00 Lähetetty, Åsa, 040"));
        QVERIFY(saveSendLogFile(log, d.file("loki.txt")));
        // The file is written one byte per character in Latin-1, each line ended by CR LF.
        QCOMPARE(d.read("loki.txt"), QByteArray("07.12.26 08:00 L\xe4hetetty, \xc5sa, 040\r\n"));
        QCOMPARE(boxes.count(), 0);
    }

    // A save that fails says why in the edition's words and leaves the old
    // file whole; a log that could not be read is never saved over.
    void failedSaveIsReportedAndOldFileKept_data() { edition::addRefusedSaveRows(); }
    void failedSaveIsReportedAndOldFileKept()
    {
        // The rows come from the edition helper and give the case and the reason text that the
        // message box must contain.
        QFETCH(bool, unreadable);
        TempDir d;
        const QByteArray old("01.01.01 00:00 old\r\n");
        d.write("loki.txt", old);
        SendLog log;
        if (unreadable) {
            // Makes every data-file read fail with EIO, so the load fails and the file counts as
            // unreadable. The hook is removed at once so that only this load is affected.
            setDataFileReadFault([](const QString&) { return EIO; });
            QVERIFY(!log.load(d.file("loki.txt")));
            setDataFileReadFault(nullptr);
        }
        // A hundred lines make the file far larger than the 64 bytes set by the limit below.
        for (int i = 0; i < 100; ++i)
            log.insertLine(QStringLiteral("line %1 long enough to pass the limit").arg(i));
        ScriptedMessageBoxes boxes;
        {
            // The limit lives only in this scope, so it ends once the save has been tried; it is
            // not set when the file was unreadable.
            std::optional<FileSizeLimit> limit;
            if (!unreadable)
                limit.emplace(64);
            QVERIFY(!saveSendLogFile(log, d.file("loki.txt")));
        }
        forgetUnreadableDataFiles();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text.contains(d.file("loki.txt")));
        QFETCH(QString, reason);
        QVERIFY2(boxes.last().text.contains(reason), qPrintable(boxes.last().text));
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        // Whatever the cause, the file on disk still holds exactly its old bytes.
        QCOMPARE(d.read("loki.txt"), old);
    }
};

QTEST_MAIN(LokiTest)
#include "LokiTest.moc"
