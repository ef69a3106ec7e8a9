/*
 * Drives the settings dialog asetukset, the TCP/IP dialog and the password prompt through their
 * widgets. The tests cover captions per edition, which controls each profile enables or shows, and
 * how a profile file fills the controls and configures a Comm1 port. They also check what OK
 * writes and in which order, how write failures and unopenable ports are reported, the connection
 * tests, and password storing. Each test first builds an Env, which writes an index file for a
 * temp data folder and installs it with setAppPaths, and the dialogs are created after it so they
 * read that folder. Controls are found by object name, and an option group is a set of same-named
 * radio buttons ordered by their "index" property.
 */
#include "platform/Comm1.h"
#include "platform/Cp1252.h"
#include "platform/PtyPair.h"
#include "platform/SerialPorts.h"
#include "settings/Profiles.h"
#include "settings/SalaPasswordPrompt.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPassword.h"
#include "settings/TCPIP.h"
#include "settings/TcpConnectionTest.h"
#include "settings/asetukset.h"
#include "settings/sala.h"
#include "support/FileSizeLimit.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// A data folder with its index file; the program's paths point at it. COM1 to
// COM4 lead to a pseudo-terminal, so every numbered port opens.
struct Env {
    // The data folder, holding lumora.ini and any profile file a test writes.
    TempDir dir;
    // The pseudo-terminal that COM1 to COM4 lead to in this index file.
    PtyPair pty;
    explicit Env(const QString& profile)
    {
        // polku points the data folder at the temp directory.
        QByteArray index = "[Lumora]\r\npolku=" + dir.path().toLocal8Bit() + "\r\n";
        // An empty profile name leaves Asetustiedosto out, which is the "no profile chosen" case.
        if (!profile.isEmpty())
            index += "Asetustiedosto=" + profile.toLocal8Bit() + "\r\n";
        index += "[Sarjaportit]\r\n";
        // All four numbered ports map to the same pty slave, so whichever COM number a profile
        // names opens.
        for (int n = 1; n <= 4; ++n)
            index += "COM" + QByteArray::number(n) + "=" + pty.slavePath().toLocal8Bit() + "\r\n";
        dir.write("lumora.ini", index);
        // Installing the paths is program-wide, so only one Env should exist at a time.
        setAppPaths(locateAppPaths(dir.path()));
    }
    // Restoring empty paths keeps later tests from reading this temp folder after it is gone.
    ~Env() { setAppPaths(AppPaths{}); }
    void profile(const QString& name, const QByteArray& text) const { dir.write(name, text); }
    // Reads one key of a profile file with a 4096-character buffer. The tests read copied == 0 as
    // the key being absent.
    QString value(const QString& name, const QString& section, const QString& key, int* copied = nullptr) const
    {
        return ReadSetting(section, key, dir.file(name), 4096, copied);
    }
};

QList<QRadioButton*> options(const QWidget* w, const QString& name)
{
    // findChildren gives no order by option number, so the list is sorted by the "index" property
    // and list[k] is option k.
    QList<QRadioButton*> list = w->findChildren<QRadioButton*>(name);
    std::sort(list.begin(), list.end(), [](QRadioButton* a, QRadioButton* b) {
        return a->property("index").toInt() < b->property("index").toInt();
    });
    return list;
}

// The index of the selected option of a group, -1 for none.
int selected(const QWidget* w, const QString& name)
{
    // Goes through the sorted list, so the index returned matches the option numbers the profile
    // stores.
    const auto list = options(w, name);
    for (int k = 0; k < list.size(); ++k) {
        if (list[k]->isChecked())
            return k;
    }
    return -1;
}

QLineEdit* edit(const QWidget* w, const QString& name) { return w->findChild<QLineEdit*>(name); }
QComboBox* combo(const QWidget* w, const QString& name) { return w->findChild<QComboBox*>(name); }
QWidget* widget(const QWidget* w, const QString& name) { return w->findChild<QWidget*>(name); }

QString text(const QWidget* w, const QString& name)
{
    // The widget types are tried in this order, and the first match by name gives the text.
    if (auto* e = edit(w, name))
        return e->text();
    if (auto* c = combo(w, name))
        return c->currentText();
    if (auto* l = w->findChild<QLabel*>(name))
        return l->text();
    if (auto* g = w->findChild<QGroupBox*>(name))
        return g->title();
    if (auto* b = w->findChild<QAbstractButton*>(name))
        return b->text();
    // An unknown name returns a marker instead of failing, so QCOMPARE reports the name that was
    // not found.
    return "<missing " + name + ">";
}

void type(QWidget* w, const QString& name, const QString& value)
{
    // Line edits are tried first. For an editable combo box the text goes into its own line edit.
    QLineEdit* e = edit(w, name);
    if (!e)
        e = combo(w, name)->lineEdit();
    // Clearing first makes the typed value replace what the control was loaded with.
    e->clear();
    // QTest types Latin-1 only; other text is put in as a paste would.
    bool ascii = true;
    for (QChar c : value)
        ascii = ascii && c.unicode() < 0x80;
    // keyClicks sends real key events, so length limits and key handling apply as for a user.
    if (ascii)
        QTest::keyClicks(e, value);
    else
        e->insert(value);
}

// Every value differs from an empty profile's: COM3 with parity 2, data 7, stop 2 gives port 3 and
// "2400,E,7,2" with flow 1. badValuesSkipTheirStep swaps single lines of it.
const QByteArray kOwnProfile = "[Asetukset]\r\nportti=COM3\r\nnopeus=2400\r\npariteetti=2\r\ndata=7\r\nstop=2\r\n"
                               "vuonohjaus=1\r\nodota=45\r\nviive=3\r\naikakatkaisu=90\r\netuliite=+358\r\n"
                               "[Modeemin ohjaus]\r\nsoitto=ATDP\r\nkatkaise1=+++\r\nkatkaise2=ATH0\r\nalustus=ATZ\r\n";

// Two named centres and no Keskus key. dataCardCentres appends the Keskus line and a modem
// section.
const QByteArray kCardProfile = "[Asetukset]\r\nportti=COM2\r\nnopeus=9600\r\npariteetti=0\r\ndata=8\r\nstop=1\r\n"
                                "vuonohjaus=0\r\n[Sanomakeskus]\r\nNimi1=Telvora\r\nNumero1=+358405202000\r\n"
                                "Nimi2=Toinen\r\nNumero2=+358405202999\r\n";

// The text of the edition this test is built for.
QString edition(const QString& fi, const QString& sv)
{
#ifdef LUMORA_EDITION_SV
    Q_UNUSED(fi);
    return sv;
#else
    Q_UNUSED(sv);
    return fi;
#endif
}

