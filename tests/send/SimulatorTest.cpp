/*
 * Exercises the service-centre simulator from both sides: the UCP request parser and result
 * builders, and a scripted modem peer that answers AT commands and then reads UCP frames. Request
 * bodies are made by hand with body(), so the parser gets good and broken input. unframed() strips
 * the STX/ETX framing. Each modem test replaces the peer's timer with a queue of callbacks and its
 * output with a byte buffer. A delayed reply therefore appears only when the test runs the queue,
 * and each reply can be compared byte for byte.
 */
#include "ModemPeer.h"
#include "UcpServiceCentre.h"
#include "send/Ucp.h"

#include <QTest>

using namespace ucpsim;

namespace {
// Builds a request body by hand (TRN through checksum), fixing LEN and the
// checksum unless told not to.
QByteArray body(QByteArray fields, bool fixLen = true, bool fixChecksum = true)
{
    // fields: everything after "TRN/LEN/" up to and including the final "/".
    QByteArray b = "07/" + QByteArray("00000") + '/' + fields;
    // LEN counts the whole body including the two checksum characters, hence size()+2. For the
    // fields "O/30/040/050////////6162/" (25 bytes) the body before the checksum is 34 bytes, so
    // LEN becomes "00036". Passing false leaves a stale LEN of "00000", or "00" in place of the
    // checksum.
    if (fixLen)
        b.replace(3, 5, QByteArray::number(b.size() + 2).rightJustified(5, '0'));
    b += fixChecksum ? checksum(b) : QByteArray("00");
    return b;
}

// Returns the bytes between a leading STX (2) and a trailing ETX (3); input not framed that way
// gives an empty array.
QByteArray unframed(const QByteArray& frame)
{
    if (frame.size() < 2 || frame.front() != 2 || frame.back() != 3)
        return QByteArray();
    return frame.mid(1, frame.size() - 2);
}
} // namespace

class SimulatorTest : public QObject {
    Q_OBJECT
private slots:
    // Round trip: a frame the sending side builds from accented letters and the euro sign must
    // parse without error and give back the same text, recipient, originator and transaction
    // number.
    void acceptsWhatTheProgramBuilds()
    {
        const QString message = QString::fromUtf8("Ääliö å_$ hinta 5€");
        const QByteArray frame = BuildSubmitFrame("0401234567", "358501234567", ToServiceCentreAlphabet(message), "42");
        const SubmitRequest r = parseSubmit(unframed(frame));
        QVERIFY2(r.error.isEmpty(), r.errorText.toLatin1());
        QCOMPARE(r.trn, QByteArray("42"));
        QCOMPARE(r.adc, QByteArray("0401234567"));
        QCOMPARE(r.oadc, QByteArray("358501234567"));
        QCOMPARE(r.text, message);
    }

