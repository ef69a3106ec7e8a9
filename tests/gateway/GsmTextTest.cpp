/*
 * Checks the GSM text layer: decoding a raw message line into code points, choosing the encoding
 * of a short message, and counting characters GSM cannot hold. Encoding picks GSM (data coding 0)
 * when every character has a GSM form and the octets fit. Otherwise it picks Latin-1 (data coding
 * 3), and when neither set covers every character, the one needing fewer '?' wins. The helpers
 * turn Qt strings into UTF-32 and octet vectors into QByteArray, so results can be compared as
 * hex.
 */
#include "GsmText.h"

#include <QTest>

using namespace sendual;

namespace {
std::u32string u32(const QString& s)
{
    const auto v = s.toUcs4();
    return std::u32string(v.begin(), v.end());
}
QByteArray bytes(const std::vector<uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}
} // namespace

class GsmTextTest : public QObject {
    Q_OBJECT
private slots:
    // The message line holds Ä ä Ö ö Å å _ $ at their GSM positions, the rest in Windows-1252.
    void messageLine_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << QByteArray("Hello 123") << "Hello 123";
        QTest::newRow("GSM positions") << QByteArray("\x5b\x7b\x5c\x7c\x0e\x0f\x11\x02")
                                       << QString::fromUtf8("ÄäÖöÅå_$");
        QTest::newRow("cp1252 high") << QByteArray("\x80\xe9\xfc\x84") << QString::fromUtf8("€éü„");
        // A byte that has no Windows-1252 character maps to the code point of the same value.
        QTest::newRow("undefined cp1252 code") << QByteArray("\x81") << QString(QChar(0x81));
        // Only the bytes in the GSM row change meaning; ] } ~ ^ keep their Windows-1252 reading.
        QTest::newRow("other brackets stay") << QByteArray("]}~^") << "]}~^";
    }
    void messageLine()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdU32String(decodeMessageLine(line.toStdString())), text);
    }

    void shortMessage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("dataCoding");
        QTest::addColumn<QByteArray>("octets");
        QTest::newRow("ASCII letters") << "Hello" << 0 << QByteArray("Hello");
        QTest::newRow("Finnish letters") << QString::fromUtf8("ÄäÖöÅå") << 0 << QByteArray("\x5b\x7b\x5c\x7c\x0e\x0f");
        QTest::newRow("@ $ _ are moved") << "@$_" << 0 << QByteArray("\x00\x02\x11", 3);
        // Each extension character costs two octets, the escape 0x1b followed by its code, so
        // these nine characters give eighteen octets.
        QTest::newRow("extension table")
            << QString::fromUtf8("€[]{}\\^~|") << 0
            << QByteArray("\x1b\x65\x1b\x3c\x1b\x3e\x1b\x28\x1b\x29\x1b\x2f\x1b\x14\x1b\x3d\x1b\x40");
        QTest::newRow("Greek capital") << QString::fromUtf8("Ω") << 0 << QByteArray("\x15");
        QTest::newRow("not GSM, Latin-1") << QString::fromUtf8("õ ¤") << 3 << QByteArray("\xf5\x20\xa4");
        // „ is missing from both sets, but GSM holds € through the escape, so GSM needs one '?'
        // against Latin-1's two. In the next row GSM lacks õ and ô as well, so Latin-1 wins with a
        // single '?'.
        QTest::newRow("neither: fewer ? wins (GSM)") << QString::fromUtf8("„€") << 0 << QByteArray("?\x1b\x65");
        QTest::newRow("neither: fewer ? wins (Latin-1)") << QString::fromUtf8("„õô") << 3 << QByteArray("?\xf5\xf4");
        QTest::newRow("empty") << "" << 0 << QByteArray();
    }
    void shortMessage()
    {
        QFETCH(QString, text);
        const ShortMessage m = encodeShortMessage(u32(text));
        QTEST(int(m.dataCoding), "dataCoding");
        QFETCH(QByteArray, octets);
        QCOMPARE(bytes(m.octets).toHex(' '), octets.toHex(' '));
    }

    // 160 extension characters take 320 octets, more than a short message holds.
    void overlongGsmFallsBackToLatin1()
    {
        const ShortMessage m = encodeShortMessage(u32(QString(160, QLatin1Char('['))));
        QCOMPARE(int(m.dataCoding), 3);
        QCOMPARE(bytes(m.octets), QByteArray(160, '['));
        // Worked limit: 126 escapes take 252 octets, and 'a' adds one for 253, so this stays GSM.
        // 127 escapes take 254 octets, so that message falls back to Latin-1 at one octet per '['.
        const ShortMessage fits = encodeShortMessage(u32(QString(126, QLatin1Char('[')) + "a"));
        QCOMPARE(int(fits.dataCoding), 0);
        QCOMPARE(fits.octets.size(), size_t(253));
        QCOMPARE(int(encodeShortMessage(u32(QString(127, QLatin1Char('[')))).dataCoding), 3);
    }

    void missingCharactersAreCounted()
    {
        // Starting at -1 makes the check prove that toGsm wrote the count.
        int missing = -1;
        QCOMPARE(bytes(toGsm(u32(QString::fromUtf8("a„b…")), &missing)), QByteArray("a?b?"));
        QCOMPARE(missing, 2);
    }
};

QTEST_GUILESS_MAIN(GsmTextTest)
#include "GsmTextTest.moc"
