/*
 * Checks of DataCard sending through DataCardRig: a directory file of records is written, run()
 * sends the job, and the results, message boxes and the peer's commands and messages are compared.
 * After at*c and SCA=, each recipient gets a send, its number and the message, and Exit ends the
 * exchange. A card that never answers, or an unusable centre number, gives one message box and
 * stops before any recipient. A failing recipient only gives a failure line, while a cancelled or
 * vanished port throws CommError out of run().
 */
#include "DataCardTestRig.h"
#include "send/ReceiveWait.h"

#include <QTest>

// Built once per edition: every case runs with the Finnish and with the Swedish texts.
namespace {
#ifdef LUMORA_TEST_SWEDISH
QString pick(const char*, const char* sv) { return QString::fromUtf8(sv); }
#else
QString pick(const char* fi, const char*) { return QString::fromUtf8(fi); }
#endif
const QString delivered = pick("Palvelukeskus vastaanottanut viestin, ", "Meddelandet har sänts OK, ");
const QString failed = pick("Lähetys epäonnistui: Yhteyttä ei saatu, ",
                            "Sändingen misslyckades: numret kunde inte nås, ");
const QString noCard = pick("Lähetys puhelimella ei onnistu", "Det går inte att sända med telefonen");
const QString badCentre = pick("Sanomakeskuksen numero virheellinen", "Meddelandecentralens nummer är felaktigt");

// True when any line begins with prefix; used to tell whether an SCA= command went out at all.
bool anyStartsWith(const QList<QByteArray>& lines, const QByteArray& prefix)
{
    for (const QByteArray& l : lines)
        if (l.startsWith(prefix))
            return true;
    return false;
}
// A card that answers nothing useful but never stops talking: every read brings
// another 32 KiB of noise.
class FloodingPort : public SerialLine {
public:
    void open() override { opened = true; }
    void close() override { opened = false; }
    bool isOpen() const override { return opened; }
    void output(const QByteArray& bytes) override { sent += bytes; }
    QByteArray input() override
    {
        ++reads;
        // Never returns empty, so a wait for a prompt keeps receiving data until its own time
        // limit ends it.
        return QByteArray(32 * 1024, 'x');
    }
    bool opened = false;
    QByteArray sent;
    int reads = 0;
};
} // namespace

class DataCardSendTest : public QObject {
    Q_OBJECT
private slots:
    void sendsToEveryUsableMarkedRecipientInFileOrder()
    {
        DataCardRig rig;
        // Selects the centre slot whose number appears in the SCA= command expected below.
        rig.job.settings.selectedCentre = 1;
        // Only marked records with a usable number are sent, in file order. The unmarked record,
        // the blank number and both NUL-led numbers are skipped, which leaves three sends.
        rig.writeDirectory({
            directoryRecord("0401111111", "Aino Ahola", true),
            directoryRecord("0402222222", "Ville Vaara", false),
            directoryRecord("", "Tyhjä Numero", true),     // 20 spaces
            directoryRecord("", "Nul Numero", true, '\0'), // NUL-led
            directoryRecord(QByteArray("\0"
                                       "0405",
                                       5),
                            "Nul Alku", true),       // NUL first, digits after
            directoryRecord("0403333333", "", true), // blank name is still sent
            directoryRecord("0404444444", "Eino Ekman", true),
        });
        rig.run();

        QCOMPARE(rig.boxes.count(), 0);
        // at*c and SCA= go out once, then a send and a number for each recipient, and Exit at the
        // end.
        QCOMPARE(rig.peer.commands(), (QList<QByteArray>{"at*c", "SCA=+358405202999", "send", "0401111111", "send",
                                                         "0403333333", "send", "0404444444", "Exit"}));
        // A blank name gives a line in which the comma follows the prefix directly.
        QCOMPARE(rig.results, (QStringList{delivered + "Aino Ahola, 0401111111", delivered + ", 0403333333",
                                           delivered + "Eino Ekman, 0404444444"}));
        QCOMPARE(rig.peer.delivered().size(), 3);
        for (const CardMessage& m : rig.peer.delivered()) {
            QCOMPARE(m.centre, QByteArray("+358405202999"));
            QCOMPARE(m.bytes, QByteArray("Hei"));
        }
        QVERIFY(!rig.port.isOpen());
    }

