// The send log, the nickname and the standard messages as the main window uses
// them: start-up, the menu items and closing.
#include "compose/nmerkki.h"
#include "compose/vakiov.h"
#include "log/Loki.h"
#include "log/SendLog.h"
#include "platform/WindowsDirectory.h"
#include "shell/gsm.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
// Actions are found by object name among the window's children, so the name passed must match the
// action's objectName.
QAction* menuItem(gsm& w, const char* name) { return w.findChild<QAction*>(name); }

// Triggers a menu item that opens a modal dialog and lets `user` act on it.
template <typename Dialog> void withDialog(gsm& w, const char* item, const std::function<void(Dialog&)>& user)
{
    // The zero-delay timer fires once the modal dialog's own event loop runs, which lets the
    // callback find and drive the open dialog. QVERIFY inside the lambda returns only from the
    // lambda: a missing dialog is recorded as a failure and `user` is not called.
    QTimer::singleShot(0, &w, [&w, user] {
        Dialog* d = w.findChild<Dialog*>();
        QVERIFY(d);
        user(*d);
    });
    // After five seconds any dialog of this type still found is rejected, so a user action that
    // leaves it open cannot keep the test in the modal loop.
    QTimer::singleShot(5000, &w, [&w] {
        if (auto* d = w.findChild<Dialog*>())
            d->done(QDialog::Rejected);
    });
    // trigger() runs the slot synchronously, so this returns only after the modal dialog has
    // closed. Both timers must be queued before it.
    menuItem(w, item)->trigger();
}
} // namespace

class MainWindowLogTest : public QObject {
    Q_OBJECT
private slots:
    void startUpMenusAndClosing()
    {
        TempDir windows;
        TempDir data;
        windows.write("lumora.ini", "[Lumora]\r\npolku=" + data.path().toUtf8() + "\r\nNimimerkki=Kalle\r\n");
        data.write("loki.txt", "17.12.99 14:05 b\r\n05.01.00 09:30 a\r\n");
        data.write("vakiot.dat", "Tervetuloa\r\nKokous klo 10\r\n");
        setWindowsDirectory(windows.path());
        sendLog().clear();
        TestClock clock;
        // The scripted clock and message boxes stand in for real waits and boxes. boxes.count()
        // being zero at the end shows no box was raised during start-up, the dialogs or closing.
        ScriptedMessageBoxes boxes;

        {
            // The files are read back only after this scope ends, when the window has been closed
            // and destroyed.
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            // The stored nickname stands in front of the empty message.
            QCOMPARE(w.messageText(), QString("Kalle/"));
            // Loading sorts the unsorted file: "05" sorts below "17", so the 2000 line comes
            // first.
            QCOMPARE(sendLog().lines(), (QStringList{"05.01.00 09:30 a", "17.12.99 14:05 b"}));

            // The log window is modeless and shows lines added while it is open.
            menuItem(w, "log")->trigger();
            Loki* loki = w.findChild<Loki*>();
            QVERIFY(loki && loki->isVisible());
            QVERIFY(!loki->isModal());
            AppendLogLine("10.01.00 12:00 c");
            // The new line takes row 1 because "10.01.00" sorts between "05.01.00" and "17.12.99".
            // The modeless window shows it without being reopened.
            QCOMPARE(loki->findChild<QListView*>("lista")->model()->index(1, 0).data().toString(),
                     QString("10.01.00 12:00 c"));

            withDialog<nmerkki>(w, "nimmari", [](nmerkki& d) {
                d.findChild<QLineEdit*>("nimimerkki")->setText("Ville");
                d.findChild<QPushButton*>("OK")->click();
            });
            QCOMPARE(w.messageText(), QString("Ville/"));

            withDialog<vakiov>(w, "vakioviestit", [](vakiov& d) {
                QLineEdit* second = nullptr;
                // The standard-message editors share the name text1 and differ by their "index"
                // property. Index 1 is the second message, "Kokous klo 10", which is clicked to
                // select it before Command3D1.
                for (QLineEdit* e : d.findChildren<QLineEdit*>("text1"))
                    if (e->property("index").toInt() == 1)
                        second = e;
                QTest::mouseClick(second, Qt::LeftButton);
                d.findChild<QPushButton*>("Command3D1")->click();
            });
            QCOMPARE(w.messageText(), QString("Ville/Kokous klo 10"));

            w.close();
        }
        // On closing, the window wrote its log sorted and CRLF-ended, including the line added
        // while it ran, and wrote the new nickname to lumora.ini.
        QCOMPARE(data.read("loki.txt"), QByteArray("05.01.00 09:30 a\r\n10.01.00 12:00 c\r\n17.12.99 14:05 b\r\n"));
        QVERIFY(windows.read("lumora.ini").contains("Nimimerkki=Ville\r\n"));
        QCOMPARE(boxes.count(), 0);
        sendLog().clear();
    }
};

QTEST_MAIN(MainWindowLogTest)
#include "MainWindowLogTest.moc"
