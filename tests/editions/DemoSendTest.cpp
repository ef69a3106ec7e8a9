// The demo a new user gets: the first-run step's data folder and preset
// profiles, COM1 mapped to the modem simulator as the demo command maps it, one
// recipient marked with a click and "&Lähetä" pressed. The message must reach
// the simulated service centre and its result line the panel and the log.
#include "ScaledClock.h"
#include "Simulator.h"
#include "log/SendLog.h"
#include "platform/Cp1252.h"
#include "platform/SingleInstance.h"
#include "platform/WindowsDirectory.h"
#include "directory/RecipientGrid.h"
#include "shell/gsm.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QFile>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTest>

namespace {
#ifdef LUMORA_TEST_SWEDISH
const char* const kAccepted = "Meddelandet har sänts OK, ";
const char* const kFinished = "Sändningen är avslutad, förbindelsen har kopplats ned.";
#else
const char* const kAccepted = "Palvelukeskus vastaanottanut viestin, ";
const char* const kFinished = "Lähetys päättynyt, yhteys suljettu!";
#endif

struct OnlyInstance : SingleInstance {
    OnlyInstance() { setSingleInstance(this); }
    ~OnlyInstance() override { setSingleInstance(nullptr); }
    bool anotherInstanceRunning() override { return false; }
    void setActivationHandler(std::function<void()>) override {}
};
} // namespace

class DemoSendTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunDataSendsThroughTheSimulator()
    {
        TempDir home;
        QProcess firstRun;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/conf");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        firstRun.setProcessEnvironment(env);
        firstRun.start("bash", {QStringLiteral(FIRST_RUN_SCRIPT)});
        QVERIFY(firstRun.waitForFinished(60000));
        QCOMPARE(firstRun.exitCode(), 0);

        Simulator sim({"--connect-delay", "20"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        const QString confDir = home.path() + "/conf/lumora";
        QFile ini(confDir + "/lumora.ini");
        QVERIFY(ini.open(QIODevice::Append));
        ini.write(cp1252::encode("[Sarjaportit]\r\nCOM1=" + sim.device() + "\r\n"));
        ini.close();
        setWindowsDirectory(confDir);

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        ScaledClock clock(50);
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            // The demo directory's first row, marked as a click on its name marks it.
            RecipientGrid* grid = w.recipientGrid();
            QVERIFY(grid);
            const QString name = grid->text1(0)->text().trimmed();
            const QString number = grid->text1(10)->text().trimmed();
            QVERIFY2(!number.isEmpty() && !name.isEmpty(), "the demo directory is empty");
            grid->text1_Click(0);
            w.setMessageText("Hei kaikki!");
            w.lähettäjä()->setText("401234567");
            w.lähetä()->click();

            QCOMPARE(boxes.count(), 0);
            auto* list = w.List1();
            QVERIFY(w.pane()->isVisible());
            QCOMPARE(list->count(), 1);
            const QString line = QString::fromUtf8(kAccepted) + name + ", " + number;
            QCOMPARE(list->item(0)->text(), line);
            QCOMPARE(w.sta()->text(), QString::fromUtf8(kFinished));
            QCOMPARE(w.nappi()->text(), QString("&OK"));
            const QStringList log = sendLog().lines();
            QCOMPARE(log.size(), 1);
            QVERIFY2(log[0].endsWith(" " + line), qPrintable(log[0]));

            const QList<QJsonObject> got = sim.accepted();
            QCOMPARE(got.size(), 1);
            QCOMPARE(got[0]["text"].toString(), QString("Hei kaikki!"));
            QVERIFY2(got[0]["sender"].toString().endsWith("401234567"), qPrintable(got[0]["sender"].toString()));
            w.nappi()->click();
        }
        setWindowsDirectory(QString());
    }
};

QTEST_MAIN(DemoSendTest)
#include "DemoSendTest.moc"