    void cardThatFloodsTheLineEndsWithinItsWaitAndBoundedBuffer()
    {
        DataCardRig rig;
        rig.writeDirectory({directoryRecord("0401111111", "Aino Ahola", true)});
        FloodingPort port;
        FakePanel panel;
        DataCard card(port, panel);
        card.open(rig.job);
        // The callback would add a line, but it must not run because the card never reached its
        // prompt.
        card.send({Recipient()}, [&rig](const Recipient&, SendOutcome) { rig.results += "reported"; });
        card.close();
        const QByteArray& buffer = card.receiveBuffer();
        // The card never said "SMS>": the same end as a card that is silent.
        QCOMPARE(rig.boxes.count(), 1);
        QCOMPARE(rig.boxes.last().text, noCard);
        QVERIFY(rig.results.isEmpty());
        QVERIFY(!port.opened);
        // About 5 s of noise went through the wait; what it keeps stays bounded.
        QVERIFY2(port.reads > 50, qPrintable(QString::number(port.reads)));
        // The buffer may pass kReceiveLimit by at most the single 32 KiB block of the last read.
        QVERIFY2(buffer.size() <= kReceiveLimit + 32 * 1024, qPrintable(QString::number(buffer.size())));
    }

    void cardThatDoesNotAnswerEndsTheSend()
    {
        DataCardPeerOptions o;
        o.silent = true;
        DataCardRig rig(o);
        rig.writeDirectory({directoryRecord("0401111111", "Aino", true)});
        rig.run();
        QCOMPARE(rig.boxes.count(), 1);
        QCOMPARE(rig.boxes.last().text, noCard);
        QCOMPARE(rig.boxes.last().icon, MsgIcon::Exclamation);
        QCOMPARE(rig.boxes.last().caption, QString("Lumora"));
        // The card received only at*c; nothing more is sent once it gives no answer.
        QCOMPARE(rig.peer.received(), QByteArray("at*c\r"));
        QVERIFY(rig.results.isEmpty());
        QVERIFY(!rig.port.isOpen());
    }

