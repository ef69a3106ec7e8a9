// The AT profile end to end: the main window loads "at.ini" whose COM1 is
// lumora-sim playing a GSM phone on a pseudo-terminal, the user presses Send,
// answers the PIN prompt when it comes, and reads the panel and the log. The
// program's clock runs faster than the wall clock; the phone answers in real
// time. Built once per edition.

#include "ScaledClock.h"
#include "Simulator.h"
#include "log/SendLog.h"
#include "platform/Comm1.h"
#include "platform/Cp1252.h"
#include "platform/WindowsDirectory.h"
#include "settings/SettingsStore.h"
#include "settings/sala.h"
#include "shell/ProgressPanel.h"
#include "shell/gsm.h"
#include "support/DirectoryRecords.h"
#include "support/Edition.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandIns.h"
#include "support/TempDir.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <memory>

using edition::pick;

namespace {
// Each list line is one of these edition texts followed by the recipient as "name, number", as
// kAnna and kBo write it; pick returns the text of the edition being built.
const QString kAccepted = pick("Palvelukeskus vastaanottanut viestin, ", "Meddelandet har sänts OK, ");
const QString kRefused = pick("Viestiä ei voida lähettää tähän numeroon, ",
                              "Meddelandet kan inte skickas till detta nummer, ");
const QString kNoAck = pick("Palvelukeskukselta ei saatu kuittausta, ", "Centralen har inte kvitteras meddelandet, ");
const QString kNotSent = pick("Ei lähetetty, ", "Inte skickat, ");
const QString kFinished = pick("Lähetys päättynyt, yhteys suljettu!",
                               "Sändningen är avslutad, förbindelsen har kopplats ned.");

// The two marked entries of vastaan.dat as the list shows them; Bo's international number stays as
// written.
const QString kAnna = QStringLiteral("Anna, 0401111111");
const QString kBo = QStringLiteral("Bo, +358402222222");

// The main window over "at.ini" with COM1 on a simulated phone started with
// `options`, two marked entries (Anna national, Bo international) and one not
// marked. Each PIN prompt is counted and answered with `pin` ("" cancels it).
struct PhoneWindow {
    // conf stands in as the Windows directory holding lumora.ini; data is the polku directory
    // holding at.ini and the entries.
    TempDir conf;
    TempDir data;
    // Made by startPhone after the window has loaded, so a test can swap phones between sends.
    std::unique_ptr<Simulator> sim;
    OnlyInstance instance;
    ScriptedMessageBoxes boxes;
    ScaledClock clock{20};
    std::unique_ptr<gsm> window;
    QString pin = QStringLiteral("1234");
    int prompts = 0;
    // Polls every 5 ms. Pressing Send returns only when the send has ended, so a PIN dialog shown
    // during the send has to be answered from a timer that fires inside that wait.
    QTimer answerer;

