// The main window's Send button and progress panel, end to end: the window
// loads a GSM profile whose COM1 is lumora-sim's device, and the user presses
// Send, reads the panel and closes it with "&OK".

#include "ScaledClock.h"
#include "Simulator.h"
#include "log/SendLog.h"
#include "platform/Cp1252.h"
#include "platform/SingleInstance.h"
#include "platform/WindowsDirectory.h"
#include "settings/asetukset.h"
#include "shell/ProgressPanel.h"
#include "shell/gsm.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {
struct OnlyInstance : SingleInstance {
    OnlyInstance() { setSingleInstance(this); }
    ~OnlyInstance() override { setSingleInstance(nullptr); }
    bool anotherInstanceRunning() override { return false; }
    void setActivationHandler(std::function<void()>) override {}
};

QByteArray record(const QString& number, const QString& name, bool marked)
{
    QByteArray r = cp1252::encode(number.leftJustified(20) + name.leftJustified(50) + QString(30, ' '));
    r += marked ? QByteArray("\xff\xff", 2) : QByteArray(2, '\0');
    return r;
}
// Pixels inside the progress panel that are neither its background nor its own:
// the panel is opaque, so nothing of the window under it may show through
// between its border, its caption and its controls.
QStringList showingThrough(gsm& w)
{
    ProgressPanel* pane = w.pane();
    const QImage image = w.grab().toImage();
    const QColor background = pane->palette().color(QPalette::Window);
    const int fw = pane->frameWidth();
    const QRect inside = pane->rect().adjusted(fw, fw, -fw, -fw);
    QStringList wrong;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QPoint p(x, y);
            if (pane->captionRect().contains(p))
                continue;
            bool own = false;
            for (QWidget* child : pane->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                own = own || (child->isVisible() && child->geometry().contains(p));
            const QColor c(image.pixel(pane->mapTo(&w, p) * image.devicePixelRatio()));
            if (!own && c != background && wrong.size() < 5)
                wrong << QStringLiteral("(%1,%2) %3").arg(x).arg(y).arg(c.name());
        }
    }
    return wrong;
}
// The main window over a GSM profile whose COM1 is lumora-sim's device, started
// with `options`, and a directory of one marked and one unmarked entry; the
// message "Hei!" from 401234567 is typed in. The program's clock runs `factor`
// times faster than the wall clock.
struct SimulatedSend {
    Simulator sim;
    TempDir conf;
    TempDir data;
    OnlyInstance instance;
    ScriptedMessageBoxes boxes;
    ScaledClock clock;
    std::unique_ptr<gsm> window;
    gsm::LoadResult loaded = gsm::LoadResult::Failed;

    SimulatedSend(const QStringList& options, double factor) : sim(options), clock(factor)
    {
        setWindowsDirectory(conf.path());
        conf.write("lumora.ini",
                   cp1252::encode("[Lumora]\r\npolku=" + data.path() +
                                  "\r\nAsetustiedosto=gsm.ini\r\n[Sarjaportit]\r\nCOM1=" + sim.device() + "\r\n"));
        data.write("gsm.ini", "[Asetukset]\r\nportti=COM1\r\nnopeus=9600\r\npariteetti=0\r\ndata=8\r\nstop=1\r\n"
                              "vuonohjaus=0\r\nodota=5\r\nviive=0\r\naikakatkaisu=10\r\netuliite=358\r\n"
                              "[Modeemin ohjaus]\r\nsoitto=ATDT0200\r\nkatkaise1=+++\r\nkatkaise2=ATH\r\n"
                              "alustus=AT&F\r\n");
        data.write("vastaan.dat",
                   record("0401111111", QString::fromUtf8("Märta"), true) + record("0402222222", "Ei valittu", false));
        data.write("tcp.ini", "[Asetukset]\r\n"); // the TCP/IP item shows
        sendLog().clear();
        window = std::make_unique<gsm>();
        loaded = window->Form_Load();
        window->show();
        window->setMessageText("Hei!");
        window->findChild<QLineEdit*>(QString::fromUtf8("lähettäjä"))->setText("401234567");
    }
    ~SimulatedSend()
    {
        window.reset();
        setWindowsDirectory(QString());
    }
    QStringList sendLogLines() const { return sendLog().lines(); }
};
} // namespace

