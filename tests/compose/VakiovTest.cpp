/*
 * Drives the vakiov dialog, which shows the 100 standard messages eight at a time in QLineEdit
 * rows named text1, each with an index property, scrolled by the hissi scroll bar. Choosing with
 * Command3D1 saves all 100 slots to vakiot.dat and replaces the message body after the slash.
 * Closing with Command3D2 hides the dialog and keeps edits, selection and scroll position in
 * memory only. Each shown row is measured by the same length rule as RemainingChars, and
 * LengthContext supplies tcp and the sender around the dialog. Modal runs go through runWith,
 * which scripts the user's clicks from a timer.
 */
#include "compose/vakiov.h"

#include "compose/RemainingChars.h"
#include "platform/DataFile.h"
#include "support/Edition.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <functional>
#include <optional>

namespace {
using edition::pick;
const QString kCaption = pick("Vakioviestit", "Standardmeddelanden");
const QString kCounter = pick(" merkkiä jäljellä", " tecken kvar");
const QString kChoose = pick("&Valitse", "&Välj");
const QString kClose = pick("&Sulje", "&Stäng");
const QString kChooseFirst = pick("Valitse vakioviesti ensin", "Välj först en standardmeddelanden");
QString tooLong(int maximum)
{
    return pick("Viesti saa olla korkeintaan %1 merkkiä pitkä!", "Meddelandelängd: 1 - max.  %1 tecken").arg(maximum);
}

// These are the Base palette colours of the selected row (cyan) and of every other row (white).
const QColor kCyan(0x00, 0xFF, 0xFF);
const QColor kWhite(0xFF, 0xFF, 0xFF);

QByteArray numberedLines(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += "viesti " + QByteArray::number(i) + "\r\n";
    return out;
}

// Finds the row whose index property matches among the children named text1, and gives null when
// no row has that index.
QLineEdit* row(vakiov& d, int index)
{
    for (QLineEdit* e : d.findChildren<QLineEdit*>("text1"))
        if (e->property("index").toInt() == index)
            return e;
    return nullptr;
}
// The row's colour is read from its palette's Base role, which is where the selection shows.
QColor colourOf(vakiov& d, int index) { return row(d, index)->palette().color(QPalette::Base); }
QScrollBar* hissi(vakiov& d) { return d.findChild<QScrollBar*>("hissi"); }
QPushButton* button(vakiov& d, const char* name) { return d.findChild<QPushButton*>(name); }
QString counter(vakiov& d) { return d.findChild<QLabel*>("Label4")->text(); }
QStringList shownRows(vakiov& d)
{
    QStringList out;
    for (int r = 0; r < vakiov::kRows; ++r)
        out << row(d, r)->text();
    return out;
}
void clickRow(vakiov& d, int index) { QTest::mouseClick(row(d, index), Qt::LeftButton); }

// The main window's part in the length rule: the profile and the sender number.
class LengthContext : public MessageLengthContext {
public:
    // Registers itself on construction and clears the registration in its destructor. The tests
    // create it before the dialog, so the dialog is destroyed first and never measures without it.
    LengthContext(bool tcp, const QString& sender) : m_tcp(tcp), m_sender(sender) { setMessageLengthContext(this); }
    ~LengthContext() override { setMessageLengthContext(nullptr); }
    bool tcpChecked() const override { return m_tcp; }
    QString senderText() const override { return m_sender; }

private:
    bool m_tcp;
    QString m_sender;
};

QString runWith(vakiov& d, const QString& message, const std::function<void()>& user)
{
    // The script is queued at zero delay, so it runs once run() has entered the dialog's event
    // loop. The 5000 ms timer rejects the dialog if the script leaves it open, so a failing case
    // ends instead of blocking. Both timers belong to the dialog.
    QTimer::singleShot(0, &d, user);
    QTimer::singleShot(5000, &d, [&d] { d.done(QDialog::Rejected); });
    return d.run(message);
}
} // namespace

