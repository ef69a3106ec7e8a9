/*
 * Checks that sendKeystroke delivers a key with modifiers to a widget and that the key has taken
 * effect when the call returns. Also checks that screenSize reports a non-empty size.
 */
#include "platform/DesktopServices.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

class DesktopServicesTest : public QObject {
    Q_OBJECT
private slots:
    void shiftEndSelectsToTheEndOfTheLine()
    {
        QPlainTextEdit box;
        box.setPlainText("Pekka/first line\nsecond");
        box.moveCursor(QTextCursor::Start);
        // From the start of the text, Shift+End selects only the first line, stopping at the line
        // break.
        sendKeystroke(&box, Qt::Key_End, Qt::ShiftModifier);
        // Processed before the call returns.
        QCOMPARE(box.textCursor().selectedText(), QString("Pekka/first line"));

        QLineEdit line("abc");
        line.setCursorPosition(1);
        // From cursor position 1 in "abc", the selection covers "bc".
        sendKeystroke(&line, Qt::Key_End, Qt::ShiftModifier);
        QCOMPARE(line.selectedText(), QString("bc"));
        // A null widget must be accepted; the test only needs the call to return.
        sendKeystroke(nullptr, Qt::Key_End, Qt::ShiftModifier);
    }

    void screenHasASize()
    {
        const QSize s = screenSize();
        QVERIFY(s.width() > 0);
        QVERIFY(s.height() > 0);
    }
};

QTEST_MAIN(DesktopServicesTest)
#include "DesktopServicesTest.moc"
