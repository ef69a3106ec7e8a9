// The demo a new user gets: the first-run step's data folder and preset
// profiles, COM1 mapped to the modem simulator and COM2 to the data card
// simulator as the demo command maps them, one recipient marked with a click and
// "&Lähetä" pressed. The message must reach the simulated service centre (or
// card) and its result line the panel and the log.
#include "ScaledClock.h"
#include "Simulator.h"
#include "SmppServerProcess.h"
#include "directory/RecipientGrid.h"
#include "log/SendLog.h"
#include "platform/Cp1252.h"
#include "platform/WindowsDirectory.h"
#include "send/GatewayCall.h"
#include "send/RecipientNumber.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "shell/ProgressPanel.h"
#include "shell/gsm.h"
#include "support/DirectoryRecords.h"
#include "support/Edition.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
const QString kAccepted = edition::pick("Palvelukeskus vastaanottanut viestin, ", "Meddelandet har sänts OK, ");
const QString kFinished = edition::pick("Lähetys päättynyt, yhteys suljettu!",
                                        "Sändningen är avslutad, förbindelsen har kopplats ned.");
const QString kRefused = edition::pick("Viestiä ei voida lähettää tähän numeroon, ",
                                       "Meddelandet kan inte skickas till detta nummer, ");

const QString kConnecting = edition::pick("Muodostetaan yhteyttä ... ", "Förbindelsen kopplas upp ... ");
const QString kCancelled = edition::pick("Yhteydenotto keskeytetty", "Uppkopplingen har avbrutits");
const QString kNotSent = edition::pick("Ei lähetetty, ", "Inte skickat, ");

// The lines of "loki.txt" as the file holds them now.
QStringList savedLogLines()
{
    QFile file(sendLogPath());
    return file.open(QIODevice::ReadOnly) ? splitTextLines(file.readAll()) : QStringList();
}

// The marks of the directory file, the one marked row given (-1: none).
QList<qint16> fileMarks()
{
    QFile file(appPaths().dataFolder + "vastaan.dat");
    return file.open(QIODevice::ReadOnly) ? testdata::marks(file.readAll()) : QList<qint16>();
}
QList<qint16> onlyMarked(qsizetype count, int row)
{
    QList<qint16> marks(count, 0);
    if (row >= 0)
        marks[row] = -1;
    return marks;
}

// Makes the first-run data folder in `home` and points the program at it.
bool firstRunInto(const TempDir& home)
{
    QProcess firstRun;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.path() + "/conf");
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    firstRun.setProcessEnvironment(env);
    firstRun.start("bash", {QStringLiteral(FIRST_RUN_SCRIPT)});
    if (!firstRun.waitForFinished(60000) || firstRun.exitCode() != 0)
        return false;
    setWindowsDirectory(home.path() + "/conf/lumora");
    return true;
}

bool mapPort(const TempDir& home, const QString& port, const QString& device)
{
    QFile ini(home.path() + "/conf/lumora/lumora.ini");
    if (!ini.open(QIODevice::Append))
        return false;
    return ini.write(cp1252::encode("[Sarjaportit]\r\n" + port + "=" + device + "\r\n")) > 0;
}

// Marks the demo directory's first row with a click on its name, as a user
// would, and sends `message` (a null one: what the message box holds). Gives the row's "name, number".
QString markFirstRowAndSend(gsm& w, const QString& message)
{
    RecipientGrid* grid = w.recipientGrid();
    if (!grid)
        return QString();
    const QString name = grid->text1(0)->text().trimmed();
    const QString number = grid->text1(10)->text().trimmed();
    if (name.isEmpty() || number.isEmpty())
        return QString();
    grid->text1_Click(0);
    if (!message.isNull())
        w.setMessageText(message);
    w.findChild<QLineEdit*>(QString::fromUtf8("lähettäjä"))->setText("401234567");
    w.findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();
    return name + ", " + number;
}

// lumora-cardsim as the demo command starts it: its first output line is the
// device to open.
class CardSimulator {
public:
    explicit CardSimulator(const QString& log)
    {
        m_process.start(QStringLiteral(CARDSIM_PROGRAM), {"--log", log});
        if (m_process.waitForReadyRead(10000))
            m_device = QString::fromLocal8Bit(m_process.readLine()).trimmed();
    }
    ~CardSimulator()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString device() const { return m_device; }

private:
    QProcess m_process;
    QString m_device;
};
} // namespace

