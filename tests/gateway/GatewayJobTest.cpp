/*
 * Checks the pure helpers behind the gateway call: turning the server text into a host and port,
 * splitting file bytes into lines, and reading the message and address files. The varying cases
 * are table-driven, with QFETCH taking one row at a time and comparing it with the expected
 * columns. A parse failure is an empty optional, so a row marked invalid stops after the boolean
 * check. The file checks write real files into a temporary folder, then plant a FIFO and pass a
 * folder to show that paths other than regular files are rejected without blocking.
 */
#include "GatewayJob.h"

#include "support/PlantedFifo.h"
#include "support/TempDir.h"

#include <QTest>

using namespace sendual;

class GatewayJobTest : public QObject {
    Q_OBJECT
private slots:
    void server_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("defaultPort");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("port");
        // Each row pairs server text with a port argument. A port written in the text overrides
        // the argument, as the second row shows with 2775 taking the place of 1167.
        QTest::newRow("host, port argument") << "smsc.example" << 1167 << true << "smsc.example" << 1167;
        QTest::newRow("host:port wins") << "127.0.0.1:2775" << 1167 << true << "127.0.0.1" << 2775;
        QTest::newRow("spaces around") << "  10.0.0.1:99  " << 1167 << true << "10.0.0.1" << 99;
        // A port argument of zero or below falls back to 2775 rather than failing.
        QTest::newRow("port argument 0") << "h" << 0 << true << "h" << 2775;
        QTest::newRow("negative port argument") << "h" << -5 << true << "h" << 2775;
        // Brackets mark an IPv6 host, so its colons are not read as a port separator. Without
        // brackets, as in fe80::1, the whole text is the host and the argument port is kept.
        QTest::newRow("bracketed IPv6 with port") << "[::1]:3000" << 1167 << true << "::1" << 3000;
        QTest::newRow("bracketed IPv6") << "[::1]" << 1167 << true << "::1" << 1167;
        QTest::newRow("bare IPv6") << "fe80::1" << 1167 << true << "fe80::1" << 1167;
        // A port in the text must lie in 1..65535. 65535 passes, while 65536 and 0 fail instead of
        // wrapping or defaulting.
        QTest::newRow("port 65535") << "h:65535" << 1 << true << "h" << 65535;
        QTest::newRow("port 65536") << "h:65536" << 1 << false << "" << 0;
        QTest::newRow("port 0") << "h:0" << 1 << false << "" << 0;
        QTest::newRow("port not a number") << "h:x1" << 1 << false << "" << 0;
        QTest::newRow("empty port") << "h:" << 1 << false << "" << 0;
        QTest::newRow("empty") << "" << 1 << false << "" << 0;
        // Text with no host, or with a bracket that is never closed, is rejected even when a valid
        // port follows.
        QTest::newRow("port only") << ":2775" << 1 << false << "" << 0;
        QTest::newRow("unclosed bracket") << "[::1:5" << 1 << false << "" << 0;
    }
    void server()
    {
        QFETCH(QString, text);
        QFETCH(int, defaultPort);
        QFETCH(bool, valid);
        const auto a = parseServer(text.toStdString(), defaultPort);
        QCOMPARE(bool(a), valid);
        // Host and port are compared only for rows that parsed, because an invalid row leaves
        // nothing to dereference.
        if (!a)
            return;
        QTEST(QString::fromStdString(a->host), "host");
        QTEST(a->port, "port");
    }

    void lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        // Lines end at LF, and one CR just before it is dropped. A final line with no terminator
        // still counts, but a trailing terminator adds no empty line, so "a\r\nb\r\n" gives two
        // lines, not three.
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("last line open") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        QTest::newRow("LF alone") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{"a", "", "b"};
        // A CR that is not followed by LF stays part of the line.
        QTest::newRow("CR inside a line stays") << QByteArray("a\rb\r\n") << QStringList{"a\rb"};
        QTest::newRow("nothing") << QByteArray() << QStringList{};
    }
    void lines()
    {
        QFETCH(QByteArray, bytes);
        QStringList got;
        for (const std::string& l : splitLines(bytes.toStdString()))
            got << QString::fromStdString(l);
        QTEST(got, "lines");
    }

    void files()
    {
        TempDir d;
        // Reading keeps the file byte for byte: the message line's '{' and 0x11 reach m->message
        // undecoded, so reading does no character decoding.
        d.write("viesti.dat", "Hei {iti\x11\r\n358401234567\r\n");
        const auto m = readMessageFile(d.file("viesti.dat").toStdString());
        QVERIFY(m);
        QCOMPARE(QByteArray::fromStdString(m->message), QByteArray("Hei {iti\x11"));
        QCOMPARE(QByteArray::fromStdString(m->sender), QByteArray("358401234567"));

        // A message file with a single line is accepted with an empty sender, while an empty or
        // missing file gives no result at all.
        d.write("nosender.dat", "Hei\r\n");
        QVERIFY(readMessageFile(d.file("nosender.dat").toStdString())->sender.empty());
        d.write("empty.dat", "");
        QVERIFY(!readMessageFile(d.file("empty.dat").toStdString()));
        QVERIFY(!readMessageFile(d.file("missing.dat").toStdString()));
        QVERIFY(!readAddressFile(d.file("missing.dat").toStdString()));
        // Address lines also keep control bytes such as 0x1d. The literal is split so the hex
        // escape ends before the digit 9; otherwise it would read as one longer escape.
        d.write("$$$.dat", "0401\r\n0402\x1d"
                           "9\r\n");
        const auto a = readAddressFile(d.file("$$$.dat").toStdString());
        QVERIFY(a);
        QCOMPARE(a->size(), size_t(2));
        QCOMPARE(QByteArray::fromStdString((*a)[1]), QByteArray("0402\x1d"
                                                                "9"));

        // Anything but a regular file fails at once: a FIFO no one writes would
        // block the call for good, a folder is no file.
        PlantedFifo fifo(d.file("fifo.dat"));
        QVERIFY(fifo.made());
        QVERIFY(!readAddressFile(d.file("fifo.dat").toStdString()));
        QVERIFY(!readMessageFile(d.file("fifo.dat").toStdString()));
        QVERIFY(!fifo.rescued());
        QVERIFY(!readAddressFile(d.path().toStdString()));
    }
};

QTEST_GUILESS_MAIN(GatewayJobTest)
#include "GatewayJobTest.moc"
