#include "send/GatewayCall.h"

#include "support/TempDir.h"

#include <QTcpServer>
#include <QTest>

namespace {
QList<QByteArray> recordedArguments(const TempDir& d) { return d.read("viesti.dat.args").split('\n'); }
} // namespace

class GatewayCallTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { setGatewayLibraryName(QString()); }

    void passesTheEightArgumentsAndCopiesBack_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << "ok" << 0;
        QTest::newRow("failed") << QString::fromUtf8("käyttäjä") << 7;
    }
    void passesTheEightArgumentsAndCopiesBack()
    {
        QFETCH(QString, user);
        setGatewayLibraryName(QStringLiteral(FAKE_GATEWAY));
        TempDir d;
        GatewayCallArguments a;
        a.server = QStringLiteral("smsc.example:2775");
        a.userName = user;
        a.password = QString::fromUtf8("pässi");
        a.messageFile = d.file("viesti.dat");
        a.addressFile = d.file("$$$.dat");
        QTEST(int(callGateway(a)), "result");

        const QList<QByteArray> args = recordedArguments(d);
        QCOMPARE(args.value(0), QByteArray("smsc.example:2775"));
        QCOMPARE(args.value(1), user.toLatin1()); // Windows-1252: ä is 0xE4
        QCOMPARE(args.value(2), QByteArray("p\xe4ssi"));
        QCOMPARE(args.value(3), d.file("viesti.dat").toLocal8Bit());
        QCOMPARE(args.value(4), d.file("$$$.dat").toLocal8Bit());
        QCOMPARE(args.value(5), QByteArray("Lumora"));
        QCOMPARE(args.value(6), QByteArray("1167"));
        QCOMPARE(args.value(7), QByteArray("0"));

        // The library changed the first three strings in place; they come back.
        QCOMPARE(a.server, QStringLiteral("SMSC.EXAMPLE:2775"));
        QCOMPARE(a.userName, user.left(1));
        QCOMPARE(a.password, QString::fromUtf8("*ässi"));
        QVERIFY(!a.outcomes); // a library without the second entry tells nothing per address
    }

    void missingLibraryOrEntryRaisesTheError_data()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("no such library") << "liblumora_nosuchgateway.so";
        QTest::newRow("no entry") << NO_ENTRY_GATEWAY;
    }
    void missingLibraryOrEntryRaisesTheError()
    {
        QFETCH(QString, library);
        setGatewayLibraryName(library);
        GatewayCallArguments a;
        QVERIFY_THROWS_EXCEPTION(GatewayCallError, callGateway(a));
        // The next call tries the load again: a library installed meanwhile is used.
        setGatewayLibraryName(QStringLiteral(FAKE_GATEWAY));
        TempDir d;
        a.userName = "ok";
        a.messageFile = d.file("viesti.dat");
        QCOMPARE(int(callGateway(a)), 0);
    }

    // By default the real library is found by its bare name through the library
    // search; a server that does not listen gives its no-connection result.
    void defaultLibraryFoundBySearch()
    {
        QCOMPARE(gatewayLibraryName(), QStringLiteral("libsendual.so"));
        QTcpServer s;
        QVERIFY(s.listen(QHostAddress::LocalHost, 0));
        const quint16 port = s.serverPort();
        s.close();
        TempDir d;
        d.write("viesti.dat", "Hei\r\n0401\r\n");
        d.write("$$$.dat", "0402\r\n");
        GatewayCallArguments a;
        a.server = QStringLiteral("127.0.0.1:%1").arg(port);
        a.userName = "lumora";
        a.password = "secret";
        a.messageFile = d.file("viesti.dat");
        a.addressFile = d.file("$$$.dat");
        QCOMPARE(int(callGateway(a)), 2);
        QCOMPARE(a.server, QStringLiteral("127.0.0.1:%1").arg(port));
        // The real library tells what became of the one address: never submitted.
        QVERIFY(a.outcomes);
        QCOMPARE(a.outcomes->size(), size_t(1));
        QCOMPARE(a.outcomes->front().state, GatewayAddressOutcome::State::NotAttempted);
    }
};

QTEST_GUILESS_MAIN(GatewayCallTest)
#include "GatewayCallTest.moc"
