// The simulator's GSM phone, driven byte by byte with PDUs from the program's
// encoder.
#include "PhonePeer.h"

#include "send/SmsPdu.h"

#include <QTest>

namespace {

// Wraps a PhonePeer directly. Its writer gathers every byte the peer sends into out, and its
// closer sets closed. Because the peer answers within received(), each call can return the reply
// as soon as received() has returned.
struct Phone {
    explicit Phone(PhonePeer::Options o = {}) : peer(std::move(o))
    {
        peer.setWriter([this](const QByteArray& b) { out += b; });
        peer.setCloser([this] { closed = true; });
    }
    // Sends one line and returns everything the phone answered to it.
    QByteArray command(const QByteArray& line)
    {
        out.clear();
        peer.received(line + '\r');
        return out;
    }
    // Announces the PDU's TPDU length, or `announced` when given, so a wrong length can be tested.
    // If the phone does not answer with the "> " prompt, that answer is returned. Otherwise the
    // hex PDU goes out with Ctrl-Z and the reply to it is returned.
    QByteArray submit(const SmsSubmitPdu& pdu, int announced = -1)
    {
        const QByteArray prompt = command("AT+CMGS=" + QByteArray::number(announced < 0 ? pdu.tpduLength : announced));
        if (!prompt.endsWith("> "))
            return prompt;
        out.clear();
        peer.received(pdu.hex + '\x1a');
        return out;
    }
    PhonePeer peer;
    QByteArray out;
    bool closed = false;
};

// The first PDU encodeSmsSubmit gives for the text, with no service centre.
SmsSubmitPdu one(const QString& text, const QString& to) { return encodeSmsSubmit(text, to, QString(), 7).at(0); }

} // namespace

class PhonePeerTest : public QObject {
    Q_OBJECT
private slots:
    void pinRegistrationAndSubmits()
    {
        PhonePeer::Options o;
        o.sim = PhonePeer::Sim::Pin;
        o.refuse.insert("0402222222", 21);
        o.silentFor.insert("0403333333");
        Phone phone(o);
        QCOMPARE(phone.command("AT"), QByteArray("AT\r\r\nOK\r\n")); // echo until ATE0
        QCOMPARE(phone.command("ATE0"), QByteArray("ATE0\r\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CMGS=20"), QByteArray("\r\nERROR\r\n")); // errors are words until CMEE
        QCOMPARE(phone.command("AT+CMEE=1"), QByteArray("\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CPIN?"), QByteArray("\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n"));
        // With the PIN not yet entered, a submit is refused, now with a numbered CMS error since
        // CMEE=1 is on.
        QCOMPARE(phone.command("AT+CMGS=20"), QByteArray("\r\n+CMS ERROR: 311\r\n"));
        // The wrong PIN costs one attempt, so AT+CPINR then reports 2 of 3 left.
        QCOMPARE(phone.command("AT+CPIN=\"0000\""), QByteArray("\r\n+CME ERROR: 16\r\n"));
        QCOMPARE(phone.command("AT+CPINR=\"SIM PIN\""), QByteArray("\r\n+CPINR: SIM PIN,2,3\r\n\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CPIN=\"1234\""), QByteArray("\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CREG?"), QByteArray("\r\n+CREG: 0,1\r\n\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CSQ"), QByteArray("\r\n+CSQ: 20,99\r\n\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CMGS=20"), QByteArray("\r\n+CMS ERROR: 304\r\n")); // still text mode
        QCOMPARE(phone.command("AT+CMGF=0"), QByteArray("\r\nOK\r\n"));

        // Braces are GSM extension characters and ä is in the basic table, so the record below
        // says gsm7.
        QCOMPARE(phone.submit(one("Hei {äiti}", "0401111111")), QByteArray("\r\n+CMGS: 1\r\n\r\nOK\r\n"));
        QCOMPARE(phone.submit(one("Hei", "0402222222")), QByteArray("\r\n+CMS ERROR: 21\r\n"));
        // A silent number gets no bytes back at all, yet the peer still records the attempt, as a
        // problem.
        QCOMPARE(phone.submit(one("Hei", "0403333333")), QByteArray());
        QCOMPARE(phone.submit(one("Hei", "0401111111"), 40), QByteArray("\r\n+CMS ERROR: 304\r\n")); // length lies
        // The Cyrillic word forces UCS-2: 176 code units need three parts of 67.
        for (const SmsSubmitPdu& part : encodeSmsSubmit(QString(170, 'x') + "Привет", "+358401111111", "+358405", 9))
            QVERIFY(phone.submit(part).startsWith("\r\n+CMGS: "));

        // Four records: one each for the accepted, refused and unanswered messages, and one for
        // the three-part message once all its parts are in. The submit with the wrong length left
        // none.
        const QList<QJsonObject>& r = phone.peer.records();
        QCOMPARE(r.size(), 4);
        QCOMPARE(r[0].value("text").toString(), QStringLiteral("Hei {äiti}"));
        QCOMPARE(r[0].value("coding").toString(), QStringLiteral("gsm7"));
        QCOMPARE(r[1].value("event").toString(), QStringLiteral("refused"));
        QCOMPARE(r[2].value("event").toString(), QStringLiteral("problem"));
        QCOMPARE(r[3].value("destination").toString(), QStringLiteral("+358401111111"));
        QCOMPARE(r[3].value("coding").toString(), QStringLiteral("ucs2"));
        QCOMPARE(r[3].value("parts").toInt(), 3);
        QCOMPARE(r[3].value("text").toString(), QString(170, 'x') + "Привет");
        QCOMPARE(r[3].value("centre").toString(), QStringLiteral("+358405"));
        // An empty centre leaves the centre field out of the record.
        QVERIFY(!r[0].contains("centre"));
    }