class VakiovTest : public QObject {
    Q_OBJECT
private slots:
    void captionsAndControls()
    {
        TempDir d;
        ScriptedMessageBoxes boxes;
        vakiov dialog(d.path());
        dialog.show();
        QCOMPARE(dialog.windowTitle(), kCaption);
        QCOMPARE(button(dialog, "Command3D1")->text(), kChoose);
        QCOMPARE(button(dialog, "Command3D2")->text(), kClose);
        QCOMPARE(hissi(dialog)->minimum(), 0);
        // 100 slots minus 8 visible rows gives the maximum of 92, and a page step is one screen of
        // 8 rows.
        QCOMPARE(hissi(dialog)->maximum(), 92);
        QCOMPARE(hissi(dialog)->pageStep(), 8);
        QCOMPARE(dialog.findChildren<QLineEdit*>("text1").size(), 8);
        for (int r = 0; r < 8; ++r) {
            QVERIFY(row(dialog, r));
            QCOMPARE(row(dialog, r)->maxLength(), 160);
            QCOMPARE(colourOf(dialog, r), kWhite);
        }
        // The counter shows the full 160 because every row is empty when no file exists.
        QCOMPARE(counter(dialog), "160" + kCounter);
        QCOMPARE(dialog.messages().size(), 100);
        QCOMPARE(boxes.count(), 0);
    }