    void unusableCentreNumberStopsBeforeAnyRecipient_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<bool>("scaSent");
        // With no selection (-1) or an empty selected slot, no SCA= goes out. With a refused or
        // malformed number, SCA= is sent and the card's ERROR stops the send.
        QTest::newRow("no option selected") << -1 << "+358405202000" << false << false;
        QTest::newRow("selected row empty") << 3 << "" << false << false;
        QTest::newRow("card answers ERROR") << 2 << "+358400000000" << true << true;
        QTest::newRow("card rejects malformed number") << 2 << "abc" << false << true;
    }
    void unusableCentreNumberStopsBeforeAnyRecipient()
    {
        QFETCH(int, selected);
        QFETCH(QString, number);
        QFETCH(bool, refuse);
        QFETCH(bool, scaSent);
        DataCardPeerOptions o;
        if (refuse)
            o.refuseCentre.insert(number.toLatin1());
        DataCardRig rig(o);
        rig.job.settings.selectedCentre = selected;
        // Row -1 has no slot to write, so the rig's default numbers stay.
        if (selected >= 0)
            rig.job.settings.numero[selected] = number;
        rig.writeDirectory({directoryRecord("0401111111", "Aino", true)});
        rig.run();

        QCOMPARE(rig.boxes.count(), 1);
        QCOMPARE(rig.boxes.last().text, badCentre);
        QCOMPARE(rig.boxes.last().icon, MsgIcon::Exclamation);
        QCOMPARE(anyStartsWith(rig.peer.commands(), "SCA="), scaSent);
        // After a centre failure no recipient is tried and no Exit is sent.
        QVERIFY(!rig.peer.commands().contains("send"));
        QVERIFY(!rig.peer.commands().contains("Exit"));
        QVERIFY(rig.results.isEmpty());
        QVERIFY(!rig.port.isOpen());
    }

    void failedRecipientDoesNotStopTheNext_data()
    {
        QTest::addColumn<QByteArray>("noPrompt");
        QTest::addColumn<QByteArray>("errorAfter");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("deliveredCount");
        // In each row exactly one recipient fails, by a missing prompt or by ERROR after its
        // message, and the other is still delivered, so deliveredCount is 1.
        QTest::newRow("missing QUIT prompt")
            << QByteArray("0401111111") << QByteArray()
            << QStringList{failed + "Aino, 0401111111", delivered + "Eino, 0402222222"} << 1;
        QTest::newRow("ERROR after message")
            << QByteArray() << QByteArray("0401111111")
            << QStringList{failed + "Aino, 0401111111", delivered + "Eino, 0402222222"} << 1;
        QTest::newRow("second fails") << QByteArray("0402222222") << QByteArray()
                                      << QStringList{delivered + "Aino, 0401111111", failed + "Eino, 0402222222"} << 1;
    }
    void failedRecipientDoesNotStopTheNext()
    {
        QFETCH(QByteArray, noPrompt);
        QFETCH(QByteArray, errorAfter);
        QFETCH(QStringList, lines);
        QFETCH(int, deliveredCount);
        DataCardPeerOptions o;
        if (!noPrompt.isEmpty())
            o.noPromptFor.insert(noPrompt);
        if (!errorAfter.isEmpty())
            o.errorAfterMessageFor.insert(errorAfter);
        DataCardRig rig(o);
        rig.writeDirectory({directoryRecord("0401111111", "Aino", true), directoryRecord("0402222222", "Eino", true)});
        rig.run();
        QCOMPARE(rig.results, lines);
        QCOMPARE(rig.peer.delivered().size(), deliveredCount);
        // Both recipients get a send command even when the first one fails.
        QCOMPARE(rig.peer.commands().count("send"), 2);
        QCOMPARE(rig.peer.commands().last(), QByteArray("Exit"));
        QCOMPARE(rig.boxes.count(), 0);
    }

    void messageBytesOnTheLine_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line breaks and letters")
            << QString("Hyvää\r\nyötä å\r\n\r\nloppu") << QByteArray("Hyv\x84\x84 y\x94t\x84 \x86  loppu");
        QTest::newRow("capitals") << QString("ÅÄÖ") << QByteArray("\x8f\x8e\x99");
        // Only the first 160 UTF-16 units are sent: 150 a and 10 b.
        QTest::newRow("200 characters, first 160 sent")
            << (QString(150, 'a') + QString(50, 'b')) << QByteArray(150, 'a') + QByteArray(10, 'b');
        QTest::newRow("character beyond the basic plane counts as two of the 160")
            << (QString(100, 'a') + QString::fromUcs4(U"\U0001F600") + QString(61, 'b'))
            << QByteArray(100, 'a') + '?' + QByteArray(58, 'b');
        QTest::newRow("line break counts as two of the 160")
            << (QString(158, 'x') + "\r\nyz") << QByteArray(158, 'x') + ' ';
    }
    void messageBytesOnTheLine()
    {
        QFETCH(QString, message);
        QFETCH(QByteArray, bytes);
        DataCardRig rig;
        rig.job.message = message;
        rig.writeDirectory({directoryRecord("0401111111", "Aino", true)});
        rig.run();
        QCOMPARE(rig.peer.messages().size(), 1);
        QCOMPARE(rig.peer.messages().first().problem, QString());
        QCOMPARE(rig.peer.messages().first().bytes, bytes);
        QCOMPARE(rig.results, QStringList{delivered + "Aino, 0401111111"});
    }

    void nameAndNumberAreReadAsWindows1252()
    {
        DataCardRig rig;
        // Record bytes are read as Windows-1252, as the expected line shows, and a leading + stays
        // in the number sent.
        rig.writeDirectory({directoryRecord("+358401111111", "J\xe4rvinen \xd6sten", true)});
        rig.run();
        QCOMPARE(rig.results, QStringList{delivered + QString("Järvinen Östen, +358401111111")});
        QCOMPARE(rig.peer.delivered().first().to, QByteArray("+358401111111"));
    }

    void missingDirectoryMeansNoRecipients()
    {
        DataCardRig rig;
        // No directory file is written, yet at*c, SCA= and Exit are still sent, with no results.
        rig.run();
        QVERIFY(rig.results.isEmpty());
        QCOMPARE(rig.peer.commands(), (QList<QByteArray>{"at*c", "SCA=+358405202000", "Exit"}));
        QCOMPARE(rig.boxes.count(), 0);
    }

    void cancelWhileWaitingEndsTheSendWithAnError()
    {
        DataCardRig rig;
        rig.writeDirectory({directoryRecord("0401111111", "Aino", true), directoryRecord("0402222222", "Eino", true),
                            directoryRecord("0403333333", "Into", true)});
        // The cancel button closes the port from inside a wait, here while the
        // second recipient's number prompt is awaited.
        rig.onYield = [&rig] {
            // The cancel comes only after the first recipient has finished, so exactly one result
            // line is expected.
            if (rig.port.isOpen() && rig.peer.commands().count("send") == 2)
                rig.port.cancel();
        };
        // The CommError leaves run(), and the third recipient's number never reaches the card.
        QVERIFY_THROWS_EXCEPTION(CommError, rig.run());
        QCOMPARE(rig.results, QStringList{delivered + "Aino, 0401111111"});
        QVERIFY(!rig.peer.commands().contains("0403333333"));
    }

    void vanishingDeviceEndsTheSendWithAnError()
    {
        DataCardRig rig;
        rig.writeDirectory({directoryRecord("0401111111", "Aino", true), directoryRecord("0402222222", "Eino", true)});
        rig.onYield = [&rig] {
            // The device closes once the first message reaches the peer. Whether its result line
            // was written before the error is not fixed, hence at most one.
            if (rig.pty.isOpen() && rig.peer.messages().size() == 1)
                rig.pty.close();
        };
        QVERIFY_THROWS_EXCEPTION(CommError, rig.run());
        QVERIFY(rig.results.size() <= 1);
        QCOMPARE(rig.peer.messages().size(), 1);
    }
};

QTEST_GUILESS_MAIN(DataCardSendTest)
#include "DataCardSendTest.moc"
