/*
 * Checks the UCP operation 30 submit frame from building to parsing, the service-centre alphabet,
 * the two-digit transaction reference kept in an ini file, and how a service-centre answer is
 * classified. A frame is STX, a slash-separated body and ETX. The body's second field is the
 * five-digit body length and its last field is a two-digit hex checksum. Each built frame must
 * parse back to the values it was built from, and a malformed frame must parse to nothing. Each
 * reference test first stores a value, then checks both the returned reference and the one written
 * back.
 */
#include "send/Ucp.h"

#include "send/TransactionReference.h"
#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QTest>

namespace {
// Puts STX (byte 2) before the body and ETX (byte 3) after it, so a test can write only the
// readable body.
QByteArray framed(const QByteArray& body) { return char(2) + body + char(3); }
} // namespace

class UcpTest : public QObject {
    Q_OBJECT
private slots:
    void workedExample()
    {
        // The arguments are recipient, sender, message, then the two-digit transaction reference,
        // which becomes the first field.
        const QByteArray frame = BuildSubmitFrame("0401234567", "0501234567", "abc", "01");
        // The length 52 is 14 for "01/00052/O/30/", 11 for the recipient and its slash, and 10 for
        // the sender. Then come 8 slashes for the seven empty fields, 6 for "616263" (the ASCII
        // hex of "abc"), 1 slash and 2 checksum digits.
        QCOMPARE(frame, framed("01/00052/O/30/0401234567/0501234567////////616263/D5"));
        // The length field counts only the body, so the STX and ETX bytes are subtracted.
        QCOMPARE(frame.size() - 2, 52);
    }

    void frames_data()
    {
        QTest::addColumn<QString>("adc");
        QTest::addColumn<QString>("oadc");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("amsg");
        QTest::newRow("Päivää") << "0401234567"
                                << "0501234567" << QString::fromUtf8("Päivää") << QByteArray("507B69767B7B");
        QTest::newRow("lone line break") << "0401234567"
                                         << "0501234567"
                                         << "\r\n"
                                         << QByteArray("20");
        QTest::newRow("prefix 358") << "0401234567"
                                    << "358401234567"
                                    << "Hi" << QByteArray("4869");
        QTest::newRow("all converted") << "1"
                                       << "2" << QString::fromUtf8("ÄäÖöÅå_$") << QByteArray("5B7B5C7C0E0F1102");
        QTest::newRow("160 characters") << "0401234567"
                                        << "0501234567" << QString(160, QLatin1Char('x'))
                                        << QByteArray("78").repeated(160);
        QTest::newRow("euro sign keeps its ANSI code") << "1"
                                                       << "2" << QString::fromUtf8("€") << QByteArray("80");
    }
    void frames()
    {
        QFETCH(QString, adc);
        QFETCH(QString, oadc);
        QFETCH(QString, message);
        QFETCH(QByteArray, amsg);
        // The message is converted to the service-centre alphabet before building, so each
        // expected hex column is the hex of the converted text. For example, in "Päivää" each ä
        // becomes 7B.
        const QByteArray frame = BuildSubmitFrame(adc, oadc, ToServiceCentreAlphabet(message), "42");
        QCOMPARE(frame.front(), char(2));
        QCOMPARE(frame.back(), char(3));
        const QByteArray body = frame.mid(1, frame.size() - 2);
        // A well-formed body splits into exactly 15 fields. The recipient and sender must
        // therefore contain no slash.
        const QList<QByteArray> f = body.split('/');
        QCOMPARE(f.size(), 15);
        QCOMPARE(f[0], QByteArray("42"));
        QCOMPARE(f[1].size(), 5);
        // The length field equals the whole body size, including the checksum.
        QCOMPARE(f[1].toInt(), int(body.size()));
        QCOMPARE(f[2], QByteArray("O"));
        QCOMPARE(f[3], QByteArray("30"));
        QCOMPARE(f[4], adc.toLatin1());
        QCOMPARE(f[5], oadc.toLatin1());
        for (int i = 6; i <= 12; ++i)
            QVERIFY(f[i].isEmpty());
        QCOMPARE(f[13], amsg);
        // The checksum is the sum of all body bytes up to and including the slash before it, taken
        // modulo 256. It is written as two uppercase hex digits, with a leading zero when needed.
        unsigned sum = 0;
        for (const char c : body.left(body.size() - 2))
            sum += static_cast<unsigned char>(c);
        QCOMPARE(f[14], QByteArray::number(sum % 256, 16).rightJustified(2, '0').toUpper());
        // The frame reads back as what it was built from.
        QCOMPARE(parseFrame(frame),
                 std::optional<UcpSubmit>(UcpSubmit{"42", adc, oadc, ToServiceCentreAlphabet(message)}));
    }

