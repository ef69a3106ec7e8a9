/*
 * Drives SendDriver end to end through SendRig's serial line and modem peer, and is built once
 * with the Finnish and once with the Swedish texts chosen by pick. Each case creates its TestClock
 * first, fills the form and the recipient list, and presses lähetä_Click. It then checks the bytes
 * written to the line and the JSON fields the peer accepted. It also checks the panel's statuses,
 * result lines, caption and progress, the log, and the stored reference. Timing is read with
 * rig.timeOf, and presses in mid-send are made from clock.onYield or panel.onStatus callbacks.
 */
#include "SendRig.h"
#include "send/DialUpSession.h"
#include "send/Ucp.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TestClock.h"

#include <QTest>

// Built once per edition: every case runs with the Finnish and with the Swedish texts.
namespace {
#ifdef LUMORA_TEST_SWEDISH
// With LUMORA_TEST_SWEDISH defined, pick decodes its second argument as UTF-8; otherwise the
// definition below decodes the first. The unused argument is ignored.
QString pick(const char*, const char* sv) { return QString::fromUtf8(sv); }
#else
QString pick(const char* fi, const char*) { return QString::fromUtf8(fi); }
#endif
// Texts ending in ", " are prefixes of a result line, which is the prefix plus "name, number",
// e.g. kAccepted + "A, 0401". kConnecting is followed by the seconds left and " s".
const QString kOpened = pick("Odota hetki. Lähetys käynnissä...", "Vad god dröj. Sändning pågår ännu...");
const QString kConnecting = pick("Muodostetaan yhteyttä ... ", "Förbindelsen kopplas upp ... ");
const QString kConnected = pick("Yhteys saatiin. Odota hetki. Lähetän sanomaa...",
                                "Uppkoplingen lyckades. Var god dröj. Sänder meddelandet...");
const QString kFinished = pick("Lähetys päättynyt, yhteys suljettu!",
                               "Sändningen är avslutad, förbindelsen har kopplats ned.");
const QString kFailed = pick("Virhe yhteydenotossa", "Fel i uppkopplingen");
const QString kCancelled = pick("Yhteydenotto keskeytetty", "Uppkopplingen har avbrutits");
const QString kCancelCaption = pick("&Peruuta", "&Avbryt");
const QString kAccepted = pick("Palvelukeskus vastaanottanut viestin, ", "Meddelandet har sänts OK, ");
const QString kRefused = pick("Viestiä ei voida lähettää tähän numeroon, ",
                              "Meddelandet kan inte skickas till detta nummer, ");
const QString kNoAck = pick("Palvelukeskukselta ei saatu kuittausta, ", "Centralen har inte kvitteras meddelandet, ");
const QString kNoConnection = pick("Lähetys epäonnistui: Yhteyttä ei saatu, ",
                                   "Sändingen misslyckades: numret kunde inte nås, ");
// Prefix given to every recipient a cancelled send never reached.
const QString kNotSent = pick("Ei lähetetty, ", "Inte skickat, ");

// The names of the recipients the last send did not get accepted.
QStringList notAcceptedNames(const SendDriver& driver)
{
    QStringList out;
    for (const Recipient& r : driver.notAccepted())
        out << r.name.trimmed();
    return out;
}
} // namespace