class DemoSendTest : public QObject {
    Q_OBJECT
private slots:
    void firstRunDataSendsThroughTheSimulator()
    {
        TempDir home;
        QVERIFY(firstRunInto(home));
        Simulator sim({"--connect-delay", "20"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(mapPort(home, "COM1", sim.device()));

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        ScaledClock clock(50);
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            const QString recipient = markFirstRowAndSend(w, "Hei kaikki!");
            QVERIFY2(!recipient.isEmpty(), "the demo directory is empty");

            QCOMPARE(boxes.count(), 0);
            auto* list = w.pane()->List1();
            QVERIFY(w.pane()->isVisible());
            QCOMPARE(list->count(), 1);
            const QString line = kAccepted + recipient;
            QCOMPARE(list->item(0)->text(), line);
            QCOMPARE(w.pane()->sta()->text(), kFinished);
            QCOMPARE(w.pane()->nappi()->text(), QString("&OK"));
            const QStringList log = sendLog().lines();
            QCOMPARE(log.size(), 1);
            QVERIFY2(log[0].endsWith(" " + line), qPrintable(log[0]));
            // Saved as the send ended, with the window still open.
            QCOMPARE(savedLogLines(), log);

            const QList<QJsonObject> got = sim.accepted();
            QCOMPARE(got.size(), 1);
            QCOMPARE(got[0]["text"].toString(), QString("Hei kaikki!"));
            QVERIFY2(got[0]["sender"].toString().endsWith("401234567"), qPrintable(got[0]["sender"].toString()));
            w.pane()->nappi()->click();
        }
        setWindowsDirectory(QString());
    }

    // "{" typed on the dial-up profile arrives as "ä": the note says so under the
    // message, and Send asks once, showing what arrives. No sends and logs
    // nothing; Yes sends.
    void characterThatWillNotArriveIsAskedAbout()
    {
        TempDir home;
        QVERIFY(firstRunInto(home));
        Simulator sim({"--connect-delay", "20"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(mapPort(home, "COM1", sim.device()));

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        ScaledClock clock(50);
        sendLog().clear(); // the lines of the sends before
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            auto* viesti = w.findChild<QPlainTextEdit*>("viesti");
            viesti->clear();
            QTest::keyClicks(viesti, "Hei {");
            QCOMPARE(w.findChild<QLabel*>("huomautus")->text(),
                     edition::pick("Merkki { ei mene perille sellaisenaan", "Tecknet { kommer inte fram som det är"));
            const QString question = edition::pick("Kaikki merkit eivät mene perille sellaisinaan. Vastaanottaja "
                                                   "näkee:\n\nHei ä\n\nLähetetäänkö silti?",
                                                   "Alla tecken kommer inte fram som de är. Mottagaren ser:\n\n"
                                                   "Hei ä\n\nSkicka ändå?");

            boxes.setNextAnswer(MsgAnswer::No);
            const QString recipient = markFirstRowAndSend(w, QString());
            QVERIFY2(!recipient.isEmpty(), "the demo directory is empty");
            QCOMPARE(boxes.count(), 1);
            QCOMPARE(boxes.last().text, question);
            QCOMPARE(boxes.last().icon, MsgIcon::Question);
            QCOMPARE(boxes.last().buttons, MsgButtons::YesNo);
            // The panel stays outside the window; nothing was dialled or logged.
            QVERIFY(w.pane()->x() >= w.centralWidget()->width());
            QVERIFY(w.paneeli()->isEnabled());
            QCOMPARE(sendLog().lines(), QStringList());
            QCOMPARE(sim.accepted().size(), 0);

            boxes.setNextAnswer(MsgAnswer::Yes);
            w.findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();
            QCOMPARE(boxes.count(), 2);
            QCOMPARE(boxes.last().text, question);
            QCOMPARE(w.pane()->List1()->count(), 1);
            QCOMPARE(w.pane()->List1()->item(0)->text(), kAccepted + recipient);
            QCOMPARE(sendLog().lines().size(), 1);
            const QList<QJsonObject> got = sim.accepted();
            QCOMPARE(got.size(), 1);
            // The phone shows what the question said it would.
            QCOMPARE(got[0]["text"].toString(), QString::fromUtf8("Hei ä"));
            w.pane()->nappi()->click();
        }
        setWindowsDirectory(QString());
    }

    void firstRunDataSendsThroughTheCardSimulator()
    {
        TempDir home;
        QVERIFY(firstRunInto(home));
        const QString cardLog = home.file("card.jsonl");
        CardSimulator card(cardLog);
        QVERIFY2(!card.device().isEmpty(), "lumora-cardsim gave no device");
        QVERIFY(mapPort(home, "COM2", card.device()));

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        // The card simulator is a process of its own; on a busy machine it needs
        // more than the 20 ms a faster clock would leave of the card's 1 s waits.
        ScaledClock clock(5);
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            w.findChild<QAction*>(QString::fromUtf8("molähetys"))->trigger();
            const QString recipient = markFirstRowAndSend(w, "Kuoro alkaa klo 18");
            QVERIFY2(!recipient.isEmpty(), "the demo directory is empty");

            QVERIFY2(boxes.count() == 0, qPrintable(boxes.count() ? boxes.last().text : QString()));
            const QString line = kAccepted + recipient;
            QCOMPARE(w.pane()->List1()->count(), 1);
            QCOMPARE(w.pane()->List1()->item(0)->text(), line);
            QVERIFY2(sendLog().lines().value(0).endsWith(" " + line), qPrintable(sendLog().lines().value(0)));
            QCOMPARE(savedLogLines(), sendLog().lines());

            // The card took the message for that number through the preset's first centre.
            QFile log(cardLog);
            QVERIFY(log.open(QIODevice::ReadOnly));
            const QList<QByteArray> records = log.readAll().trimmed().split('\n');
            QCOMPARE(records.size(), 1);
            const QJsonObject got = QJsonDocument::fromJson(records[0]).object();
            QVERIFY2(got["text"].toString() == "Kuoro alkaa klo 18", records[0].constData());
            QVERIFY2(records[0].contains(recipient.section(", ", -1).toLatin1()), records[0].constData());
            QVERIFY2(records[0].contains("+358405202000"), records[0].constData());
            w.pane()->nappi()->click();
        }
        setWindowsDirectory(QString());
    }

    // A modem slow to connect, and "&Peruuta" pressed while the panel counts
    // down: the status says so at once and the button stays disabled through
    // the hang-up; the send ends with that status and the row as not sent.
    void cancelWhileTheModemIsSlowToConnect()
    {
        TempDir home;
        QVERIFY(firstRunInto(home));
        Simulator sim({"--connect-delay", "600000"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(mapPort(home, "COM1", sim.device()));
        sendLog().clear();

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        ScaledClock clock(50);
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            QPushButton* button = w.pane()->nappi();
            QStringList afterPress;
            QTimer press;
            QObject::connect(&press, &QTimer::timeout, [&] {
                if (afterPress.isEmpty() && w.pane()->sta()->text().startsWith(kConnecting)) {
                    afterPress << "pressed";
                    button->click();
                    afterPress << w.pane()->sta()->text() << (button->isEnabled() ? "enabled" : "disabled");
                }
            });
            press.start(10);
            const QString recipient = markFirstRowAndSend(w, "Hei kaikki!");
            press.stop();
            QCOMPARE(afterPress, (QStringList{"pressed", kCancelled, "disabled"}));
            QCOMPARE(w.pane()->List1()->count(), 1);
            QCOMPARE(w.pane()->List1()->item(0)->text(), kNotSent + recipient);
            QCOMPARE(w.pane()->sta()->text(), kCancelled);
            QVERIFY(button->isEnabled());
            QCOMPARE(button->text(), QString("&OK"));
            QCOMPARE(sendLog().count(), 0);
            QVERIFY(sim.accepted().isEmpty());
            // The row never reached is one a resend goes to.
            w.findChild<QAction*>("merkitse")->trigger();
            QCOMPARE(fileMarks(), onlyMarked(fileMarks().size(), 0));
            button->click();
        }
        setWindowsDirectory(QString());
    }

    // The phone profile as the demo sets it up: COM3 on the simulator playing a
    // phone whose SIM wants PIN 1234, the preset's port pointed at COM3. The
    // PIN is asked, the message goes in two parts and arrives whole.
    void firstRunDataSendsThroughThePhoneSimulator()
    {
        TempDir home;
        QVERIFY(firstRunInto(home));
        Simulator sim({"--device", "phone", "--sim", "pin", "--pin", "1234"});
        QVERIFY2(sim.started(), qPrintable(sim.errors()));
        QVERIFY(mapPort(home, "COM3", sim.device()));
        QVERIFY(WriteSetting("Asetukset", "portti", "COM3", home.path() + "/data/lumora/at.ini"));

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        ScaledClock clock(20);
        sendLog().clear();
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            w.findChild<QAction*>("puhelin")->trigger();
            int prompts = 0;
            QTimer pin;
            QObject::connect(&pin, &QTimer::timeout, [&] {
                if (auto* prompt = w.findChild<QDialog*>("pin"); prompt && prompt->isVisible()) {
                    ++prompts;
                    prompt->findChild<QLineEdit*>("salasana")->setText("1234");
                    prompt->findChild<QPushButton*>("OK")->click();
                }
            });
            pin.start(5);
            const QString message = QString::fromUtf8("Kuoro {klo 18} € ").repeated(10);
            const QString recipient = markFirstRowAndSend(w, message);
            QVERIFY2(!recipient.isEmpty(), "the demo directory is empty");
            QVERIFY2(boxes.count() == 0, qPrintable(boxes.count() ? boxes.last().text : QString()));
            QCOMPARE(prompts, 1);
            QCOMPARE(w.pane()->List1()->count(), 1);
            QCOMPARE(w.pane()->List1()->item(0)->text(), kAccepted + recipient);
            QCOMPARE(w.pane()->sta()->text(), kFinished);
            QCOMPARE(savedLogLines(), sendLog().lines());
            QList<QJsonObject> got;
            for (const QJsonObject& o : sim.accepted())
                if (o["event"].toString() == "message")
                    got << o;
            QCOMPARE(got.size(), 1);
            QCOMPARE(got[0]["text"].toString(), message);
            QCOMPARE(got[0]["parts"].toInt(), 2);
            w.pane()->nappi()->click();
        }
        setWindowsDirectory(QString());
    }

    // The TCP/IP profile against the test SMPP server refusing the middle one
    // of three marked rows: the other two are reported accepted, in the panel,
    // the log and the saved "loki.txt".
    void firstRunDataSendsThroughTheGateway()
    {
        TempDir home;
        QVERIFY(firstRunInto(home));
        setGatewayLibraryName(QStringLiteral(SENDUAL_LIBRARY));
        sendLog().clear(); // the program's one log still holds the earlier cases' lines

        OnlyInstance instance;
        ScriptedMessageBoxes boxes;
        {
            gsm w;
            QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
            w.show();
            RecipientGrid* grid = w.recipientGrid();
            QVERIFY(!w.findChild<QAction*>("merkitse")->isEnabled()); // no send yet
            QStringList rows;
            for (int i = 0; i < 3; ++i)
                rows << grid->text1(i)->text().trimmed() + ", " + grid->text1(10 + i)->text().trimmed();
            const std::optional<QString> middle = numberForTransport(grid->text1(11)->text(), Profile::Tcp);
            QVERIFY(middle);
            SmppServerProcess server({"--refuse", *middle});
            QVERIFY(server.started());
            // The password stored, the server typed into the profile's dialog.
            QVERIFY(
                WriteSetting("Asetukset", "VersioId", EncodeStoredText("secret"), appPaths().dataFolder + "tcp.ini"));
            w.findChild<QAction*>("tcp")->trigger();
            auto* serverBox = w.findChild<QLineEdit*>("palvelin");
            QVERIFY(serverBox);
            serverBox->setText(server.address());
            grid->text1_Click(1);
            grid->text1_Click(2);
            QVERIFY(!markFirstRowAndSend(w, "Hei kaikki!").isEmpty());

            QVERIFY2(boxes.count() == 0, qPrintable(boxes.count() ? boxes.last().text : QString()));
            const QStringList lines{kAccepted + rows[0], kRefused + rows[1], kAccepted + rows[2]};
            QStringList shown;
            for (int i = 0; i < w.pane()->List1()->count(); ++i)
                shown << w.pane()->List1()->item(i)->text();
            QCOMPARE(shown, lines);
            QCOMPARE(w.pane()->sta()->text(), kFinished);
            const QStringList saved = savedLogLines();
            QCOMPARE(saved.size(), 3);
            for (const QString& line : lines)
                QVERIFY2(saved.filter(line).size() == 1, qPrintable(line));
            QCOMPARE(server.events("message").size(), 2);

            // "Merkitse epäonnistuneet" in the panel leaves the refused row the
            // only one marked, in the file and on the grid; the menu item stays
            // until the next send, and a second Send goes to that row alone.
            QAction* resendItem = w.findChild<QAction*>("merkitse");
            QVERIFY(resendItem->isEnabled());
            w.pane()->merkitse()->click();
            QCOMPARE(fileMarks(), onlyMarked(fileMarks().size(), 1));
            QVERIFY(!grid->directory().rowMarked(0) && grid->directory().rowMarked(1));
            w.pane()->nappi()->click();
            QVERIFY(resendItem->isEnabled());
            w.findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();
            QCOMPARE(w.pane()->List1()->count(), 1);
            QCOMPARE(w.pane()->List1()->item(0)->text(), kRefused + rows[1]);
            QCOMPARE(server.events("message").size(), 2);
            w.pane()->nappi()->click();
        }
        setGatewayLibraryName(QString());
        setWindowsDirectory(QString());
    }
};

QTEST_MAIN(DemoSendTest)
#include "DemoSendTest.moc"