class GsmSendTest : public QObject {
    Q_OBJECT
private slots:
    void sendFromTheWindow()
    {
        SimulatedSend rig({"--connect-delay", "20"}, 20);
        QVERIFY2(rig.sim.started(), qPrintable(rig.sim.errors()));
        gsm& w = *rig.window;
        QCOMPARE(rig.loaded, gsm::LoadResult::Running);
        ScriptedMessageBoxes& boxes = rig.boxes;
        Simulator& sim = rig.sim;

        auto* nappi = w.findChild<QPushButton*>("nappi");
        auto* pane = w.pane();
        auto* list = w.findChild<QListWidget*>("List1");
        auto* sta = w.findChild<QLabel*>("sta");
        // While the send waits for the modem, and after it.
        QStringList duringSend{"not looked at"};
        QTimer::singleShot(0, &w, [&] {
            QVERIFY(pane->isVisible());
            duringSend = showingThrough(w);
        });
        w.findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();
        QCOMPARE(duringSend, QStringList());
        QCOMPARE(showingThrough(w), QStringList());

        QCOMPARE(boxes.count(), 0);
        QVERIFY(pane->isVisible());
        QVERIFY(!w.paneeli()->isEnabled());
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), QString::fromUtf8("Palvelukeskus vastaanottanut viestin, Märta, 0401111111"));
        QCOMPARE(sta->text(), QString::fromUtf8("Lähetys päättynyt, yhteys suljettu!"));
        QCOMPARE(nappi->text(), QString("&OK"));
        QVERIFY(nappi->isEnabled());
        QCOMPARE(w.findChild<QProgressBar*>("status")->value(), 0);
        const QStringList log = sendLog().lines();
        QCOMPARE(log.size(), 1);
        QVERIFY(log[0].endsWith(QString::fromUtf8(" Palvelukeskus vastaanottanut viestin, Märta, 0401111111")));

        // LUMORA_SCREENSHOT=file.png keeps a picture of the window after the send
        // (the README's picture of the progress panel is made this way).
        if (qEnvironmentVariableIsSet("LUMORA_SCREENSHOT"))
            w.grab().save(qEnvironmentVariable("LUMORA_SCREENSHOT"));

        const QList<QJsonObject> got = sim.accepted();
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0]["sender"].toString(), QString("358401234567"));
        QCOMPARE(got[0]["text"].toString(), QString("Hei!"));

        nappi->click();
        QVERIFY(!pane->isVisible());
        QVERIFY(w.paneeli()->isEnabled());
        QCOMPARE(list->count(), 0);
    }

    // What each command of the window is while a send runs, while its finished
    // panel shows, and once the panel is closed. Commands that would change what
    // the send reads (the message, the profile and its settings, the directory
    // file) or close the program under it are unavailable while the panel
    // shows; the ones that only read stay.
    void commandsDuringASend()
    {
        SimulatedSend rig({"--connect-delay", "20"}, 20);
        QVERIFY2(rig.sim.started(), qPrintable(rig.sim.errors()));
        gsm& w = *rig.window;
        QCOMPARE(rig.loaded, gsm::LoadResult::Running);
        const struct {
            const char* name;
            bool duringSend;
        } commands[] = {
            {"Tiedosto", true},
            {"asetu", false},
            {"tcp", false},
            {"dms", false},
            {"gsm", false},
            {"molähetys", false},
            {"omatasetukset", false},
            {"nimmari", false},
            {"poista", false},
            {"log", true},
            {"lope", false},
            {"vakioviestit", false},
            {"apua", true},
            {"help", true},
            {"miten", true},
            {"tieto", true},
            // The sorts, the message, the sender and Send, on the window's background.
            {"Command3D5", false},
            {"Command3D2", false},
            {"Command3D1", false},
            {"viesti", false},
            {"lähettäjä", false},
            {"lähetä", false},
            {"Command3D3", false},
            // The settings dialog left open writes its profile and sets up the port.
            {"asetukset", false},
        };
        auto enabled = [&w](const char* name) {
            const QString n = QString::fromUtf8(name);
            if (auto* a = w.findChild<QAction*>(n))
                return a->isEnabled();
            if (auto* c = w.findChild<QWidget*>(n))
                return c->isEnabled();
            if (auto* d = w.settingsDialog(); d && QByteArray(name) == d->metaObject()->className())
                return d->isEnabled();
            qWarning("no command %s", name);
            return false;
        };
        auto states = [&] {
            QStringList out;
            for (const auto& c : commands)
                out << QString::fromUtf8(c.name) + (enabled(c.name) ? " on" : " off");
            return out;
        };
        QStringList duringSend, afterSend;
        for (const auto& c : commands) {
            duringSend << QString::fromUtf8(c.name) + (c.duringSend ? " on" : " off");
            afterSend << QString::fromUtf8(c.name) + " on";
        }

        w.findChild<QAction*>("gsm")->trigger(); // the settings dialog shows
        QVERIFY(w.settingsDialog()->isVisible());
        QStringList seen;
        QTimer::singleShot(0, &w, [&] {
            QVERIFY(w.sendRunning());
            seen = states();
            // The log window only reads: it opens during the send.
            w.findChild<QAction*>("log")->trigger();
        });
        w.findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();
        QCOMPARE(seen, duringSend);
        QVERIFY(w.findChild<QWidget*>("Loki")->isVisible());
        QCOMPARE(states(), duringSend); // the finished panel still shows
        QCOMPARE(rig.sim.accepted().size(), 1);
        w.pane()->nappi()->click();
        QCOMPARE(states(), afterSend);
    }

    // The close box during a slow dial-up send asks whether to cancel it: No
    // keeps sending; Yes cancels, and the window closes the normal way (marks
    // cleared, files written) once the hang-up is done.
    void closeBoxDuringASend()
    {
        SimulatedSend rig({"--connect-delay", "1000"}, 2);
        QVERIFY2(rig.sim.started(), qPrintable(rig.sim.errors()));
        gsm& w = *rig.window;
        QCOMPARE(rig.loaded, gsm::LoadResult::Running);
        QSignalSpy ended(&w, &gsm::ended);
        const QString question = QString::fromUtf8("Lähetys on kesken. Keskeytetäänkö lähetys ja lopetetaan ohjelma?");

        bool runningAfterNo = false, runningAfterYes = false;
        int endedAfterYes = -1;
        QTimer::singleShot(0, &w, [&] {
            rig.boxes.setNextAnswer(MsgAnswer::No);
            w.close();
            QTimer::singleShot(200, &w, [&] {
                runningAfterNo = w.sendRunning() && w.isVisible();
                rig.boxes.setNextAnswer(MsgAnswer::Yes);
                w.close();
                runningAfterYes = w.isVisible();
                endedAfterYes = int(ended.count());
                // A second press while the hang-up runs asks nothing more.
                w.close();
            });
        });
        w.findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();

        QCOMPARE(rig.boxes.count(), 2);
        for (const MessageRequest& box : rig.boxes.shown()) {
            QCOMPARE(box.text, question);
            QCOMPARE(box.icon, MsgIcon::Question);
            QCOMPARE(box.buttons, MsgButtons::YesNo);
        }
        QVERIFY(runningAfterNo);
        QVERIFY(runningAfterYes);
        QCOMPARE(endedAfterYes, 0);
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(rig.sim.accepted().size(), 0);
        QCOMPARE(rig.sendLogLines(), QStringList());
        // Closing cleared the mark in the directory file.
        QCOMPARE(rig.data.read("vastaan.dat").at(100), '\0');
    }
};

QTEST_MAIN(GsmSendTest)
#include "GsmSendTest.moc"
