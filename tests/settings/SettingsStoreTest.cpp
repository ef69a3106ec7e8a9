/*
 * Tests the settings store round trip. WriteSetting trims the section, key and value, then writes
 * CRLF lines in cp1252. ReadSetting matches the section regardless of case and reports the value's
 * length. A blank value deletes the key. A data-driven test checks that EncodeStoredText keeps the
 * length, undoes itself when applied twice, and yields fixed cp1252 bytes.
 */
#include "settings/SettingsStore.h"

#include "platform/Cp1252.h"
#include "support/TempDir.h"

#include <QTest>

class SettingsStoreTest : public QObject {
    Q_OBJECT
private slots:
    void writeTrimsAndEmptyDeletes()
    {
        TempDir d;
        const QString f = d.file("lumora.ini");
        QVERIFY(WriteSetting(" Lumora ", QString::fromUtf8(" lähettäjä "), "  0401234 ", f));
        // Each ä in the key is stored as a single byte, so the file is written in cp1252 rather
        // than UTF-8.
        QCOMPARE(d.read("lumora.ini"), QByteArray("[Lumora]\r\nl\xe4hett\xe4j\xe4=0401234\r\n"));
        int n = -1;
        // The section is looked up in upper case to show matching ignores case, and n receives the
        // value's length, seven characters.
        QCOMPARE(ReadSetting("LUMORA", QString::fromUtf8("lähettäjä"), f, 4096, &n), QString("0401234"));
        QCOMPARE(n, 7);
        // A value of only blanks trims to empty and removes the key, leaving just the section
        // header.
        QVERIFY(WriteSetting("Lumora", QString::fromUtf8("lähettäjä"), "   ", f));
        QCOMPARE(d.read("lumora.ini"), QByteArray("[Lumora]\r\n"));
        QCOMPARE(ReadSetting("Lumora", QString::fromUtf8("lähettäjä"), f, 4096, &n), QString());
        // After a missing key, n is reset to 0, not left at its earlier value.
        QCOMPARE(n, 0);
    }

    void encodeIsSelfInverse_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("empty") << QString() << QByteArray();
        // masks 2,3,4,5,6,7,1,2
        QTest::newRow("aaaaaaaa") << QString("aaaaaaaa") << QByteArray("cbedgf`c");
        QTest::newRow("cp1252") << QString::fromUtf8("ä€") << QByteArray("\xe6\x83");
    }
    void encodeIsSelfInverse()
    {
        QFETCH(QString, plain);
        QFETCH(QByteArray, encoded);
        const QString e = EncodeStoredText(plain);
        // The encoding works per character, so the output is exactly as long as the input.
        QCOMPARE(e.size(), plain.size());
        QCOMPARE(EncodeStoredText(e), plain);
        // Comparing raw cp1252 bytes pins the encoded form itself, not just the fact that it
        // reverses.
        QCOMPARE(cp1252::encode(e), encoded);
    }
};

QTEST_APPLESS_MAIN(SettingsStoreTest)
#include "SettingsStoreTest.moc"