// The expected warning when a profile cannot be written, with the file's full path filled in.
QString notSaved(const QString& file)
{
    return edition("Asetuksia ei voitu tallentaa tiedostoon %1; tiedosto on ennallaan.",
                   "Inställningarna kunde inte sparas i filen %1; filen är oförändrad.")
        .arg(file);
}

} // namespace

// Each slot builds its own Env, dialogs and Comm1, so the slots do not depend on each other's
// order.
class SettingsDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void editionCaptions_data()
    {
        QTest::addColumn<QString>("control"); // object name, "name[k]" for option k, "" for the window
        QTest::addColumn<QString>("fi");
        QTest::addColumn<QString>("sv");
        QTest::newRow("window") << ""
                                << "Asetukset"
                                << "Inställingarna";
        QTest::newRow("Frame3D2") << "Frame3D2"
                                  << "Tietoliikenneasetukset"
                                  << "Inställingar för datakummunikation";
        QTest::newRow("Label6") << "Label6"
                                << "Aikakatkaisu, jos ei yhteyttä"
                                << "Tidsutlösning vid 'ejs svar'";
        QTest::newRow("Label10") << "Label10"
                                 << "Viive yhteyden saannin jälkeen"
                                 << "Dröjsmål etfer uppkoppling";
        QTest::newRow("Peruuta") << "Peruuta"
                                 << "&Peruuta"
                                 << "&Avbryt";
        QTest::newRow("Command1") << "Command1"
                                  << "&Ohje"
                                  << "&Help";
        QTest::newRow("OK") << "OK"
                            << "&OK"
                            << "&OK";
        // "name[k]" picks option k of a group, so pariteetti[4] is the fifth parity option.
        QTest::newRow("space parity") << "pariteetti[4]"
                                      << "Väli"
                                      << "Mellanrum";
        QTest::newRow("no flow control") << "vuonohjaus[0]"
                                         << "Ei mitään"
                                         << "Ingen";
        QTest::newRow("stop 1.5") << "stopb[1]"
                                  << "1.5"
                                  << "1.5";
        // These two had no Swedish words and showed blank.
        QTest::newRow("sanomakeskus") << "sanomakeskus"
                                      << "Sanomakeskus"
                                      << "Meddelandecentral";
        QTest::newRow("label13") << "label13"
                                 << "Numero"
                                 << "Nummer";
        QTest::newRow("service centre number") << "Label12"
                                               << "Viestikeskuksen numero (tyhjä: SIM-kortin oma)"
                                               << "Meddelandecentralens nummer (tomt: SIM-kortets eget)";
        QTest::newRow("connection test") << "testaa"
                                         << "&Testaa yhteys"
                                         << "&Testa anslutningen";
    }
    void editionCaptions()
    {
        QFETCH(QString, control);
        QFETCH(QString, fi);
        QFETCH(QString, sv);
        // A profile is named so the dialog builds its full layout, but no profile file exists.
        Env env("asetus.ini");
        Comm1 comm;
        asetukset dlg(comm);
        QString shown;
        if (control.isEmpty())
            shown = dlg.windowTitle();
        else if (control.endsWith(']'))
            shown = options(&dlg, control.section('[', 0, 0)).at(control.section('[', 1).chopped(1).toInt())->text();
        else
            shown = text(&dlg, control);
        QCOMPARE(shown, edition(fi, sv));
    }

    void dialogContents()
    {
        Env env("asetus.ini");
        Comm1 comm;
        asetukset dlg(comm);
        // The groups hold 4 flow-control, 5 parity, 5 data-bit, 3 stop-bit and 4 centre options.
        QCOMPARE(options(&dlg, "vuonohjaus").size(), 4);
        QCOMPARE(options(&dlg, "pariteetti").size(), 5);
        QCOMPARE(options(&dlg, "datab").size(), 5);
        QCOMPARE(options(&dlg, "stopb").size(), 3);
        QCOMPARE(options(&dlg, "Option3D1").size(), 4);
        QStringList speeds;
        for (int i = 0; i < combo(&dlg, "nopeus")->count(); ++i)
            speeds << combo(&dlg, "nopeus")->itemText(i);
        QCOMPARE(speeds, QStringList({"110", "300", "600", "1200", "2400", "9600", "14400", "19200", "38400", "57600",
                                      "115200"}));
        // The port list: COM1..COM4, each telling where it leads, then every
        // serial device of the machine with its description.
        QComboBox* ports = combo(&dlg, "portti");
        QStringList expected{"COM1", "COM2", "COM3", "COM4"};
        for (const SerialPortEntry& e : availableSerialPorts())
            expected << e.path;
        QStringList shown;
        for (int i = 0; i < ports->count(); ++i)
            shown << ports->itemText(i);
        QCOMPARE(shown, expected);
        // Item 1 is COM2, and its tooltip is the pty path because Env maps every COMn there.
        QCOMPARE(ports->itemData(1, Qt::ToolTipRole).toString(), env.pty.slavePath());
        // Index 3 is COM4. Choosing it updates porttiKuvaus with where that port leads.
        ports->setCurrentIndex(3);
        QCOMPARE(text(&dlg, "porttiKuvaus"), env.pty.slavePath());

        // The TCP/IP dialog and the prompt read the same in both editions.
        TCPIP tcp;
        QCOMPARE(tcp.windowTitle(), QString("TCP/IP-Asetukset"));
        QCOMPARE(text(&tcp, "Label7"), QString("Käyttäjätunnus"));
        QCOMPARE(text(&tcp, "talleta"), QString("Tallenna salasana"));
        QCOMPARE(text(&tcp, "Peruuta"), QString("&Peruuta"));
        sala prompt;
        QCOMPARE(prompt.windowTitle(), QString("Anna salasana"));
        QCOMPARE(text(&prompt, "l"), QString("Salasana"));
    }

    void controlsPerProfile_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<bool>("lineOptions"); // the four option groups enabled
        QTest::addColumn<bool>("modemPanel");  // panel1 shown
        QTest::addColumn<bool>("timingBoxes"); // viive, odota, ... enabled
        QTest::addColumn<bool>("atRows");      // service centre number shown; modem commands, delay, prefix hidden
        // Only the own and AT profiles enable the line options and timing boxes, and only AT shows
        // the service-centre rows.
        QTest::newRow("own") << "asetus.ini" << true << true << true << false;
        QTest::newRow("dms") << "dms.ini" << false << true << false << false;
        QTest::newRow("gsm") << "gsm.ini" << false << true << false << false;
        // The data card swaps panel1 for panel2, which holds the centres.
        QTest::newRow("data card") << "DTP2.ini" << false << false << false << false;
        QTest::newRow("AT") << "at.ini" << true << true << true << true;
        // With no profile chosen, the controls are the same as for the dial profiles.
        QTest::newRow("no profile chosen") << "" << false << true << false << false;
        // The dialog's profile check here is case-sensitive: "ASETUS.INI" does not get the own
        // profile's controls.
        QTest::newRow("case differs") << "ASETUS.INI" << false << true << false << false;
    }
    void controlsPerProfile()
    {
        QFETCH(QString, profile);
        QFETCH(bool, lineOptions);
        QFETCH(bool, modemPanel);
        QFETCH(bool, timingBoxes);
        QFETCH(bool, atRows);
        Env env(profile);
        Comm1 comm;
        asetukset dlg(comm);
        // The dialog joins the data folder and the chosen name, even when the name is empty or the
        // file is absent.
        QCOMPARE(dlg.settingsPath(), env.dir.path() + profile);
        for (const QString group : {"vuonohjaus", "pariteetti", "datab", "stopb"}) {
            for (QRadioButton* b : options(&dlg, group))
                QCOMPARE(b->isEnabled(), lineOptions);
        }
        QCOMPARE(widget(&dlg, "panel1")->isVisibleTo(&dlg), modemPanel);
        QCOMPARE(widget(&dlg, "panel2")->isVisibleTo(&dlg), !modemPanel);
        for (const QString name : {"viive", "odota", "Aikakatkaisu", "katko1", "katko2", "alustus"})
            QCOMPARE(widget(&dlg, name)->isEnabled(), timingBoxes);
        // These controls stay enabled in every profile row.
        for (const QString name : {"portti", "nopeus", "soitto", "etu", "keskus1", "numero4"})
            QVERIFY(widget(&dlg, name)->isEnabled());
        for (QRadioButton* b : options(&dlg, "Option3D1"))
            QVERIFY(b->isEnabled());
        for (const QString name : {"Label12", "viestikeskus"})
            QCOMPARE(widget(&dlg, name)->isVisibleTo(&dlg), atRows);
        // Visibility is checked against panel1, because panel1 itself is hidden in the card
        // profile.
        for (const QString name : {"Frame3D1", "viive", "Label10", "etu", "Label7"})
            QCOMPARE(widget(&dlg, name)->isVisibleTo(widget(&dlg, "panel1")), !atRows);
        QVERIFY(widget(&dlg, "testaa")->isVisibleTo(&dlg));
        // Constructing the dialog loads and configures but does not show it.
        QVERIFY(dlg.isHidden());
    }

    void loadFillsControlsAndPort()
    {
        Env env("asetus.ini");
        env.profile("asetus.ini", kOwnProfile);
        Comm1 comm;
        asetukset dlg(comm);
        QCOMPARE(text(&dlg, "portti"), QString("COM3"));
        QCOMPARE(text(&dlg, "nopeus"), QString("2400"));
        // Stored values map to options: parity 2 is option 2, data 7 is option 3 (choices start at
        // 4) and stop 2 is option 2.
        QCOMPARE(selected(&dlg, "pariteetti"), 2);
        QCOMPARE(selected(&dlg, "datab"), 3);
        QCOMPARE(selected(&dlg, "stopb"), 2);
        QCOMPARE(selected(&dlg, "vuonohjaus"), 1);
        // Loading configures the port from the file: COM3 gives 3, and parity 2 gives the "E" in
        // the line text.
        QCOMPARE(comm.CommPort(), short(3));
        QCOMPARE(comm.Settings(), QString("2400,E,7,2"));
        QCOMPARE(comm.Handshaking(), 1);
        // The port is configured but never opened by loading.
        QVERIFY(!comm.PortOpen());

        const SettingsControlTexts t = dlg.controlTexts();
        QCOMPARE(t.odota, QString("45"));
        QCOMPARE(t.viive, QString("3"));
        QCOMPARE(t.Aikakatkaisu, QString("90"));
        QCOMPARE(t.etu, QString("+358"));
        QCOMPARE(t.soitto, QString("ATDP"));
        QCOMPARE(t.katko1, QString("+++"));
        QCOMPARE(t.katko2, QString("ATH0"));
        QCOMPARE(t.alustus, QString("ATZ"));
        // With no Keskus key, no centre is selected.
        QCOMPARE(t.selectedCentre, -1);
    }

    void badValuesSkipTheirStep_data()
    {
        QTest::addColumn<QByteArray>("replace"); // "key=value" replacing the key's line
        QTest::addColumn<QString>("checkControl");
        QTest::addColumn<QString>("expectText"); // for boxes; "" when an option group is checked
        QTest::addColumn<int>("expectOption");   // -2 when not an option group
        QTest::addColumn<QString>("commSettings");
        QTest::addColumn<int>("commPort");
        // The port starts at 2 with "1200,O,7,1" and flow control 2.
        QTest::newRow("odota letters") << QByteArray("odota=abc") << "odota"
                                       << "0" << -2 << "2400,E,7,2" << 3;
        QTest::newRow("viive with unit") << QByteArray("viive=5s") << "viive"
                                         << "5" << -2 << "2400,E,7,2" << 3;
        // A bad line value leaves its group unchecked and the port's whole line text untouched,
        // while the port number is still taken from COM3.
        QTest::newRow("pariteetti 9") << QByteArray("pariteetti=9") << "pariteetti"
                                      << "" << -1 << "1200,O,7,1" << 3;
        QTest::newRow("data 3") << QByteArray("data=3") << "datab"
                                << "" << -1 << "1200,O,7,1" << 3;
        // data=4 is a valid option, so option 0 is checked, but the port refuses that line and
        // keeps the text it had.
        QTest::newRow("data 4 refused by the port") << QByteArray("data=4") << "datab"
                                                    << "" << 0 << "1200,O,7,1" << 3;
        QTest::newRow("stop 7") << QByteArray("stop=7") << "stopb"
                                << "" << -1 << "1200,O,7,1" << 3;
        // Stop 1.5 is accepted by both the dialog and the port.
        QTest::newRow("stop 1.5") << QByteArray("stop=1.5") << "stopb"
                                  << "" << 1 << "2400,E,7,1.5" << 3;
        // A name outside COM1 to COM4 leaves the port number at 2, while the line text is still
        // applied.
        QTest::newRow("port ttyS0") << QByteArray("portti=ttyS0") << "portti"
                                    << "ttyS0" << -2 << "2400,E,7,2" << 2;
        QTest::newRow("port COM7") << QByteArray("portti=COM7") << "portti"
                                   << "COM7" << -2 << "2400,E,7,2" << 2;
        QTest::newRow("port COM12") << QByteArray("portti=COM12") << "portti"
                                    << "COM12" << -2 << "2400,E,7,2" << 2;
        // A speed that is not a number keeps the port's old line text but still shows as typed.
        QTest::newRow("speed letters") << QByteArray("nopeus=fast") << "nopeus"
                                       << "fast" << -2 << "1200,O,7,1" << 3;
        // An unknown flow control leaves the group unchecked and Handshaking at its starting 2.
        QTest::newRow("flow 9") << QByteArray("vuonohjaus=9") << "vuonohjaus"
                                << "" << -1 << "2400,E,7,2" << 3;
    }
    void badValuesSkipTheirStep()
    {
        QFETCH(QByteArray, replace);
        QFETCH(QString, checkControl);
        QFETCH(QString, expectText);
        QFETCH(int, expectOption);
        QFETCH(QString, commSettings);
        QFETCH(int, commPort);
        Env env("asetus.ini");
        QByteArray file = kOwnProfile;
        // The key includes the '=', so "data=" cannot match a key that merely begins with "data".
        const QByteArray key = replace.left(replace.indexOf('=') + 1);
        // Searching after a newline finds the key at the start of its line. The +1 skips that
        // newline. For "stop=7", at lands on the "s" of "stop=2".
        const qsizetype at = file.indexOf("\n" + key) + 1;
        // Replaces up to the line's '\r', so only the value's line changes and the CRLF layout
        // stays.
        file.replace(at, file.indexOf('\r', at) - at, replace);
        env.profile("asetus.ini", file);

        Comm1 comm;
        // The port starts with values unlike the profile's, so a skipped step shows as an
        // unchanged value.
        comm.CommPort(2);
        comm.Settings("1200,O,7,1");
        comm.Handshaking(2);
        asetukset dlg(comm);
        if (expectOption == -2)
            QCOMPARE(text(&dlg, checkControl), expectText);
        else
            QCOMPARE(selected(&dlg, checkControl), expectOption);
        QCOMPARE(comm.Settings(), commSettings);
        QCOMPARE(comm.CommPort(), short(commPort));
        // Every other step still ran.
        QCOMPARE(comm.Handshaking(), checkControl == "vuonohjaus" ? 2 : 1);
        QCOMPARE(text(&dlg, "alustus"), QString("ATZ"));
        QCOMPARE(text(&dlg, "etu"), QString("+358"));
        // In the odota row the box shows 0, so the check is left out there.
        if (checkControl != "odota")
            QCOMPARE(text(&dlg, "odota"), QString("45"));
    }

    void missingProfileFile()
    {
        // gsm.ini is named in the index but never written.
        Env env("gsm.ini");
        Comm1 comm;
        asetukset dlg(comm);
        QCOMPARE(text(&dlg, "odota"), QString("0"));
        QCOMPARE(text(&dlg, "viive"), QString("0"));
        QCOMPARE(text(&dlg, "Aikakatkaisu"), QString());
        QCOMPARE(text(&dlg, "soitto"), QString());
        QCOMPARE(text(&dlg, "portti"), QString());
        QCOMPARE(selected(&dlg, "stopb"), -1);
        QCOMPARE(selected(&dlg, "pariteetti"), 0); // an empty value reads as 0
        // With no stop value there is no line text, so the port keeps its 9600,N,8,1.
        QCOMPARE(comm.Settings(), QString("9600,N,8,1"));
    }

    void okWritesEveryValueInOrder()
    {
        Env env("asetus.ini");
        Comm1 comm;
        asetukset dlg(comm);
        // The dialog is shown so key and mouse clicks reach visible widgets.
        dlg.show();
        type(&dlg, "portti", "COM2");
        type(&dlg, "nopeus", "19200");
        type(&dlg, "odota", "30");
        type(&dlg, "viive", "2");
        type(&dlg, "Aikakatkaisu", "60");
        type(&dlg, "etu", "358");
        type(&dlg, "soitto", "ATDT");
        type(&dlg, "katko1", "+++");
        type(&dlg, "katko2", "ATH");
        type(&dlg, "alustus", "AT&F");
        options(&dlg, "pariteetti")[2]->click();
        options(&dlg, "datab")[3]->click();
        options(&dlg, "stopb")[1]->click();
        options(&dlg, "vuonohjaus")[3]->click();
        QTest::mouseClick(dlg.findChild<QPushButton*>("OK"), Qt::LeftButton);

        QVERIFY(dlg.isHidden());
        // The file is written in the dialog's own key order, not the order typed. Stop option 1 is
        // written as "1.5" and data option 3 as "7".
        QCOMPARE(env.dir.read("asetus.ini"),
                 QByteArray("[Asetukset]\r\nportti=COM2\r\nodota=30\r\nviive=2\r\netuliite=358\r\nnopeus=19200\r\n"
                            "aikakatkaisu=60\r\npariteetti=2\r\ndata=7\r\nstop=1.5\r\nvuonohjaus=3\r\n"
                            "[Modeemin ohjaus]\r\nsoitto=ATDT\r\nkatkaise1=+++\r\nkatkaise2=ATH\r\nalustus=AT&F\r\n"));
        // The reload configured the port from what the file now holds.
        QCOMPARE(comm.CommPort(), short(2));
        // The reload gives parity option 2 as "E" and stop option 1 as "1.5" in the port's line
        // text.
        QCOMPARE(comm.Settings(), QString("19200,E,7,1.5"));
        QCOMPARE(comm.Handshaking(), 3);
        QCOMPARE(selected(&dlg, "stopb"), 1);
    }

    void okReportsWhatCannotBeWritten()
    {
        Env env("asetus.ini");
        env.profile("asetus.ini", kOwnProfile);
        ScriptedMessageBoxes boxes;
        Comm1 comm;
        asetukset dlg(comm);
        dlg.show();
        // Set after loading, so only the writes below run under the size limit of the profile's
        // current size.
        FileSizeLimit limit(kOwnProfile.size());
        // Nothing changed: nothing to write, nothing to report.
        QTest::mouseClick(dlg.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(dlg.isHidden());
        QCOMPARE(boxes.count(), 0);

        dlg.show();
        // These values are longer than "ATDP" and "45", so the new file would exceed the limit.
        type(&dlg, "soitto", "ATDT0W");
        type(&dlg, "odota", "120");
        QTest::mouseClick(dlg.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, notSaved(env.dir.file("asetus.ini")));
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        // The dialog stays open with what was typed, and the file is whole.
        QVERIFY(dlg.isVisible());
        QCOMPARE(text(&dlg, "soitto"), QString("ATDT0W"));
        // The failed write leaves the original bytes in place.
        QCOMPARE(env.dir.read("asetus.ini"), kOwnProfile);
    }

    void tcpOkReportsWhatCannotBeWritten()
    {
        Env env("tcp.ini");
        const QByteArray before = "[Asetukset]\r\npalvelin=vanha\r\n";
        env.profile("tcp.ini", before);
        ScriptedMessageBoxes boxes;
        TCPIP tcp;
        tcp.show();
        // The limit equals the old file's size, and the new server name is longer, so OK must
        // fail.
        FileSizeLimit limit(before.size());
        type(&tcp, "palvelin", "uusi.palvelin.example:2775");
        QTest::mouseClick(tcp.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QCOMPARE(boxes.count(), 1);
        QCOMPARE(boxes.last().text, notSaved(env.dir.file("tcp.ini")));
        QVERIFY(tcp.isVisible());
        QCOMPARE(text(&tcp, "palvelin"), QString("uusi.palvelin.example:2775"));
        // The TCP/IP file also stays byte for byte as it was.
        QCOMPARE(env.dir.read("tcp.ini"), before);
    }

    void okLeavesGroupsWithoutSelection()
    {
        Env env("asetus.ini");
        // Out-of-range parity and stop leave their groups unchecked, and "abc" shows as 0.
        env.profile("asetus.ini", "[Asetukset]\r\npariteetti=9\r\nstop=7\r\ndata=8\r\nodota=abc\r\n");
        Comm1 comm;
        asetukset dlg(comm);
        type(&dlg, "odota", "x1");
        // OK_Click is called directly, so the write happens without showing the dialog.
        dlg.OK_Click();
        QCOMPARE(env.value("asetus.ini", "Asetukset", "pariteetti"), QString("9"));
        QCOMPARE(env.value("asetus.ini", "Asetukset", "stop"), QString("7"));
        QCOMPARE(env.value("asetus.ini", "Asetukset", "data"), QString("8"));
        // Letters in a time-out box are stored as typed and show as 0 after the reload.
        QCOMPARE(env.value("asetus.ini", "Asetukset", "odota"), QString("x1"));
        QCOMPARE(text(&dlg, "odota"), QString("0"));
        // Empty boxes delete their keys.
        int copied = -1;
        // copied 0 means soitto was removed from the file.
        env.value("asetus.ini", "Modeemin ohjaus", "soitto", &copied);
        QCOMPARE(copied, 0);
    }

    void dataCardCentres_data()
    {
        QTest::addColumn<QByteArray>("keskus"); // the line added to [Sanomakeskus], "" for none
        QTest::addColumn<int>("row");
        QTest::newRow("Keskus absent") << QByteArray() << -1;
        QTest::newRow("Keskus 2") << QByteArray("Keskus=2\r\n") << 1;
        QTest::newRow("Keskus 9") << QByteArray("Keskus=9\r\n") << -1;
    }
    void dataCardCentres()
    {
        QFETCH(QByteArray, keskus);
        QFETCH(int, row);
        Env env("DTP2.ini");
        // The Keskus line, when present, ends [Sanomakeskus], and the modem values follow as their
        // own section.
        env.profile("DTP2.ini", kCardProfile + keskus + "[Modeemin ohjaus]\r\nsoitto=ATD\r\nalustus=ATZ\r\n");
        Comm1 comm;
        asetukset dlg(comm);
        // Keskus=2 selects row 1, while an absent or out-of-range Keskus selects none.
        QCOMPARE(selected(&dlg, "Option3D1"), row);
        QCOMPARE(dlg.controlTexts().selectedCentre, row);
        QCOMPARE(dlg.controlTexts().keskus[1], QString("Toinen"));
        QCOMPARE(dlg.controlTexts().numero[0], QString("+358405202000"));
        QCOMPARE(text(&dlg, "keskus3"), QString());

        type(&dlg, "numero3", "+358401234567");
        type(&dlg, "keskus3", "Kolmas");
        dlg.OK_Click();
        int copied = 0;
        const QString stored = env.value("DTP2.ini", "Sanomakeskus", "Keskus", &copied);
        // The three rows expect the key not written, the key left at 9, or the row written back
        // counting from 1.
        if (row < 0 && keskus.isEmpty())
            QCOMPARE(copied, 0); // nothing selected: no "Keskus" written
        else if (row < 0)
            QCOMPARE(stored, QString("9")); // left as it was
        else
            QCOMPARE(stored, QString::number(row + 1));
        // The new third centre is written even though no Keskus is selected.
        QCOMPARE(env.value("DTP2.ini", "Sanomakeskus", "Numero3"), QString("+358401234567"));
        QCOMPARE(env.value("DTP2.ini", "Sanomakeskus", "Nimi3"), QString("Kolmas"));
        QCOMPARE(env.value("DTP2.ini", "Sanomakeskus", "Nimi1"), QString("Telvora"));
        // The hidden modem values go back unchanged.
        QCOMPARE(env.value("DTP2.ini", "Modeemin ohjaus", "soitto"), QString("ATD"));
        QCOMPARE(env.value("DTP2.ini", "Modeemin ohjaus", "alustus"), QString("ATZ"));

        // Selecting a centre by hand is written too.
        options(&dlg, "Option3D1")[3]->click();
        dlg.OK_Click();
        QCOMPARE(env.value("DTP2.ini", "Sanomakeskus", "Keskus"), QString("4"));
    }

    void dialProfileKeepsFixedValues()
    {
        Env env("dms.ini");
        // A dial profile holding the own profile's values, plus a centre name this profile does
        // not show.
        env.profile("dms.ini", kOwnProfile + "[Sanomakeskus]\r\nNimi1=Vanha\r\n");
        Comm1 comm;
        asetukset dlg(comm);
        type(&dlg, "portti", "COM4");
        type(&dlg, "nopeus", "9600");
        type(&dlg, "soitto", "ATDT");
        type(&dlg, "etu", "+46");
        type(&dlg, "keskus1", "Muutettu"); // not shown in this profile
        dlg.OK_Click();
        QCOMPARE(env.value("dms.ini", "Asetukset", "portti"), QString("COM4"));
        QCOMPARE(env.value("dms.ini", "Asetukset", "nopeus"), QString("9600"));
        QCOMPARE(env.value("dms.ini", "Modeemin ohjaus", "soitto"), QString("ATDT"));
        QCOMPARE(env.value("dms.ini", "Asetukset", "etuliite"), QString("+46"));
        // The disabled controls write back what they were loaded with.
        QCOMPARE(env.value("dms.ini", "Asetukset", "pariteetti"), QString("2"));
        QCOMPARE(env.value("dms.ini", "Asetukset", "stop"), QString("2"));
        QCOMPARE(env.value("dms.ini", "Asetukset", "odota"), QString("45"));
        QCOMPARE(env.value("dms.ini", "Modeemin ohjaus", "katkaise2"), QString("ATH0"));
        // The centre name typed into the hidden box is not written, so Nimi1 keeps its old value.
        QCOMPARE(env.value("dms.ini", "Sanomakeskus", "Nimi1"), QString("Vanha"));
        QCOMPARE(comm.CommPort(), short(4));
        // After OK the port is COM4 at the typed speed, with parity and stop still from the loaded
        // file.
        QCOMPARE(comm.Settings(), QString("9600,E,7,2"));
    }

    void presetsRoundTrip_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("device"); // "" for the pty COMn leads to
        // These presets all open at 9600,N,8,1 on a COMn name, so their device is the pty.
        for (const QString p : {"dms.ini", "gsm.ini", "DTP2.ini", "asetus.ini"})
            QTest::newRow(qPrintable(p)) << p << "9600,N,8,1"
                                         << "";
        // The AT preset names its device by path, so it opens /dev/ttyUSB0 rather than the pty.
        QTest::newRow("at.ini") << "at.ini"
                                << "115200,N,8,1"
                                << "/dev/ttyUSB0";
    }
    void presetsRoundTrip()
    {
        // Loading a shipped profile and pressing OK keeps every value it had;
        // a second load and OK changes nothing more.
        QFETCH(QString, profile);
        QFETCH(QString, line);
        QFETCH(QString, device);
        Env env(profile);
        QFile preset(QStringLiteral(LUMORA_SOURCE_DIR "/data/presets/") + profile);
        QVERIFY(preset.open(QIODevice::ReadOnly));
        const QByteArray original = preset.readAll();
        env.profile(profile, original);
        Comm1 comm;
        asetukset dlg(comm);
        QCOMPARE(comm.Settings(), line);
        // An empty device column stands for the pty slave that COMn leads to.
        QCOMPARE(comm.devicePath(), device.isEmpty() ? env.pty.slavePath() : device);
        dlg.OK_Click();
        QString section;
        for (const QByteArray& rawLine : original.split('\n')) {
            // trimmed drops the '\r' of each CRLF line. The bytes are decoded as Windows-1252 the
            // way the profile stores them.
            const QString line = cp1252::decode(rawLine.trimmed());
            if (line.startsWith('[')) {
                // A header line sets the section for the key lines after it, with its brackets cut
                // off.
                section = line.mid(1, line.size() - 2);
            } else if (line.contains('=')) {
                const QString key = line.section('=', 0, 0);
                // The key is the text before the first '=' and the value is everything after it,
                // including any later '='.
                QCOMPARE(env.value(profile, section, key), line.section('=', 1));
            }
        }
        const QByteArray once = env.dir.read(profile);
        dlg.OK_Click();
        // A second OK on the reloaded dialog must produce the same bytes.
        QCOMPARE(env.dir.read(profile), once);
    }

    // The port is saved as typed; one that cannot be opened is named in a
    // warning, and the dialog still closes.
    void savedPortIsChecked_data()
    {
        QTest::addColumn<QString>("port"); // "pty" for the pseudo-terminal's own path
        QTest::addColumn<QString>("reason");
        QTest::newRow("COMn through the index file") << "COM2"
                                                     << "";
        QTest::newRow("device path") << "pty"
                                     << "";
        // The reasons use the system's own error texts, so the check does not depend on their
        // wording.
        QTest::newRow("missing device") << "/dev/serial/by-id/usb-None-if00" << QString(std::strerror(ENOENT));
        QTest::newRow("not a terminal") << "/dev/null" << QString(std::strerror(ENOTTY));
        // COM7 is neither a mapped COM name nor a path, so the reason is the dialog's own text.
        QTest::newRow("COM7") << "COM7"
                              << edition("nimi ei ole COM1–COM4 eikä laitteen polku",
                                         "namnet är varken COM1–COM4 eller en enhets sökväg");
    }
    void savedPortIsChecked()
    {
        QFETCH(QString, port);
        QFETCH(QString, reason);
        // The AT profile is used because it shows viestikeskus.
        Env env("at.ini");
        // "pty" is swapped for the slave's path here because the path is only known once Env
        // exists.
        if (port == "pty")
            port = env.pty.slavePath();
        ScriptedMessageBoxes boxes;
        Comm1 comm;
        asetukset dlg(comm);
        dlg.show();
        type(&dlg, "portti", port);
        type(&dlg, "viestikeskus", "+358405202000");
        QTest::mouseClick(dlg.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(dlg.isHidden());
        QCOMPARE(env.value("at.ini", "Asetukset", "portti"), port);
        QCOMPARE(env.value("at.ini", "Asetukset", "viestikeskus"), QString("+358405202000"));
        // Ports that open give no message, and each failing port gives exactly one.
        QCOMPARE(boxes.count(), reason.isEmpty() ? 0 : 1);
        if (!reason.isEmpty()) {
            QCOMPARE(boxes.last().text, edition("Porttia %1 ei voi avata (%2). Asetukset tallennettiin silti.",
                                                "Porten %1 kan inte öppnas (%2). Inställningarna sparades ändå.")
                                            .arg(port, reason));
            QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        }
        // A path is opened as typed. COM names map through the index file.
        if (port.startsWith('/')) // opened as it is
            QCOMPARE(comm.devicePath(), port);
    }

    // The connection test tries the port on screen, not the saved one, and
    // writes nothing; its window's cancel button ends a wait on a silent device.
    void connectionTestCancelled()
    {
        Env env("at.ini");
        ScriptedMessageBoxes boxes;
        Comm1 comm;
        asetukset dlg(comm);
        dlg.show();
        type(&dlg, "portti", env.pty.slavePath());
        bool shown = false;
        // The timer fires 200 ms later inside the test window's own loop, records whether the
        // window is showing and presses its Peruuta.
        QTimer::singleShot(200, [&] {
            auto* progress = dlg.findChild<QDialog*>("yhteystesti");
            shown = progress && progress->isVisible();
            QTest::mouseClick(progress->findChild<QPushButton*>("Peruuta"), Qt::LeftButton);
        });
        QElapsedTimer took;
        took.start();
        // The click returns only when the test window is closed, so the timer has run by the next
        // line.
        QTest::mouseClick(dlg.findChild<QPushButton*>("testaa"), Qt::LeftButton);
        QVERIFY(shown);
        // Cancelling must end the test well before it would end on its own.
        QVERIFY(took.elapsed() < 2500);
        QCOMPARE(boxes.count(), 1);
        const QStringList lines = boxes.last().text.split('\n');
        // The first report line names the port on screen, with the same path filled in twice.
        QCOMPARE(lines.first(),
                 edition("Portti %1 (%1) avattiin.", "Porten %1 (%1) öppnades.").arg(env.pty.slavePath()));
        QCOMPARE(lines.last(), edition("Testi keskeytettiin.", "Testet avbröts."));
        QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        // The connection test writes no profile file.
        QVERIFY(!QFile::exists(env.dir.file("at.ini")));
        // The port is closed again after the cancelled test.
        QVERIFY(!comm.PortOpen());
    }

    void noProfileChosenWritesNoFile()
    {
        Env env("");
        Comm1 comm;
        asetukset dlg(comm);
        type(&dlg, "soitto", "ATDT");
        dlg.OK_Click();
        // OK writes nothing when there is no profile name, so only the index file remains.
        QCOMPARE(QDir(env.dir.path()).entryList(QDir::Files), QStringList({"lumora.ini"}));
    }

    void okTightensFileMode()
    {
        Env env("gsm.ini");
        env.profile("gsm.ini", kOwnProfile);
        ::chmod(QFile::encodeName(env.dir.file("gsm.ini")).constData(), 0644);
        Comm1 comm;
        asetukset dlg(comm);
        dlg.OK_Click();
        struct stat st {};
        ::stat(QFile::encodeName(env.dir.file("gsm.ini")).constData(), &st);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    void typedLengthLimits()
    {
        Env env("asetus.ini");
        env.profile("asetus.ini", "[Asetukset]\r\naikakatkaisu=1234\r\n");
        Comm1 comm;
        asetukset dlg(comm);
        // A stored value longer than the limit stays whole.
        QCOMPARE(text(&dlg, "Aikakatkaisu"), QString("1234"));
        QLineEdit* viive = edit(&dlg, "viive");
        viive->clear();
        // viive accepts three characters, so the last two clicks are dropped.
        QTest::keyClicks(viive, "12345");
        QCOMPARE(viive->text(), QString("123"));
        QLineEdit* number = edit(&dlg, "numero1");
        // numero1 accepts 32 of the 40 characters.
        QTest::keyClicks(number, QString(40, '5'));
        QCOMPARE(number->text(), QString(32, '5'));
        QLineEdit* odota = edit(&dlg, "odota");
        odota->clear();
        QTest::keyClicks(odota, "12345");
        // odota has no three-character limit, so all five digits stay.
        QCOMPARE(odota->text(), QString("12345"));
    }

    void cancelAndHelp()
    {
        Env env("asetus.ini");
        env.profile("asetus.ini", kOwnProfile);
        Comm1 comm;
        asetukset dlg(comm);
        QSignalSpy help(&dlg, &asetukset::helpRequested);
        dlg.show();
        type(&dlg, "soitto", "ATDT123");
        QTest::mouseClick(dlg.findChild<QPushButton*>("Command1"), Qt::LeftButton);
        // Command1 emits helpRequested once per click.
        QCOMPARE(help.count(), 1);
        QTest::mouseClick(dlg.findChild<QPushButton*>("Peruuta"), Qt::LeftButton);
        QVERIFY(dlg.isHidden());
        // Peruuta hides the dialog without resetting the typed text or writing the file.
        QCOMPARE(dlg.controlTexts().soitto, QString("ATDT123"));
        QCOMPARE(env.value("asetus.ini", "Modeemin ohjaus", "soitto"), QString("ATDP"));
    }

    // TCP/IP dialog

    void tcpLoad()
    {
        Env env("tcp.ini");
        // The file is encoded as Windows-1252 because a key has non-ASCII letters. VersioId holds
        // a stored password made with EncodeStoredText.
        env.profile("tcp.ini", cp1252::encode("[Asetukset]\r\npalvelin=127.0.0.1:2775\r\netuliite=358\r\n"
                                              "käyttäjänimi=lumora\r\nVersioId=" +
                                              EncodeStoredText("salainen") + "\r\n"));
        TCPIP tcp;
        const TcpipControlTexts t = tcp.controlTexts();
        QCOMPARE(t.palvelin, QString("127.0.0.1:2775"));
        QCOMPARE(t.käyttäjänimi, QString("lumora"));
        QCOMPARE(t.etu, QString("358"));
        // A stored password is never shown.
        QCOMPARE(text(&tcp, "salasana"), QString());
        // The box is unticked even though the file holds a stored password.
        QVERIFY(!tcp.findChild<QCheckBox*>("talleta")->isChecked());
        QCOMPARE(edit(&tcp, "salasana")->echoMode(), QLineEdit::Password);
        QVERIFY(tcp.isHidden());
    }

    void tcpOk_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("talleta");
        QTest::addColumn<QString>("versioId"); // "-" when the key is absent
        QTest::addColumn<int>("messages");
        // Unticked, VersioId is replaced by the fixed text, not by the password.
        QTest::newRow("not ticked") << "salainen" << false << "LUMORA1.0" << 0;
        QTest::newRow("ticked") << "salainen" << true << EncodeStoredText("salainen") << 0;
        // A 31-character password is stored cut to its first 30 characters.
        QTest::newRow("ticked, 31 characters")
            << "abcdefghijklmnopqrstuvwxyz01234" << true << EncodeStoredText("abcdefghijklmnopqrstuvwxyz0123") << 0;
        // Ticked with an empty password, VersioId is removed from the file.
        QTest::newRow("ticked, empty") << "" << true << "-" << 0;
        // A password beginning with '"' cannot be stored: one warning is shown and the fixed text
        // is written instead.
        QTest::newRow("ticked, cannot be kept") << "\"pw" << true << "LUMORA1.0" << 1;
    }
    void tcpOk()
    {
        QFETCH(QString, password);
        QFETCH(bool, talleta);
        QFETCH(QString, versioId);
        QFETCH(int, messages);
        Env env("tcp.ini");
        // The file starts with an old VersioId, so each row shows whether it is replaced or
        // removed.
        env.profile("tcp.ini", "[Asetukset]\r\nVersioId=vanha\r\n");
        ScriptedMessageBoxes boxes;
        TCPIP tcp;
        tcp.show();
        type(&tcp, "palvelin", "gw.example:2775");
        type(&tcp, "käyttäjänimi", "käyttäjä");
        type(&tcp, "etu", "+358");
        type(&tcp, "salasana", password);
        tcp.findChild<QCheckBox*>("talleta")->setChecked(talleta);
        QTest::mouseClick(tcp.findChild<QPushButton*>("OK"), Qt::LeftButton);
        QVERIFY(tcp.isHidden());
        int copied = 0;
        const QString stored = env.value("tcp.ini", "Asetukset", "VersioId", &copied);
        QCOMPARE(copied ? stored : QString("-"), versioId);
        QCOMPARE(boxes.count(), messages);
        if (messages)
            QCOMPARE(boxes.last().icon, MsgIcon::Exclamation);
        if (talleta && !messages)
            QCOMPARE(storedPassword(stored), password.left(30));
        QCOMPARE(env.value("tcp.ini", "Asetukset", "käyttäjänimi"), QString("käyttäjä"));
        const QByteArray file = env.dir.read("tcp.ini");
        // Keys are written in the order server, user name, prefix.
        QVERIFY(file.indexOf("palvelin=gw.example:2775") < file.indexOf(cp1252::encode("käyttäjänimi=käyttäjä")));
        QVERIFY(file.indexOf(cp1252::encode("käyttäjänimi=")) < file.indexOf("etuliite=+358"));
        struct stat st {};
        ::stat(QFile::encodeName(env.dir.file("tcp.ini")).constData(), &st);
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }

    // The test button is there once the program installed the TCP/IP test; it
    // passes what the boxes hold (the stored password while the box is empty),
    // shows the report and writes nothing.
    void tcpConnectionTest()
    {
        Env env("tcp.ini");
        const QByteArray file = cp1252::encode("[Asetukset]\r\nVersioId=" + EncodeStoredText("tallessa") + "\r\n");
        env.profile("tcp.ini", file);
        ScriptedMessageBoxes boxes;
        // A dialog built before any test is installed hides its test button.
        QVERIFY(TCPIP().findChild<QPushButton*>("testaa")->isHidden());
        QList<TcpProbeRequest> asked;
        setTcpConnectionTest([&](const TcpProbeRequest& r, const std::atomic<bool>&) {
            asked << r;
            return ConnectionTestReport{asked.size() == 1, false, {"rivi 1", "rivi 2"}};
        });
        TCPIP tcp;
        tcp.show();
        type(&tcp, "palvelin", "gw.example:2775");
        type(&tcp, "käyttäjänimi", "lumora");
        // The password box is empty here, so the request carries the stored password.
        QTest::mouseClick(tcp.findChild<QPushButton*>("testaa"), Qt::LeftButton);
        type(&tcp, "salasana", "kirjoitus");
        QTest::mouseClick(tcp.findChild<QPushButton*>("testaa"), Qt::LeftButton);
        // The test is removed before the checks, so a failed QCOMPARE cannot leave it installed.
        setTcpConnectionTest(nullptr);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].server, QString("gw.example:2775"));
        QCOMPARE(asked[0].userName, QString("lumora"));
        QCOMPARE(asked[0].password, QString("tallessa"));
        QCOMPARE(asked[1].password, QString("kirjoitus"));
        QCOMPARE(boxes.count(), 2);
        // The report lines are joined with '\n', and a successful test shows an Information box.
        QCOMPARE(boxes.shown()[0].text, QString("rivi 1\nrivi 2"));
        QCOMPARE(boxes.shown()[0].icon, MsgIcon::Information);
        QCOMPARE(boxes.shown()[1].icon, MsgIcon::Exclamation);
        QCOMPARE(boxes.last().caption, edition("Yhteyden testi", "Anslutningstest"));
        // Neither test run changes the profile file.
        QCOMPARE(env.dir.read("tcp.ini"), file);
    }

    void tcpCancelClearAndFocus()
    {
        Env env("tcp.ini");
        env.profile("tcp.ini", "[Asetukset]\r\npalvelin=a\r\n");
        TCPIP tcp;
        tcp.show();
        // Waiting for the window to become active makes the focus check below meaningful.
        QVERIFY(QTest::qWaitForWindowActive(&tcp));
        // The server box takes the focus when the dialog is shown.
        QCOMPARE(QApplication::focusWidget(), widget(&tcp, "palvelin"));
        type(&tcp, "palvelin", "b");
        type(&tcp, "salasana", "pw");
        QTest::mouseClick(tcp.findChild<QPushButton*>("Peruuta"), Qt::LeftButton);
        QVERIFY(tcp.isHidden());
        QCOMPARE(tcp.controlTexts().palvelin, QString("b"));
        QCOMPARE(env.value("tcp.ini", "Asetukset", "palvelin"), QString("a"));
        // Peruuta keeps the typed password until clearPassword empties it.
        QCOMPARE(text(&tcp, "salasana"), QString("pw"));
        tcp.clearPassword();
        QCOMPARE(text(&tcp, "salasana"), QString());
    }

    // Password prompt

    void promptAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("answer");
        QTest::newRow("OK") << "salainen"
                            << "OK"
                            << "salainen";
        QTest::newRow("Peruuta after typing") << "salainen"
                                              << "Peruuta"
                                              << "";
        QTest::newRow("OK empty") << ""
                                  << "OK"
                                  << "";
        QTest::newRow("Escape") << "salainen"
                                << "Escape"
                                << "";
    }
    void promptAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, button);
        QFETCH(QString, answer);
        SalaPasswordPrompt prompt;
        // The form is filled in advance, to check that ask empties it before showing it.
        prompt.form()->setPassword("left over");
        // Installs the prompt program-wide; it is removed again at the end of the slot.
        setPasswordPrompt(&prompt);
        bool focused = false;
        // A zero-delay timer runs inside the form's loop once ask has shown it.
        QTimer::singleShot(0, [&] {
            sala* form = prompt.form();
            QVERIFY(QTest::qWaitForWindowActive(form));
            focused = QApplication::focusWidget() == widget(form, "salasana");
            QCOMPARE(form->password(), QString()); // emptied before it is shown
            QTest::keyClicks(edit(form, "salasana"), typed);
            if (button == "Escape")
                QTest::keyClick(form, Qt::Key_Escape);
            else
                QTest::mouseClick(form->findChild<QPushButton*>(button), Qt::LeftButton);
        });
        // ask returns only when the form closes: OK gives the typed text, while Peruuta and Escape
        // give an empty string.
        QCOMPARE(passwordPrompt()->ask(), answer);
        QVERIFY(focused);
        QVERIFY(prompt.form()->isHidden());
        // The box keeps its text after OK until the next send empties it.
        QCOMPARE(prompt.form()->password(), answer);
        setPasswordPrompt(nullptr);
    }
};

// QTEST_MAIN creates the application object the dialogs and widgets need.
QTEST_MAIN(SettingsDialogsTest)
#include "SettingsDialogsTest.moc"