    // Frames that are not a well-formed operation 30 request read as nothing.
    void unreadableFrames_data()
    {
        QTest::addColumn<QByteArray>("frame");
        const QByteArray good = BuildSubmitFrame("0401234567", "0501234567", "abc", "01");
        QTest::newRow("no STX") << good.mid(1);
        QTest::newRow("no ETX") << good.left(good.size() - 1);
        // Only the checksum field changes, so the length and every other field stay valid.
        QTest::newRow("wrong checksum") << QByteArray(good).replace("/D5", "/D6");
        QTest::newRow("wrong length") << QByteArray(good).replace("00052", "00053");
        // Changing "30" to "31" adds one to the byte sum, so D5 becomes D6. The checksum stays
        // correct, and the operation number alone makes the frame unreadable.
        QTest::newRow("other operation") << framed("01/00052/O/31/0401234567/0501234567////////616263/D6");
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFrames()
    {
        QFETCH(QByteArray, frame);
        QVERIFY(!parseFrame(frame).has_value());
    }

    void lengthOf160CharacterMessage()
    {
        // Each of the 160 characters becomes two hex digits, which gives the 320 in the sum below.
        const QByteArray frame = BuildSubmitFrame("0401234567", "0501234567", QString(160, QLatin1Char('a')), "01");
        // 14 + 11 + 11 + 7 + 320 + 1 + 2
        QCOMPARE(frame.mid(4, 5), QByteArray("00366"));
        QCOMPARE(frame.size() - 2, 366);
    }

    void alphabet_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::newRow("plain") << "abc XYZ 123"
                               << "abc XYZ 123";
        // A CR LF pair becomes a single space rather than two.
        QTest::newRow("line break becomes one space") << "a\r\nb"
                                                      << "a b";
        // A lone CR also becomes a space, but a lone LF is dropped: "a\rb\nc" becomes "a bc".
        QTest::newRow("lone CR and LF") << "a\rb\nc"
                                        << "a bc";
        // Each of these eight characters moves to the code point listed. These are the same values
        // that appear as 5B7B5C7C0E0F1102 in the frame test.
        QTest::newRow("letters moved") << QString::fromUtf8("ÄäÖöÅå_$")
                                       << (QString(QChar(91)) + QChar(123) + QChar(92) + QChar(124) + QChar(14) +
                                           QChar(15) + QChar(17) + QChar(2));
        // Accented letters outside the moved set pass through with their case unchanged.
        QTest::newRow("case kept for others") << QString::fromUtf8("éÉüÜ") << QString::fromUtf8("éÉüÜ");
    }
    void alphabet()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QCOMPARE(ToServiceCentreAlphabet(in), out);
    }

    void references_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>" for a missing key
        QTest::addColumn<QString>("next");
        QTest::newRow("missing") << "<none>"
                                 << "01";
        QTest::newRow("first") << "00"
                               << "01";
        QTest::newRow("middle") << "41"
                                << "42";
        QTest::newRow("99 wraps") << "99"
                                  << "00";
        // Text that does not read as a number counts as zero, so the next reference is 01.
        QTest::newRow("not a number") << "xy"
                                      << "01";
        // Only the leading digits count: "7abc" reads as 7, and the next reference is 08.
        QTest::newRow("leading digits") << "7abc"
                                        << "08";
        // A next value above 99 starts again at 00, rather than being taken modulo 100, which
        // would give 01.
        QTest::newRow("large wraps") << "500"
                                     << "00";
        // -5 would give -4, which is below zero, so the sequence starts again at 00.
        QTest::newRow("negative starts again") << "-5"
                                               << "00";
    }
    void references()
    {
        QFETCH(QString, stored);
        QFETCH(QString, next);
        TempDir d;
        const QString ini = d.file("lumora.ini");
        if (stored != "<none>")
            WriteSetting("Lumora", "Referenssi", stored, ini);
        QCOMPARE(NextReference(ini), next);
        // NextReference also stores the value it returns, so the following call continues from it.
        QCOMPARE(ReadSetting("Lumora", "Referenssi", ini), next);
    }

    void referenceSequenceRunsOn()
    {
        TempDir d;
        const QString ini = d.file("lumora.ini");
        // Three calls in a row show that each call stores its result: 98 gives 99, then 00 wraps,
        // then 01.
        WriteSetting("Lumora", "Referenssi", "98", ini);
        QCOMPARE(NextReference(ini), QString("99"));
        QCOMPARE(NextReference(ini), QString("00"));
        QCOMPARE(NextReference(ini), QString("01"));
    }

    void referenceOverflowIsAnError()
    {
        TempDir d;
        const QString ini = d.file("lumora.ini");
        // 32767 is the largest 16-bit signed value. Incrementing it must throw ReferenceError
        // instead of wrapping, and the stored value must stay unchanged.
        WriteSetting("Lumora", "Referenssi", "32767", ini);
        QVERIFY_THROWS_EXCEPTION(ReferenceError, NextReference(ini));
        QCOMPARE(ReadSetting("Lumora", "Referenssi", ini), QString("32767"));
    }

    void classify_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("outcome"); // -1: none yet
        // An empty answer has no outcome yet, so the caller is expected to keep waiting.
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("positive") << QByteArray("\x02"
                                                "01/00045/R/30/A//0401234567:071226093000/6F\x03")
                                  << int(SendOutcome::Accepted);
        // A negative acknowledgement counts as refused whatever its error code.
        QTest::newRow("negative any code") << QByteArray("\x02"
                                                         "01/00022/R/30/N/99//12\x03")
                                           << int(SendOutcome::Refused);
        // When an answer holds both an acknowledgement and a negative one, accepted wins over
        // refused.
        QTest::newRow("both means accepted") << QByteArray("/R/30/N/02//x /R/30/A//") << int(SendOutcome::Accepted);
        // An answer cut off before the A or N field gives no outcome yet.
        QTest::newRow("partial") << QByteArray("\x02"
                                               "01/00045/R/30/")
                                 << -1;
        // The match is case-sensitive, so lower-case letters are treated as garbled and give no
        // outcome.
        QTest::newRow("lower case is garbled") << QByteArray("/r/30/a/") << -1;
        // Only operation 30 answers are classified.
        QTest::newRow("other operation") << QByteArray("/R/31/A/") << -1;
    }
    void classify()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, outcome);
        const std::optional<SendOutcome> got = ClassifyAnswer(answer);
        // No outcome maps to -1 so that it can be compared with the int column.
        QCOMPARE(got ? int(*got) : -1, outcome);
    }
};

// No application object is created, because these tests need no event loop.
QTEST_APPLESS_MAIN(UcpTest)
#include "UcpTest.moc"