    void loadsAndAlwaysSaves100Lines_data()
    {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("filled");
        QTest::newRow("missing") << false << QByteArray() << 0;
        QTest::newRow("empty") << true << QByteArray() << 0;
        QTest::newRow("3 lines") << true << numberedLines(3) << 3;
        QTest::newRow("150 lines") << true << numberedLines(150) << 100;
    }
    void loadsAndAlwaysSaves100Lines()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, file);
        QFETCH(int, filled);
        TempDir d;
        if (exists)
            d.write("vakiot.dat", file);
        ScriptedMessageBoxes boxes;
        vakiov dialog(d.path());
        dialog.show();
        QStringList first8;
        for (int k = 0; k < 8; ++k)
            first8 << (k < filled ? QStringLiteral("viesti %1").arg(k) : QString());
        QCOMPARE(shownRows(dialog), first8);
        QCOMPARE(boxes.count(), 0);

        // "&Valitse" with nothing selected: warns, stays open, but saves.
        QTest::mouseClick(button(dialog, "Command3D1"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, kChooseFirst);
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        QVERIFY(dialog.isVisible());
        // The written file is the loaded lines followed by empty lines up to 100. This holds when
        // the file was missing, empty or held 150 lines.
        QByteArray expected = numberedLines(filled);
        for (int k = filled; k < 100; ++k)
            expected += "\r\n";
        QCOMPARE(d.read("vakiot.dat"), expected);
    }

    void scrollingShowsEightSlots()
    {
        TempDir d;
        d.write("vakiot.dat", numberedLines(100));
        vakiov dialog(d.path());
        dialog.show();
        // At 92, the rows show slots 92 to 99.
        hissi(dialog)->setValue(92);
        QStringList last8;
        for (int k = 92; k < 100; ++k)
            last8 << QStringLiteral("viesti %1").arg(k);
        QCOMPARE(shownRows(dialog), last8);
        QTest::keyClick(hissi(dialog), Qt::Key_PageUp);
        // PageUp subtracts the page step of 8 from 92, giving 84.
        QCOMPARE(hissi(dialog)->value(), 84);
        QCOMPARE(row(dialog, 0)->text(), QString("viesti 84"));
    }

    void editsGoToTheirSlot()
    {
        TempDir d;
        d.write("vakiot.dat", numberedLines(20));
        ScriptedMessageBoxes boxes;
        vakiov dialog(d.path());
        dialog.show();
        // Scrolled to 10, row 2 shows slot 12, so the edit lands in messages()[12].
        hissi(dialog)->setValue(10);
        row(dialog, 2)->selectAll();
        row(dialog, 2)->insert(QString::fromUtf8("Hyvää yötä"));
        // The ten characters of "Hyvää yötä" leave 160 - 10 = 150.
        QCOMPARE(counter(dialog), "150" + kCounter);
        QCOMPARE(dialog.messages()[12], QString::fromUtf8("Hyvää yötä"));
        // Scrolling away and back refills row 2 from slot 12.
        hissi(dialog)->setValue(0);
        hissi(dialog)->setValue(10);
        QCOMPARE(row(dialog, 2)->text(), QString::fromUtf8("Hyvää yötä"));
        // "&Sulje" does not save; the edit stays for the next "&Valitse".
        QTest::mouseClick(button(dialog, "Command3D2"), Qt::LeftButton);
        QVERIFY(dialog.isHidden());
        QCOMPARE(d.read("vakiot.dat"), numberedLines(20));
        dialog.show();
        QCOMPARE(row(dialog, 2)->text(), QString::fromUtf8("Hyvää yötä"));
        button(dialog, "Command3D1")->click();
        // The text is saved one byte per letter in Windows-1252, between CRLF ends.
        QVERIFY(d.read("vakiot.dat").contains("\r\nHyv\xe4\xe4 y\xf6t\xe4\r\n"));
    }

    void selectionIsLightCyanAndSurvivesScrolling()
    {
        TempDir d;
        d.write("vakiot.dat", numberedLines(30));
        vakiov dialog(d.path());
        dialog.show();
        clickRow(dialog, 2);
        QCOMPARE(dialog.selectedSlot(), 2);
        QCOMPARE(colourOf(dialog, 2), kCyan);
        // At scroll value 1, slot 2 sits on row 1, so the cyan follows the slot, not the row.
        hissi(dialog)->setValue(1);
        QCOMPARE(colourOf(dialog, 2), kWhite);
        QCOMPARE(colourOf(dialog, 1), kCyan);
        // With slot 2 scrolled out of view no row is cyan, yet the selection is still kept.
        hissi(dialog)->setValue(20);
        for (int r = 0; r < 8; ++r)
            QCOMPARE(colourOf(dialog, r), kWhite);
        QCOMPARE(dialog.selectedSlot(), 2);
        hissi(dialog)->setValue(0);
        QCOMPARE(colourOf(dialog, 2), kCyan);

        // Another row takes the selection over.
        clickRow(dialog, 5);
        QCOMPARE(dialog.selectedSlot(), 5);
        QCOMPARE(colourOf(dialog, 2), kWhite);
        QCOMPARE(colourOf(dialog, 5), kCyan);
        // Clicking the selected row deselects it.
        clickRow(dialog, 5);
        QCOMPARE(dialog.selectedSlot(), -1);
        QCOMPARE(colourOf(dialog, 5), kWhite);
    }

    void emptyRowCannotBeSelected()
    {
        TempDir d;
        d.write("vakiot.dat", "a\r\n\r\nc\r\n");
        vakiov dialog(d.path());
        dialog.show();
        clickRow(dialog, 0);
        // Slot 1 is empty, so clicking row 1 leaves slot 0 selected.
        clickRow(dialog, 1);
        QCOMPARE(dialog.selectedSlot(), 0);
        QCOMPARE(colourOf(dialog, 0), kCyan);
        QCOMPARE(colourOf(dialog, 1), kWhite);
    }

    void chooseReplacesTheBody_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("result");
        // Everything up to and including the slash stays, and the rest becomes the text of slot 3.
        QTest::newRow("behind the prefix") << "Kalle/Terve"
                                           << "Kalle/viesti 3";
        // Without a slash, the whole message is replaced.
        QTest::newRow("no prefix") << "Terve"
                                   << "viesti 3";
        QTest::newRow("empty message") << ""
                                       << "viesti 3";
        QTest::newRow("only prefix") << "Kalle/"
                                     << "Kalle/viesti 3";
    }
    void chooseReplacesTheBody()
    {
        QFETCH(QString, message);
        QFETCH(QString, result);
        TempDir d;
        d.write("vakiot.dat", numberedLines(40));
        ScriptedMessageBoxes boxes;
        vakiov dialog(d.path());
        const QString out = runWith(dialog, message, [&] {
            clickRow(dialog, 3);
            // The selection is used also while scrolled out of view.
            hissi(dialog)->setValue(30);
            QTest::mouseClick(button(dialog, "Command3D1"), Qt::LeftButton);
        });
        QCOMPARE(out, result);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(boxes.count(), 0);
        // Choosing saves all 100 lines even though only 40 were loaded.
        QCOMPARE(d.read("vakiot.dat").count("\r\n"), 100);
    }

    void closeLeavesMessageAndFile()
    {
        TempDir d;
        ScriptedMessageBoxes boxes;
        vakiov dialog(d.path());
        const QString out = runWith(dialog, "Kalle/Terve", [&] {
            // The typed text goes into slot 0, and clicking the row, which is no longer empty,
            // selects it.
            QTest::keyClicks(row(dialog, 0), "uusi");
            clickRow(dialog, 0);
            QTest::mouseClick(button(dialog, "Command3D2"), Qt::LeftButton);
        });
        QCOMPARE(out, QString("Kalle/Terve"));
        // Closing writes no file, even after an edit.
        QVERIFY(!QFile::exists(d.file("vakiot.dat")));
        // Kept while the program runs: scroll position, selection and text.
        QCOMPARE(dialog.selectedSlot(), 0);
        QCOMPARE(dialog.messages()[0], QString("uusi"));
    }

    void lengthRuleCutsLongMessagesWhenShown_data()
    {
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("kept");
        QTest::addColumn<QStringList>("warnings");
        QTest::addColumn<QString>("lastCounter");
        // The sender is ignored without tcp, so the full 160 characters fit.
        QTest::newRow("160 fits") << false << "0401234567" << 160 << 160 << QStringList{} << "160";
        QTest::newRow("170 cut to 160") << false << "" << 170 << 160 << QStringList{tooLong(160)} << "160";
        QTest::newRow("tcp 150 fits") << true << "0401234567" << 150 << 150 << QStringList{} << "150";
        QTest::newRow("tcp 160 cut to 150") << true << "0401234567" << 160 << 150 << QStringList{tooLong(150)} << "150";
    }
    void lengthRuleCutsLongMessagesWhenShown()
    {
        QFETCH(bool, tcp);
        QFETCH(QString, sender);
        QFETCH(int, stored);
        QFETCH(int, kept);
        QFETCH(QStringList, warnings);
        QFETCH(QString, lastCounter);
        TempDir d;
        // Slot 0 holds a stored message of the given length, and the other 99 slots are empty.
        d.write("vakiot.dat", QByteArray(stored, 'm') + "\r\n");
        ScriptedMessageBoxes boxes;
        LengthContext context(tcp, sender);
        vakiov dialog(d.path());
        dialog.show();
        QStringList shown;
        for (const MessageRequest& r : boxes.shown())
            shown << r.text;
        // Only the stored message that is too long warns, once.
        QCOMPARE(shown, warnings);
        QCOMPARE(row(dialog, 0)->text(), QString(kept, 'm'));
        QCOMPARE(dialog.messages()[0], QString(kept, 'm'));
        // The counter was last set while measuring the final empty row, so it shows the whole
        // capacity.
        QCOMPARE(counter(dialog), lastCounter + kCounter);
    }

    void senderLongerThanCapacityLeavesNoRoom()
    {
        TempDir d;
        d.write("vakiot.dat", "terve\r\n");
        ScriptedMessageBoxes boxes;
        LengthContext context(true, QString(170, '1'));
        vakiov dialog(d.path());
        dialog.show();
        // Only the stored text warns; the empty rows have nothing to cut.
        QCOMPARE(boxes.count(), 1);
        // A 170-digit sender leaves capacity 0, so "terve" is cut to empty and the warning says 0.
        QCOMPARE(boxes.last().text, tooLong(0));
        QCOMPARE(row(dialog, 0)->text(), QString());
        QCOMPARE(dialog.messages()[0], QString());
        QCOMPARE(counter(dialog), "0" + kCounter);
    }

    // Focus coming back to a row when the dialog is active again (after a
    // message box) is no move to another row and does not count it again.
    void focusReturningAfterMessageBoxDoesNotCount()
    {
        TempDir d;
        d.write("vakiot.dat", "0123456789\r\n");
        vakiov dialog(d.path());
        dialog.show();
        QCOMPARE(counter(dialog), "160" + kCounter); // row 7, empty
        // Focus given back with ActiveWindowFocusReason is ignored. Only a real move, such as Tab,
        // makes row 0 the measured row, giving 160 - 10 = 150.
        QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(row(dialog, 0), &back);
        QCOMPARE(counter(dialog), "160" + kCounter);
        QFocusEvent moved(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(row(dialog, 0), &moved);
        QCOMPARE(counter(dialog), "150" + kCounter);
    }

    void counterFollowsTheRowBeingEdited()
    {
        TempDir d;
        d.write("vakiot.dat", "abc\r\n" + QByteArray(150, 'x') + "\r\n");
        ScriptedMessageBoxes boxes;
        vakiov dialog(d.path());
        dialog.show();
        // Waits until the window is exposed so that setFocus gives real focus and the row's
        // focus-in updates the counter.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        row(dialog, 1)->setFocus();
        // Row 1 holds 150 characters, so 160 - 150 = 10 are left.
        QCOMPARE(counter(dialog), "10" + kCounter);
        row(dialog, 0)->setFocus();
        QCOMPARE(counter(dialog), "157" + kCounter);
        QTest::keyClicks(row(dialog, 0), "de");
        // "abcde" is five characters, leaving 155.
        QCOMPARE(counter(dialog), "155" + kCounter);
        QTest::keyClicks(row(dialog, 1), QString(20, 'y'));
        // The row's maxLength of 160 drops the last 10 of the 20 keys, so the counter reaches 0
        // without a warning box.
        QCOMPARE(row(dialog, 1)->text().size(), 160);
        QCOMPARE(counter(dialog), "0" + kCounter);
        QCOMPARE(boxes.count(), 0);
    }

    // A save that fails says why in the edition's words and leaves the old
    // file whole; a file that could not be read is never saved over.
    void failedSaveIsReportedAndOldFileKept_data() { edition::addRefusedSaveRows(); }
    void failedSaveIsReportedAndOldFileKept()
    {
        // Rows come from edition::addRefusedSaveRows and carry an unreadable flag and the expected
        // reason text.
        QFETCH(bool, unreadable);
        TempDir d;
        const QByteArray old = numberedLines(3);
        d.write("vakiot.dat", old);
        ScriptedMessageBoxes boxes;
        if (unreadable)
            setDataFileReadFault([](const QString&) { return EIO; });
        vakiov dialog(d.path());
        const QString out = runWith(dialog, "N/B", [&] {
            // The fault is cleared at the start of the script, so only the dialog's load sees it.
            setDataFileReadFault(nullptr);
            row(dialog, 5)->setText(QString(150, 'z'));
            // After an unreadable load, slot 1 is empty and cannot be selected, so that case
            // selects row 5, which was just filled.
            clickRow(dialog, unreadable ? 5 : 1);
            // The limit lives until the lambda returns, which covers the click. In the readable
            // case, 100 lines including 150 z's exceed 20 bytes, so the save fails.
            std::optional<FileSizeLimit> limit;
            if (!unreadable)
                limit.emplace(20);
            button(dialog, "Command3D1")->click();
        });
        forgetUnreadableDataFiles();
        QCOMPARE(boxes.count(), 1);
        QVERIFY(boxes.last().text.contains(d.file("vakiot.dat")));
        QFETCH(QString, reason);
        QVERIFY2(boxes.last().text.contains(reason), qPrintable(boxes.last().text));
        QCOMPARE(d.read("vakiot.dat"), old);
        // The choice itself still goes into the message.
        QCOMPARE(out, unreadable ? "N/" + QString(150, 'z') : QString("N/viesti 1"));
    }
};

QTEST_MAIN(VakiovTest)
#include "VakiovTest.moc"
