/*
 * Checks the message-length helpers against tables of rows. It covers the capacity and count
 * measured for a message, the rewriting of each kind of line break as CR LF, and the counting of
 * UTF-16 units, so a character outside the basic plane costs two. It also covers the sign-space
 * formatting of the warning number. Each case is a plain function call, so the test runs without
 * an application object.
 */
#include "compose/MessageLength.h"

#include <QTest>

class MessageLengthTest : public QObject {
    Q_OBJECT
private slots:
    void measuresAgainstTheCapacity_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("tcp");
        QTest::addColumn<int>("senderLength");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("used");
        QTest::addColumn<bool>("over");
        // Outside tcp the maximum is 160 and used is the message length whatever the sender is.
        // With tcp the sender's length comes off the maximum and is added to used, so sender 10
        // and message 150 give maximum 150, used 160, not over.
        QTest::newRow("empty") << 0 << false << 0 << 160 << 0 << false;
        QTest::newRow("exactly full") << 160 << false << 0 << 160 << 160 << false;
        QTest::newRow("one over") << 161 << false << 0 << 160 << 161 << true;
        QTest::newRow("sender ignored outside tcp") << 155 << false << 10 << 160 << 155 << false;
        QTest::newRow("tcp empty") << 0 << true << 10 << 150 << 10 << false;
        QTest::newRow("tcp full") << 150 << true << 10 << 150 << 160 << false;
        QTest::newRow("tcp one over") << 151 << true << 10 << 150 << 161 << true;
        // The maximum stops at zero: a 170-digit sender gives maximum 0 and used 170, and only a
        // non-empty message is over. In every row, over agrees with the length being greater than
        // maximum.
        QTest::newRow("tcp sender fills all") << 0 << true << 160 << 0 << 160 << false;
        QTest::newRow("tcp sender longer than capacity, empty") << 0 << true << 170 << 0 << 170 << false;
        QTest::newRow("tcp sender longer than capacity, one char") << 1 << true << 170 << 0 << 171 << true;
    }
    void measuresAgainstTheCapacity()
    {
        QFETCH(int, length);
        QFETCH(bool, tcp);
        QFETCH(int, senderLength);
        QFETCH(int, maximum);
        QFETCH(int, used);
        QFETCH(bool, over);
        const LengthVerdict v = measureMessage(QString(length, QLatin1Char('x')), tcp,
                                               QString(senderLength, QLatin1Char('5')));
        QCOMPARE(v.maximum, maximum);
        QCOMPARE(v.used, used);
        QCOMPARE(v.overLength(), over);
    }

    void lineBreaksBecomeCrLf_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("crlf");
        QTest::addColumn<int>("count");
        // LF, a lone CR and the paragraph separator each become CR LF, and an existing CR LF stays
        // single. The count takes CR and LF as one character each.
        QTest::newRow("lf") << "ab\ncd"
                            << "ab\r\ncd" << 6;
        QTest::newRow("crlf kept") << "ab\r\ncd"
                                   << "ab\r\ncd" << 6;
        QTest::newRow("lone cr") << "ab\rcd"
                                 << "ab\r\ncd" << 6;
        QTest::newRow("paragraph separator") << QString("ab") + QChar::ParagraphSeparator + "c"
                                             << "ab\r\nc" << 5;
        QTest::newRow("two breaks") << "\n\n"
                                    << "\r\n\r\n"
                                    << 4;
        QTest::newRow("none") << "abc"
                              << "abc" << 3;
    }
    void lineBreaksBecomeCrLf()
    {
        QFETCH(QString, box);
        QFETCH(QString, crlf);
        QFETCH(int, count);
        QCOMPARE(toCrLf(box), crlf);
        QCOMPARE(countCharacters(toCrLf(box)), count);
        // On text already in CR LF form, fromCrLf followed by toCrLf gives the same text back.
        QCOMPARE(toCrLf(fromCrLf(crlf)), crlf);
    }

    void charactersOutsideTheBasicPlaneCountTwice()
    {
        // Between a and b lies one character outside the basic plane, so the count is 4. A cut at
        // 2 stops before the pair rather than splitting it.
        const QString smile = QString::fromUtf8("a\xF0\x9F\x98\x80"
                                                "b");
        QCOMPARE(countCharacters(smile), 4);
        QCOMPARE(leftCharacters(smile, 3), QString::fromUtf8("a\xF0\x9F\x98\x80"));
        QCOMPARE(leftCharacters(smile, 2), QString("a")); // never half of the pair
        QCOMPARE(leftCharacters(smile, 1), QString("a"));
        // A zero or negative count gives an empty string, and a count past the end gives the whole
        // string.
        QCOMPARE(leftCharacters("abc", 0), QString());
        QCOMPARE(leftCharacters("abc", -3), QString());
        QCOMPARE(leftCharacters("abc", 10), QString("abc"));
    }

    void warningNumberHasSignSpace()
    {
        // A number that is not negative gets a leading space in the place a negative one has its
        // minus sign.
        QCOMPARE(withSignSpace(160), QString(" 160"));
        QCOMPARE(withSignSpace(0), QString(" 0"));
        QCOMPARE(withSignSpace(-5), QString("-5"));
    }
};

QTEST_APPLESS_MAIN(MessageLengthTest)
#include "MessageLengthTest.moc"