    // Each row names the error the parser must set and the TRN it must echo. Every row built with
    // body() expects "07", so the TRN is still read when a later field fails; only the unreadable
    // TRN row gives "00". Each broken row changes one thing against "good".
    void strictChecks_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("error");
        QTest::addColumn<QByteArray>("trn");
        QTest::newRow("good") << body("O/30/040/050////////6162/") << QByteArray() << QByteArray("07");
        QTest::newRow("checksum") << body("O/30/040/050////////6162/", true, false) << QByteArray(kChecksumError)
                                  << QByteArray("07");
        QTest::newRow("LEN") << body("O/30/040/050////////6162/", false) << QByteArray(kSyntaxError)
                             << QByteArray("07");
        QTest::newRow("TRN") << QByteArray("x7/00010/") << QByteArray(kSyntaxError) << QByteArray("00");
        QTest::newRow("one field short") << body("O/30/040/050///////6162/") << QByteArray(kSyntaxError)
                                         << QByteArray("07");
        QTest::newRow("result not operation")
            << body("R/30/040/050////////6162/") << QByteArray(kSyntaxError) << QByteArray("07");
        QTest::newRow("other operation") << body("O/31/040/050////////6162/") << QByteArray(kOperationNotSupported)
                                         << QByteArray("07");
        QTest::newRow("empty AdC") << body("O/30//050////////6162/") << QByteArray(kAdcInvalid) << QByteArray("07");
        QTest::newRow("AdC with plus") << body("O/30/+358/050////////6162/") << QByteArray(kAdcInvalid)
                                       << QByteArray("07");
        QTest::newRow("OAdC with space") << body("O/30/040/05 0////////6162/") << QByteArray(kSyntaxError)
                                         << QByteArray("07");
        QTest::newRow("OAdC 17 digits") << body("O/30/040/" + QByteArray(17, '5') + "////////6162/")
                                        << QByteArray(kSyntaxError) << QByteArray("07");
        QTest::newRow("odd AMsg") << body("O/30/040/050////////616/") << QByteArray(kSyntaxError) << QByteArray("07");
        QTest::newRow("lower-case hex") << body("O/30/040/050////////6a62/") << QByteArray(kSyntaxError)
                                        << QByteArray("07");
        // 161 pairs of hex digits decode to 161 characters, which the parser reports as too long.
        QTest::newRow("161 characters") << body("O/30/040/050////////" + QByteArray("61").repeated(161) + "/")
                                        << QByteArray(kMessageTooLong) << QByteArray("07");
        QTest::newRow("NRq flag") << body("O/30/040/050//1//////6162/") << QByteArray() << QByteArray("07");
        QTest::newRow("NRq bad") << body("O/30/040/050//2//////6162/") << QByteArray(kSyntaxError) << QByteArray("07");
    }
    void strictChecks()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, error);
        QFETCH(QByteArray, trn);
        const SubmitRequest r = parseSubmit(body);
        QCOMPARE(r.error, error);
        QCOMPARE(r.trn, trn);
    }

    // The timestamp after the recipient is written as day, month, two-digit year, hours, minutes
    // and seconds. LEN "00037" equals the size of the whole unframed result, checksum included.
    // ClassifyAnswer must read this result as accepted.
    void resultFrames()
    {
        const QByteArray ok = unframed(positiveResult("42", "0401", QDateTime(QDate(2026, 12, 7), QTime(9, 5))));
        QCOMPARE(ok.left(8), QByteArray("42/00037"));
        QCOMPARE(ok.size(), 37);
        QVERIFY(ok.contains("/R/30/A//0401:071226090500/"));
        QCOMPARE(ok.right(2), checksum(ok.left(ok.size() - 2)));
        QCOMPARE(ClassifyAnswer(ok), std::optional<SendOutcome>(SendOutcome::Accepted));
        const QByteArray nack = unframed(negativeResult("07", kChecksumError, "checksum"));
        // LEN, characters 3 to 7, is checked against the real size rather than a fixed number,
        // since the error text sets the length.
        QCOMPARE(nack.mid(3, 5).toInt(), int(nack.size()));
        QVERIFY(nack.contains("/R/30/N/01/checksum/"));
        QCOMPARE(ClassifyAnswer(nack), std::optional<SendOutcome>(SendOutcome::Refused));
    }

    void modemDialogue()
    {
        ModemPeer::Options o;
        o.connectDelayMs = 0;
        o.promptDelayMs = 0;
        o.dms = true;
        o.refused.insert("0409");
        ModemPeer modem(o);
        QList<std::function<void()>> due;
        modem.setScheduler([&](int, std::function<void()> f) { due.append(std::move(f)); });
        QByteArray out;
        modem.setWriter([&](const QByteArray& b) { out += b; });
        // std::exchange empties the queue before running it, so anything a callback schedules
        // waits for the next runDue call.
        auto runDue = [&] {
            const auto now = std::exchange(due, {});
            for (const auto& f : now)
                f();
        };

        modem.received("ATZ\r");
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nOK\r\n"));
        modem.received("hello\r");
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nERROR\r\n"));
        // Dialling gives no output at once: CONNECT comes from the first queued step and the
        // prompt line from the second, even with zero delays.
        modem.received("ATDT0200\r");
        QVERIFY(out.isEmpty());
        runDue();
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nCONNECT 9600\r\n"));
        runDue();
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nMERIVOX\r\n"));
        modem.received("0200123\r");
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nCom 0200123\r\n"));
        QCOMPARE(modem.state(), ModemPeer::State::Online);

        // A frame in two pieces, then a refused number.
        const QByteArray f1 = BuildSubmitFrame("0401", "0501", "Hi", "11");
        // The first ten bytes alone give no reply; the peer waits for the rest of the frame.
        modem.received(f1.left(10));
        QVERIFY(out.isEmpty());
        modem.received(f1.mid(10));
        QVERIFY(std::exchange(out, {}).contains("11/00037/R/30/A//0401:"));
        // 0409 is in the refused set, so the answer is negative with code 05 and text "barred";
        // its LEN of 28 matches that shorter body.
        modem.received(BuildSubmitFrame("0409", "0501", "Hi", "12"));
        QVERIFY(std::exchange(out, {}).contains("12/00028/R/30/N/05/barred/"));

        // "+" inside a frame is data; three outside it leave the call.
        modem.received(BuildSubmitFrame("0401", "0501", "+++", "13"));
        QCOMPARE(modem.state(), ModemPeer::State::Online);
        QVERIFY(std::exchange(out, {}).contains("/R/30/A/"));
        // Outside a frame the peer answers OK and returns to command mode, where ATH0 hangs up;
        // one hang-up and one dial are counted.
        modem.received("+++");
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nOK\r\n"));
        QCOMPARE(modem.state(), ModemPeer::State::Command);
        modem.received("ATH0\r");
        QCOMPARE(std::exchange(out, {}), QByteArray("\r\nOK\r\n"));
        QCOMPARE(modem.hangUps(), 1);
        QCOMPARE(modem.dials(), 1);
    }

    void dialModes_data()
    {
        QTest::addColumn<int>("dial");
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("silent") << int(ModemPeer::Dial::Silent) << QByteArray();
        QTest::newRow("busy") << int(ModemPeer::Dial::Busy) << QByteArray("\r\nBUSY\r\n");
        QTest::newRow("no carrier") << int(ModemPeer::Dial::NoCarrier) << QByteArray("\r\nNO CARRIER\r\n");
    }
    // Silent leaves the output empty, Busy and NoCarrier give their result line, and no mode ever
    // reports CONNECT.
    void dialModes()
    {
        QFETCH(int, dial);
        QFETCH(QByteArray, reply);
        ModemPeer::Options o;
        o.dial = ModemPeer::Dial(dial);
        ModemPeer modem(o);
        QList<std::function<void()>> due;
        modem.setScheduler([&](int, std::function<void()> f) { due.append(std::move(f)); });
        QByteArray out;
        modem.setWriter([&](const QByteArray& b) { out += b; });
        modem.received("ATD123\r");
        for (const auto& f : std::exchange(due, {}))
            f();
        QCOMPARE(out, reply);
        QVERIFY(!out.contains("CONNECT"));
    }

    // After a normal connect the output is cleared, so only the answer to a good frame is
    // examined. None must give nothing; Garbled must give bytes that ClassifyAnswer cannot place.
    void answerModes()
    {
        for (const auto mode : {ModemPeer::Answer::None, ModemPeer::Answer::Garbled}) {
            ModemPeer::Options o;
            o.answer = mode;
            ModemPeer modem(o);
            QList<std::function<void()>> due;
            modem.setScheduler([&](int, std::function<void()> f) { due.append(std::move(f)); });
            QByteArray out;
            modem.setWriter([&](const QByteArray& b) { out += b; });
            modem.received("ATD1\r");
            for (const auto& f : std::exchange(due, {}))
                f();
            out.clear();
            modem.received(BuildSubmitFrame("0401", "0501", "Hi", "01"));
            QVERIFY(!ClassifyAnswer(out).has_value());
            QCOMPARE(out.isEmpty(), mode == ModemPeer::Answer::None);
        }
    }
};

QTEST_GUILESS_MAIN(SimulatorTest)
#include "SimulatorTest.moc"
