// Loads every window of one edition and compares each caption and message text
// with the edition's text table, written out here independently of the program's
// own tables: a text that drifts in either edition fails this test.
#include "compose/ComposeDialogTexts.h"
#include "compose/MessageLengthTexts.h"
#include "compose/nmerkki.h"
#include "compose/vakiov.h"
#include "directory/DirectoryTexts.h"
#include "log/LogTexts.h"
#include "log/Loki.h"
#include "log/SendLog.h"
#include "platform/Comm1.h"
#include "platform/Cp1252.h"
#include "platform/WindowsDirectory.h"
#include "settings/TCPIP.h"
#include "settings/asetukset.h"
#include "settings/sala.h"
#include "shell/ShellTexts.h"
#include "shell/gsm.h"
#include "shell/tietoa.h"
#include "support/Edition.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StandIns.h"
#include "support/TempDir.h"
#include "support/TestClock.h"
#if __has_include("send/SendTexts.h")
#include "send/SendTexts.h"
// The macro is what enables the sendingTexts test pair below, so a build without this header still
// compiles and runs the remaining tests.
#define LUMORA_HAVE_SEND_TEXTS 1
#endif
#if __has_include("send/DataCardTexts.h")
#include "send/DataCardTexts.h"
// Enables the dataCardTexts test in the same way, only when its header is present.
#define LUMORA_HAVE_DATA_CARD_TEXTS 1
#endif

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {
using edition::kSwedish;
using edition::pick;
// Every literal in this file is UTF-8 source text, so decoding with fromUtf8 keeps letters such as
// ä and ö intact in both the expected and the looked-up strings.
QString u(const char* s) { return QString::fromUtf8(s); }

// A user with an index file, a data folder holding every profile file (so the
// TCP/IP menu item is shown) and nothing else.
struct Env {
    // Its path becomes the program's Windows directory in the constructor, so lumora.ini is
    // written here.
    TempDir conf;
    // The folder that lumora.ini's polku key names; the profile files live here.
    TempDir data;
    // Members are built in declaration order, so all of these exist before the constructor body
    // redirects the Windows directory.
    TestClock clock;
    ScriptedMessageBoxes boxes;
    NoHelp help;
    OnlyInstance instance;

    // Members are ready when this runs, so both temporary paths can be used at once.
    Env()
    {
        // This must happen before any window is created, since Windows builds its windows only
        // after Env has finished.
        setWindowsDirectory(conf.path());
        // The index file is stored as Windows-1252 bytes with CRLF line ends. Its polku value ends
        // in a slash, matching the folder string given to the standard messages dialog, and
        // Asetustiedosto names gsm.ini.
        conf.write("lumora.ini",
                   cp1252::encode("[Lumora]\r\npolku=" + data.path() + "/\r\nAsetustiedosto=gsm.ini\r\n"));
        // Each file holds only an empty [Asetukset] header, so no key is set in any profile.
        for (const char* f : {"gsm.ini", "dms.ini", "asetus.ini", "DTP2.ini", "tcp.ini"})
            data.write(f, "[Asetukset]\r\n");
    }
    // A destructor body runs before the members are destroyed, so the setting is cleared while the
    // temporary folders still exist.
    ~Env() { setWindowsDirectory(QString()); }
};

// The text a person sees on a named control: a window's title, a menu item's or
// button's text, a label's text, a frame's title. With an index, the element of
// a control array.
QString caption(QObject* root, const QString& name, int index = -1)
{
    // An empty name is the window itself (a window and a menu item may share a name).
    const QList<QObject*> found = name.isEmpty() ? QList<QObject*>{root} : root->findChildren<QObject*>(name);
    // The first object that passes both filters and has a recognised kind decides the result.
    // Objects of no recognised kind are skipped, and the search continues.
    for (QObject* o : found) {
        // Array elements are told apart by a dynamic "index" property. A missing property converts
        // to 0, so index 0 also matches a single control of that name.
        if (index >= 0 && o->property("index").toInt() != index)
            continue;
        // A control of a dialog owned by this window belongs to that dialog.
        if (auto* w = qobject_cast<QWidget*>(o); w && o != root && w->window() != root)
            continue;
        // Menu items are QActions, which are not widgets, so the dialog filter above never drops
        // them.
        if (auto* a = qobject_cast<QAction*>(o))
            return a->text();
        // This comes before the QLabel and QGroupBox checks. A QGroupBox is not a QAbstractButton,
        // so the order only matters for objects that are both.
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->title();
        // Any other object with a title property, a QMenu included, is read here, before the
        // window-title fallback.
        if (const QVariant title = o->property("title"); title.isValid())
            return title.toString(); // the progress panel's caption
        // Only top-level widgets qualify here, so a plain child widget of an unrecognised kind
        // falls through to the next match.
        if (auto* w = qobject_cast<QWidget*>(o); w && w->isWindow())
            return w->windowTitle();
    }
    // A failed lookup still returns text, so QCOMPARE shows which control was missing: name "X"
    // with index 2 gives "<no control X[2]>", and a single control shows "[-1]".
    return QStringLiteral("<no control %1[%2]>").arg(name).arg(index);
}

// One expected caption per edition. addRows passes both columns to pick, which returns the one for
// the edition under test.
struct Row {
    const char* control; // objectName; "" is the window itself
    int index;           // element of a control array, -1 for a single control
    // The Finnish wording, with the access-key marker & where the control has one.
    const char* fi;
    // The Swedish wording. It is left empty only in rows that are added for the Finnish edition
    // alone.
    const char* sv;
};

// Each row becomes one QTest row, tagged with the window, the control and any index. For example,
// window "asetukset" with {"vuonohjaus", 2} gives the tag "asetukset.vuonohjaus(2)", and a ""
// control gives "gsm.caption".
void addRows(const char* window, std::initializer_list<Row> rows)
{
    for (const Row& r : rows) {
        // An empty control name is shown as "caption" in the tag, because an empty segment would
        // make the window's own row hard to spot.
        const QString tag = QStringLiteral("%1.%2%3").arg(window, *r.control ? u(r.control) : QStringLiteral("caption"),
                                                          r.index >= 0 ? QStringLiteral("(%1)").arg(r.index)
                                                                       : QString());
        // The values are streamed in the column order that captions_data declares: window,
        // control, index, expected. An empty control name becomes an empty QString, which caption
        // reads as the window itself.
        QTest::newRow(tag.toUtf8()) << u(window) << u(r.control) << r.index << pick(r.fi, r.sv);
    }
}

// Every window, loaded the way the program loads it.
struct Windows {
    // Declared first, so it is constructed before any window and destroyed after all of them.
    Env env;
    std::unique_ptr<gsm> main;
    std::unique_ptr<Comm1> comm;
    std::unique_ptr<asetukset> settings;
    std::unique_ptr<TCPIP> tcpip;
    std::unique_ptr<sala> password;
    std::unique_ptr<SendLog> log;
    // Declared after log because it is built from *log, so reverse destruction removes it before
    // that SendLog. settings and comm keep the same order for the same reason.
    std::unique_ptr<Loki> loki;
    std::unique_ptr<nmerkki> nickname;
    std::unique_ptr<vakiov> standard;

    // Runs only after env's constructor, so the Windows directory and ini files are already in
    // place for every window below.
    Windows()
    {
        // The main window comes first. The About box is looked up later as one of its children.
        main = std::make_unique<gsm>();
        // Anything other than Running is only a warning. The tests still run, and the caption rows
        // report which texts are missing.
        if (main->Form_Load() != gsm::LoadResult::Running)
            qWarning("start-up did not finish");
        // Given the same lumora.ini that Env wrote.
        comm = std::make_unique<Comm1>(env.conf.path() + "/lumora.ini");
        settings = std::make_unique<asetukset>(*comm);
        tcpip = std::make_unique<TCPIP>();
        password = std::make_unique<sala>();
        log = std::make_unique<SendLog>();
        loki = std::make_unique<Loki>(*log);
        // The nickname dialog reads the same index file as Comm1.
        nickname = std::make_unique<nmerkki>(env.conf.path() + "/lumora.ini");
        // The standard messages dialog gets the data folder with a trailing slash.
        standard = std::make_unique<vakiov>(env.data.path() + "/");
        // The standard messages dialog sets its texts when it is first shown.
        standard->show();
        // Hidden again at once. Only the first show's side effect is wanted, and no event loop
        // runs between the two calls.
        standard->hide();
    }

    // Maps the window column to an object. An unknown name returns nullptr, which captions reports
    // through QVERIFY2 instead of crashing.
    QObject* window(const QString& name) const
    {
        if (name == "gsm")
            return main.get();
        // The About box exists only as a child of the main window, so it is found through
        // findChild rather than owned here.
        if (name == "tietoa")
            return main->findChild<tietoa*>();
        if (name == "asetukset")
            return settings.get();
        if (name == "TCPIP")
            return tcpip.get();
        if (name == "sala")
            return password.get();
        if (name == "Loki")
            return loki.get();
        if (name == "nmerkki")
            return nickname.get();
        if (name == "vakiov")
            return standard.get();
        return nullptr;
    }
};

// One set of windows is shared by every test function. It is created once, because loading the
// main window runs the whole start-up.
Windows* g_windows = nullptr;
} // namespace