    explicit PhoneWindow(const QString& centre = QString())
    {
        setWindowsDirectory(conf.path());
        // lumora.ini is written in CP-1252 with CR LF lines. polku points the program at data, and
        // Asetustiedosto names the profile file, which counter() rewrites to switch profiles.
        conf.write("lumora.ini", cp1252::encode("[Lumora]\r\npolku=" + data.path() + "\r\nAsetustiedosto=at.ini\r\n"));
        // aikakatkaisu is the profile's time-out. viestikeskus stays empty unless a centre is
        // given, and an empty one keeps the centre out of the phone's records.
        data.write("at.ini", cp1252::encode("[Asetukset]\r\nportti=COM1\r\nnopeus=9600\r\npariteetti=0\r\ndata=8\r\n"
                                            "stop=1\r\nvuonohjaus=0\r\naikakatkaisu=10\r\nviestikeskus=" +
                                            centre + "\r\n"));
        // The third entry is unmarked, so its number appears in no expected list line and no phone
        // record.
        data.write("vastaan.dat", testdata::records({testdata::person("0401111111", "Anna", true),
                                                     testdata::person("+358402222222", "Bo", true),
                                                     testdata::person("0403333333", "Ei valittu", false)}));
        // Cleared before the window is built, so the log checks count only this test's sends.
        sendLog().clear();
        window = std::make_unique<gsm>();
        QVERIFY(window->Form_Load() == gsm::LoadResult::Running);
        window->show();
        window->findChild<QLineEdit*>(QString::fromUtf8("lähettäjä"))->setText("401234567");
        // Using the window as context drops this handler when the window is destroyed.
        QObject::connect(&answerer, &QTimer::timeout, window.get(), [this] {
            auto* prompt = window->findChild<sala*>("pin");
            // Nothing to do while no visible dialog named "pin" exists; the timer ticks through
            // the whole test.
            if (!prompt || !prompt->isVisible())
                return;
            ++prompts;
            prompt->findChild<QLineEdit*>("salasana")->setText(pin);
            prompt->findChild<QPushButton*>(pin.isEmpty() ? "Peruuta" : "OK")->click();
        });
        answerer.start(5);
    }
    ~PhoneWindow()
    {
        // The window goes first, while the Windows directory still points at conf, so whatever it
        // does as it closes finds the test's files.
        window.reset();
        setWindowsDirectory(QString());
    }
    // Starts a simulated phone and maps COM1 to it.
    bool startPhone(const QStringList& options)
    {
        // A new simulator replaces any earlier one, which is how pinAskedOncePerRun plugs in a
        // fresh phone. The window is already loaded, so COM1's mapping in lumora.ini is read when
        // a send opens the port.
        sim = std::make_unique<Simulator>(QStringList{"--device", "phone"} + options);
        return sim->started() && WriteSetting("Sarjaportit", "COM1", sim->device(), conf.file("lumora.ini"));
    }
    void send(const QString& message)
    {
        window->setMessageText(message);
        // The click returns only after the send has ended, so callers read the panel straight
        // after.
        window->findChild<QPushButton*>(QString::fromUtf8("lähetä"))->click();
    }
    QStringList results() const
    {
        QStringList out;
        // The panel's List1 rows, one per recipient outcome, in the order shown.
        for (int i = 0; i < window->pane()->List1()->count(); ++i)
            out << window->pane()->List1()->item(i)->text();
        return out;
    }
    QString status() const { return window->pane()->sta()->text(); }
    // The simulator's records of one kind ("message", "refused", "problem").
    QList<QJsonObject> events(const QString& kind) const
    {
        QList<QJsonObject> out;
        // Filters everything the simulator recorded by its "event" field.
        for (const QJsonObject& o : sim->accepted())
            if (o["event"].toString() == kind)
                out << o;
        return out;
    }
};
} // namespace

