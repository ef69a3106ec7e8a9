/*
 * Checks the Swedish texts of a data card send: the result and send-log lines for one delivered
 * and one failed recipient, the single message box for a silent card or an invalid centre, and the
 * exact wording of those two boxes. Each test builds a DataCardRig, adjusts its peer options or
 * job, and calls run().
 */
#include "DataCardTestRig.h"
#include "send/DataCardTexts.h"

#include <QTest>

// The Swedish edition: its own result lines and wording for both message boxes.
class DataCardSwedishTest : public QObject {
    Q_OBJECT
private slots:
    void resultAndLogLines()
    {
        DataCardPeerOptions o;
        // Only Sven's number gets an error after the message, so Anna's line is the delivered
        // wording and Sven's the unreachable-number failure.
        o.errorAfterMessageFor.insert("0402222222");
        DataCardRig rig(o);
        rig.writeDirectory(
            {directoryRecord("0401111111", "Anna", true), directoryRecord("0402222222", "Sven", true)});
        rig.run();
        const QStringList lines{"Meddelandet har sänts OK, Anna, 0401111111",
                                "Sändingen misslyckades: numret kunde inte nås, Sven, 0402222222"};
        QCOMPARE(rig.results, lines);
        // Each log line is its result line prefixed with the stamp "07.12.26 09:05", in the same
        // order as the results.
        QCOMPARE(rig.logLines, (QStringList{"07.12.26 09:05 " + lines[0], "07.12.26 09:05 " + lines[1]}));
    }

    void messageBoxesHaveWording_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("text");
        QTest::newRow("card silent") << true << dataCardTexts().cardDidNotAnswer;
        QTest::newRow("no centre") << false << dataCardTexts().centreNumberInvalid;
    }
    void messageBoxesHaveWording()
    {
        QFETCH(bool, silent);
        QFETCH(QString, text);
        DataCardPeerOptions o;
        o.silent = silent;
        DataCardRig rig(o);
        // The centre index is -1 in both rows, so the peer's silence alone decides which wording
        // the one box carries.
        rig.job.settings.selectedCentre = -1;
        rig.run();
        QCOMPARE(rig.boxes.count(), 1);
        QCOMPARE(rig.boxes.last().text, text);
        // These guard the expected wording itself: it must have text and must not be the delivered
        // line.
        QVERIFY(!text.trimmed().isEmpty());
        QVERIFY(text != dataCardTexts().delivered);
    }

    void boxWording()
    {
        QCOMPARE(dataCardTexts().cardDidNotAnswer, QString("Det går inte att sända med telefonen"));
        QCOMPARE(dataCardTexts().centreNumberInvalid, QString("Meddelandecentralens nummer är felaktigt"));
    }
};

QTEST_GUILESS_MAIN(DataCardSwedishTest)
#include "DataCardSwedishTest.moc"
