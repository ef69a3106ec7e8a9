/*
 * Checks the send path's pure text and number helpers with table-driven cases: result and log line
 * formatting, substring replacement, sender-number validation, leading-number and whole-text
 * parsing, and rounding to short. Each _data slot supplies rows that the matching slot fetches and
 * compares, and no state is shared between slots.
 */
#include "send/SendLines.h"

#include <QTest>

class SendLinesTest : public QObject {
    Q_OBJECT
private slots:
    void lines()
    {
        // Trailing blanks of the padded name and number are trimmed, so Matti plus 45 spaces
        // becomes Matti.
        const QString r = resultLine(SendOutcome::Refused, QString("Matti") + QString(45, ' '), "0401234567          ");
        QCOMPARE(r, QString::fromUtf8("Viestiä ei voida lähettää tähän numeroon, Matti, 0401234567"));
        // An all-blank name leaves an empty field, giving two commas between prefix and number.
        QCOMPARE(resultLine(SendOutcome::NoConnection, QString(50, ' '), "040"),
                 QString::fromUtf8("Lähetys epäonnistui: Yhteyttä ei saatu, , 040"));
        // Log lines put the time as dd.MM.yy HH:mm before the text and drop the seconds, so
        // 09:30:59 prints as 09:30, and years in either century keep two digits.
        const QDateTime when(QDate(2000, 1, 5), QTime(9, 30, 59));
        QCOMPARE(logLine(when, "X, a, 1"), QString("05.01.00 09:30 X, a, 1"));
        QCOMPARE(logLine(QDateTime(QDate(1999, 12, 17), QTime(14, 5)), "Y"), QString("17.12.99 14:05 Y"));
        QCOMPARE(logLine(QDateTime(QDate(2031, 1, 2), QTime(3, 4, 59)), "X, 1"), QString("02.01.31 03:04 X, 1"));
        QCOMPARE(logLine(QDateTime(QDate(1999, 12, 31), QTime(23, 59)), "Y"), QString("31.12.99 23:59 Y"));
    }

    void replaceAll_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("out");
        QTest::newRow("template") << "sms:%1@x"
                                  << "%1"
                                  << "0401"
                                  << "sms:0401@x";
        QTest::newRow("twice") << "%1-%1"
                               << "%1"
                               << "9"
                               << "9-9";
        // Removing the inner %1 of %%11 joins the remaining % and 1 into a new %1, which is
        // removed too, leaving an empty string.
        QTest::newRow("formed by a replacement") << "%%11"
                                                 << "%1"
                                                 << ""
                                                 << "";
        QTest::newRow("backslash") << "a\\b\\c"
                                   << "\\" << QString(QChar(29)) << QString("a") + QChar(29) + "b" + QChar(29) + "c";
        // The inserted %1 is kept here, so the rescanning shown by the earlier row does not reach
        // into replacement text.
        QTest::newRow("replacement holds search") << "%1 %1"
                                                  << "%1"
                                                  << "<%1>"
                                                  << "<%1> <%1>";
        // An empty search string leaves the text unchanged rather than matching everywhere.
        QTest::newRow("empty search") << "abc"
                                      << ""
                                      << "x"
                                      << "abc";
        QTest::newRow("absent") << "abc"
                                << "z"
                                << "x"
                                << "abc";
    }
    void replaceAll()
    {
        QFETCH(QString, text);
        QFETCH(QString, search);
        QFETCH(QString, replacement);
        QFETCH(QString, out);
        QCOMPARE(ReplaceAll(text, search, replacement), out);
    }

    void sender_data()
    {
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("invalid");
        // Only a non-empty run of ASCII digits is valid: a space, a plus sign, a letter O in place
        // of zero and an Arabic-Indic digit are all rejected.
        QTest::newRow("digits") << "0501234567" << false;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("space") << "050 1234567" << true;
        QTest::newRow("plus") << "+358501234567" << true;
        QTest::newRow("letter") << "05O1" << true;
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("05٣") << true;
    }
    void sender()
    {
        QFETCH(QString, sender);
        QFETCH(bool, invalid);
        QCOMPARE(SenderNumberInvalid(sender), invalid);
    }

    void numbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");
        QTest::addColumn<bool>("whole");
        // leadingNumber skips blanks between digits (" 3 0 " gives 30), stops at the first
        // character that cannot continue a number ("2.5s" gives 2.5, "5e" gives 5) and returns 0
        // when there is none; wholeText accepts only text that is a number throughout, sign and
        // exponent included.
        QTest::newRow("plain") << "30" << 30.0 << true;
        QTest::newRow("blanks") << " 3 0 " << 30.0 << false;
        QTest::newRow("fraction") << "2.5s" << 2.5 << false;
        QTest::newRow("letters") << "abc" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("negative") << "-4" << -4.0 << true;
        QTest::newRow("exponent") << "1e1" << 10.0 << true;
        QTest::newRow("dangling exponent") << "5e" << 5.0 << false;
    }
    void numbers()
    {
        QFETCH(QString, text);
        QFETCH(double, leading);
        QFETCH(bool, whole);
        QCOMPARE(leadingNumber(text), leading);
        QCOMPARE(wholeText(text).has_value(), whole);
    }

    void shorts()
    {
        // toShort rounds halves to the even neighbour, 2.5 to 2 and 3.5 to 4, and returns nothing
        // for 32768 and -32769, just past the short range.
        QCOMPARE(toShort(2.5), std::optional<short>(2));
        QCOMPARE(toShort(3.5), std::optional<short>(4));
        QCOMPARE(toShort(32767), std::optional<short>(32767));
        QVERIFY(!toShort(32768));
        QVERIFY(!toShort(-32769));
    }
};

QTEST_APPLESS_MAIN(SendLinesTest)
#include "SendLinesTest.moc"
