/*
 * Checks the fixed 102-byte directory record against exact bytes, using the expected records that
 * the testdata record helper builds. Strings are stored one byte per character in Windows-1252,
 * padded and cut to each field's width. The mark is stored as a little-endian 16-bit value.
 * Data-driven cases check that any record read back and written again keeps its bytes, including
 * NUL padding. Other cases check short input, blank detection, the trimming helpers and the
 * non-zero test for numbers.
 */
#include "directory/RecipientRecord.h"

#include "support/DirectoryRecords.h"

#include <QTest>

using namespace testdata;

class RecipientRecordTest : public QObject {
    Q_OBJECT
private slots:
    void layoutByteForByte()
    {
        RecipientRecord r;
        r.setNumber(QStringLiteral("0401234567"));
        r.setName(QStringLiteral("Äijälä Öljyntö"));
        r.setGroup(0, QStringLiteral("Kuoro"));
        r.setGroup(1, QStringLiteral("työ"));
        r.setGroup(2, QStringLiteral("€uro"));
        r.marked = -1;
        const QByteArray b = r.toBytes();
        // The widths add up to the size: number 20 + name 50 + three groups of 10 + mark 2 = 102.
        QCOMPARE(b.size(), 102);
        QCOMPARE(b.left(20), QByteArray("0401234567          "));
        QCOMPARE(b.mid(20, 14), QByteArray("\xC4ij\xE4l\xE4 \xD6ljynt\xF6"));
        // The 14-character name fills bytes 20–33. The other 36 bytes of its 50-byte field, up to
        // offset 70, are spaces.
        QCOMPARE(b.mid(34, 36), QByteArray(36, ' '));
        QCOMPARE(b.mid(70, 10), QByteArray("Kuoro     "));
        QCOMPARE(b.mid(80, 10), QByteArray("ty\xF6       "));
        QCOMPARE(b.mid(90, 10), QByteArray("\x80uro      "));
        // A mark of -1 is 0xFFFF in both bytes.
        QCOMPARE(b.mid(100, 2), QByteArray("\xFF\xFF"));
        QCOMPARE(b, record("0401234567", "Äijälä Öljyntö", "Kuoro", "työ", "€uro", -1));
    }

    void markIsLittleEndian_data()
    {
        QTest::addColumn<int>("mark");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("unmarked") << 0 << QByteArray("\x00\x00", 2);
        QTest::newRow("marked") << -1 << QByteArray("\xFF\xFF");
        QTest::newRow("five") << 5 << QByteArray("\x05\x00", 2);
        // 258 is 0x0102, so the low byte 02 comes first and then 01.
        QTest::newRow("258") << 258 << QByteArray("\x02\x01");
        QTest::newRow("most negative") << -32768 << QByteArray("\x00\x80", 2);
    }
    void markIsLittleEndian()
    {
        QFETCH(int, mark);
        QFETCH(QByteArray, bytes);
        RecipientRecord r;
        r.marked = qint16(mark);
        QCOMPARE(r.toBytes().mid(100), bytes);
        // Joins the first 100 bytes of a built record with the mark bytes under test, so only the
        // mark varies when reading.
        const RecipientRecord back = RecipientRecord::fromBytes(record("1", "x").left(100) + bytes);
        QCOMPARE(int(back.marked), mark);
        QCOMPARE(back.isMarked(), mark != 0);
    }