class SendDriverTest : public QObject {
    Q_OBJECT
private slots:
    // Each row breaks one check, and its text is the expected box. An empty text means the row
    // passes every check and the send goes ahead.
    void refusals_data()
    {
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("profile");
        const QString length = pick("Viesti saa olla korkeintaan 160 merkkiä pitkä!",
                                    "Meddelandelängd: 1 - max.  160 tecken");
        const QString sender = pick("Lähettäjän numero-kenttä saa sisältää vain numeroita ja se täytyy aina antaa",
                                    "Avsändarens nummerfält får bara innehålla siffror. Numret skall alltid anges");
        QTest::newRow("nothing marked") << false << "Hi"
                                        << "0501" << pick("Valitse vähintään yksi kohde", "Välj minst ett avsnitt")
                                        << int(Profile::Gsm);
        QTest::newRow("empty message") << true << ""
                                       << "0501" << length << int(Profile::Gsm);
        // 919 characters exceed the six-message limit of the At (phone) profile, so that profile's
        // own wording is expected.
        QTest::newRow("seven messages on a phone")
            << true << QString(919, 'a') << "0501"
            << pick("Viesti saa olla korkeintaan 6 tekstiviestin pituinen!", "Meddelandelängd: max. 6 textmeddelanden")
            << int(Profile::At);
        // One past the 160-character limit for GSM.
        QTest::newRow("161 characters") << true << QString(161, 'a') << "0501" << length << int(Profile::Gsm);
        // A sender number must be digits only and must be given: a space, a plus and an empty
        // field are all refused.
        QTest::newRow("sender with space") << true << "Hi"
                                           << "0501 234" << sender << int(Profile::Gsm);
        QTest::newRow("sender with plus") << true << "Hi"
                                          << "+358501" << sender << int(Profile::Gsm);
        QTest::newRow("empty sender") << true << "Hi"
                                      << "" << sender << int(Profile::Gsm);
        // The bad "+" is the 21st character. The sender is cut to 20 characters before it is
        // checked, so no box appears and one result line follows.
        QTest::newRow("bad character past 20 is cut off first")
            << true << "Hi"
            << "12345678901234567890+" << QString() << int(Profile::Gsm);
    }
    void refusals()
    {
        QFETCH(bool, marked);
        QFETCH(QString, message);
        QFETCH(QString, sender);
        QFETCH(QString, text);
        QFETCH(int, profile);
        TestClock clock;
        ScriptedMessageBoxes boxes;
        SendRig rig;
        rig.form.profile = Profile(profile);
        rig.recipients.add("Matti", "0401234567", marked);
        rig.form.message = message;
        rig.form.sender = sender;
        rig.driver.lähetä_Click();
        // The directory is flushed exactly once per press, whether the press is refused or not.
        QCOMPARE(rig.recipients.flushes, 1);
        if (text.isEmpty()) {
            QCOMPARE(boxes.count(), 0);
            QCOMPARE(rig.panel.results.size(), 1);
            return;
        }
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, text);
        QCOMPARE(boxes.last().caption, QString("Lumora"));
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        QCOMPARE(boxes.last().buttons, MsgButtons::Ok);
        // A refusal leaves no trace: the panel is never shown, the background stays enabled, the
        // port is never opened, nothing is logged and the driver stays Idle.
        QCOMPARE(rig.panel.shows, 0);
        QVERIFY(rig.panel.backgroundEnabled);
        QCOMPARE(rig.line.opens, 0);
        QVERIFY(rig.log.lines.isEmpty());
        QCOMPARE(rig.driver.state(), SendDriver::State::Idle);
    }

    void oneRecipientWholeExchange()
    {
        TestClock clock;
        SendRig rig;
        rig.recipients.add("Matti Meikäläinen", "0401234567");
        // The CR LF in the message reaches the peer as one space ("Päivää _$"). The expected frame
        // is built from ToServiceCentreAlphabet of the same text, so both sides use one
        // conversion.
        rig.form.message = QString::fromUtf8("Päivää\r\n_$");
        // etu "358" is put before the sender "401234567", giving "358401234567" as the frame's
        // sender and the peer's "sender" field.
        rig.form.texts.etu = "358";
        rig.form.sender = "401234567";
        rig.driver.lähetä_Click();

        // "01" is the reference for a first send from an empty settings file; it is stored back as
        // Referenssi.
        const QByteArray frame = BuildSubmitFrame("0401234567", "358401234567",
                                                  ToServiceCentreAlphabet(rig.form.message), "01");
        // The whole byte stream: modem reset, tone dial, frame, escape to command mode, hang-up.
        // Any extra write by the driver breaks this comparison.
        QCOMPARE(rig.line.written, "ATZ\r"
                                   "ATDT0200\r" +
                                       frame +
                                       "+++"
                                       "ATH0\r");
        QCOMPARE(rig.accepted.size(), 1);
        QCOMPARE(rig.accepted[0]["text"].toString(), QString::fromUtf8("Päivää _$"));
        QCOMPARE(rig.accepted[0]["sender"].toString(), QString("358401234567"));
        QCOMPARE(ReadSetting("Lumora", "Referenssi", rig.dir.file("lumora.ini")), QString("01"));

        const QString line = kAccepted + QString::fromUtf8("Matti Meikäläinen, 0401234567");
        QCOMPARE(rig.panel.results, QStringList{line});
        // The log line is the panel's line with the date and time "07.12.26 09:05 " in front.
        QCOMPARE(rig.log.lines, QStringList{"07.12.26 09:05 " + line});
        QCOMPARE(rig.panel.statuses.first(), kOpened);
        QCOMPARE(rig.panel.statuses[1], kConnecting + "30 s");
        QVERIFY(rig.panel.statuses.contains(kConnected));
        QCOMPARE(rig.panel.status, kFinished);
        QCOMPARE(rig.panel.caption, QString("&OK"));
        QVERIFY(rig.panel.buttonEnabled && rig.panel.focused && rig.panel.visible);
        // The background stays disabled while the finished panel shows its results, until the
        // press on "&OK".
        QVERIFY(!rig.panel.backgroundEnabled);
        QVERIFY(!rig.panel.busy);
        QCOMPARE(rig.panel.progress.last(), 0);
        QVERIFY(!rig.line.isOpen());
        QCOMPARE(rig.line.opens, 2); // session start, then reopened after the hang-up
        QCOMPARE(rig.peer.hangUps(), 1);
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);

        // Timing: 1 s after the initialisation, one second of connection wait,
        // no pause (viive 0), then 2 + 2 + 1 s of hang-up.
        const double init = rig.timeOf("ATZ");
        QVERIFY(rig.timeOf("ATDT") - init > 1.0 && rig.timeOf("ATDT") - init < 1.2);
        QVERIFY(rig.timeOf("\x02") - rig.timeOf("ATDT") > 1.0 && rig.timeOf("\x02") - rig.timeOf("ATDT") < 1.2);
        QVERIFY(rig.timeOf("+++") - rig.timeOf("\x02") > 2.0 && rig.timeOf("+++") - rig.timeOf("\x02") < 2.2);
        QVERIFY(rig.timeOf("ATH0") - rig.timeOf("+++") > 2.0);

        // "&OK" closes the panel; the marks stay, so Send goes to them again.
        rig.driver.nappi_Click();
        // Closing resets the panel: hidden, background re-enabled, results cleared, driver Idle.
        QVERIFY(!rig.panel.visible);
        QVERIFY(rig.panel.backgroundEnabled);
        QVERIFY(rig.panel.results.isEmpty());
        QCOMPARE(rig.driver.state(), SendDriver::State::Idle);
        // The second press sends to the same marked entry. The reference moves on to "02", and the
        // log keeps both lines.
        rig.driver.lähetä_Click();
        QCOMPARE(rig.accepted.size(), 2);
        QCOMPARE(rig.accepted[1]["trn"].toString(), QString("02"));
        QCOMPARE(rig.log.lines.size(), 2);
    }

    // Only the nameless entry and "Last" are sent. The unmarked entry, the blank number and the
    // number beginning with NUL are skipped, and the nameless result line starts with ", ".
    void selectionOfRecipients()
    {
        TestClock clock;
        SendRig rig;
        rig.recipients.add("Unmarked", "0401", false);
        rig.recipients.add("No number", "", true);
        rig.recipients.add("Nul", QString(QChar(0)) + "0402", true);
        rig.recipients.add("", "0403", true);
        rig.recipients.add("Last", "0404", true);
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.results, (QStringList{kAccepted + ", 0403", kAccepted + "Last, 0404"}));
        QCOMPARE(rig.accepted.size(), 2);
    }

    void twoRecipientsPauseBeforeTheSecond()
    {
        TestClock clock;
        SendRig rig;
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.results.size(), 2);
        // Three opens: one at session start, and one after each of the two hang-ups.
        QCOMPARE(rig.line.opens, 3);
        QCOMPARE(rig.peer.dials(), 2);
        // After the hang-up of the first: 1 s, then the 3-second pause.
        const double gap = rig.timeOf("ATDT", 1) - rig.timeOf("ATH0", 0);
        QVERIFY2(gap > 4.0 && gap < 4.3, qPrintable(QString::number(gap)));
        // Each recipient takes the next reference: "01", then "02".
        QCOMPARE(rig.accepted[0]["trn"].toString(), QString("01"));
        QCOMPARE(rig.accepted[1]["trn"].toString(), QString("02"));
    }

    // The rows vary how the peer dials and answers. Silent, Busy and NoCarrier all give the
    // no-connection line, and None and Garbled both give the no-acknowledgement line. refuse makes
    // the peer refuse only 0401.
    void outcomes_data()
    {
        QTest::addColumn<int>("dial");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("outcome");
        using D = ModemPeer::Dial;
        using A = ModemPeer::Answer;
        QTest::newRow("accepted") << int(D::Connect) << int(A::Normal) << false << kAccepted;
        QTest::newRow("refused") << int(D::Connect) << int(A::Normal) << true << kRefused;
        QTest::newRow("no answer") << int(D::Connect) << int(A::None) << false << kNoAck;
        QTest::newRow("garbled answer") << int(D::Connect) << int(A::Garbled) << false << kNoAck;
        QTest::newRow("never connects") << int(D::Silent) << int(A::Normal) << false << kNoConnection;
        QTest::newRow("busy") << int(D::Busy) << int(A::Normal) << false << kNoConnection;
        QTest::newRow("no carrier") << int(D::NoCarrier) << int(A::Normal) << false << kNoConnection;
    }
    void outcomes()
    {
        QFETCH(int, dial);
        QFETCH(int, answer);
        QFETCH(bool, refuse);
        QFETCH(QString, outcome);
        TestClock clock;
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.dial = ModemPeer::Dial(dial);
        o.answer = ModemPeer::Answer(answer);
        if (refuse)
            o.refused.insert("0401");
        SendRig rig(o);
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        QVERIFY(!rig.driver.hasSendResult());
        rig.driver.lähetä_Click();
        // Only in the refused row do the two recipients differ: B is accepted while A is refused.
        const QString second = refuse ? kAccepted : outcome;
        QCOMPARE(rig.panel.results, (QStringList{outcome + "A, 0401", second + "B, 0402"}));
        // What a resend goes to: every recipient whose outcome was not Accepted.
        QVERIFY(rig.driver.hasSendResult());
        // Accepted row: nobody is left for a resend. Refused row: only A. Every other row: A and
        // B.
        const QStringList notAccepted = outcome == kAccepted ? QStringList()
                                        : refuse             ? QStringList{"A"}
                                                             : QStringList{"A", "B"};
        QCOMPARE(notAcceptedNames(rig.driver), notAccepted);
        QCOMPARE(rig.log.lines.size(), 2);
        QCOMPARE(rig.panel.status, kFinished);
        // The hang-up runs whatever the outcome.
        QCOMPARE(rig.line.written.count("+++"), 2);
        QCOMPARE(rig.line.written.count("ATH0\r"), 2);
    }

    void connectionCountdown()
    {
        // The clock starts at 12 * 3600 s, far from the day boundary that the midnight cases use.
        TestClock clock(12 * 3600.0, 0.05);
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.dial = ModemPeer::Dial::Silent;
        SendRig rig(o);
        rig.recipients.add("A", "0401");
        rig.driver.lähetä_Click();
        QStringList countdown;
        for (const QString& s : rig.panel.statuses)
            if (s.startsWith(kConnecting))
                countdown.append(s.mid(kConnecting.size()));
        // The countdown starts at the 30 s time-out and drops one second per status.
        QCOMPARE(countdown.mid(0, 3), (QStringList{"30 s", "29 s", "28 s"}));
        // Between 28 and 30 countdown statuses are allowed, and none may show a negative number.
        QVERIFY2(countdown.size() >= 28 && countdown.size() <= 30, qPrintable(countdown.join('|')));
        QVERIFY(!countdown.last().startsWith('-'));
        // Progress rises once a second and wraps to 0 at the time-out.
        QVERIFY(rig.panel.progress.first() == 3 || rig.panel.progress.first() == 4); // 1.05 s of 30
        QVERIFY(rig.panel.progress.contains(50));
        QCOMPARE(rig.panel.results, QStringList{kNoConnection + "A, 0401"});
        // The 2 s written before "+++" are taken off, leaving the connection wait, which must be
        // the 30 s time-out plus at most 1.5 s.
        const double wait = rig.timeOf("+++") - 2 - rig.timeOf("ATDT");
        QVERIFY2(wait > 30 && wait < 31.5, qPrintable(QString::number(wait)));
    }

    void waitsEndAtMidnight()
    {
        // The clock starts 4 s before midnight, so the connection wait ends when the day turns,
        // after at most four countdown statuses instead of about thirty.
        TestClock clock(86400.0 - 4, 0.05);
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.dial = ModemPeer::Dial::Silent;
        SendRig rig(o);
        rig.recipients.add("A", "0401");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.results, QStringList{kNoConnection + "A, 0401"});
        int waits = 0;
        for (const QString& s : rig.panel.statuses)
            waits += s.startsWith(kConnecting) ? 1 : 0;
        QVERIFY2(waits <= 4, qPrintable(QString::number(waits)));
    }

    void answerWaitEndsAtMidnight()
    {
        TestClock clock(86400.0 - 3, 0.05);
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.answer = ModemPeer::Answer::None;
        SendRig rig(o);
        // odota "60" would wait a minute for an answer that never comes; the day boundary, 3 s
        // away, cuts it short.
        rig.form.texts.odota = "60";
        rig.recipients.add("A", "0401");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.results, QStringList{kNoAck + "A, 0401"});
        // Frame at about 23:59:59; the answer wait ends when the day turns.
        const double afterFrame = rig.timeOf("+++") - 2.0;
        QVERIFY2(afterFrame < 1.5, qPrintable(QString::number(afterFrame)));
    }

    // A time-out of letters, empty or too large ends the send through its error exit before any
    // result line. "0" still dials and sends. odota given as letters means no answer wait, with or
    // without an answer. "1.5s" allows a wait of up to 1.6 s.
    void badTimingSettings_data()
    {
        QTest::addColumn<QString>("aikakatkaisu");
        QTest::addColumn<QString>("odota");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("outcome"); // empty: the send ends through its error exit
        QTest::addColumn<double>("answerWait");
        const int normal = int(ModemPeer::Answer::Normal);
        const int none = int(ModemPeer::Answer::None);
        QTest::newRow("time-out letters") << "abc"
                                          << "10" << normal << QString() << 0.0;
        QTest::newRow("time-out empty") << ""
                                        << "10" << normal << QString() << 0.0;
        QTest::newRow("time-out too large") << "99999"
                                            << "10" << normal << QString() << 0.0;
        QTest::newRow("time-out zero still dials") << "0"
                                                   << "10" << normal << kAccepted << 0.1;
        QTest::newRow("odota letters, answer there") << "30"
                                                     << "x" << normal << kAccepted << 0.1;
        QTest::newRow("odota letters, no answer") << "30"
                                                  << "x" << none << kNoAck << 0.1;
        QTest::newRow("odota fraction") << "30"
                                        << "1.5s" << none << kNoAck << 1.6;
    }
    void badTimingSettings()
    {
        QFETCH(QString, aikakatkaisu);
        QFETCH(QString, odota);
        QFETCH(int, answer);
        QFETCH(QString, outcome);
        QFETCH(double, answerWait);
        TestClock clock;
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.answer = ModemPeer::Answer(answer);
        SendRig rig(o);
        rig.form.texts.Aikakatkaisu = aikakatkaisu;
        rig.form.texts.odota = odota;
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.caption, QString("&OK"));
        QVERIFY(rig.panel.buttonEnabled);
        QVERIFY(!rig.line.isOpen());
        if (outcome.isEmpty()) {
            QVERIFY(rig.panel.results.isEmpty());
            QCOMPARE(rig.panel.status, kFailed);
            QCOMPARE(rig.panel.progress.last(), 0);
            // The reference was taken before the time-out was read.
            QCOMPARE(ReadSetting("Lumora", "Referenssi", rig.dir.file("lumora.ini")), QString("01"));
            return;
        }
        QCOMPARE(rig.panel.results.first(), outcome + "A, 0401");
        // Time from the frame to "+++", less the 2 s written before the escape, is the answer
        // wait.
        const double wait = rig.timeOf("+++") - 2.0 - rig.timeOf("\x02");
        QVERIFY2(wait <= answerWait, qPrintable(QString::number(wait)));
    }

    void portThatCannotBeOpened()
    {
        TestClock clock;
        SendRig rig;
        // A second driver on a line that cannot be opened shares the rig's panel, form, recipients
        // and log, so the rig's line is never used.
        DeadLine dead;
        SendDriver driver(rig.panel, rig.form, rig.recipients, rig.log, dead);
        rig.recipients.add("A", "0401");
        driver.lähetä_Click();
        // The panel opens before the port fails, then shows the failure and "&OK".
        QVERIFY(rig.panel.visible);
        QCOMPARE(rig.panel.status, kFailed);
        QCOMPARE(rig.panel.caption, QString("&OK"));
        QVERIFY(rig.panel.results.isEmpty());
        QCOMPARE(driver.state(), SendDriver::State::Finished);
        QCOMPARE(notAcceptedNames(driver), QStringList{"A"}); // the error exit reached nobody
    }

    // The modem never connects (a slow answer): the cancel is said and the
    // button disabled before the hang-up starts, and the send ends with that
    // status, listing the recipients it never reached.
    void cancelDuringConnectionWait_data()
    {
        // The column counts countdown statuses across the whole send. 2 falls in A's wait, and 32
        // falls in B's wait, after A's wait has ended with no connection.
        QTest::addColumn<int>("cancelAt"); // which countdown status presses the button
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("results");
        const QString b = kNotSent + "B, 0402", c = kNotSent + "C, 0403";
        QTest::newRow("first recipient") << 2 << 0 << QStringList{kNotSent + "A, 0401", b, c};
        QTest::newRow("second recipient") << 32 << 1 << QStringList{kNoConnection + "A, 0401", b, c};
    }
    void cancelDuringConnectionWait()
    {
        QFETCH(int, cancelAt);
        QFETCH(int, lines);
        TestClock clock;
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.dial = ModemPeer::Dial::Silent;
        SendRig rig(o);
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        rig.recipients.add("C", "0403");
        int countdowns = 0;
        qsizetype hangUpsBefore = -1;
        QStringList atHangUp;
        // At the first yield after a new "+++" follows the press, the status and the button state
        // are recorded. This is how they looked as the cancel's hang-up started.
        clock.onYield([&] {
            if (hangUpsBefore >= 0 && atHangUp.isEmpty() && rig.line.written.count("+++") > hangUpsBefore)
                atHangUp << rig.panel.status << (rig.panel.buttonEnabled ? "enabled" : "disabled");
        });
        rig.panel.onStatus = [&](const QString& s) {
            if (s.startsWith(kConnecting) && ++countdowns == cancelAt) {
                QCOMPARE(rig.panel.caption, kCancelCaption);
                // "+++" written before the press are counted, so the yield check reacts only to
                // the hang-up the cancel starts.
                hangUpsBefore = rig.line.written.count("+++");
                rig.driver.nappi_Click();
                // The port is already closed when nappi_Click returns, so the hang-up runs inside
                // the press.
                QVERIFY(!rig.line.isOpen());
            }
        };
        rig.driver.lähetä_Click();
        QCOMPARE(atHangUp, (QStringList{kCancelled, "disabled"}));
        QTEST(rig.panel.results, "results");
        QCOMPARE(rig.log.lines.size(), lines);
        // One dial per logged recipient, plus the one under way when the cancel came.
        QCOMPARE(rig.peer.dials(), lines + 1);
        QCOMPARE(rig.panel.status, kCancelled);
        // A cancel never shows the failure text, not even on the way out.
        QVERIFY(!rig.panel.statuses.contains(kFailed));
        QCOMPARE(rig.panel.caption, QString("&OK"));
        QVERIFY(rig.panel.buttonEnabled);
        QVERIFY(!rig.line.isOpen());
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
        rig.driver.nappi_Click();
        QVERIFY(!rig.panel.visible);
    }

    void cancelBetweenRecipientsStopsTheSend()
    {
        // Pressed during the hang-up of the first recipient: the port is opened
        // again afterwards, yet no further recipient is tried.
        TestClock clock;
        SendRig rig;
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        bool pressed = false;
        // Pressed once, at the first yield while the panel is busy and "+++" has been written,
        // which is during A's hang-up.
        clock.onYield([&] {
            if (!pressed && rig.panel.busy && rig.line.written.contains("+++")) {
                pressed = true;
                rig.driver.nappi_Click();
            }
        });
        rig.driver.lähetä_Click();
        QVERIFY(pressed);
        QCOMPARE(rig.panel.results, (QStringList{kAccepted + "A, 0401", kNotSent + "B, 0402"}));
        QCOMPARE(notAcceptedNames(rig.driver), QStringList{"B"}); // not reached counts as not accepted
        // B is never dialled, though the port is reopened.
        QCOMPARE(rig.peer.dials(), 1);
        QCOMPARE(rig.panel.status, kCancelled);
        QVERIFY(!rig.line.isOpen());
    }

    // A number that would break the frame ("/" splits its fields) is never
    // dialled: its recipient is refused and the others still go, each with the
    // number as the frame's digits-only address.
    void numbersAsTheFrameTakesThem()
    {
        TestClock clock;
        SendRig rig;
        rig.recipients.add("Slash", "040/4444444");
        rig.recipients.add("Spaces", "040 123 4567");
        rig.recipients.add("Control", QString("0401") + QChar(2) + "23");
        rig.recipients.add("Plus", "+358401234567");
        rig.driver.lähetä_Click();
        // Spaces and a leading "+" are accepted. The "/" number and the one with a control
        // character are refused, yet all four are logged.
        QCOMPARE(rig.panel.results,
                 (QStringList{kRefused + "Slash, 040/4444444", kAccepted + "Spaces, 040 123 4567",
                              kRefused + "Control, 0401" + QChar(2) + "23", kAccepted + "Plus, +358401234567"}));
        QCOMPARE(rig.log.lines.size(), 4);
        QCOMPARE(rig.peer.dials(), 2);
        QStringList addresses;
        for (const QJsonObject& a : rig.accepted)
            addresses << a["recipient"].toString();
        // Spaces are stripped ("040 123 4567" becomes "0401234567") and a leading "+" becomes "00"
        // ("+358401234567" becomes "00358401234567").
        QCOMPARE(addresses, (QStringList{"0401234567", "00358401234567"}));
        QVERIFY(!rig.line.written.contains("040/"));
        // Two frame start bytes, one per dialled recipient; refused numbers get no frame.
        QCOMPARE(rig.line.written.count("\x02"), 2);
    }

    void secondCancelPressIsIgnored()
    {
        TestClock clock;
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.dial = ModemPeer::Dial::Silent;
        SendRig rig(o);
        rig.recipients.add("A", "0401");
        int nested = 0;
        bool inCancel = false;
        // The flag is set only while the first press runs, and the second press fires at the
        // fourth yield inside it.
        clock.onYield([&] {
            if (inCancel && nested++ == 3)
                rig.driver.nappi_Click(); // pressed again while the first cancel hangs up
        });
        rig.panel.onStatus = [&](const QString& s) {
            if (s == kConnecting + "29 s") {
                inCancel = true;
                rig.driver.nappi_Click();
                inCancel = false;
            }
        };
        rig.driver.lähetä_Click();
        // Only one hang-up is written, so the second press added none.
        QCOMPARE(rig.line.written.count("+++"), 1);
        // Once at the press and once as the send ends; nothing from the second press.
        QCOMPARE(rig.panel.statuses.count(kCancelled), 2);
    }

    void packetNetwork_data()
    {
        QTest::addColumn<QString>("profileFile");
        QTest::addColumn<bool>("prompt");
        // A non-empty value is stored encoded in the profile file. With nothing stored and a
        // prompt, the network is given kDefaultPacketNetworkAddress.
        QTest::addColumn<QString>("stored");  // plain address to store encoded, or empty
        QTest::addColumn<QString>("address"); // what the network is given; empty: nothing
        QTest::addColumn<QString>("outcome");
        QTest::newRow("DMS default") << "dms.ini" << true << "" << kDefaultPacketNetworkAddress << kAccepted;
        QTest::newRow("DMS stored") << "dms.ini" << true << "020012345678"
                                    << "020012345678" << kAccepted;
        QTest::newRow("DMS prompt missing") << "dms.ini" << false << ""
                                            << "" << kAccepted;
        // GSM never answers the prompt, so the frame goes into the network's address line.
        QTest::newRow("GSM ignores prompt") << "gsm.ini" << true << "020012345678"
                                            << "" << kNoAck;
    }
    void packetNetwork()
    {
        QFETCH(QString, profileFile);
        QFETCH(bool, prompt);
        QFETCH(QString, stored);
        QFETCH(QString, address);
        QFETCH(QString, outcome);
        TestClock clock;
        ModemPeer::Options o = SendRig::connectAtOnce();
        o.dms = prompt;
        SendRig rig(o, profileFile);
        rig.form.profile = profileFile == "dms.ini" ? Profile::Dms : Profile::Gsm;
        // A three-second answer wait keeps the GSM row, where no acknowledgement comes, short.
        rig.form.texts.odota = "3";
        if (!stored.isEmpty())
            WriteSetting("asetukset", "merivox", EncodeStoredText(stored), rig.dir.file(profileFile));
        rig.recipients.add("A", "0401");
        rig.recipients.add("B", "0402");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.results.size(), 2);
        QCOMPARE(rig.panel.results.first(), outcome + "A, 0401");
        if (!address.isEmpty()) {
            // The address followed by CR goes out twice, once per recipient's call, and the peer
            // reports the same address.
            QCOMPARE(rig.line.written.count(address.toLatin1() + "\r"), 2);
            QCOMPARE(rig.accepted.first()["address"].toString(), address);
        } else {
            QVERIFY(!rig.line.written.contains("020012345678"));
            QVERIFY(!rig.line.written.contains(kDefaultPacketNetworkAddress));
        }
        if (profileFile == "dms.ini" && !prompt) {
            // Ten seconds for the prompt that never comes, then the frame.
            const double wait = rig.timeOf("\x02") - rig.timeOf("ATDT");
            // One second from the dial plus ten for the prompt gives about 11 s before the frame.
            QVERIFY2(wait > 11 && wait < 11.5, qPrintable(QString::number(wait)));
        }
    }

    void viiveDelaysTheFrame()
    {
        TestClock clock;
        SendRig rig;
        rig.form.texts.viive = "2.6";
        rig.recipients.add("A", "0401");
        rig.driver.lähetä_Click();
        const double wait = rig.timeOf("\x02") - rig.timeOf("ATDT");
        // viive "2.6" becomes a 3-second pause after the usual 1 s.
        QVERIFY2(wait > 4.0 && wait < 4.3, qPrintable(QString::number(wait))); // 1 s + 3 s
    }

    void storedReference_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("trn");
        // A stored "99" is followed by "00". A stored value that is not a number counts as none
        // and gives "01". Either way the new value is stored back.
        QTest::newRow("99") << "99"
                            << "00";
        QTest::newRow("not a number") << "xyz"
                                      << "01";
    }
    void storedReference()
    {
        QFETCH(QString, stored);
        QFETCH(QString, trn);
        TestClock clock;
        SendRig rig;
        WriteSetting("Lumora", "Referenssi", stored, rig.dir.file("lumora.ini"));
        rig.recipients.add("A", "0401");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.accepted.first()["trn"].toString(), trn);
        QCOMPARE(ReadSetting("Lumora", "Referenssi", rig.dir.file("lumora.ini")), trn);
    }

    void referenceOverflowEndsTheSend()
    {
        TestClock clock;
        SendRig rig;
        // Unlike "99", a stored "32767" does not wrap: the send ends through its error exit before
        // any line is dialled.
        WriteSetting("Lumora", "Referenssi", "32767", rig.dir.file("lumora.ini"));
        rig.recipients.add("A", "0401");
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.status, kFailed);
        QVERIFY(rig.panel.results.isEmpty());
        QVERIFY(!rig.line.isOpen());
    }

    void otherProfilesWithoutTheirTransports()
    {
        TestClock clock;
        SendRig rig;
        rig.recipients.add("A", "0401");
        // TCP is handled by a separate check: the press returns before the panel opens and no port
        // is used.
        rig.form.profile = Profile::Tcp;
        rig.driver.lähetä_Click();
        // Without a password step the press ends before the panel opens.
        QCOMPARE(rig.panel.shows, 0);
        QCOMPARE(rig.driver.state(), SendDriver::State::Idle);
        QCOMPARE(rig.line.opens, 0);
        rig.form.profile = Profile::Dtp;
        // Clearing the data-card transport leaves Dtp without one: the panel opens, ends with the
        // failure text, and no port is opened.
        rig.driver.setTransport(TransportKind::DataCard, nullptr);
        rig.driver.lähetä_Click();
        QCOMPARE(rig.panel.status, kFailed);
        QCOMPARE(rig.line.opens, 0);
    }
};

QTEST_GUILESS_MAIN(SendDriverTest)
#include "SendDriverTest.moc"
