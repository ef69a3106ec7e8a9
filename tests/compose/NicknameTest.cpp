/*
 * Checks the text rules that put a nickname in front of a message and that swap the message's
 * body. It then checks storing the nickname in an ini file and reading it back. The prefix is
 * everything before the first slash; a message without a slash is all body. The store tests
 * compare the exact bytes written, including the CR LF line ends and the windows-1252 letters, in
 * a temporary directory.
 */
#include "compose/Nickname.h"

#include "settings/SettingsStore.h"
#include "support/TempDir.h"

#include <QTest>

class NicknameTest : public QObject {
    Q_OBJECT
private slots:
    void replacesThePrefix_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QString>("expected");
        // The nickname replaces the text before the first slash. With no slash it goes in front
        // with a slash of its own, so an empty message becomes the nickname and a slash.
        QTest::newRow("change nickname") << "Kalle/Tervetuloa"
                                         << "Ville"
                                         << "Ville/Tervetuloa";
        QTest::newRow("message without slash") << "Tervetuloa"
                                               << "Ville"
                                               << "Ville/Tervetuloa";
        QTest::newRow("empty message") << ""
                                       << "Ville"
                                       << "Ville/";
        QTest::newRow("only the prefix") << "Kalle/"
                                         << "Ville"
                                         << "Ville/";
        QTest::newRow("first slash ends the prefix") << "P/Q"
                                                     << "N"
                                                     << "N/Q";
        QTest::newRow("later slashes stay") << "a/b/c/d"
                                            << "N"
                                            << "N/b/c/d";
        // A nickname holding a slash leaves its tail in the body: P/Q before B gives P/Q/B. The
        // next nickname, C, then replaces only P, giving C/Q/B.
        QTest::newRow("nickname with slash") << "B"
                                             << "P/Q"
                                             << "P/Q/B";
        QTest::newRow("then another nickname") << "P/Q/B"
                                               << "C"
                                               << "C/Q/B";
        // An empty nickname leaves the message as it is, old prefix included.
        QTest::newRow("empty nickname changes nothing") << "Kalle/Terve"
                                                        << ""
                                                        << "Kalle/Terve";
        QTest::newRow("leading slash") << "/body"
                                       << "N"
                                       << "N/body";
        QTest::newRow("line break in body")
            << "K/a\r\nb" << QString::fromUtf8("Jöns") << QString::fromUtf8("Jöns/a\r\nb");
    }
    void replacesThePrefix()
    {
        QFETCH(QString, message);
        QFETCH(QString, nickname);
        QFETCH(QString, expected);
        QCOMPARE(replaceNicknamePrefix(message, nickname), expected);
    }

    void replacesTheBody_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("expected");
        // The body is everything after the first slash, so later slashes go with the old body.
        // Without a slash the whole message is replaced.
        QTest::newRow("prefix stays") << "N/B"
                                      << "T"
                                      << "N/T";
        QTest::newRow("no slash: replaced whole") << "B"
                                                  << "T"
                                                  << "T";
        QTest::newRow("empty message") << ""
                                       << "T"
                                       << "T";
        QTest::newRow("only prefix") << "N/"
                                     << "T"
                                     << "N/T";
        QTest::newRow("first slash only") << "P/Q/B"
                                          << "T"
                                          << "P/T";
        QTest::newRow("empty body") << "N/B"
                                    << ""
                                    << "N/";
    }
    void replacesTheBody()
    {
        QFETCH(QString, message);
        QFETCH(QString, body);
        QFETCH(QString, expected);
        QCOMPARE(replaceMessageBody(message, body), expected);
    }

    void storesAndReads_data()
    {
        QTest::addColumn<QString>("nickname");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("readBack");
        // Each row writes into an empty directory, so the file holds only the section and the one
        // key.
        QTest::newRow("plain") << "Kalle" << QByteArray("[Lumora]\r\nNimimerkki=Kalle\r\n") << "Kalle";
        QTest::newRow("windows-1252") << QString::fromUtf8("Åsa-Märta")
                                      << QByteArray("[Lumora]\r\nNimimerkki=\xc5sa-M\xe4rta\r\n")
                                      << QString::fromUtf8("Åsa-Märta");
        QTest::newRow("with slash") << "P/Q" << QByteArray("[Lumora]\r\nNimimerkki=P/Q\r\n") << "P/Q";
        // An empty nickname keeps the key, with an empty value.
        QTest::newRow("empty") << "" << QByteArray("[Lumora]\r\nNimimerkki=\r\n") << "";
        // A nickname of two spaces is stored as an empty value and reads back empty.
        QTest::newRow("spaces") << "  " << QByteArray("[Lumora]\r\nNimimerkki=\r\n") << "";
    }
    void storesAndReads()
    {
        QFETCH(QString, nickname);
        QFETCH(QByteArray, file);
        QFETCH(QString, readBack);
        TempDir d;
        const QString ini = d.file("lumora.ini");
        QVERIFY(storeNickname(nickname, ini));
        QCOMPARE(d.read("lumora.ini"), file);
        QCOMPARE(readStoredNickname(ini), readBack);
    }

    void emptyNicknameReplacesAStoredOne()
    {
        TempDir d;
        const QString ini = d.file("lumora.ini");
        // Storing into an existing file changes only the value of its key; the other keys and
        // their order stay as they were.
        d.write("lumora.ini", "[Lumora]\r\npolku=/data\r\nNimimerkki=Kalle\r\nAsetustiedosto=gsm.ini\r\n");
        QVERIFY(storeNickname("", ini));
        QCOMPARE(d.read("lumora.ini"),
                 QByteArray("[Lumora]\r\npolku=/data\r\nNimimerkki=\r\nAsetustiedosto=gsm.ini\r\n"));
        QCOMPARE(readStoredNickname(ini), QString());
    }

    void readsWithCapacity200()
    {
        TempDir d;
        d.write("lumora.ini", "[Lumora]\r\nNimimerkki=" + QByteArray(250, 'n') + "\r\n");
        // Reads are capped: a stored value of 250 characters comes back as its first 199. A
        // missing file reads as empty.
        QCOMPARE(readStoredNickname(d.file("lumora.ini")), QString(199, 'n'));
        QCOMPARE(readStoredNickname(d.file("missing.ini")), QString());
    }
};

QTEST_APPLESS_MAIN(NicknameTest)
#include "NicknameTest.moc"