class PhoneSendTest : public QObject {
    Q_OBJECT
private slots:
    void sends_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("prompts");
        QTest::addColumn<QStringList>("delivered"); // destinations the phone recorded, in order
        // both means each marked entry was accepted. neither means both are listed as not sent,
        // because the send stopped before any message.
        const QStringList both{kAccepted + kAnna, kAccepted + kBo};
        const QStringList neither{kNotSent + kAnna, kNotSent + kBo};
        const QStringList anna{"0401111111"};
        const QStringList all{"0401111111", "+358402222222"};
        // The pin column is used only when a prompt comes; rows expecting 0 prompts leave it
        // empty.
        QTest::newRow("SIM ready") << QStringList{} << ""
                                   << "Hei!" << both << kFinished << 0 << all;
        QTest::newRow("unsolicited lines between answers") << QStringList{"--unsolicited"} << ""
                                                           << "Hei!" << both << kFinished << 0 << all;
        QTest::newRow("PIN asked and taken") << QStringList{"--sim", "pin"} << "1234"
                                             << "Hei!" << both << kFinished << 1 << all;
        QTest::newRow("roaming") << QStringList{"--registration", "5"} << ""
                                 << "Hei!" << both << kFinished << 0 << all;
        // 0000 is wrong, and the status repeats the 2 attempts the phone reports after it.
        QTest::newRow("wrong PIN, attempts left")
            << QStringList{"--sim", "pin"} << "0000"
            << "Hei!" << neither << pick("Väärä PIN-koodi, yrityksiä jäljellä 2", "Fel PIN-kod, 2 försök kvar") << 1
            << QStringList{};
        const QString locked = pick("SIM-kortti on lukittu: avaa se PUK-koodilla puhelimessa",
                                    "SIM-kortet är spärrat: lås upp det med PUK-koden i telefonen");
        // With a single attempt, the wrong PIN locks the SIM, and the status points to the PUK.
        QTest::newRow("wrong PIN on the last attempt") << QStringList{"--sim", "pin", "--pin-attempts", "1"} << "0000"
                                                       << "Hei!" << neither << locked << 1 << QStringList{};
        QTest::newRow("PIN prompt cancelled")
            << QStringList{"--sim", "pin"} << ""
            << "Hei!" << neither << pick("PIN-koodia ei annettu", "Ingen PIN-kod angavs") << 1 << QStringList{};
        // A PIN holding a quote is rejected before the phone sees it. The one attempt is kept, and
        // the status says the PIN was not tried.
        QTest::newRow("not a PIN: never tried")
            << QStringList{"--sim", "pin", "--pin-attempts", "1"} << "12\"4"
            << "Hei!" << neither
            << pick("PIN-koodissa on 4–8 numeroa; sitä ei kokeiltu", "En PIN-kod har 4–8 siffror; den prövades inte")
            << 1 << QStringList{};
        // A SIM wanting its PUK brings no prompt, only the locked status.
        QTest::newRow("PUK") << QStringList{"--sim", "puk"} << ""
                             << "Hei!" << neither << locked << 0 << QStringList{};
        // Denied (3) and still searching (2) both end with the no-network status; only roaming (5)
        // above goes on to send.
        QTest::newRow("registration denied")
            << QStringList{"--registration", "3"} << ""
            << "Hei!" << neither << pick("Ei verkkoa", "Inget nät") << 0 << QStringList{};
        QTest::newRow("still searching at the time-out")
            << QStringList{"--registration", "2"} << ""
            << "Hei!" << neither << pick("Ei verkkoa", "Inget nät") << 0 << QStringList{};
        // CMS error 30 for Anna shows as refused, with its reason in parentheses, and the send
        // goes on to Bo.
        QTest::newRow("+CMS ERROR for one number")
            << QStringList{"--refuse", "0401111111=30"} << ""
            << "Hei!"
            << QStringList{kRefused + kAnna + pick(" (Tuntematon tilaaja)", " (Okänd abonnent)"), kAccepted + kBo}
            << kFinished << 0 << QStringList{"+358402222222"};
        // The phone never answers Bo's PDU, so that line reads as unacknowledged, while Anna's
        // message was delivered.
        QTest::newRow("no answer for one number")
            << QStringList{"--silent-for", "+358402222222"} << ""
            << "Hei!" << QStringList{kAccepted + kAnna, kNoAck + kBo} << kFinished << 0 << anna;
        // With the port closed after the prompt, no list line is shown and the status names a
        // connection error.
        QTest::newRow("phone gone after the prompt")
            << QStringList{"--hostile", "close-after-prompt"} << ""
            << "Hei!" << QStringList{} << pick("Virhe yhteydenotossa", "Fel i uppkopplingen") << 0 << QStringList{};
    }
    void sends()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, pin);
        QFETCH(QString, message);
        QFETCH(QStringList, lines);
        QFETCH(QString, status);
        PhoneWindow w;
        w.pin = pin;
        QVERIFY(w.startPhone(options));
        w.send(message);

        // No row raises a message box; every outcome shows in the panel.
        QCOMPARE(w.boxes.count(), 0);
        QCOMPARE(w.results(), lines);
        QCOMPARE(w.status(), status);
        QTEST(w.prompts, "prompts");
        // &OK on the panel button means the send has ended.
        QCOMPARE(w.window->pane()->nappi()->text(), QString("&OK"));
        // Each outcome is logged as shown (the log keeps its own order); a
        // recipient never reached is not.
        const QStringList log = sendLog().lines();
        // Lines starting with kNotSent are never logged. Every other line must end exactly one log
        // line, after whatever the log puts in front of it.
        QCOMPARE(log.size(), lines.size() - lines.filter(QRegularExpression("^" + kNotSent)).size());
        for (const QString& line : lines)
            if (!line.startsWith(kNotSent))
                QVERIFY2(log.filter(QRegularExpression(" " + QRegularExpression::escape(line) + "$")).size() == 1,
                         qPrintable(line));

        QStringList delivered;
        // Message records give the destinations in order. The text arrives unchanged because these
        // messages hold no CR LF, and there is no centre because viestikeskus is empty.
        for (const QJsonObject& m : w.events("message")) {
            delivered << m["destination"].toString();
            QCOMPARE(m["text"].toString(), message);
            QVERIFY(!m.contains("centre"));
        }
        QTEST(delivered, "delivered");
        QVERIFY(w.events("problem").isEmpty());
        // Closes the panel with its OK button.
        w.window->pane()->nappi()->click();
    }

    // A long text goes as its parts, the phone puts them together again; the
    // profile's service centre goes in every PDU.
    void partsAndServiceCentre_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("coding");
        QTest::addColumn<int>("parts");
        // The verse is 62 characters. Its CR LF counts as one septet and its ten extension
        // characters as two each, giving 71 septets. Five verses make 355, more than two parts of
        // 153 (306), so three parts.
        const QString verse = QString::fromUtf8("Kokous {klo 18} maksaa 5 € [jäsenille ~0 €] | ^\\\r\nTervetuloa! ");
        QTest::newRow("GSM with extension, 3 parts") << verse.repeated(5) << "gsm7" << 3;
        // Each repeat is 8 UTF-16 units, the emoji taking two, so 96 in all: over one part of 70,
        // within two of 67.
        QTest::newRow("UCS-2, 2 parts") << QString::fromUtf8("Łódź 😀 ").repeated(12) << "ucs2" << 2;
    }
    void partsAndServiceCentre()
    {
        QFETCH(QString, message);
        // The spaces in the profile's centre are dropped before it goes into the PDU, as the
        // comparison below shows.
        PhoneWindow w("+358 40 5202000");
        QVERIFY(w.startPhone({}));
        w.send(message);
        QCOMPARE(w.results(), (QStringList{kAccepted + kAnna, kAccepted + kBo}));
        const QList<QJsonObject> got = w.events("message");
        QCOMPARE(got.size(), 2);
        QString arrives = message;
        // The phone receives each CR LF as LF alone.
        arrives.replace("\r\n", "\n");
        for (const QJsonObject& m : got) {
            QCOMPARE(m["text"].toString(), arrives);
            QTEST(m["coding"].toString(), "coding");
            QTEST(m["parts"].toInt(), "parts");
            QCOMPARE(m["centre"].toString(), QString("+358405202000"));
        }
        // Two messages to two phones; each keeps its own reference.
        QVERIFY(got[0]["reference"] != got[1]["reference"]);
    }

    // The PIN is asked once per run: the next send, to a phone that wants it
    // again (replugged), uses the one typed before without asking.
    void pinAskedOncePerRun()
    {
        PhoneWindow w;
        QVERIFY(w.startPhone({"--sim", "pin"}));
        w.send("Eka");
        QCOMPARE(w.prompts, 1);
        QCOMPARE(w.events("message").size(), 2);
        w.window->pane()->nappi()->click();

        // The second simulator replaces the first, so the message records counted afterwards come
        // from this send alone.
        QVERIFY(w.startPhone({"--sim", "pin"}));
        w.send("Toka");
        // The PIN typed for the first send is given to the new phone without opening the dialog
        // again.
        QCOMPARE(w.prompts, 1);
        QCOMPARE(w.results(), (QStringList{kAccepted + kAnna, kAccepted + kBo}));
        QCOMPARE(w.events("message").size(), 2);
        // The PIN is in no file the program wrote.
        for (const TempDir* dir : {&w.conf, &w.data})
            for (const QString& name : QDir(dir->path()).entryList(QDir::Files))
                QVERIFY2(!dir->read(name).contains("1234"), qPrintable(name));
    }

    // "&Peruuta" while the phone keeps a message unanswered: the cancel's
    // status at once, both recipients listed as not sent, nothing logged.
    void cancelWhileTheAnswerIsAwaited()
    {
        PhoneWindow w;
        // Anna's message goes unanswered, so the send waits there until the button is pressed.
        QVERIFY(w.startPhone({"--silent-for", "0401111111"}));
        QPushButton* nappi = w.window->pane()->nappi();
        const QString connected = pick("Yhteys saatiin. Odota hetki. Lähetän sanomaa...",
                                       "Uppkoplingen lyckades. Var god dröj. Sänder meddelandet...");
        bool pressed = false;
        QTimer press;
        // Fires every 20 ms, inside the wait of w.send. It presses the panel button once, as soon
        // as the status says the connection is made and the message is on its way.
        QObject::connect(&press, &QTimer::timeout, [&] {
            if (!pressed && w.status() == connected) {
                pressed = true;
                nappi->click();
            }
        });
        press.start(20);
        w.send("Hei!");
        QVERIFY(pressed);
        QCOMPARE(w.status(), pick("Yhteydenotto keskeytetty", "Uppkopplingen har avbrutits"));
        QCOMPARE(w.results(), (QStringList{kNotSent + kAnna, kNotSent + kBo}));
        // Anna's outcome was never settled and Bo was never reached, so nothing is logged.
        QCOMPARE(sendLog().count(), 0);
        // Anna's PDU got no answer and Bo's was never sent, so no message record exists.
        QVERIFY(w.events("message").isEmpty());
        QCOMPARE(nappi->text(), QString("&OK"));
    }

    // Noise in every reply (seeds as rows): whatever the phone garbles, the send
    // ends with "&OK", the port closed, and only lines that were shown logged.
    void noisyPhoneEndsTheSend_data()
    {
        QTest::addColumn<QString>("seed");
        for (const char* seed : {"1", "7", "42"})
            QTest::newRow(seed) << QString(seed);
    }
    void noisyPhoneEndsTheSend()
    {
        QFETCH(QString, seed);
        PhoneWindow w;
        // Each row replays the simulator's random noise from its own seed.
        QVERIFY(w.startPhone({"--hostile", "random", "--seed", seed}));
        w.send("Hei!");
        QCOMPARE(w.window->pane()->nappi()->text(), QString("&OK"));
        // The port is closed whatever the phone sent.
        QVERIFY(!w.window->comm1().PortOpen());
        const QStringList shown = w.results();
        // Each shown line other than a not-sent one is logged, one log line each.
        QCOMPARE(sendLog().count(), shown.size() - shown.filter(QRegularExpression("^" + kNotSent)).size());
    }

    // The counter of the AT profile counts parts; 160 is the rule elsewhere.
    void counter_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counter");
        QTest::addColumn<int>("kept"); // characters left in the box
        const QString left1 = pick("%1 merkkiä jäljellä (1 viesti)", "%1 tecken kvar (1 meddelande)");
        const QString leftN = pick("%1 merkkiä jäljellä (%2 viestiä)", "%1 tecken kvar (%2 meddelanden)");
        QTest::newRow("empty") << "at"
                               << "" << left1.arg(160) << 0;
        QTest::newRow("one full part") << "at" << QString(160, 'a') << left1.arg(0) << 160;
        // 158 + 2 for € makes 160 septets: one full part holding 159 characters.
        QTest::newRow("extension takes two") << "at" << QString(158, 'a') + "€" << left1.arg(0) << 159;
        // 161 septets need two parts of 153, so 306 − 161 = 145 are left.
        QTest::newRow("two parts") << "at" << QString(161, 'a') << leftN.arg(145).arg(2) << 161;
        // Letters outside the GSM alphabet switch to UCS-2: 70 − 4 = 66 left.
        QTest::newRow("UCS-2") << "at" << QString::fromUtf8("Łódź") << left1.arg(66) << 4;
        QTest::newRow("six full parts") << "at" << QString(918, 'a') << leftN.arg(0).arg(6) << 918;
        // 930 exceeds 6 × 153 = 918, so the box keeps 918 and a warning is shown.
        QTest::newRow("seventh part cut") << "at" << QString(930, 'a') << leftN.arg(0).arg(6) << 918;
        QTest::newRow("other profile: 160")
            << "gsm" << QString(150, 'a') << pick("10 merkkiä jäljellä", "10 tecken kvar") << 150;
    }
    void counter()
    {
        QFETCH(QString, profile);
        QFETCH(QString, text);
        QFETCH(int, kept);
        PhoneWindow w;
        // The window is rebuilt after pointing Asetustiedosto at the row's profile, so the new
        // Form_Load picks that profile up.
        WriteSetting("Lumora", "Asetustiedosto", profile + ".ini", w.conf.file("lumora.ini"));
        w.window.reset();
        w.window = std::make_unique<gsm>();
        QVERIFY(w.window->Form_Load() == gsm::LoadResult::Running);
        w.window->setMessageText(text);
        QTEST(w.window->findChild<QLabel*>("Label4")->text(), "counter");
        QCOMPARE(w.window->messageText().size(), kept);
        // Only a cut is warned about.
        QCOMPARE(w.boxes.count(), kept < text.size() ? 1 : 0);
        if (kept < text.size())
            QCOMPARE(w.boxes.last().text, pick("Viesti saa olla korkeintaan 6 tekstiviestin pituinen!",
                                               "Meddelandelängd: max. 6 textmeddelanden"));
    }
};

// QTEST_MAIN builds a QApplication, which these widget tests need, unlike the GUI-less mains of
// the other tests.
QTEST_MAIN(PhoneSendTest)
#include "PhoneSendTest.moc"
