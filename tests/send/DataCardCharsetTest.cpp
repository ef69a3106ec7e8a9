/*
 * Table-driven checks of ToCardCharacterSet, which turns message text into the bytes sent to the
 * data card. A listed set of letters get their own card bytes. CR LF and a lone CR each become one
 * space, and a lone LF is dropped. Other characters keep their Windows-1252 byte, and a character
 * with none becomes a question mark.
 */
#include "send/DataCard.h"

#include <QTest>

class DataCardCharsetTest : public QObject {
    Q_OBJECT
private slots:
    void toCardCharacterSet_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain ascii") << QString("Hello, 123 !?") << QByteArray("Hello, 123 !?");
        QTest::newRow("empty") << QString() << QByteArray();
        QTest::newRow("six letters") << QString("ÄÖÅäöå") << QByteArray("\x8e\x99\x8f\x84\x94\x86");
        QTest::newRow("CR LF is one space") << QString("a\r\nb") << QByteArray("a b");
        QTest::newRow("lone CR") << QString("a\rb") << QByteArray("a b");
        QTest::newRow("lone LF dropped") << QString("a\nb") << QByteArray("ab");
        // Each CR LF pair becomes a single space, so two blank lines give two spaces.
        QTest::newRow("blank lines") << QString("\r\n\r\n") << QByteArray("  ");
        // Other characters keep their Windows-1252 byte.
        QTest::newRow("other latin letters") << QString("éüÜ") << QByteArray("\xe9\xfc\xdc");
        QTest::newRow("euro sign") << QString("5€") << QByteArray("5\x80");
        QTest::newRow("no Windows-1252 code") << QString("a\u4e2db") << QByteArray("a?b");
        QTest::newRow("beyond the basic plane") << QString("a\U0001F600b") << QByteArray("a?b");
        // A surrogate without its pair becomes one '?', just like a whole character beyond the
        // basic plane.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) + "b" << QByteArray("?b");
    }
    void toCardCharacterSet()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ToCardCharacterSet(text), bytes);
    }
};

QTEST_APPLESS_MAIN(DataCardCharsetTest)
#include "DataCardCharsetTest.moc"
