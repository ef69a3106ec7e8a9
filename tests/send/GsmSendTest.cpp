// The main window's Send button and progress panel, end to end: the window
// loads a GSM profile whose COM1 is lumora-sim's device, and the user presses
// Send, reads the panel and closes it with "&OK".

#include "ScaledClock.h"
#include "Simulator.h"
#include "platform/Cp1252.h"
#include "platform/SingleInstance.h"
#include "platform/WindowsDirectory.h"
#include "log/SendLog.h"
#include "shell/ProgressPanel.h"
#include "shell/gsm.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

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
} // namespace

class GsmSendTest : public QObject {
    Q_OBJECT
private slots:
    void sendFromTheWindow()
    {
        Simulator sim({"--connect-delay", "20"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        TempDir conf;
        TempDir data;
        setWindowsDirectory(conf.path());
        conf.write("lumora.ini", cp1252::encode("[Lumora]\r\npolku=" + data.path() +
                                                "\r\nAsetustiedosto=gsm.ini\r\n[Sarjaportit]\r\nCOM1=" +
                                                sim.device() + "\r\n"));
        data.write("gsm.ini", "[Asetukset]\r\nportti=COM1\r\nnopeus=9600\r\npariteetti=0\r\ndata=8\r\nstop=1\r\n"
                              "vuonohjaus=0\r\nodota=5\r\nviive=0\r\naikakatkaisu=10\r\netuliite=358\r\n"
                              "[Modeemin ohjaus]\r\nsoitto=ATDT0200\r\nkatkaise1=+++\r\nkatkaise2=ATH\r\n"
                              "alustus=AT&F\r\n");
        data.write("vastaan.dat", record("0401111111", QString::fromUtf8("Märta"), true) +
                                      record("0402222222", "Ei valittu", false));
        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        ScaledClock clock(20);

        gsm w;
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
        w.show();
        w.setMessageText("Hei!");
        w.findChild<QLineEdit*>(QString::fromUtf8("lähettäjä"))->setText("401234567");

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
        setWindowsDirectory(QString());
    }
};

QTEST_MAIN(GsmSendTest)
#include "GsmSendTest.moc"
