/*
 * Unit checks of DataCardPeer, an in-process card that answers each chunk given to receive with
 * the card's reply. In the dialogue, at*c enters message mode and SCA= sets the centre. Then send
 * asks for a number, the number brings the message prompt, and the text ended by Ctrl-Z is checked
 * and recorded, while Escape abandons it. Options make the peer refuse a centre, withhold a
 * prompt, answer ERROR after a message, or stay silent. messages(), delivered(), commands() and
 * received() expose what it saw.
 */
#include "simulator/DataCardPeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// Brings a peer to the message prompt for `number`.
QByteArray toPrompt(DataCardPeer& peer, const QByteArray& number = "0401111111")
{
    // Each reply is appended, so a caller gets the whole exchange that led up to the prompt.
    QByteArray out = peer.receive("at*c\r");
    out += peer.receive("SCA=+358405202000\r");
    out += peer.receive("send\r");
    return out + peer.receive(number + '\r');
}
} // namespace

class DataCardPeerTest : public QObject {
    Q_OBJECT
private slots:
    void dialogue()
    {
        DataCardPeer peer;
        QVERIFY(peer.receive("at*c\r").endsWith("SMS>"));
        QVERIFY(peer.receive("SCA=+358405202000\r").endsWith("SMS>"));
        QVERIFY(peer.receive("send\r").contains("TO (TEL.NO):"));
        QVERIFY(peer.receive("0401111111\r").endsWith("QUIT):"));
        // The message bytes are ended by 0x1a rather than a CR.
        const QByteArray answer = peer.receive("Hei \x84\x94\x1a");
        QVERIFY(answer.endsWith("SMS>"));
        QVERIFY(!answer.contains("ERROR"));
        QVERIFY(peer.receive("Exit\r").contains("OK"));
        QCOMPARE(peer.delivered().size(), 1);
        const CardMessage m = peer.delivered().first();
        QCOMPARE(m.to, QByteArray("0401111111"));
        QCOMPARE(m.centre, QByteArray("+358405202000"));
        QCOMPARE(m.text(), QString("Hei äö"));
        const QJsonObject o = QJsonDocument::fromJson(m.json()).object();
        QCOMPARE(o.value("status").toString(), QString("delivered"));
        QCOMPARE(o.value("to").toString(), QString("0401111111"));
        QCOMPARE(o.value("text").toString(), QString("Hei äö"));
        // "Hei äö" is six characters, and six card bytes on the line.
        QCOMPARE(o.value("length").toInt(), 6);
        // json() is a single line, so a log can hold one message per line.
        QVERIFY(!m.json().contains('\n'));
    }

    void answersArriveAcrossSplitReads()
    {
        DataCardPeer peer;
        QByteArray out;
        // Feeding one byte per call shows that the peer buffers partial input and answers only
        // when a CR completes a command.
        for (const char c : QByteArray("at*c\rsend\r040\r"))
            out += peer.receive(QByteArray(1, c));
        QVERIFY(out.contains("SMS>"));
        QVERIFY(out.contains("TO (TEL.NO):"));
        QVERIFY(out.endsWith("QUIT):"));
    }