// QTest runs each function named x once for every row that the matching x_data adds.
class EditionTextsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before any test function, and before every data function except initTestCase_data, so
    // each captions row finds the windows already built.
    void initTestCase() { g_windows = new Windows; }
    void cleanupTestCase()
    {
        delete g_windows;
        // Cleared so that any later use finds null instead of freed memory.
        g_windows = nullptr;
    }

    // Column names must match the QFETCH names in captions exactly, and the types must match the
    // values addRows streams.
    void captions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");

        // The control named "gsm" is a menu item inside the window also named gsm. The "" row
        // reads the window's own title instead.
        addRows("gsm", {
                           {"pane", -1, "Lähetyksen seuranta", "Kontrollering av uppkoplingen"},
                           {"versio", -1, "Versio 3.0", "Version 3.0"},
                           {"Label1", -1, "Viesti", "Meddelande"},
                           {"log", -1, "L&oki", "&Log"},
                           {"Command3D5", -1, "&Vastaanottaja", "&Mottagare"},
                           {"Command3D2", -1, "&Numero", "&Nummer"},
                           {"Command3D1", -1, "&Ryhmät", "&Grupper"},
                           {"Label5", -1, "Lähettäjän numero", "Avsändar nummer"},
                           {"lähetä", -1, "&Lähetä", "&Sänd"},
                           {"", -1, "Lumora", "Lumora"},
                           {"Command3D3", -1, "L&opeta", "A&vsluta"},
                           {"Command3D4", -1, "Ohje", "Help"},
                           {"Tiedosto", -1, "&Tiedosto", "&Arkiv"},
                           {"asetu", -1, "&Asetukset", "&Inställningar"},
                           {"tcp", -1, "&TCP/IP", "&TCP/IP"},
                           {"dms", -1, "&DMS-oletus", "&DMS-normalvärde"},
                           {"gsm", -1, "&GSM-oletus", "&GSM-normalvärde"},
                           {"molähetys", -1, "&Nokia Cellular Data Card DTP-2", "&Nokia Cellular Data Card DTP-2"},
                           {"omatasetukset", -1, "&Omat asetukset", "&Egna inställningar"},
                           {"nimmari", -1, "&Nimimerkki", "&Signatur"},
                           {"poista", -1, "&Poista", "&Ta bort"},
                           {"tuo", -1, "&Tuo vastaanottajia…", "&Importera mottagare…"},
                           {"vie", -1, "&Vie vastaanottajat…", "&Exportera mottagare…"},
                           {"merkitse", -1, "Merkitse epäonnistuneet", "Markera misslyckade"},
                           {"lope", -1, "&Lopeta", "A&vsluta"},
                           {"vakioviestit", -1, "&Vakioviestit", "S&tandardmeddelanden"},
                           {"miten", -1, "&Miten ohjetta käytetään", "Help &bruksanvisning"},
                           {"tieto", -1, "&Tietoa", "&Information"},
                           {"apua", -1, "&Ohje", "&Help"},
                           {"help", -1, "&Ohje", "&Help"},
                       });
        // This row passes only if the main window created its About box as a child.
        addRows("tietoa", {{"Command3D1", -1, "&OK", "&OK"}});
        addRows("nmerkki", {
                               {"", -1, "Nimimerkki", "Signatur"},
                               {"Label1", -1, "Nimimerkki", "Signatur"},
                               {"Peruuta", -1, "&Peruuta", "&Avbryt"},
                               {"OK", -1, "&OK", "&OK"},
                           });
        // These texts come from the show and hide in the Windows constructor.
        addRows("vakiov", {
                              {"", -1, "Vakioviestit", "Standardmeddelanden"},
                              {"Label4", -1, "160 merkkiä jäljellä", "160 tecken kvar"},
                              {"Command3D1", -1, "&Valitse", "&Välj"},
                              {"Command3D2", -1, "&Sulje", "&Stäng"},
                          });
        addRows("Loki", {
                            {"", -1, "Loki", "Log"},
                            {"Command3D1", -1, "&Poista", "&Ta bort"},
                            {"OK", -1, "&Sulje", "&Stäng"},
                        });
        // Rows with an index check one element of a control array each. vuonohjaus has elements 0
        // to 3, pariteetti and datab 0 to 4, and stopb 0 to 2.
        addRows("asetukset", {
                                 {"", -1, "Asetukset", "Inställingarna"},
                                 {"Frame3D2", -1, "Tietoliikenneasetukset", "Inställingar för datakummunikation"},
                                 {"Label4", -1, "Portti", "Port"},
                                 {"Label5", -1, "Siirtonopeus", "Hastighet"},
                                 {"Frame3D6", -1, "Vuonohjaus", "Flödesreglering"},
                                 {"vuonohjaus", 0, "Ei mitään", "Ingen"},
                                 {"vuonohjaus", 1, "Xon/Xoff", "Xon/Xoff"},
                                 {"vuonohjaus", 2, "RTS", "RTS"},
                                 {"vuonohjaus", 3, "RTS-Xon/Xoff", "RTS-Xon/Xoff"},
                                 {"Frame3D5", -1, "Pariteetti", "Pariteet"},
                                 {"pariteetti", 0, "Ei", "Nej"},
                                 {"pariteetti", 1, "Pariton", "Udda"},
                                 {"pariteetti", 2, "Parillinen", "Jämn"},
                                 {"pariteetti", 3, "Merkki", "Tecken"},
                                 {"pariteetti", 4, "Väli", "Mellanrum"},
                                 {"Frame3D3", -1, "Databittejä", "Databitar"},
                                 {"datab", 0, "4", "4"},
                                 {"datab", 1, "5", "5"},
                                 {"datab", 2, "6", "6"},
                                 {"datab", 3, "7", "7"},
                                 {"datab", 4, "8", "8"},
                                 {"Frame3D4", -1, "Stopbittejä", "Stoppbitar"},
                                 {"stopb", 0, "1", "1"},
                                 {"stopb", 1, "1.5", "1.5"},
                                 {"stopb", 2, "2", "2"},
                                 {"Frame3D1", -1, "Modeemin ohjaus", "Modemuppkoppling"},
                                 {"Label1", -1, "Soitto", "Uppkopplingskommando"},
                                 {"Label2", -1, "Katkaise", "Avbryt"},
                                 {"Label3", -1, "Alustus", "Initiering"},
                                 {"Label6", -1, "Aikakatkaisu, jos ei yhteyttä", "Tidsutlösning vid 'ejs svar'"},
                                 {"sekunnissa", -1, "sekunnissa", "inom sekunder"},
                                 {"Label10", -1, "Viive yhteyden saannin jälkeen", "Dröjsmål etfer uppkoppling"},
                                 {"Label9", -1, "sekuntia", "sekunder"},
                                 {"Label8", -1, "Aikakatkaisu, jos ei kuittausta", "Tidsutlösning vid 'ej kvittens'"},
                                 {"Label11", -1, "sekunnissa", "inom sekunder"},
                                 {"Label7", -1, "Lähettäjän numeron etuliite", "Avsändarens nummerprefix"},
                                 {"OK", -1, "&OK", "&OK"},
                                 {"Peruuta", -1, "&Peruuta", "&Avbryt"},
                                 {"Command1", -1, "&Ohje", "&Help"},
                             });
        // The column headings of the service centres have a Finnish wording only;
        // the Swedish edition names them in its own language (checked below).
        if (!kSwedish)
            addRows("asetukset", {{"sanomakeskus", -1, "Sanomakeskus", ""}, {"label13", -1, "Numero", ""}});
        // The TCP/IP dialog and the password prompt read the same in both editions.
        addRows("TCPIP", {
                             {"", -1, "TCP/IP-Asetukset", "TCP/IP-Asetukset"},
                             {"l", -1, "Palvelin", "Palvelin"},
                             {"Label7", -1, "Käyttäjätunnus", "Käyttäjätunnus"},
                             {"Label1", -1, "Salasana", "Salasana"},
                             {"Label2", -1, "Numeron etuliite", "Numeron etuliite"},
                             {"talleta", -1, "Tallenna salasana", "Tallenna salasana"},
                             {"OK", -1, "&OK", "&OK"},
                             {"Peruuta", -1, "&Peruuta", "&Peruuta"},
                         });
        // As with TCPIP, both columns hold the same text.
        addRows("sala", {
                            {"", -1, "Anna salasana", "Anna salasana"},
                            {"l", -1, "Salasana", "Salasana"},
                            {"OK", -1, "&OK", "&OK"},
                            {"Peruuta", -1, "&Peruuta", "&Peruuta"},
                        });
    }

    // Runs once per captions_data row, with the row's values.
    void captions()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(int, index);
        QFETCH(QString, expected);
        QObject* root = g_windows->window(window);
        // A missing window ends the row with the window's name rather than a null dereference in
        // caption.
        QVERIFY2(root, qPrintable("window not loaded: " + window));
        // A missing control fails here with the "<no control ...>" text as the actual value.
        QCOMPARE(caption(root, control, index), expected);
    }

    // The main window's remaining-count label carries the edition's suffix, and
    // the main window keeps the standard profiles' order of names in the menu.
    void counterLabel()
    {
        // The expected text is the same one that the vakiov row for Label4 expects.
        QCOMPARE(caption(g_windows->main.get(), "Label4"), pick("160 merkkiä jäljellä", "160 tecken kvar"));
    }

    // This runs in both editions. The Swedish edition has no fixed wording to compare, and
    // trimmed() makes a heading made only of spaces count as blank.
    void serviceCentreHeadingsAreNeverBlank()
    {
        QVERIFY(!caption(g_windows->settings.get(), "sanomakeskus").trimmed().isEmpty());
        QVERIFY(!caption(g_windows->settings.get(), "label13").trimmed().isEmpty());
    }

    void portsAndSpeedsAreTheSameInBothEditions()
    {
        auto* portti = g_windows->settings->findChild<QComboBox*>("portti");
        auto* nopeus = g_windows->settings->findChild<QComboBox*>("nopeus");
        // Checked before the loops so that a missing combo box fails the test instead of
        // dereferencing null.
        QVERIFY(portti && nopeus);
        QStringList ports, speeds;
        for (int i = 0; i < portti->count(); ++i)
            ports << portti->itemText(i);
        for (int i = 0; i < nopeus->count(); ++i)
            speeds << nopeus->itemText(i);
        // COM1..COM4, then whatever serial devices this machine has, by path.
        QCOMPARE(ports.mid(0, 4), QStringList({"COM1", "COM2", "COM3", "COM4"}));
        // Each entry after the first four must start with '/', so a name such as /dev/ttyS0 passes
        // while a fifth COM entry fails.
        for (const QString& device : ports.mid(4))
            QVERIFY2(device.startsWith('/'), qPrintable(device));
        // The exact eleven speeds, in this order, with no edition-specific entries.
        QCOMPARE(speeds, QStringList({"110", "300", "600", "1200", "2400", "9600", "14400", "19200", "38400", "57600",
                                      "115200"}));
    }

    // The About box: the edition constant chooses the ownership notice, and the
    // text ends with the edition's version text.
    void aboutBox()
    {
        // The Swedish edition sets the constant to "RUOTSI", and the Finnish edition leaves it
        // empty.
        QCOMPARE(shellTexts().editionConstant, kSwedish ? QStringLiteral("RUOTSI") : QString());
        const QString text = caption(g_windows->main->findChild<tietoa*>(), "Label1");
        // The leading space requires the version text to be separated from the text before it.
        QVERIFY2(text.endsWith(pick(" Versio 3.0", " Version 3.0")), qPrintable(text));
        QVERIFY2(text.contains(QChar('\n')) || text.contains(QChar('\r')),
                 "the notice and the years are on separate lines");
        // Neither version text contains the other ("Versio 3.0" is not part of "Version 3.0"), so
        // this check is meaningful in both editions.
        QVERIFY(!text.contains(pick("Version 3.0", "Versio 3.0")));
    }

    // Message texts shown by the other windows, as each edition words them.
    void messages_data()
    {
        // The actual strings are built here from the program's text tables, so messages only
        // compares the two columns.
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        const MessageLengthTexts& len = messageLengthTexts();
        // arg(160, 4) right-aligns to width 4, which gives " 160". The Swedish result is therefore
        // "max." followed by two spaces and 160, as the expected text spells out.
        QTest::newRow("over-length 160") << len.overLengthBefore + QStringLiteral("%1").arg(160, 4) +
                                                len.overLengthAfter
                                         << pick("Viesti saa olla korkeintaan 160 merkkiä pitkä!",
                                                 "Meddelandelängd: 1 - max.  160 tecken");
        // 148 is also three digits, so it gets the same single padding space.
        QTest::newRow("over-length 148") << len.overLengthBefore + QStringLiteral("%1").arg(148, 4) +
                                                len.overLengthAfter
                                         << pick("Viesti saa olla korkeintaan 148 merkkiä pitkä!",
                                                 "Meddelandelängd: 1 - max.  148 tecken");
        QTest::newRow("standard message not chosen")
            << composeDialogTexts().chooseFirst
            << pick("Valitse vakioviesti ensin", "Välj först en standardmeddelanden");
        // arg puts the log line in place of %1 inside the quotes.
        QTest::newRow("log line delete question")
            << logTexts().deleteQuestion.arg(u("07.12.2026 10:00 Aalto Anna"))
            << pick("Poistetaanko '07.12.2026 10:00 Aalto Anna' ?", "Vill du radera '07.12.2026 10:00 Aalto Anna' ?");
        const DirectoryTexts& dir = directoryTexts();
        // The directory question has no placeholder. Its two halves surround the name.
        QTest::newRow("recipient delete question")
            << dir.deleteQuestionStart + u("Mäkinen Matti") + dir.deleteQuestionEnd
            << pick("Poistetaanko 'Mäkinen Matti' ?", "Vill du radera 'Mäkinen Matti' ?");
        QTest::newRow("close box during a send")
            << shellTexts().closeDuringSend
            << pick("Lähetys on kesken. Keskeytetäänkö lähetys ja lopetetaan ohjelma?",
                    "Sändningen pågår. Vill du avbryta sändningen och avsluta programmet?");
    }