    void readAndWrittenBackUnchanged_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("space padded") << record("050 123", "Anna Berg", "TEAM", "", "kuoro", -1);
        // NUL padding must survive the round trip, so reading keeps the padding as it is and does
        // not trim it to spaces.
        QTest::newRow("nul padded") << record("050 123", "Äijälä", "a", "b", "c", 7, '\0');
        QTest::newRow("blank template") << QByteArray(102, '\0');
        // Byte codes that have no Windows-1252 character must still be written back as the same
        // bytes.
        QTest::newRow("undefined cp1252 codes") << record("\x81\x8D", "\x8F\x90\x9D", {}, {}, {}, 0);
    }
    void readAndWrittenBackUnchanged()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(RecipientRecord::fromBytes(bytes).toBytes(), bytes);
    }

    void partialRecordReadsPaddedWithNuls()
    {
        const QByteArray full = record("12345", "Partial Name", "grp");
        // 40 bytes cover the whole number and the first 20 characters of the name. The missing 30
        // name characters and every group read as NULs, and the mark reads as 0.
        const RecipientRecord r = RecipientRecord::fromBytes(full.left(40));
        QCOMPARE(r.number, QString("12345") + QString(15, ' '));
        QCOMPARE(r.name, QString("Partial Name") + QString(8, ' ') + QString(30, QChar(0)));
        QCOMPARE(r.groups[0], QString(10, QChar(0)));
        QCOMPARE(int(r.marked), 0);
        QVERIFY(!r.isBlank());
        QCOMPARE(r.toBytes(), full.left(40) + QByteArray(62, '\0'));
        // One byte of the mark present: its low byte.
        QCOMPARE(int(RecipientRecord::fromBytes(full.left(100) + "\x05").marked), 5);
    }

    void blankIgnoresMarkAndPadding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("blank");
        QTest::newRow("spaces") << blankRecord() << true;
        QTest::newRow("nuls") << blankRecord('\0') << true;
        // A non-zero mark alone does not make a record count as filled.
        QTest::newRow("marked but empty") << record("", "", "", "", "", -1) << true;
        QTest::newRow("mixed nuls and spaces")
            << record("", "", "", "", "", 0, ' ').left(30) + QByteArray(72, '\0') << true;
        QTest::newRow("only group 3") << record("", "", "", "", "x") << false;
        QTest::newRow("only number") << record("0", "") << false;
        // A tab counts as content, so only spaces and NULs are treated as empty.
        QTest::newRow("tab in name") << record("", "\t") << false;
    }
    void blankIgnoresMarkAndPadding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, blank);
        QCOMPARE(RecipientRecord::fromBytes(bytes).isBlank(), blank);
    }

    void settersPadAndCut()
    {
        RecipientRecord r;
        // Sixty characters are cut to the name's 50, and an empty number is padded to 20 spaces.
        r.setName(QString(60, 'x'));
        QCOMPARE(r.name, QString(50, 'x'));
        r.setNumber(QString());
        QCOMPARE(r.number, QString(20, ' '));
        r.setGroup(2, "ab");
        QCOMPARE(r.groups[2], QString("ab") + QString(8, ' '));
        // A character outside Windows-1252 still takes one byte.
        r.setName(QStringLiteral("日本"));
        // Each of the two characters becomes "?", and the third byte is the start of the space
        // padding. The record stays 102 bytes.
        QCOMPARE(r.toBytes().mid(20, 3), QByteArray("?? "));
        QCOMPARE(r.toBytes().size(), 102);
    }

    void trimTrailingSpaces_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("blanked");
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("spaces only") << "   "
                                     << ""
                                     << "   ";
        QTest::newRow("leading kept") << "  ab  "
                                      << "  ab"
                                      << "  ab  ";
        // TrimTrailingSpaces drops only trailing spaces, so a NUL stops it. BlankNuls turns each
        // NUL into a space without changing the length.
        QTest::newRow("nuls not trimmed")
            << QString::fromLatin1("ab\0\0", 4) << QString::fromLatin1("ab\0\0", 4) << "ab  ";
        QTest::newRow("spaces after nul") << QString::fromLatin1("a\0 ", 3) << QString::fromLatin1("a\0", 2) << "a  ";
        QTest::newRow("tab kept") << "a\t"
                                  << "a\t"
                                  << "a\t";
    }
    void trimTrailingSpaces()
    {
        QFETCH(QString, in);
        QFETCH(QString, trimmed);
        QFETCH(QString, blanked);
        QCOMPARE(TrimTrailingSpaces(in), trimmed);
        QCOMPARE(BlankNuls(in), blanked);
        QCOMPARE(BlankNuls(in).size(), in.size());
    }

    // numberReadsNonZero reads a leading numeric value. Blanks are skipped, so " 0 0 7" reads as
    // 7. Reading stops at the first letter, dash or comma, so "0x12" reads as 0. A decimal point
    // still counts, so "0.5" is non-zero. An "&H" prefix reads hex, so "&H1F" is 31.
    void numberReading_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("nonZero");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("spaces") << "    " << false;
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("zeros") << "0000" << false;
        QTest::newRow("leading zero") << "0401234567" << true;
        QTest::newRow("plus sign") << "+358401234" << true;
        QTest::newRow("minus zero") << "-0" << false;
        QTest::newRow("blanks skipped") << " 0 0 7" << true;
        QTest::newRow("letters") << "abc" << false;
        QTest::newRow("stops at letter") << "0x12" << false;
        QTest::newRow("stops at dash") << "0-400" << false;
        QTest::newRow("decimal part") << "0.5" << true;
        QTest::newRow("comma stops") << "0,5" << false;
        QTest::newRow("hex") << "&H1F" << true;
        QTest::newRow("hex zero") << "&H00" << false;
        QTest::newRow("nul padded") << QString::fromLatin1("12\0\0", 4) << true;
        QTest::newRow("nuls only") << QString(20, QChar(0)) << false;
    }
    void numberReading()
    {
        QFETCH(QString, number);
        QFETCH(bool, nonZero);
        QCOMPARE(numberReadsNonZero(number), nonZero);
    }
};

// No QApplication is created, so the tests use no widgets.
QTEST_APPLESS_MAIN(RecipientRecordTest)
#include "RecipientRecordTest.moc"
