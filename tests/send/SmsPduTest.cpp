// SMS-SUBMIT units for a phone in PDU mode: checked against a published example
// and read back by an independent decoder (the Gammu library's).
#include "send/SmsPdu.h"

#include "send/ModemErrors.h"

#include <QTest>

#include <gammu.h>

namespace {

// What Gammu read back from one unit; reference stays -1 and the part counts stay 0 when the unit
// has no concatenation header.
struct Decoded {
    bool ok = false;
    QString number;
    QString text;
    bool unicode = false;
    int part = 0, parts = 0, reference = -1;
};

// Gammu keeps text as big-endian UCS-2 byte pairs ended by two zero bytes; each pair becomes one
// UTF-16 unit, so a surrogate pair rebuilds the emoji.
QString gammuText(const unsigned char* s)
{
    QString out;
    for (int i = 0; s[i] || s[i + 1]; i += 2)
        out += QChar(char16_t((s[i] << 8) | s[i + 1]));
    return out;
}

// A unit counts as read only if Gammu reports no error, consumed every byte and saw an SMS-SUBMIT.
Decoded decode(const SmsSubmitPdu& pdu)
{
    const QByteArray bytes = QByteArray::fromHex(pdu.hex);
    GSM_SMSMessage sms{};
    size_t end = 0;
    Decoded d;
    d.ok = GSM_DecodePDUFrame(GSM_GetGlobalDebug(), &sms, reinterpret_cast<const unsigned char*>(bytes.constData()),
                              size_t(bytes.size()), &end, TRUE) == ERR_NONE &&
           end == size_t(bytes.size()) && sms.PDU == SMS_Submit;
    d.number = gammuText(sms.Number);
    d.text = gammuText(sms.Text);
    d.unicode = sms.Coding == SMS_Coding_Unicode_No_Compression;
    if (sms.UDH.Type == UDH_ConcatenatedMessages) {
        d.part = sms.UDH.PartNumber;
        d.parts = sms.UDH.AllParts;
        d.reference = sms.UDH.ID8bit;
    }
    return d;
}

} // namespace

class SmsPduTest : public QObject {
    Q_OBJECT
private slots:
    void publishedExample()
    {
        // The expected hex is 24 octets; the leading 00 is the empty service-centre part, so the
        // TPDU length given to the phone is 23.
        const auto pdus = encodeSmsSubmit(QStringLiteral("hellohello"), QStringLiteral("+46708251358"), QString(), 0);
        QCOMPARE(pdus.size(), size_t(1));
        QCOMPARE(pdus[0].hex, QByteArray("0011000B916407281553F80000AA0AE8329BFD4697D9EC37"));
        QCOMPARE(pdus[0].tpduLength, 23);
    }

    void readBackByAnotherDecoder_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<bool>("unicode");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("leftInPart");
        // leftInPart is the room left in the last part: 160 septets or 70 UCS-2 units alone, 153
        // or 67 with a concatenation header. "{€}" uses 6 septets, as each is an escape pair. 161
        // x leave 306 - 161. 152 x plus € would need 154, so € opens part two with seven y, 9
        // used. Six Cyrillic letters leave 64. 66 x plus a two-unit emoji would be 68, so the
        // emoji moves whole to part two with four z.
        const QString longGsm = QString(150, 'a') + QStringLiteral("{}[]~€|^\\") + QString(150, 'b');
        // CR LF counts as one septet, so these 27 characters use 26.
        QTest::newRow("Finnish letters in GSM")
            << QStringLiteral("Hyvää yötä, Åke!\r\nTerveisin") << QString() << false << 1 << 160 - 26;
        QTest::newRow("extension characters take two")
            << QStringLiteral("{€}") << "+358405555555" << false << 1 << 160 - 6;
        QTest::newRow("exactly 160") << QString(160, 'x') << QString() << false << 1 << 0;
        QTest::newRow("161 takes two parts") << QString(161, 'x') << "0405555555" << false << 2 << 2 * 153 - 161;
        QTest::newRow("escape pair never split")
            << QString(152, 'x') + QStringLiteral("€yyyyyyy") << QString() << false << 2 << 153 - 9;
        QTest::newRow("long with extensions") << longGsm << QString() << false << 3 << 153 - 13;
        QTest::newRow("UCS-2 for Cyrillic") << QStringLiteral("Привет") << QString() << true << 1 << 64;
        QTest::newRow("UCS-2, emoji pair kept whole")
            << QString(66, 'x') + QString::fromUcs4(U"\U0001F600") + "zzzz" << QString() << true << 2 << 67 - 6;
    }
    void readBackByAnotherDecoder()
    {
        QFETCH(QString, text);
        QFETCH(QString, centre);
        QFETCH(bool, unicode);
        QFETCH(int, parts);
        const SmsPlan plan = planSms(text);
        QCOMPARE(plan.parts, parts);
        QCOMPARE(plan.coding == SmsPlan::Coding::Ucs2, unicode);
        QTEST(plan.leftInPart, "leftInPart");

        const auto pdus = encodeSmsSubmit(text, QStringLiteral("+358401234567"), centre, 42);
        QCOMPARE(int(pdus.size()), parts);
        QString joined;
        for (size_t i = 0; i < pdus.size(); ++i) {
            const Decoded d = decode(pdus[i]);
            QVERIFY2(d.ok, pdus[i].hex.constData());
            QCOMPARE(d.number, QStringLiteral("+358401234567"));
            QCOMPARE(d.unicode, unicode);
            // What AT+CMGS is told: the octets after the service-centre part.
            const int centreOctets = centre.isEmpty() ? 1 : 2 + (int(centre.remove('+').size()) + 1) / 2;
            // An empty centre is one zero length octet; otherwise a length octet, a type octet and
            // the digits two per octet, so "+358405555555" gives 2 + 6 = 8.
            QCOMPARE(pdus[i].tpduLength + centreOctets, int(pdus[i].hex.size()) / 2);
            if (parts > 1) {
                QCOMPARE(d.parts, parts);
                QCOMPARE(d.part, int(i) + 1);
                QCOMPARE(d.reference, 42);
            }
            joined += d.text;
        }
        // The decoder gives LF where the text had CR LF, so the expected text is changed the same
        // way.
        QString expected = text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        QCOMPARE(joined, expected);
    }

    void refusals()
    {
        // Six parts of 153 is the limit: one character more gives no units at all, and planSms
        // marks it too long.
        QVERIFY(encodeSmsSubmit(QString(6 * 153 + 1, 'x'), "0401", QString(), 1).empty()); // seven parts
        QCOMPARE(encodeSmsSubmit(QString(6 * 153, 'x'), "0401", QString(), 1).size(), size_t(6));
        QVERIFY(planSms(QString(6 * 153 + 1, 'x')).tooLong);
        // A slash in the number, a letter in the centre, or a bare "+" as the number each give no
        // units.
        QVERIFY(encodeSmsSubmit("x", "040/1", QString(), 1).empty());
        QVERIFY(encodeSmsSubmit("x", "0401", "+35x", 1).empty());
        QVERIFY(encodeSmsSubmit("x", "+", QString(), 1).empty());
    }

    void modemErrorsInTheEditionsWords()
    {
        QCOMPARE(modemErrorText(331), QStringLiteral("Ei verkkoa"));
        QCOMPARE(modemErrorText(42), QStringLiteral("Verkko on ruuhkautunut"));
        // A code with no known text gets a generic text carrying the number.
        QCOMPARE(modemErrorText(999), QStringLiteral("Virhe 999"));
    }
};

QTEST_GUILESS_MAIN(SmsPduTest)
#include "SmsPduTest.moc"