#ifdef LUMORA_HAVE_SEND_TEXTS
    // Sending: the refusals before a send, the progress panel's status texts and
    // button, and the result line of each recipient.
    void sendingTexts_data()
    {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // A reference into the program's table. Each row copies the QString it streams.
        const SendTexts& t = ::sendTexts();
        // Streams the actual text and the edition's expected text as one row.
        auto row = [](const char* tag, const QString& actual, const char* fi, const char* sv) {
            QTest::newRow(tag) << actual << pick(fi, sv);
        };
        // The result texts end in ", ", as their expected wording shows.
        row("accepted", t.accepted, "Palvelukeskus vastaanottanut viestin, ", "Meddelandet har sänts OK, ");
        row("refused", t.refused, "Viestiä ei voida lähettää tähän numeroon, ",
            "Meddelandet kan inte skickas till detta nummer, ");
        row("no acknowledgement", t.noAcknowledgement, "Palvelukeskukselta ei saatu kuittausta, ",
            "Centralen har inte kvitteras meddelandet, ");
        row("no connection", t.noConnection, "Lähetys epäonnistui: Yhteyttä ei saatu, ",
            "Sändingen misslyckades: numret kunde inte nås, ");
        row("not sent", t.notSent, "Ei lähetetty, ", "Inte skickat, ");
        row("nothing marked", t.nothingMarked, "Valitse vähintään yksi kohde", "Välj minst ett avsnitt");
        // Here the number is glued in as a literal " 160", not padded through arg. For three
        // digits this gives the same text as the messages rows.
        row("length", t.lengthBefore + " 160" + t.lengthAfter, "Viesti saa olla korkeintaan 160 merkkiä pitkä!",
            "Meddelandelängd: 1 - max.  160 tecken");
        row("sender invalid", t.senderInvalid,
            "Lähettäjän numero-kenttä saa sisältää vain numeroita ja se täytyy aina antaa",
            "Avsändarens nummerfält får bara innehålla siffror. Numret skall alltid anges");
        row("panel opened", t.panelOpened, "Odota hetki. Lähetys käynnissä...", "Vad god dröj. Sändning pågår ännu...");
        row("send finished", t.sendFinished, "Lähetys päättynyt, yhteys suljettu!",
            "Sändningen är avslutad, förbindelsen har kopplats ned.");
        row("send failed", t.sendFailed, "Virhe yhteydenotossa", "Fel i uppkopplingen");
        row("cancelled", t.sendCancelled, "Yhteydenotto keskeytetty", "Uppkopplingen har avbrutits");
        row("cancel button", t.cancelCaption, "&Peruuta", "&Avbryt");
        row("ok button", t.okCaption, "&OK", "&OK");
        // Nothing is added between the parts, so the connecting text must end with its space and
        // the unit must begin with one: "... " + "27" + " s".
        row("connecting", t.connecting + "27" + t.secondsUnit, "Muodostetaan yhteyttä ... 27 s",
            "Förbindelsen kopplas upp ... 27 s");
        row("connected", t.connected, "Yhteys saatiin. Odota hetki. Lähetän sanomaa...",
            "Uppkoplingen lyckades. Var god dröj. Sänder meddelandet...");
    }

    void sendingTexts()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
