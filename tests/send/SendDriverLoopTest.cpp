// The send driver over a scripted transport: what it hands the transport, how
// it reports each outcome, and how every failure of a step ends the send.
#include "send/Transport.h"
#include "settings/Profiles.h"
#include "support/SendFakes.h"
#include "support/TempDir.h"

#include <QTest>

namespace {
const QString kAccepted = QStringLiteral("Palvelukeskus vastaanottanut viestin, ");
const QString kNoAck = QStringLiteral("Palvelukeskukselta ei saatu kuittausta, ");
const QString kFinished = QString::fromUtf8("Lähetys päättynyt, yhteys suljettu!");
const QString kFailed = QStringLiteral("Virhe yhteydenotossa");
const QString kCancelled = QStringLiteral("Yhteydenotto keskeytetty");
const QString kNotSent = QString::fromUtf8("Ei lähetetty, ");

// Reports the scripted outcomes in turn and records the calls; `failAt` names
// the step that throws ("open", "send" after the first report, "close").
class ScriptedTransport : public Transport {
public:
    QList<SendOutcome> outcomes;
    QString failAt;
    bool ready = true;
    bool canCancel = true;
    QStringList calls;
    QList<int> given;                 // record indexes handed to send()
    std::function<void()> duringSend; // runs after the first report
    bool buttonEnabledDuringSend = true;
    bool busyDuringSend = false;
    bool buttonEnabledAtCancel = true;
    QString statusAtCancel;
    FakePanel* panel = nullptr;

    bool prepare(const SendJob&) override
    {
        calls << "prepare";
        return ready;
    }
    bool cancellable() const override { return canCancel; }
    void open(const SendJob& job) override
    {
        calls << "open";
        QCOMPARE(job.message, QString("Hello"));
        if (failAt == "open")
            throw CommError("no such port");
    }
    void send(const QList<Recipient>& recipients, const OutcomeReport& report) override
    {
        calls << "send";
        buttonEnabledDuringSend = panel->buttonEnabled;
        busyDuringSend = panel->busy;
        for (qsizetype i = 0; i < recipients.size(); ++i) {
            given << recipients[i].index;
            report(recipients[i], outcomes.value(i, SendOutcome::Accepted));
            if (i == 0 && duringSend)
                duringSend();
            if (i == 0 && failAt == "send")
                throw SendError("port closed under the wait");
        }
    }
    void cancel() override
    {
        calls << "cancel";
        buttonEnabledAtCancel = panel->buttonEnabled;
        statusAtCancel = panel->status;
    }
    void close() override
    {
        calls << "close";
        if (failAt == "close")
            throw CommError("close failed");
    }
};

struct LoopRig {
    TempDir dir;
    FakePanel panel;
    FakeForm form;
    FakeRecipients recipients;
    FakeLog log;
    DeadLine line;
    SendDriver driver{panel, form, recipients, log, line};
    ScriptedTransport transport;

    explicit LoopRig(Profile profile = Profile::Gsm)
    {
        setAppPaths({dir.file("lumora.ini"), dir.path()});
        form.profile = profile;
        transport.panel = &panel;
        driver.setTransport(transportKindOf(profile), &transport);
        driver.setNow([] { return QDateTime(QDate(2026, 12, 7), QTime(9, 5)); });
        recipients.add("A", "0401");
        recipients.add("Unmarked", "0409", false);
        recipients.add("", "0402");
        recipients.add("C", "0403");
    }
};
} // namespace

class SendDriverLoopTest : public QObject {
    Q_OBJECT
private slots:
    void everyProfileReachesItsTransport_data()
    {
        QTest::addColumn<int>("profile");
        QTest::addColumn<bool>("cancellable");
        for (const Profile p : {Profile::Dms, Profile::Gsm, Profile::Own, Profile::Dtp, Profile::Tcp})
            QTest::newRow(qPrintable(profileFileName(p))) << int(p) << (p != Profile::Tcp);
    }
    void everyProfileReachesItsTransport()
    {
        QFETCH(int, profile);
        QFETCH(bool, cancellable);
        LoopRig rig{Profile(profile)};
        rig.transport.canCancel = cancellable;
        rig.transport.outcomes = {SendOutcome::Accepted, SendOutcome::NoAcknowledgement, SendOutcome::Accepted};
        rig.driver.lähetä_Click();
        QCOMPARE(rig.transport.calls, (QStringList{"prepare", "open", "send", "close"}));
        QCOMPARE(rig.transport.given, (QList<int>{0, 2, 3}));
        const QStringList lines{kAccepted + "A, 0401", kNoAck + ", 0402", kAccepted + "C, 0403"};
        QCOMPARE(rig.panel.results, lines);
        QStringList stamped;
        for (const QString& l : lines)
            stamped << "07.12.26 09:05 " + l;
        QCOMPARE(rig.log.lines, stamped);
        // Saved once the last line is in, not left for the program's closing.
        QCOMPARE(rig.log.saves, 1);
        QCOMPARE(rig.log.saved, stamped);
        QCOMPARE(rig.panel.status, kFinished);
        QCOMPARE(rig.panel.caption, QString("&OK"));
        QVERIFY(rig.panel.buttonEnabled && rig.panel.focused && !rig.panel.busy);
        // A call that cannot be cancelled runs with the button off and the busy pointer.
        QCOMPARE(rig.transport.buttonEnabledDuringSend, cancellable);
        QCOMPARE(rig.transport.busyDuringSend, !cancellable);
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
    }

