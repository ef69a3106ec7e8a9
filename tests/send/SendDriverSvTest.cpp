/*
 * Runs the send driver through SendRig with the Swedish texts and compares them word for word.
 * Refusals are checked by the single message box each raises, caught by ScriptedMessageBoxes. A
 * modem session is checked by its status lines, result lines and closing status. Each case builds
 * its TestClock before the rig, starts with lähetä_Click, and uses nappi_Click to close the panel
 * or, while the caption reads "&Avbryt", to cancel.
 */
#include "SendRig.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestClock.h"

#include <QTest>

// The Swedish edition: the same send with its own texts.
class SendDriverSvTest : public QObject {
    Q_OBJECT
private slots:
    // Each row breaks one rule: nothing marked, an empty message, or a sender that is not digits.
    // The text column is the box's exact wording.
    void refusals_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing marked") << false << "Hi" << "0501" << QString::fromUtf8("Välj minst ett avsnitt");
        // The expected text has two spaces after "max." and is compared exactly.
        QTest::newRow("length") << true << "" << "0501" << QString::fromUtf8("Meddelandelängd: 1 - max.  160 tecken");
        QTest::newRow("sender") << true << "Hi" << "x" << QString::fromUtf8(
            "Avsändarens nummerfält får bara innehålla siffror. Numret skall alltid anges");
    }
    void refusals()
    {
        QFETCH(bool, marked);
        QFETCH(QString, message);
        QFETCH(QString, sender);
        QFETCH(QString, text);
        TestClock clock;
        ScriptedMessageBoxes boxes;
        SendRig rig;
        rig.recipients.add("A", "0401", marked);
        rig.form.message = message;
        rig.form.sender = sender;
        rig.driver.lähetä_Click();
        // Each row breaks only one rule, and exactly one box must come of it.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, text);
    }

    void sendAndCancelTexts()
    {
        TestClock clock;
        ModemPeer::Options o = SendRig::connectAtOnce();
        // The peer refuses only 0402, so A is accepted and B gets the refusal line in the same
        // session.
        o.refused.insert("0402");
        SendRig rig(o);
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.statuses.first(), QString::fromUtf8("Vad god dröj. Sändning pågår ännu..."));
        // With the rig's default time-out, the countdown starts at "30 s".
        QVERIFY(rig.panel.statuses.contains(QString::fromUtf8("Förbindelsen kopplas upp ... 30 s")));
        QVERIFY(rig.panel.statuses.contains(
            QString::fromUtf8("Uppkoplingen lyckades. Var god dröj. Sänder meddelandet...")));
        QCOMPARE(rig.panel.results,
                 (QStringList{QString::fromUtf8("Meddelandet har sänts OK, A, 0401"),
                              QString::fromUtf8("Meddelandet kan inte skickas till detta nummer, B, 0402")}));
        QCOMPARE(rig.panel.status, QString::fromUtf8("Sändningen är avslutad, förbindelsen har kopplats ned."));
        QCOMPARE(rig.panel.caption, QString("&OK"));
        rig.driver.nappi_Click();

        // A dial that never connects, with Aikakatkaisu set to "2", ends in the no-connection line
        // after a two-second wait instead of thirty.
        ModemPeer::Options silent = SendRig::connectAtOnce();
        silent.dial = ModemPeer::Dial::Silent;
        SendRig rig2(silent);
        rig2.recipients.add("A", "0401");
        rig2.form.texts.Aikakatkaisu = "2";
        rig2.driver.lähetä_Click();
        QCOMPARE(rig2.panel.results,
                 QStringList{QString::fromUtf8("Sändingen misslyckades: numret kunde inte nås, A, 0401")});
        rig2.driver.nappi_Click();
        rig2.form.texts.Aikakatkaisu = "30";
        // During the second send on the same rig, the button is pressed at the first
        // "Förbindelsen" status, while the caption still offers cancelling. This cancels inside
        // the connection wait.
        rig2.panel.onStatus = [&](const QString& s) {
            if (s.startsWith(QString::fromUtf8("Förbindelsen"))) {
                QCOMPARE(rig2.panel.caption, QString("&Avbryt"));
                rig2.driver.nappi_Click();
            }
        };
        rig2.driver.lähetä_Click();
        QVERIFY(rig2.panel.statuses.contains("Uppkopplingen har avbrutits"));
        QCOMPARE(rig2.panel.status, QString("Fel i uppkopplingen"));
    }
};

QTEST_GUILESS_MAIN(SendDriverSvTest)
#include "SendDriverSvTest.moc"
