// How the phone profile reads a device's answers and cuts a message to its
// parts: pure functions, one row per case.
#include "send/PhoneMessage.h"

#include "send/PhoneSession.h"

#include <QTest>

// Registers AtAnswer::Final as a metatype so the enum can sit in a QTest data column and be read
// back by QTEST.
Q_DECLARE_METATYPE(AtAnswer::Final)

class PhoneMessageTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bytes received so far and whether a "> " prompt is awaited. A final
    // result counts only once its line has ended. lines keeps the other non-empty lines in order,
    // echo included. code stays -1 unless the error carries a number.
    void answers_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<bool>("prompt");
        QTest::addColumn<AtAnswer::Final>("final");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArrayList>("lines");
        using F = AtAnswer::Final;
        QTest::newRow("OK after echo") << QByteArray("AT\r\r\nOK\r\n") << false << F::Ok << -1 << QByteArrayList{"AT"};
        QTest::newRow("OK not ended yet") << QByteArray("\r\nOK") << false << F::None << -1 << QByteArrayList{};
        QTest::newRow("value, noise, then OK")
            << QByteArray("\r\nRING\r\n\r\n+CPIN: SIM PIN\r\n\r\n+CMTI: \"SM\",3\r\n\r\nOK\r\n") << false << F::Ok << -1
            << QByteArrayList{"RING", "+CPIN: SIM PIN", "+CMTI: \"SM\",3"};
        QTest::newRow("numbered CMS error")
            << QByteArray("\r\n+CMS ERROR: 42\r\n") << false << F::CmsError << 42 << QByteArrayList{};
        QTest::newRow("worded CME error")
            << QByteArray("\r\n+CME ERROR: SIM PIN required\r\n") << false << F::CmeError << -1 << QByteArrayList{};
        // Once ERROR has ended the answer, the OK after it is never read as the result.
        QTest::newRow("the first final counts")
            << QByteArray("\r\nERROR\r\n\r\nOK\r\n") << false << F::Error << -1 << QByteArrayList{};
        QTest::newRow("prompt") << QByteArray("\r\n^RSSI: 17\r\n\r\n> ") << true << F::Prompt << -1
                                << QByteArrayList{"^RSSI: 17"};
        // While a prompt is awaited, OK ends nothing and is kept as an ordinary line; an error
        // still ends the answer, as the next row shows.
        QTest::newRow("a late OK is no prompt")
            << QByteArray("\r\nOK\r\n") << true << F::None << -1 << QByteArrayList{"OK"};
        QTest::newRow("error instead of the prompt")
            << QByteArray("\r\n+CMS ERROR: 331\r\n") << true << F::CmsError << 331 << QByteArrayList{};
        QTest::newRow("'>' inside a line is no prompt")
            << QByteArray("\r\nA > B\r\n") << true << F::None << -1 << QByteArrayList{"A > B"};
    }
    void answers()
    {
        QFETCH(QByteArray, received);
        QFETCH(bool, prompt);
        const AtAnswer a = parseAtAnswer(received, prompt);
        QTEST(a.final, "final");
        QTEST(a.code, "code");
        QTEST(a.lines, "lines");
    }

    // What a device says goes into the log line only as printable, short text.
    void deviceWords()
    {
        // The explicit size keeps the NUL among the 16 bytes. The leading space goes, and ESC, BEL
        // and NUL are dropped, leaving "SIM busy[2Jx". The second check caps 500 characters at 60.
        QCOMPARE(deviceText(QByteArray(" SIM busy\x1b[2J\x07\0x", 16)), QString("SIM busy[2Jx"));
        QCOMPARE(deviceText(QByteArray(500, 'n')), QString(60, 'n'));
    }

    // One GSM part holds 160 septets. € is an extension character worth two, so 159 + 2 = 161
    // drops it. A CR LF pair fits as one septet. A UCS-2 part holds 70 code units, so a surrogate
    // pair after 69 would need 71. Six joined parts hold 6 × 153 = 918.
    void fitting_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("maxParts");
        QTest::addColumn<QString>("kept");
        const QString smile = QString::fromUcs4(U"\U0001F600");
        QTest::newRow("fits") << "abc" << 1 << "abc";
        QTest::newRow("cut at 160") << QString(170, 'a') << 1 << QString(160, 'a');
        QTest::newRow("extension character never halved") << QString(159, 'a') + "€" << 1 << QString(159, 'a');
        QTest::newRow("line break never halved") << QString(159, 'a') + "\r\nb" << 1 << QString(159, 'a') + "\r\n";
        QTest::newRow("emoji never halved") << QString(69, 'a') + smile << 1 << QString(69, 'a');
        QTest::newRow("six parts") << QString(1000, 'a') << 6 << QString(918, 'a');
    }
    void fitting()
    {
        QFETCH(QString, text);
        QFETCH(int, maxParts);
        QTEST(fitToSmsParts(text, maxParts), "kept");
    }

    // Each part: its command announces the PDU's octets after the centre's part.
    void commandsPerPart()
    {
        // 200 septets overflow one part of 160 but fit two of 153.
        const std::vector<AtSubmit> parts = atSubmitsFor(QString(200, 'a'), "+358401234567", QString(), 9);
        QCOMPARE(parts.size(), size_t(2));
        for (const AtSubmit& p : parts) {
            QVERIFY(p.pdu.endsWith('\x1a'));
            // The PDU is hex text ended by Ctrl-Z (0x1a); decoding it without that byte gives the
            // octets that the command's count is checked against.
            const QByteArray octets = QByteArray::fromHex(p.pdu.chopped(1));
            QCOMPARE(p.command, "AT+CMGS=" + QByteArray::number(octets.size() - 1) + "\r"); // "00": the SIM's centre
        }
        // 919 septets would need a seventh part, so no submits come back; the same holds for a
        // number with a non-digit in it.
        QVERIFY(atSubmitsFor(QString(919, 'a'), "0401", QString(), 1).empty());
        QVERIFY(atSubmitsFor("a", "040x", QString(), 1).empty());
    }
};

QTEST_GUILESS_MAIN(PhoneMessageTest)
#include "PhoneMessageTest.moc"
