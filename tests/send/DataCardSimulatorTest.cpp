/*
 * Runs the stand-alone card simulator as a child process and sends through the real transport on
 * the real clock. startCard launches the simulator and returns its first output line, the device
 * path of its terminal. RigPort sends a job through that device, the simulator is then terminated,
 * and its JSON-lines log of delivered messages is checked.
 */
#include "DataCardTestRig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

// The stand-alone simulated card against the transport on the real clock.
class DataCardSimulatorTest : public QObject {
    Q_OBJECT

    QString startCard(QProcess& card, const QStringList& args)
    {
        // LUMORA_CARDSIM is a macro naming the simulator program to start.
        card.start(QStringLiteral(LUMORA_CARDSIM), args);
        if (!card.waitForStarted(5000))
            return {};
        // Waits up to 5 s per read until a whole line is buffered. If the process fails to start,
        // an empty string is returned instead.
        while (!card.canReadLine() && card.waitForReadyRead(5000)) {
        }
        return QString::fromLocal8Bit(card.readLine()).trimmed();
    }

    static QList<QJsonObject> jsonLines(const QByteArray& bytes)
    {
        QList<QJsonObject> out;
        // Splitting on newlines leaves an empty piece after the last line, and it is skipped.
        for (const QByteArray& line : bytes.split('\n'))
            if (!line.isEmpty())
                out += QJsonDocument::fromJson(line).object();
        return out;
    }

private slots:
    void sendsThroughTheSimulator()
    {
        TempDir dir;
        QProcess card;
        const QString device = startCard(card, {"--log", dir.file("card.jsonl"), "--no-prompt-for", "0402222222"});
        QVERIFY(device.startsWith("/dev/"));

        // The failing recipient comes first: after a failed last one the send
        // waits its full 10 seconds for the card's prompt before "Exit".
        dir.write("vastaan.dat",
                  directoryRecord("0402222222", "Eino", true) + directoryRecord("0401111111", "Aino", true));
        ScriptedMessageBoxes boxes;
        QStringList results;
        SendJob job;
        job.settings.selectedCentre = 0;
        job.settings.numero[0] = "+358405202000";
        job.message = "Hyvää yötä\r\nkaikille";
        RigPort port(dir, device);
        port.send(job, &results);
        card.terminate();
        QVERIFY(card.waitForFinished(5000));

        QCOMPARE(boxes.count(), 0);
        QCOMPARE(results, (QStringList{"Lähetys epäonnistui: Yhteyttä ei saatu, Eino, 0402222222",
                                       "Palvelukeskus vastaanottanut viestin, Aino, 0401111111"}));
        const QList<QJsonObject> logged = jsonLines(dir.read("card.jsonl"));
        // Only the delivered recipient is logged; the one refused a prompt is not.
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0].value("status").toString(), QString("delivered"));
        QCOMPARE(logged[0].value("to").toString(), QString("0401111111"));
        QCOMPARE(logged[0].value("centre").toString(), QString("+358405202000"));
        // The CR LF in the message arrives as one space in the logged text.
        QCOMPARE(logged[0].value("text").toString(), QString("Hyvää yötä kaikille"));
    }

    void refusedCentre()
    {
        TempDir dir;
        QProcess card;
        const QString device = startCard(card, {"--refuse-sca", "+358400000000"});
        QVERIFY(device.startsWith("/dev/"));
        ScriptedMessageBoxes boxes;
        SendJob job;
        job.settings.selectedCentre = 0;
        job.settings.numero[0] = "+358400000000";
        QStringList results;
        RigPort port(dir, device);
        port.send(job, &results);
        card.terminate();
        QVERIFY(card.waitForFinished(5000));
        // A refused centre gives one message box and no results.
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, QString("Sanomakeskuksen numero virheellinen"));
        QVERIFY(results.isEmpty());
        QVERIFY(!port.isOpen());
    }
};

QTEST_GUILESS_MAIN(DataCardSimulatorTest)
#include "DataCardSimulatorTest.moc"