    // A phone in use puts lines of its own in front of replies and prompts.
    void unsolicitedLines()
    {
        PhonePeer::Options o;
        o.unsolicited = true;
        Phone phone(o);
        phone.command("ATE0");
        QCOMPARE(phone.command("AT+CMGF=0"), QByteArray("\r\n+CMTI: \"SM\",3\r\n\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CMGS=20"), QByteArray("\r\n^RSSI: 17\r\n\r\n> "));
    }

    void lockedSimAndNoNetwork()
    {
        PhonePeer::Options o;
        o.sim = PhonePeer::Sim::Pin;
        // With one attempt, the wrong PIN locks the SIM: CPIN? then reports SIM PUK and even the
        // right PIN is refused.
        o.pinAttempts = 1;
        o.registration = 0;
        Phone phone(o);
        phone.command("ATE0");
        phone.command("AT+CMEE=1");
        QCOMPARE(phone.command("AT+CPIN=\"9999\""), QByteArray("\r\n+CME ERROR: 16\r\n"));
        QCOMPARE(phone.command("AT+CPIN?"), QByteArray("\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n"));
        QCOMPARE(phone.command("AT+CPIN=\"1234\""), QByteArray("\r\n+CME ERROR: 12\r\n"));

        PhonePeer::Options free;
        // No PIN is wanted here, only registration 0, and a submit still fails with a CMS error.
        free.registration = 0;
        Phone unregistered(free);
        unregistered.command("ATE0");
        unregistered.command("AT+CMEE=1");
        QCOMPARE(unregistered.command("AT+CMGS=20"), QByteArray("\r\n+CMS ERROR: 331\r\n"));
    }

    void hostileModes()
    {
        PhonePeer::Options o;
        // The phone drops the line once it has sent a prompt: CMGF=0 leaves it open, while AT+CMGS
        // closes it.
        o.hostile = PhonePeer::Hostile::CloseAfterPrompt;
        Phone phone(o);
        phone.command("AT+CMGF=0");
        QVERIFY(!phone.closed);
        phone.command("AT+CMGS=20");
        QVERIFY(phone.closed);

        PhonePeer::Hostile h;
        // Names map to Hostile values: "random" is known and "flood-frame" is not.
        QVERIFY(PhonePeer::hostileFromName("random", &h));
        QVERIFY(!PhonePeer::hostileFromName("flood-frame", &h));
    }
};

QTEST_GUILESS_MAIN(PhonePeerTest)
#include "PhonePeerTest.moc"
