/*
 * Checks that LibraryLoader loads a shared library only at the first symbol lookup. Failures
 * surface as a LibraryLoadError whose text names the library and, when a symbol is missing, the
 * entry too.
 */
#include "platform/LibraryLoader.h"

#include <QTest>

// The fakes folder is on LD_LIBRARY_PATH (set by ctest), so bare names go
// through the system's library search exactly as the program's do.
class LibraryLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void bareNameFoundBySearchPath()
    {
        LibraryLoader l(QStringLiteral("liblumora_fakegateway.so"));
        // Construction alone loads nothing; the first resolve triggers the load.
        QVERIFY(!l.isLoaded());
        QVERIFY(l.resolve("sendual_ordinal1"));
        QVERIFY(l.isLoaded());
    }

    void failures_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QString>("messagePart");
        QTest::newRow("library missing") << "liblumora_nosuchgateway.so" << QByteArray("sendual_ordinal1")
                                         << "cannot load liblumora_nosuchgateway.so";
        // This library loads but lacks the symbol, so its message names the entry instead of
        // reporting a load failure.
        QTest::newRow("entry missing") << "liblumora_noentrygateway.so" << QByteArray("sendual_ordinal1")
                                       << "liblumora_noentrygateway.so has no entry sendual_ordinal1";
        QTest::newRow("path missing") << "/nonexistent/libx.so" << QByteArray("x")
                                      << "cannot load /nonexistent/libx.so";
    }
    void failures()
    {
        QFETCH(QString, library);
        QFETCH(QByteArray, symbol);
        QFETCH(QString, messagePart);
        LibraryLoader l(library);
        try {
            l.resolve(symbol.constData());
            // Reached only if resolve returned instead of throwing.
            QFAIL("no error raised");
        } catch (const LibraryLoadError& e) {
            QVERIFY2(QString::fromLocal8Bit(e.what()).contains(messagePart), e.what());
        }
    }
};

QTEST_GUILESS_MAIN(LibraryLoaderTest)
#include "LibraryLoaderTest.moc"