    void failingStepEndsThroughTheErrorExit_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("open") << "open" << 0 << QStringList{"prepare", "open", "close"};
        QTest::newRow("send") << "send" << 1 << QStringList{"prepare", "open", "send", "close"};
        QTest::newRow("close") << "close" << 3 << QStringList{"prepare", "open", "send", "close", "close"};
    }
    void failingStepEndsThroughTheErrorExit()
    {
        QFETCH(QString, failAt);
        LoopRig rig;
        rig.transport.failAt = failAt;
        rig.driver.lähetä_Click();
        QTEST(rig.transport.calls, "calls");
        QTEST(int(rig.panel.results.size()), "lines");
        QCOMPARE(rig.log.lines.size(), rig.panel.results.size());
        // The lines logged before the error are saved; a send without any saves nothing.
        QCOMPARE(rig.log.saves, rig.log.lines.isEmpty() ? 0 : 1);
        QCOMPARE(rig.log.saved, rig.log.lines);
        QCOMPARE(rig.panel.status, kFailed);
        QCOMPARE(rig.panel.caption, QString("&OK"));
        QVERIFY(rig.panel.buttonEnabled && rig.panel.visible && !rig.panel.busy);
        QCOMPARE(rig.panel.progress.last(), 0);
        QCOMPARE(rig.driver.state(), SendDriver::State::Finished);
    }

    // A log that cannot be saved is said in the status, at the end of a send
    // and at its error exit alike.
    void failedLogSaveIsShown_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::newRow("send finished") << "";
        QTest::newRow("error exit") << "send";
    }
    void failedLogSaveIsShown()
    {
        QFETCH(QString, failAt);
        LoopRig rig;
        rig.transport.failAt = failAt;
        rig.log.saveProblem = "disk full";
        rig.driver.lähetä_Click();
        QCOMPARE(rig.log.saves, 1);
        QCOMPARE(rig.panel.status, QString("disk full"));
        QVERIFY(rig.panel.buttonEnabled);
    }

    void transportNotReadyEndsBeforeThePanel()
    {
        LoopRig rig{Profile::Tcp};
        rig.transport.ready = false;
        rig.driver.lähetä_Click();
        QCOMPARE(rig.transport.calls, (QStringList{"prepare", "close"}));
        QCOMPARE(rig.panel.shows, 0);
        QCOMPARE(rig.panel.status, kFailed);
        QCOMPARE(rig.driver.state(), SendDriver::State::Idle);
    }

    void cancelReachesTheTransport()
    {
        LoopRig rig;
        rig.transport.failAt = "send"; // the transport's next step after a cancel throws
        rig.transport.duringSend = [&rig] { rig.driver.nappi_Click(); };
        rig.driver.lähetä_Click();
        QCOMPARE(rig.transport.calls, (QStringList{"prepare", "open", "send", "cancel", "close"}));
        // Said, and the button off, before the transport starts hanging up.
        QCOMPARE(rig.transport.statusAtCancel, kCancelled);
        QVERIFY(!rig.transport.buttonEnabledAtCancel);
        // The send ends with the cancel's status, the ones never reached listed
        // as not sent and only the reported one logged.
        QCOMPARE(rig.panel.status, kCancelled);
        QCOMPARE(rig.panel.results, (QStringList{kAccepted + "A, 0401", kNotSent + ", 0402", kNotSent + "C, 0403"}));
        QCOMPARE(rig.log.lines, QStringList{"07.12.26 09:05 " + kAccepted + "A, 0401"});
        QVERIFY(rig.panel.buttonEnabled);
        rig.driver.nappi_Click(); // "&OK" closes the panel, no further cancel
        QCOMPARE(rig.transport.calls.count("cancel"), 1);
        QVERIFY(!rig.panel.visible);
    }
};

QTEST_GUILESS_MAIN(SendDriverLoopTest)
#include "SendDriverLoopTest.moc"