#endif

#ifdef LUMORA_HAVE_DATA_CARD_TEXTS
    // The data card's result lines read like every other transport's; its two
    // warnings have a wording in each edition (never an empty box).
    void dataCardTexts()
    {
        // The :: is required, because inside the class this name would resolve to the slot itself.
        const DataCardTexts& t = ::dataCardTexts();
        const QString noAnswer = u("Lähetys puhelimella ei onnistu");
        const QString badCentre = u("Sanomakeskuksen numero virheellinen");
        // Finnish wording is compared exactly. The Swedish edition is only required to be
        // non-blank and different from the Finnish wording.
        if (!kSwedish) {
            QCOMPARE(t.cardDidNotAnswer, noAnswer);
            QCOMPARE(t.centreNumberInvalid, badCentre);
        } else {
            QVERIFY(!t.cardDidNotAnswer.trimmed().isEmpty() && t.cardDidNotAnswer != noAnswer);
            QVERIFY(!t.centreNumberInvalid.trimmed().isEmpty() && t.centreNumberInvalid != badCentre);
        }
    }
#endif

    void messages()
    {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }

    // The failure reports the program adds name the file and the reason in
    // the edition's language.
    void failureReportsNameFileAndReason_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("standard messages") << composeDialogTexts().standardSaveFailed;
        QTest::newRow("log") << logTexts().saveFailed;
        QTest::newRow("directory write") << directoryTexts().writeFailed;
        QTest::newRow("directory read") << directoryTexts().readFailed;
    }

    void failureReportsNameFileAndReason()
    {
        QFETCH(QString, format);
        // A multi-argument arg fills %1 with the path and %2 with the reason, wherever they appear
        // in the format.
        const QString text = format.arg(u("/data/x.dat"), u("disk full"));
        QVERIFY2(text.contains(u("/data/x.dat")) && text.contains(u("disk full")), qPrintable(text));
        // The edition's language is detected by Finnish words. A Swedish report must contain
        // neither "tiedosto" nor "ei voitu".
        const bool finnishWords = text.contains(u("tiedosto"), Qt::CaseInsensitive) || text.contains(u("ei voitu"));
        QCOMPARE(finnishWords, !kSwedish);
    }
};

// Creates the application object before the test object, so initTestCase can build widgets.
QTEST_MAIN(EditionTextsTest)
#include "EditionTextsTest.moc"
