/*
 * Checks RemainingChars, which measures a text box against the message length rule, returns the
 * number of characters left as text, and cuts an over-long box with one warning box. The limit is
 * 160 characters, or 160 minus the sender's length when the context reports tcp, and a line break
 * counts as two characters. A FixedContext member serves as the registered length context: it is
 * reset before each test function and unregistered after it. ScriptedMessageBoxes records the
 * boxes that would have been shown, so each case can check both the returned count and the
 * warning.
 */
#include "compose/RemainingChars.h"

#include "support/Edition.h"
#include "support/ScriptedMessageBoxes.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {
struct FixedContext : MessageLengthContext {
    bool tcp = false;
    QString sender;
    bool tcpChecked() const override { return tcp; }
    QString senderText() const override { return sender; }
};

// The number is passed as text with its own leading space, so the expected warning matches the box
// text character for character.
QString warning(const char* number)
{
    return edition::pick("Viesti saa olla korkeintaan%1 merkkiä pitkä!", "Meddelandelängd: 1 - max. %1 tecken")
        .arg(number);
}
} // namespace

class RemainingCharsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // The member is registered first and then reset. Assignment keeps its address, so the
        // registered pointer stays valid across the reset.
        setMessageLengthContext(&m_context);
        m_context = FixedContext();
    }
    void cleanup() { setMessageLengthContext(nullptr); }

    void countsAndCuts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("remaining");
        QTest::addColumn<QString>("warned"); // empty: no warning
        QTest::addColumn<QString>("kept");
        const QString x160(160, 'x');
        QTest::newRow("empty") << "" << false << ""
                               << "160"
                               << ""
                               << "";
        QTest::newRow("full") << x160 << false << ""
                              << "0"
                              << "" << x160;
        QTest::newRow("161") << x160 + "y" << false << ""
                             << "0" << warning(" 160") << x160;
        QTest::newRow("paste 300") << QString(300, 'p') << false << ""
                                   << "0" << warning(" 160") << QString(160, 'p');
        // "ab\ncd" has five characters but counts as six, so 160 - 6 = 154 are left.
        QTest::newRow("line break is two") << "ab\ncd" << false << ""
                                           << "154"
                                           << ""
                                           << "ab\ncd";
        // 159 characters plus 2 for the break make 161. The break cannot be kept in half, so it
        // goes together with the z, leaving 159 characters and 1 to spare.
        QTest::newRow("break over the limit goes whole") << QString(159, 'x') + "\nz" << false << ""
                                                         << "1" << warning(" 160") << QString(159, 'x');
        // The ten-digit sender takes ten characters, so 160 - 10 = 150.
        QTest::newRow("tcp empty") << "" << true << "0401234567"
                                   << "150"
                                   << ""
                                   << "";
        QTest::newRow("tcp full") << QString(150, 'x') << true << "0401234567"
                                  << "0"
                                  << "" << QString(150, 'x');
        QTest::newRow("tcp 151") << QString(151, 'x') << true << "0401234567"
                                 << "0" << warning(" 150") << QString(150, 'x');
        QTest::newRow("sender ignored outside tcp") << QString(155, 'x') << false << "0401234567"
                                                    << "5"
                                                    << "" << QString(155, 'x');
        // A 170-digit sender leaves no room. The capacity shows as 0, not as a negative number, so
        // any text is cut to empty and the warning says 0.
        QTest::newRow("sender longer than capacity")
            << "abc" << true << QString(170, '1') << "0" << warning(" 0") << "";
        // With nothing to cut, no warning is shown, even at capacity 0.
        QTest::newRow("sender longer than capacity, empty box") << "" << true << QString(170, '1') << "0"
                                                                << ""
                                                                << "";
    }
    void countsAndCuts()
    {
        QFETCH(QString, text);
        QFETCH(bool, tcp);
        QFETCH(QString, sender);
        QFETCH(QString, remaining);
        QFETCH(QString, warned);
        QFETCH(QString, kept);
        m_context.tcp = tcp;
        m_context.sender = sender;
        ScriptedMessageBoxes boxes;
        QPlainTextEdit box;
        box.setPlainText(text);
        QCOMPARE(RemainingChars(box), remaining);
        QCOMPARE(box.toPlainText(), kept);
        if (warned.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
        } else {
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, warned);
            QCOMPARE(boxes.last().caption, QString("Lumora"));
            QCOMPARE(int(boxes.last().icon), int(MsgIcon::Exclamation));
            QCOMPARE(int(boxes.last().buttons), int(MsgButtons::Ok));
            // The cut text is within the rule: measuring again warns no more.
            RemainingChars(box);
            QCOMPARE(boxes.count(), 1);
        }
    }

    void singleLineBoxesAreMeasuredToo()
    {
        ScriptedMessageBoxes boxes;
        // QLineEdit's default maxLength is 32767, so all 170 characters reach RemainingChars and
        // the cut to 160 comes from it; init left tcp off.
        QLineEdit line(QString(170, 'a'));
        QCOMPARE(RemainingChars(line), QString("0"));
        QCOMPARE(line.text(), QString(160, 'a'));
        QCOMPARE(boxes.count(), 1);
    }

    void boxTextUsesCrLf()
    {
        QPlainTextEdit box;
        // The widget holds LF line ends while boxText gives them back as CRLF. The cursor ends at
        // 3, after the last of the three plain-text characters.
        setBoxText(box, "a\r\nb");
        QCOMPARE(box.toPlainText(), QString("a\nb"));
        QCOMPARE(boxText(box), QString("a\r\nb"));
        QCOMPARE(box.textCursor().position(), 3);
    }

    void withoutContextTheMessageAloneCounts()
    {
        // With no context registered, only the message is counted, so 155 characters leave 5.
        setMessageLengthContext(nullptr);
        QPlainTextEdit box;
        box.setPlainText(QString(155, 'x'));
        QCOMPARE(RemainingChars(box), QString("5"));
    }

private:
    FixedContext m_context;
};

QTEST_MAIN(RemainingCharsTest)
#include "RemainingCharsTest.moc"