    void messageChecks_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<bool>("accepted");
        // 160 bytes is the largest message accepted; one byte more is refused.
        QTest::newRow("160 bytes") << QByteArray(160, 'x') << true;
        QTest::newRow("161 bytes") << QByteArray(161, 'x') << false;
        QTest::newRow("carriage return") << QByteArray("a\rb") << false;
        QTest::newRow("line feed") << QByteArray("a\nb") << false;
        QTest::newRow("tab") << QByteArray("a\tb") << false;
        QTest::newRow("cp437 letters") << QByteArray("\x8e\x99\x8f\x84\x94\x86\x81\xa4") << true;
        QTest::newRow("Windows-1252 a umlaut") << QByteArray("\xe4") << false;
        QTest::newRow("cp437 pound sign") << QByteArray("\x9c") << false;
        // Even an empty message is recorded and refused.
        QTest::newRow("empty") << QByteArray() << false;
    }
    void messageChecks()
    {
        QFETCH(QByteArray, message);
        QFETCH(bool, accepted);
        DataCardPeer peer;
        QList<QByteArray> logged;
        peer.onMessage = [&](const CardMessage& m) { logged += m.json(); };
        toPrompt(peer);
        const QByteArray answer = peer.receive(message + '\x1a');
        // A refused message still ends with the SMS> prompt and is recorded with delivered false
        // and a problem text. onMessage fires once whether the message was accepted or refused.
        QCOMPARE(answer.contains("ERROR"), !accepted);
        QVERIFY(answer.endsWith("SMS>"));
        QCOMPARE(peer.messages().size(), 1);
        QCOMPARE(peer.messages().first().delivered, accepted);
        QCOMPARE(peer.messages().first().problem.isEmpty(), accepted);
        QCOMPARE(logged.size(), 1);
    }

    void toldFaults()
    {
        DataCardPeerOptions o;
        o.refuseCentre.insert("+358400000000");
        o.noPromptFor.insert("0402222222");
        o.errorAfterMessageFor.insert("0403333333");
        DataCardPeer peer(o);
        peer.receive("at*c\r");
        QVERIFY(peer.receive("SCA=+358400000000\r").contains("ERROR"));
        // A centre number with a space is refused even though no option names it.
        QVERIFY(peer.receive("SCA=+35840 5202000\r").contains("ERROR"));
        QVERIFY(!peer.receive("SCA=+358405202000\r").contains("ERROR"));
        peer.receive("send\r");
        // With no prompt the peer stays ready, and the next send is answered normally.
        QVERIFY(!peer.receive("0402222222\r").contains("QUIT):"));
        QVERIFY(peer.receive("send\r").contains("TO (TEL.NO):"));
        QVERIFY(peer.receive("0403333333\r").contains("QUIT):"));
        // The prompt was given, but the message is answered with ERROR and nothing is delivered.
        QVERIFY(peer.receive("Hei\x1a").contains("ERROR"));
        QCOMPARE(peer.delivered().size(), 0);

        DataCardPeerOptions all;
        all.errorAfterEveryMessage = true;
        DataCardPeer every(all);
        toPrompt(every);
        QVERIFY(every.receive("Hei\x1a").contains("ERROR"));
    }

    void silentCardAnswersNothing()
    {
        DataCardPeerOptions o;
        o.silent = true;
        DataCardPeer peer(o);
        QVERIFY(peer.receive("at*c\r").isEmpty());
        QVERIFY(peer.receive("send\r").isEmpty());
        // received() keeps every byte fed in, even while the peer stays silent.
        QCOMPARE(peer.received(), QByteArray("at*c\rsend\r"));
    }

    void messageWithoutServiceCentreIsRefused()
    {
        DataCardPeer peer;
        peer.receive("at*c\r");
        peer.receive("send\r");
        peer.receive("0401111111\r");
        QVERIFY(peer.receive("Hei\x1a").contains("ERROR"));
        // A message sent before any SCA= is recorded as refused with this problem text.
        QCOMPARE(peer.messages().first().problem, QString("no service centre set"));
    }

    void commandsOutsideMessageModeAreNotMessages()
    {
        DataCardPeer peer;
        // send is understood only in message mode; Exit leaves that mode.
        QVERIFY(peer.receive("send\r").contains("ERROR")); // not yet in message mode
        peer.receive("at*c\r");
        QVERIFY(peer.receive("Exit\r").contains("OK"));
        QVERIFY(peer.receive("send\r").contains("ERROR")); // left message mode again
        QVERIFY(peer.messages().isEmpty());
    }

    void escapeAbandonsTheMessage()
    {
        DataCardPeer peer;
        toPrompt(peer);
        // Escape returns to the prompt without recording a message, and a new send still works.
        QVERIFY(peer.receive("Hei\x1b").endsWith("SMS>"));
        QVERIFY(peer.messages().isEmpty());
        QVERIFY(peer.receive("send\r").contains("TO (TEL.NO):"));
    }
};

QTEST_APPLESS_MAIN(DataCardPeerTest)
#include "DataCardPeerTest.moc"
