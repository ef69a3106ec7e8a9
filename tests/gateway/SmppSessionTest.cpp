// The client session on the wire (socket options, how requests are written)
// and the test server's reading of submit_sm, against the test SMPP server.
#include "SmppClient.h"
#include "SmppServerProcess.h"
#include "sendual.h"

#include <QTest>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

using namespace sendual;

namespace {

// A deadline five seconds ahead, used for each send and receive.
SmppConnection::Clock::time_point soon() { return SmppConnection::Clock::now() + std::chrono::seconds(5); }

// Number of whole PDUs in one write; -1 when the write ends inside a PDU.
int pduCount(const Bytes& w, uint32_t commandId)
{
    int n = 0;
    size_t at = 0;
    while (at + 16 <= w.size()) {
        const PduHeader h = readHeader(w.data() + at);
        // The length check also stops the loop: a length below 16 would never move at past the
        // header it has just read.
        if (h.commandId != commandId || h.length < 16)
            return -1;
        at += h.length;
        ++n;
    }
    // If the last PDU ends beyond the write, at overshoots the size and the write counts as ending
    // inside a PDU.
    return at == w.size() ? n : -1;
}

} // namespace

class SmppSessionTest : public QObject {
    Q_OBJECT
private slots:
    void serverReadsEveryDataCoding_data()
    {
        QTest::addColumn<int>("dataCoding");
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text"); // null: recorded as hex only
        // A null string expects no "text" field; QString("") in the empty IA5 row is not null, so
        // that row expects an empty text.
        const QString hexOnly;
        QTest::newRow("GSM default") << 0 << QByteArray("Hei\x1b\x28", 5) << true << QString("Hei{");
        QTest::newRow("IA5") << 1 << QByteArray("Hi {x}") << true << QString("Hi {x}");
        QTest::newRow("octets 2") << 2 << QByteArray("\x00\xff\x10", 3) << true << hexOnly;
        QTest::newRow("Latin-1") << 3 << QByteArray("Caf\xe9") << true << QString::fromUtf8("Café");
        QTest::newRow("octets 4") << 4 << QByteArray("\x01\x02") << true << hexOnly;
        QTest::newRow("JIS") << 5 << QByteArray("\x30\x22") << true << hexOnly;
        QTest::newRow("Cyrillic") << 6 << QByteArray("\xb0\xb1") << true << hexOnly;
        QTest::newRow("Hebrew") << 7 << QByteArray("\xe0\xe1") << true << hexOnly;
        QTest::newRow("UCS-2") << 8 << QByteArray("\x04\x16\x20\xac", 4) << true << QString::fromUtf8("Ж€");
        QTest::newRow("pictogram") << 9 << QByteArray("\x01") << true << hexOnly;
        QTest::newRow("music codes") << 10 << QByteArray("\x1b\x24") << true << hexOnly;
        QTest::newRow("extended kanji") << 13 << QByteArray("\x21\x21") << true << hexOnly;
        QTest::newRow("KS C 5601") << 14 << QByteArray("\xb0\xa1") << true << hexOnly;
        QTest::newRow("message class, GSM") << 0xF1 << QByteArray("Moi") << true << QString("Moi");
        QTest::newRow("message class, 8-bit") << 0xF5 << QByteArray("\x80") << true << hexOnly;
        QTest::newRow("empty IA5") << 1 << QByteArray() << true << QString("");
        // Octets that do not fit the named coding must be refused by the server with generic_nack
        // and one "error" event, never recorded as a message.
        QTest::newRow("IA5 above 7 bits") << 1 << QByteArray("a\x80") << false << hexOnly;
        QTest::newRow("GSM above 7 bits") << 0 << QByteArray("a\x80") << false << hexOnly;
        QTest::newRow("UCS-2 odd length") << 8 << QByteArray("\x00\x41\x00", 3) << false << hexOnly;
    }
    void serverReadsEveryDataCoding()
    {
        QFETCH(int, dataCoding);
        QFETCH(QByteArray, octets);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        SmppServerProcess s;
        QVERIFY(s.started());
        SmppConnection c;
        QVERIFY(c.connect({"127.0.0.1", s.port()}, std::chrono::seconds(5)));
        Bytes answer;
        QVERIFY(c.send(encodeBindTransmitter(1, "lumora", "secret", ""), soon()));
        QCOMPARE(c.receive(&answer, soon()), SmppConnection::Read::Pdu);
        QCOMPARE(readHeader(answer.data()).commandId, cmd::bindTransmitterResp);
        // The source is also classified as a destination, so it gets the ton and npi of a digit
        // string.
        const Bytes submit = encodeSubmitSm(2, classifyDestination("358401234567"), classifyDestination("0401111111"),
                                            uint8_t(dataCoding), Bytes(octets.begin(), octets.end()));
        QVERIFY(!submit.empty());
        QVERIFY(c.send(submit, soon()));
        QCOMPARE(c.receive(&answer, soon()), SmppConnection::Read::Pdu);
        const PduHeader h = readHeader(answer.data());
        // The sequence is checked before the command id, so that both a nack and an answer must
        // carry the submit's sequence number 2.
        QCOMPARE(h.sequence, 2u);
        if (!accepted) {
            QCOMPARE(h.commandId, cmd::genericNack);
            QVERIFY(s.events("message").isEmpty());
            QCOMPARE(s.events("error").size(), 1);
            return;
        }
        QCOMPARE(h.commandId, cmd::submitSmResp);
        QCOMPARE(h.status, 0u);
        const auto messages = s.events("message");
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].value("data_coding").toInt(), dataCoding);
        // The recorded short_message is always the hex of the octets that were sent, whatever the
        // coding.
        QCOMPARE(messages[0].value("short_message").toString(), QString::fromLatin1(octets.toHex()));
        QCOMPARE(messages[0].contains("text"), !text.isNull());
        if (!text.isNull())
            QCOMPARE(messages[0].value("text").toString(), text);
        QVERIFY(s.events("error").isEmpty());
    }

    // Nagle's algorithm would hold each small request back until the server
    // acknowledges the one before; a window of requests goes out as one write.
    void sessionWritesEachWindowAtOnce_data()
    {
        QTest::addColumn<int>("recipients");
        QTest::addColumn<int>("window");
        QTest::newRow("fewer than a window") << 3 << 10;
        QTest::newRow("several windows") << 25 << 10;
        QTest::newRow("one at a time") << 4 << 1;
    }
    void sessionWritesEachWindowAtOnce()
    {
        QFETCH(int, recipients);
        QFETCH(int, window);
        SmppServerProcess s;
        QVERIFY(s.started());
        SessionJob job;
        job.server = {"127.0.0.1", s.port()};
        job.systemId = "lumora";
        job.password = "secret";
        job.source = classifyDestination("358401234567");
        job.message = encodeShortMessage(U"Hei");
        // Each recipient gets a distinct number: "04011" followed by 10000 + i.
        for (int i = 0; i < recipients; ++i)
            job.destinations.push_back("04011" + std::to_string(10000 + i));
        std::vector<Bytes> writes;
        std::vector<int> noDelay;
        SessionOptions options;
        options.window = size_t(window);
        // The hook runs for each write with the socket's descriptor, so TCP_NODELAY is read
        // exactly as it was set when that write went out.
        options.onWrite = [&](int fd, const uint8_t* data, size_t size) {
            writes.emplace_back(data, data + size);
            int on = 0;
            socklen_t len = sizeof on;
            // -1 records a failed getsockopt, and the check below treats it as a failure just as
            // it treats an off flag.
            noDelay.push_back(::getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, &len) == 0 ? on : -1);
        };
        QCOMPARE(runSession(job, options), int(SENDUAL_OK));
        QCOMPARE(s.events("message").size(), recipients);

        QVERIFY(writes.size() >= 3); // bind, submits, unbind
        for (int on : noDelay)
            QVERIFY(on != 0 && on != -1);
        // The bind must go out alone, and the unbind must be alone in the last write.
        QCOMPARE(pduCount(writes.front(), cmd::bindTransmitter), 1);
        QCOMPARE(pduCount(writes.back(), cmd::unbind), 1);
        // With 25 recipients and a window of 10, the first submit write holds 10; with 3 and 10 it
        // holds all 3.
        QCOMPARE(pduCount(writes[1], cmd::submitSm), std::min(recipients, window));
        int submits = 0;
        // Every write between the bind and the unbind must hold only submit_sm PDUs, between 1 and
        // window of them. A mixed write gives -1 and fails the lower bound.
        for (size_t i = 1; i + 1 < writes.size(); ++i) {
            const int n = pduCount(writes[i], cmd::submitSm);
            QVERIFY(n >= 1 && n <= window);
            submits += n;
        }
        QCOMPARE(submits, recipients);
    }
};

QTEST_GUILESS_MAIN(SmppSessionTest)
#include "SmppSessionTest.moc"
