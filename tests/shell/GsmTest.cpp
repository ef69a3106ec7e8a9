/*
 * Drives the main window (gsm) end to end against temporary folders. The areas covered are
 * start-up from the index file, captions and layout, menus, profile choice and how it rewrites the
 * index file, the message length counter and its note, closing and storing the sender number,
 * help, icons and colours. Env builds the configuration and data folders, installs the test clock,
 * message boxes and help viewer, and runs Form_Load through load. Tests then work on controls
 * found by object name and inspect the files and the recorded boxes. The global hooks are set in
 * constructors and cleared in destructors, so each helper object must outlive the window it
 * serves. Expected texts come from pick, which follows the edition chosen at build time.
 */
#include "shell/gsm.h"

#include "compose/vakiov.h"
#include "directory/RecipientGrid.h"
#include "log/Loki.h"
#include "log/SendLog.h"
#include "platform/Cp1252.h"
#include "platform/DataFile.h"
#include "platform/HelpViewer.h"
#include "platform/SingleInstance.h"
#include "platform/WindowsDirectory.h"
#include "settings/Profiles.h"
#include "settings/SettingsStore.h"
#include "settings/TCPIP.h"
#include "settings/asetukset.h"
#include "settings/sala.h"
#include "shell/ProgressPanel.h"
#include "shell/tietoa.h"
#include "support/FileSizeLimit.h"
#include "support/PlantedFifo.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/TempDir.h"
#include "support/TestClock.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {
#ifdef LUMORA_TEST_SWEDISH
// Set by the build for the Swedish edition; every expected text in this file follows it.
constexpr bool kSwedish = true;
#else
constexpr bool kSwedish = false;
#endif

// Both literals must be UTF-8, because they are decoded with fromUtf8.
QString pick(const char* fi, const char* sv) { return QString::fromUtf8(kSwedish ? sv : fi); }
// The text Label4 shows when n characters are left, for example counter(5) is "5 merkkiä
// jäljellä".
QString counter(int n) { return QString::number(n) + pick(" merkkiä jäljellä", " tecken kvar"); }
// The warning shown when a message is cut to max characters; the two editions place the number
// differently, so it is not built with pick.
QString warning(int max)
{
    return kSwedish ? QString::fromUtf8("Meddelandelängd: 1 - max.  %1 tecken").arg(max)
                    : QString::fromUtf8("Viesti saa olla korkeintaan %1 merkkiä pitkä!").arg(max);
}

// Registers itself as the global help viewer while it lives. Files are recorded as their path,
// topics as path#topic, and guide requests as a count.
struct FakeHelpViewer : HelpViewer {
    FakeHelpViewer() { setHelpViewer(this); }
    ~FakeHelpViewer() override { setHelpViewer(nullptr); }
    bool showHelpFile(const QString& path) override
    {
        files << path;
        return true;
    }
    bool showHelpTopic(const QString& path, const QString& topic) override
    {
        files << path + '#' + topic;
        return true;
    }
    bool showHelpGuide() override
    {
        ++guides;
        return true;
    }
    QStringList files;
    int guides = 0;
};

// Answers the single-instance check with a fixed value and keeps the activation handler the window
// installs, so a test can call it.
struct FakeInstance : SingleInstance {
    explicit FakeInstance(bool other) : other(other) { setSingleInstance(this); }
    ~FakeInstance() override { setSingleInstance(nullptr); }
    bool anotherInstanceRunning() override { return other; }
    void setActivationHandler(std::function<void()> h) override { handler = std::move(h); }
    bool other;
    std::function<void()> handler;
};

// A user's configuration folder (the index file) and data folder, a clock that
// runs the splash wait in milliseconds, and scripted message boxes.
struct Env {
    TempDir conf;
    TempDir data;
    TestClock clock;
    ScriptedMessageBoxes boxes;
    FakeHelpViewer help;

    // With polku false the index file has no data folder key; extraKeys go into the [Lumora]
    // section after polku.
    explicit Env(const QString& extraKeys = QString(), bool polku = true)
    {
        setWindowsDirectory(conf.path());
        QString ini = "[Lumora]\r\n";
        if (polku)
            ini += "polku=" + data.path() + "\r\n";
        ini += extraKeys;
        // Written in Windows-1252, the encoding in which the window reads and writes this file.
        conf.write("lumora.ini", cp1252::encode(ini));
    }
    // Cleared so that a later test cannot read this folder by accident.
    ~Env() { setWindowsDirectory(QString()); }

    QByteArray iniBytes() const { return conf.read("lumora.ini"); }
    QString ini() const { return cp1252::decode(iniBytes()); }

    // Returns the window even when start-up fails, with only a warning, so tests that expect
    // another result call Form_Load themselves.
    std::unique_ptr<gsm> load()
    {
        auto w = std::make_unique<gsm>();
        const gsm::LoadResult r = w->Form_Load();
        if (r != gsm::LoadResult::Running)
            qWarning("start-up did not finish");
        return w;
    }
};

// XDG_DATA_HOME pointed at a fresh folder while it lives, and the first-run
// step of the source tree, so the default data folder is the test's own.
struct DefaultDataHome {
    TempDir home;
    // Initialised before the constructor body runs, so it holds the caller's value that the
    // destructor puts back.
    QByteArray old = qgetenv("XDG_DATA_HOME");
    DefaultDataHome()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        qputenv("LUMORA_FIRST_RUN", LUMORA_TEST_FIRST_RUN);
    }
    ~DefaultDataHome() { qputenv("XDG_DATA_HOME", old); }
    QString path() const { return home.path(); }
};

QLabel* label(gsm& w, const char* name) { return w.findChild<QLabel*>(QString::fromUtf8(name)); }
QAction* item(gsm& w, const QString& name) { return w.findChild<QAction*>(name); }
QAction* item(gsm& w, const char* name) { return item(w, QString::fromUtf8(name)); }
QString label4(gsm& w) { return label(w, "Label4")->text(); }
QPlainTextEdit* viesti(gsm& w) { return w.findChild<QPlainTextEdit*>("viesti"); }
QLineEdit* lähettäjä(gsm& w) { return w.findChild<QLineEdit*>(QString::fromUtf8("lähettäjä")); }
tietoa* aboutBox(gsm& w) { return w.findChild<tietoa*>(); }
// The help file the Help menu item opens.
QString helpFileOf(gsm& w, const FakeHelpViewer& help)
{
    // Triggers the Help menu item and returns the last path recorded, or empty if nothing was
    // asked for.
    item(w, "help")->trigger();
    return help.files.isEmpty() ? QString() : help.files.last();
}

// Whether a box shows dark text on the given background: the background at the
// right end of its text area, and dark glyph pixels somewhere in that area
// (light text on a light box has none). The frame is left out.
bool darkTextOn(QWidget* box, const QColor& background)
{
    const QImage image = box->grab().toImage();
    // The 4-pixel inset keeps the frame out of both checks.
    const QRect area = QRect(QPoint(0, 0), image.size()).adjusted(4, 4, -4, -4);
    // The text is short and drawn from the left, so the right end of the area shows the box's own
    // background.
    if (QColor(image.pixel(area.right(), area.center().y())) != background)
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 100)
                return true;
    return false;
}

QStringList checkedProfiles(gsm& w)
{
    QStringList names;
    // Only one of these items is expected to be checked at a time; callers compare against a
    // single name.
    for (const char* n : {"tcp", "dms", "gsm", "puhelin", "molähetys", "omatasetukset"})
        if (item(w, n)->isChecked())
            names << QString::fromUtf8(n);
    return names;
}
} // namespace

class GsmTest : public QObject {
    Q_OBJECT
private slots:
    void captionsFromTheEditionTable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        // Each row names a control and its caption, with the edition's text chosen by pick.
        auto row = [](const char* name, const char* fi, const char* sv) {
            QTest::newRow(name) << QString::fromUtf8(name) << pick(fi, sv);
        };
        row("pane", "Lähetyksen seuranta", "Kontrollering av uppkoplingen");
        row("versio", "Versio 3.0", "Version 3.0");
        row("Label1", "Viesti", "Meddelande");
        row("log", "L&oki", "&Log");
        row("Command3D5", "&Vastaanottaja", "&Mottagare");
        row("Command3D2", "&Numero", "&Nummer");
        row("Command3D1", "&Ryhmät", "&Grupper");
        row("Label5", "Lähettäjän numero", "Avsändar nummer");
        row("lähetä", "&Lähetä", "&Sänd");
        row("Command3D3", "L&opeta", "A&vsluta");
        row("Command3D4", "Ohje", "Help");
        row("Tiedosto", "&Tiedosto", "&Arkiv");
        row("asetu", "&Asetukset", "&Inställningar");
        row("tcp", "&TCP/IP", "&TCP/IP");
        row("dms", "&DMS-oletus", "&DMS-normalvärde");
        row("gsm", "&GSM-oletus", "&GSM-normalvärde");
        row("puhelin", "GSM-&puhelin tai -modeemi", "GSM-&telefon eller -modem");
        row("molähetys", "&Nokia Cellular Data Card DTP-2", "&Nokia Cellular Data Card DTP-2");
        row("omatasetukset", "&Omat asetukset", "&Egna inställningar");
        row("nimmari", "&Nimimerkki", "&Signatur");
        row("poista", "&Poista", "&Ta bort");
        row("tuo", "&Tuo vastaanottajia…", "&Importera mottagare…");
        row("vie", "&Vie vastaanottajat…", "&Exportera mottagare…");
        row("merkitse", "Merkitse epäonnistuneet", "Markera misslyckade");
        row("lope", "&Lopeta", "A&vsluta");
        row("vakioviestit", "&Vakioviestit", "S&tandardmeddelanden");
        row("miten", "&Miten ohjetta käytetään", "Help &bruksanvisning");
        row("tieto", "&Tietoa", "&Information");
        row("apua", "&Ohje", "&Help");
        row("help", "&Ohje", "&Help");
        row("Label4", "160 merkkiä jäljellä", "160 tecken kvar");
    }
    void captionsFromTheEditionTable()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        Env env;
        auto w = env.load();
        QString shown;
        // The name is tried as an action, then a label, a button and the progress panel's title,
        // in that order; the test fails if none matches.
        if (auto* a = w->findChild<QAction*>(name))
            shown = a->text();
        else if (auto* l = w->findChild<QLabel*>(name))
            shown = l->text();
        else if (auto* b = w->findChild<QAbstractButton*>(name))
            shown = b->text();
        else if (auto* p = w->findChild<ProgressPanel*>(name))
            shown = p->title();
        else
            QFAIL("no such control");
        QCOMPARE(shown, caption);
        QCOMPARE(w->windowTitle(), QString("Lumora"));
    }

    void controlsAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        auto row = [](const char* name, const char* parent, QRect r) {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(parent) << r;
        };
        // Each rect is the control's position relative to its nearest named ancestor, plus its
        // size.
        row("paneeli", "client", QRect(-2, -2, 519, 395));
        row("Panel3D1", "paneeli", QRect(21, 30, 479, 77));
        row("viesti", "Panel3D1", QRect(2, 2, 475, 73));
        row("Command3D5", "paneeli", QRect(21, 124, 223, 22));
        row("Command3D2", "paneeli", QRect(243, 124, 100, 22));
        row("Command3D1", "paneeli", QRect(342, 124, 157, 22));
        row("Panel3D2", "paneeli", QRect(20, 148, 480, 148));
        row("VScroll1", "Panel3D2", QRect(460, 0, 18, 145));
        row("Panel3D3", "paneeli", QRect(136, 300, 363, 19));
        row("lähettäjä", "Panel3D3", QRect(2, 2, 359, 15));
        row("lähetä", "paneeli", QRect(88, 326, 95, 55));
        row("Command3D3", "paneeli", QRect(205, 326, 95, 55));
        row("Command3D4", "paneeli", QRect(322, 326, 95, 55));
        // pane and sortti lie at x of 530 or more, beyond the 516-pixel client width, so they are
        // not visible.
        row("pane", "client", QRect(530, 28, 482, 267));
        row("List1", "pane", QRect(14, 24, 447, 106));
        row("nappi", "pane", QRect(192, 198, 95, 55));
        row("status", "pane", QRect(16, 159, 445, 20));
        row("sortti", "client", QRect(548, 352, 37, 28));
    }
    void controlsAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        Env env;
        auto w = env.load();
        const QList<QWidget*> found = w->centralWidget()->findChildren<QWidget*>(name);
        // Exactly one match, so each name is unique within the central widget.
        QCOMPARE(found.size(), 1);
        // The nearest named ancestor is the container; unnamed layers in between
        // (such as the recipient grid's own widget) are not controls.
        QWidget* container = found.first()->parentWidget();
        while (container && container->objectName().isEmpty())
            container = container->parentWidget();
        QVERIFY(container);
        QCOMPARE(container->objectName(), parent);
        // mapTo gives the position within the container even across unnamed layers.
        QCOMPARE(QRect(found.first()->mapTo(container, QPoint(0, 0)), found.first()->size()), rect);
    }

    void labelsAndFixedSize()
    {
        Env env;
        auto w = env.load();
        QCOMPARE(label(*w, "Label1")->pos(), QPoint(22, 14));
        QCOMPARE(label(*w, "Label5")->pos(), QPoint(22, 302));
        const QRect versio = label(*w, "versio")->geometry();
        // x plus width is one past the last pixel, so the version label's right edge is fixed at
        // 499.
        QCOMPARE(versio.x() + versio.width(), 499);
        QCOMPARE(versio.y(), 6);
        const QRect counter = label(*w, "Label4")->geometry();
        QCOMPARE(counter.x() + counter.width(), 501);
        QCOMPARE(counter.y(), 108);
        QCOMPARE(w->findChild<QLabel*>("sta")->parentWidget()->objectName(), QString("status"));

        // The client area is 7740 x 5880 twips and the window cannot be resized.
        QCOMPARE(w->centralWidget()->size(), QSize(516, 392));
        w->show();
        // Equal minimum and maximum sizes keep the window from being resized.
        QCOMPARE(w->minimumSize(), w->maximumSize());
        QCOMPARE(w->centralWidget()->size(), QSize(516, 392));
        // The progress panel and the sort list lie outside the visible area.
        QVERIFY(w->pane()->x() >= w->centralWidget()->width());
        auto* sortti = w->findChild<QListWidget*>("sortti");
        QVERIFY(sortti->x() >= w->centralWidget()->width());
        QVERIFY(sortti->isSortingEnabled());
        w->hide();
    }

    void menusInTheirOrder()
    {
        Env env;
        auto w = env.load();
        auto names = [](const QList<QAction*>& actions) {
            QStringList n;
            for (QAction* a : actions)
                n << a->objectName();
            return n;
        };
        // vakioviestit sits on the menu bar as a command with no submenu, as the last check
        // confirms.
        QCOMPARE(names(w->menuBar()->actions()), QStringList({"Tiedosto", "vakioviestit", "apua"}));
        QCOMPARE(names(item(*w, "Tiedosto")->menu()->actions()),
                 QStringList({"asetu", "nimmari", "poista", "tuo", "vie", "merkitse", "log", "viiva", "lope"}));
        QCOMPARE(names(item(*w, "asetu")->menu()->actions()),
                 QStringList({"tcp", "dms", "gsm", "puhelin", QString::fromUtf8("molähetys"), "omatasetukset"}));
        QCOMPARE(names(item(*w, "apua")->menu()->actions()), QStringList({"help", "miten", "viiva2", "tieto"}));
        QVERIFY(item(*w, "viiva")->isSeparator());
        QVERIFY(item(*w, "viiva2")->isSeparator());
        QVERIFY(!item(*w, "vakioviestit")->menu());
    }

    void startUpChecksTheStoredProfile_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("checked");
        // Both the key and the file name are matched without regard to letter case. An unknown
        // name or a missing key gives omatasetukset, and with duplicate keys the first one wins.
        QTest::newRow("dms.ini") << "Asetustiedosto=dms.ini\r\n"
                                 << "dms";
        QTest::newRow("Dms.INI") << "Asetustiedosto=Dms.INI\r\n"
                                 << "dms";
        QTest::newRow("gsm.ini") << "asetustiedosto = gsm.ini\r\n"
                                 << "gsm";
        QTest::newRow("DTP2.ini") << "Asetustiedosto=DTP2.ini\r\n" << QString::fromUtf8("molähetys");
        QTest::newRow("tcp.ini") << "ASETUSTIEDOSTO=tcp.ini\r\n"
                                 << "tcp";
        QTest::newRow("asetus.ini") << "Asetustiedosto=asetus.ini\r\n"
                                    << "omatasetukset";
        QTest::newRow("AT.INI") << "Asetustiedosto=AT.INI\r\n"
                                << "puhelin";

        QTest::newRow("tc") << "Asetustiedosto=tc\r\n"
                            << "omatasetukset";
        QTest::newRow("missing") << ""
                                 << "omatasetukset";
        QTest::newRow("first duplicate wins") << "Asetustiedosto=gsm.ini\r\nAsetustiedosto=dms.ini\r\n"
                                              << "gsm";
    }
    void startUpChecksTheStoredProfile()
    {
        QFETCH(QString, stored);
        QFETCH(QString, checked);
        Env env(stored);
        const QByteArray before = env.iniBytes();
        auto w = env.load();
        // Exactly one profile item is checked.
        QCOMPARE(checkedProfiles(*w), QStringList{checked});
        // Start-up only reads the index file.
        QCOMPARE(env.iniBytes(), before);
    }

    void startUpWithAnIndexFileInOtherShapes()
    {
        // LF-only lines, spaces around "=", keys in another letter case.
        Env env;
        env.data.write("tcp.ini", "[Asetukset]\n");
        // chopped(1) drops the trailing separator of the data path. The section, key names,
        // separators and line ends all differ from the usual shape, yet the same folder must be
        // found.
        env.conf.write("lumora.ini", cp1252::encode("[LUMORA]\nPOLKU = " + env.data.path().chopped(1) +
                                                    "\nasetustiedosto = TCP.INI\nL\u00e4hett\u00e4j\u00e4 = 0401 \n"));
        auto w = env.load();
        QCOMPARE(helpFileOf(*w, env.help), env.data.file("lumora.hlp"));
        QCOMPARE(checkedProfiles(*w), QStringList{"tcp"});
        // The space after the sender number is trimmed away.
        QCOMPARE(w->senderText(), QString("0401"));
    }

    // Without a usable "polku" the data folder is never "/": the default folder
    // is made private, filled by the first-run step and stored as "polku" when
    // the index file can take it; the user is told once.
    void unusablePolkuUsesTheDefaultFolder_data()
    {
        QTest::addColumn<QString>("index"); // "-" no index file, "/" a folder in its place
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("profile");
        QTest::newRow("no index file") << "-" << true << "omatasetukset";
        QTest::newRow("index file is a folder") << "/" << false << "omatasetukset";
        QTest::newRow("empty index file") << "" << true << "omatasetukset";
        QTest::newRow("garbage") << QString::fromLatin1("\x01\xff\x13[\x02\r\n\x7f=\x80") << true << "omatasetukset";
        QTest::newRow("no polku key") << "[Lumora]\r\nAsetustiedosto=dms.ini\r\n" << true << "dms";
        QTest::newRow("empty polku") << "[Lumora]\r\npolku=\r\nAsetustiedosto=dms.ini\r\n" << true << "dms";
        // The root folder, a relative path and a path that names a file all count as unusable.
        QTest::newRow("root folder") << "[Lumora]\r\npolku=/\r\n" << true << "omatasetukset";
        QTest::newRow("relative path") << "[Lumora]\r\npolku=data\\lumora\\\r\n" << true << "omatasetukset";
        QTest::newRow("a file") << "[Lumora]\r\npolku=@file\r\n" << true << "omatasetukset";
    }
    void unusablePolkuUsesTheDefaultFolder()
    {
        QFETCH(QString, index);
        QFETCH(bool, stored);
        QFETCH(QString, profile);
        Env env;
        const DefaultDataHome home;
        QFile::remove(env.conf.file("lumora.ini"));
        if (index == "/")
            QDir().mkdir(env.conf.file("lumora.ini"));
        else if (index != "-")
            env.conf.write("lumora.ini", cp1252::encode(QString(index).replace("@file", env.conf.file("x"))));
        // Written after the index file, so the path that @file stands for is an ordinary file.
        env.conf.write("x", "a file");

        auto w = env.load();
        // The default data folder is XDG_DATA_HOME plus "lumora/".
        const QString folder = home.path() + "lumora/";
        QCOMPARE(appPaths().dataFolder, folder);
        QVERIFY(helpFileOf(*w, env.help).startsWith(folder));
        // 0x0077 covers every group and other bit of QFileDevice::Permissions, so an empty result
        // means owner-only access.
        QCOMPARE(QFileInfo(folder).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFile::exists(folder + "gsm.ini")); // the first-run step's presets
        QVERIFY(QFile::exists(folder + "vastaan.dat"));
        // Told once; a folder in the index file's place is also named as a file
        // that cannot be read.
        QCOMPARE(env.boxes.count(), index == "/" ? 2 : 1);
        if (index == "/")
            QVERIFY(env.boxes.last().text.contains(env.conf.file("lumora.ini")));
        QCOMPARE(env.boxes.shown().first().icon, MsgIcon::Information);
        QVERIFY(env.boxes.shown().first().text.contains(folder));
        if (stored)
            QCOMPARE(ReadSetting("Lumora", "polku", env.conf.file("lumora.ini")), folder);
        // A folder standing in for the index file is left as it is.
        QVERIFY(QFileInfo(env.conf.file("lumora.ini")).isDir() == (index == "/"));
        QCOMPARE(checkedProfiles(*w), QStringList{profile});
        // The next start finds it without asking or telling.
        if (stored) {
            env.boxes.clear();
            // The second start, with the boxes cleared, must find the folder through the stored
            // polku and show nothing.
            auto again = env.load();
            QCOMPARE(appPaths().dataFolder, folder);
            QCOMPARE(env.boxes.count(), 0);
        }
    }

    // A "polku" naming a folder that is not there: made on Yes; on No the default
    // folder is used for this run and the user's "polku" stays.
    void missingDataFolderIsMadeOrReplacedForThisRun_data()
    {
        QTest::addColumn<bool>("create");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void missingDataFolderIsMadeOrReplacedForThisRun()
    {
        QFETCH(bool, create);
        Env env;
        const DefaultDataHome home;
        // A path inside the test's data folder that does not exist yet.
        const QString missing = env.data.path() + "new/place/";
        env.conf.write("lumora.ini", cp1252::encode("[Lumora]\r\npolku=" + missing + "\r\n"));
        const QByteArray before = env.iniBytes();
        env.boxes.setNextAnswer(create ? MsgAnswer::Yes : MsgAnswer::No);
        auto w = env.load();
        // The question offers Yes and No and names the missing path.
        QCOMPARE(env.boxes.shown().first().buttons, MsgButtons::YesNo);
        QVERIFY(env.boxes.shown().first().text.contains(missing));
        const QString used = create ? missing : home.path() + "lumora/";
        QCOMPARE(appPaths().dataFolder, used);
        QCOMPARE(QFileInfo(used).permissions() & 0x0077, QFileDevice::Permissions());
        QVERIFY(QFile::exists(used + "gsm.ini"));
        // On No, a second box tells the user about the default folder.
        QCOMPARE(env.boxes.count(), create ? 1 : 2);
        // In both cases the index file is unchanged, so the user's polku stays.
        QCOMPARE(env.iniBytes(), before);
    }

    // The TCP/IP item is shown only when tcp.ini exists at start-up. The inner scope destroys the
    // first window before the file is added.
    void tcpItemOnlyWithItsProfileFile()
    {
        Env env("Asetustiedosto=dms.ini\r\n");
        {
            auto w = env.load();
            QVERIFY(!item(*w, "tcp")->isVisible());
        }
        env.data.write("tcp.ini", "[Asetukset]\r\n");
        auto w = env.load();
        QVERIFY(item(*w, "tcp")->isVisible());
    }

    void scrollMaximumFromTheDirectoryFile_data()
    {
        // The expected maxima fit the record count (bytes / 102, rounded half to even) less the 8
        // visible rows, never below 0. For example, 867/102 = 8.5 gives 8 and 0, 969/102 = 9.5
        // gives 10 and 2, and 4080/102 = 40 gives 32.
        QTest::addColumn<int>("bytes"); // -1: no file
        QTest::addColumn<int>("maximum");
        QTest::newRow("missing") << -1 << 0;
        QTest::newRow("0 bytes") << 0 << 0;
        QTest::newRow("1020 bytes") << 1020 << 2;
        QTest::newRow("867 bytes") << 867 << 0;
        QTest::newRow("969 bytes") << 969 << 2;
        QTest::newRow("40 records") << 4080 << 32;
    }
    void scrollMaximumFromTheDirectoryFile()
    {
        QFETCH(int, bytes);
        QFETCH(int, maximum);
        Env env;
        if (bytes >= 0)
            env.data.write("vastaan.dat", QByteArray(bytes, ' '));
        auto w = env.load();
        QCOMPARE(w->recipientGrid()->VScroll1()->maximum(), maximum);
        QCOMPARE(w->recipientGrid()->VScroll1()->minimum(), 0);
        // No file size, even one that is not a whole number of records, produces a message.
        QCOMPARE(env.boxes.count(), 0);
    }

    void unreadableDirectoryEndsWithoutSaving()
    {
        Env env("l\u00e4hett\u00e4j\u00e4=111\r\n");
        // A folder where the directory file should be: it cannot be read.
        QDir().mkdir(env.data.file("vastaan.dat"));
        const QByteArray before = env.iniBytes();
        gsm w;
        QSignalSpy ended(&w, &gsm::ended);
        // The window is still usable afterwards, so the rest of the test can show that closing
        // stores nothing.
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Failed);
        // Named once, by the start-up check of the data files.
        QCOMPARE(env.boxes.count(), 1);
        QVERIFY(env.boxes.last().text.contains(env.data.file("vastaan.dat")));
        QCOMPARE(env.boxes.last().caption, QString("Lumora"));
        QCOMPARE(int(env.boxes.last().buttons), int(MsgButtons::Ok));
        lähettäjä(w)->setText("999");
        w.close();
        // The sender typed after a failed start-up is not written, and ended is never emitted.
        QCOMPARE(env.iniBytes(), before);
        QCOMPARE(ended.count(), 0);
    }

    // A data file that cannot be read, or a FIFO at its name, is named in one
    // message at start-up; neither start-up nor closing blocks on it, and
    // closing leaves it as it was.
    void unreadableDataFileIsNamedAndKept_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fifo");
        // Each data file is tried twice: once with a read error and once as a FIFO.
        for (const char* name : {"loki.txt", "vastaan.dat", "vakiot.dat"}) {
            QTest::addRow("%s unreadable", name) << QString(name) << false;
            QTest::addRow("%s a fifo", name) << QString(name) << true;
        }
    }
    void unreadableDataFileIsNamedAndKept()
    {
        QFETCH(QString, name);
        QFETCH(bool, fifo);
        Env env;
        const QString path = env.data.file(name);
        // vastaan.dat gets one 102-byte record, the others a short line, so any rewrite would
        // show.
        const QByteArray before = name == "vastaan.dat" ? QByteArray(102, 'x') : QByteArray("kept\r\n");
        std::unique_ptr<PlantedFifo> planted;
        if (fifo) {
            // PlantedFifo puts a FIFO at the name; a plain read of it would block.
            planted = std::make_unique<PlantedFifo>(path);
        } else {
            env.data.write(name, before);
            // Injects EIO for this path only. It is removed right after start-up, so closing runs
            // without the fault.
            setDataFileReadFault([&](const QString& p) { return p == path ? EIO : 0; });
        }
        auto w = env.load();
        setDataFileReadFault(nullptr);
        QVERIFY(env.boxes.count() >= 1);
        const QString report = env.boxes.shown().first().text;
        QVERIFY2(report.startsWith(pick("Näitä tiedostoja ei voi lukea:\n", "Dessa filer kan inte läsas:\n")) &&
                     report.contains(path + ": " +
                                     (fifo ? pick("Nimellä ei ole tavallinen tiedosto", "Namnet är inte en vanlig fil")
                                           : pick("Levyn luku- tai kirjoitusvirhe", "Läs- eller skrivfel på disken"))),
                 qPrintable(report));
        // A new log line gives closing something to write, so the test shows that an unreadable
        // loki.txt is still not overwritten.
        sendLog().insertLine("01.01.01 00:00 new line");
        w->Form_Unload();
        // Clears the global record of unreadable files so later tests start without it.
        forgetUnreadableDataFiles();
        sendLog().clear();
        if (fifo) {
            QVERIFY(planted->stillThere());
            QVERIFY(!planted->rescued());
        } else {
            QCOMPARE(env.data.read(name), before);
        }
    }

    void anotherInstanceEndsAfterTheSplashWritingNothing()
    {
        Env env("Asetustiedosto=gsm.ini\r\n");
        FakeInstance other(true);
        const QByteArray before = env.iniBytes();
        const double start = env.clock.secondsSinceMidnight();
        gsm w;
        QCOMPARE(w.Form_Load(), gsm::LoadResult::AnotherInstance);
        // Even when another copy runs, the splash wait takes at least 2 seconds of test clock.
        QVERIFY(env.clock.secondsSinceMidnight() - start >= 2.0);
        w.close();
        QCOMPARE(env.iniBytes(), before);
        // Nothing is written in either folder, and no activation handler is installed.
        QCOMPARE(QDir(env.conf.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList{"lumora.ini"});
        QVERIFY(QDir(env.data.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(!other.handler);
    }

    void runningInstanceAnswersActivation()
    {
        Env env;
        FakeInstance first(false);
        auto w = env.load();
        QVERIFY(first.handler);
        w->show();
        w->showMinimized();
        // Calling the handler the window installed must restore it from minimized.
        first.handler();
        QVERIFY(!w->isMinimized());
        w->hide();
    }

    void splashShowsForTwoSecondsWithoutItsButton()
    {
        Env env;
        gsm w;
        bool seenVisible = false;
        bool buttonShown = false;
        double firstSeen = -1;
        double lastSeen = -1;
        // Runs each time the test clock yields during the splash wait, sampling when the box is
        // visible and where its button sits.
        env.clock.onYield([&] {
            tietoa* box = aboutBox(w);
            if (box && box->isVisible()) {
                seenVisible = true;
                if (firstSeen < 0)
                    firstSeen = env.clock.secondsSinceMidnight();
                lastSeen = env.clock.secondsSinceMidnight();
                auto* ok = box->findChild<QWidget*>("Command3D1");
                // Designed to start one pixel row above the lower edge.
                buttonShown = buttonShown || ok->geometry().top() < box->height() - 1;
            }
        });
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
        env.clock.onYield({});
        QVERIFY(seenVisible);
        // 1.9 rather than 2.0 allows for samples taken only at yields.
        QVERIFY(lastSeen - firstSeen >= 1.9);
        QVERIFY(!buttonShown);
        QVERIFY(!aboutBox(w)->isVisible());
    }

    void aboutBoxFromTheMenuShowsItsButton()
    {
        Env env;
        auto w = env.load();
        tietoa* box = aboutBox(*w);
        QVERIFY(box->aboutText().startsWith(kSwedish ? "Detta program" : QString::fromUtf8("Tämä ohjelma")));
        // QChar(13) is a carriage return before the years and the version text.
        QVERIFY(box->aboutText().endsWith(QChar(13) + QString("1996-1999 ") + pick("Versio 3.0", "Version 3.0")));
        bool wasModal = false;
        bool buttonInside = false;
        // Runs inside the modal loop that trigger starts, checks the dialog there, and clicks OK
        // to end it.
        QTimer::singleShot(0, [&] {
            wasModal = QApplication::activeModalWidget() == box;
            auto* ok = box->findChild<QAbstractButton*>("Command3D1");
            buttonInside = ok->geometry().bottom() < box->height();
            QCOMPARE(ok->text(), QString("&OK"));
            ok->click();
        });
        item(*w, "tieto")->trigger();
        QVERIFY(wasModal);
        QVERIFY(buttonInside);
        QVERIFY(!box->isVisible());
        // Shown from the menu, the box is 329 pixels high with its button inside, unlike the
        // splash.
        QCOMPARE(box->height(), 329);
    }

    void profileItemsRewriteTheIndexFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("tcp") << "tcp"
                             << "tcp.ini";
        QTest::newRow("dms") << "dms"
                             << "dms.ini";
        QTest::newRow("gsm") << "gsm"
                             << "gsm.ini";
        QTest::newRow("molähetys") << QString::fromUtf8("molähetys") << "DTP2.ini";
        QTest::newRow("omatasetukset") << "omatasetukset"
                                       << "asetus.ini";
    }
    void profileItemsRewriteTheIndexFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        // The comment line, Nimimerkki and the [Muu] section must survive the rewrite unchanged.
        Env env("; kept comment\r\nAsetustiedosto=dms.ini\r\nNimimerkki=Pekka\r\n[Muu]\r\nx=1\r\n");
        env.data.write("tcp.ini", "[Asetukset]\r\n");
        auto w = env.load();
        item(*w, name)->trigger();
        QCOMPARE(checkedProfiles(*w), QStringList{name});
        // Only the Asetustiedosto value changes, in place; polku stays first because Env wrote it
        // first.
        QCOMPARE(env.ini(), QString("[Lumora]\r\npolku=" + env.data.path() + "\r\n; kept comment\r\nAsetustiedosto=" +
                                    file + "\r\nNimimerkki=Pekka\r\n[Muu]\r\nx=1\r\n"));
        // Choosing the checked item again keeps it checked.
        item(*w, name)->trigger();
        QCOMPARE(checkedProfiles(*w), QStringList{name});
        // The checked profile agrees with the profile the stored file name maps to.
        QCOMPARE(int(w->checkedProfile()), int(profileForStoredName(file)));
    }

    void tcpProfileCountsTheSenderNumber()
    {
        Env env("Asetustiedosto=dms.ini\r\n");
        env.data.write("tcp.ini", "[Asetukset]\r\n");
        auto w = env.load();
        lähettäjä(*w)->setText("0401234567");
        // Under the Dms profile the sender is not counted, so 160 - 155 = 5.
        viesti(*w)->setPlainText(QString(155, 'x'));
        QCOMPARE(label4(*w), counter(5));
        QCOMPARE(env.boxes.count(), 0);

        // Under TCP the 10-digit sender counts: 160 - 10 = 150. The message is cut from 155 to 150
        // with one warning.
        item(*w, "tcp")->trigger();
        QCOMPARE(env.boxes.count(), 1);
        QCOMPARE(env.boxes.last().text, warning(150));
        QCOMPARE(viesti(*w)->toPlainText(), QString(150, 'x'));
        QCOMPARE(label4(*w), counter(0));

        // Leaving the TCP profile frees the sender number's room at once.
        item(*w, "molähetys")->trigger();
        // Under the non-TCP profile the sender is not counted: 160 - 150 = 10, and 11 after the
        // backspace. Back on TCP it is 160 - 10 - 149 = 1, and under gsm 11 again, all without a
        // new warning.
        QCOMPARE(label4(*w), counter(10));
        QTest::keyClick(viesti(*w), Qt::Key_Backspace);
        QCOMPARE(label4(*w), counter(11));
        item(*w, "tcp")->trigger();
        QCOMPARE(label4(*w), counter(1));
        item(*w, "gsm")->trigger();
        QCOMPARE(label4(*w), counter(11));
        QCOMPARE(env.boxes.count(), 1);
    }

    void senderLongerThanTheMessageCapacity()
    {
        Env env;
        env.data.write("tcp.ini", "[Asetukset]\r\n");
        auto w = env.load();
        // 170 digits exceed the 160 available, so the capacity is 0 and the whole message is
        // removed.
        lähettäjä(*w)->setText(QString(170, '4'));
        viesti(*w)->setPlainText("abc");
        item(*w, "tcp")->trigger();
        QCOMPARE(env.boxes.count(), 1);
        QCOMPARE(env.boxes.last().text, warning(0));
        QCOMPARE(viesti(*w)->toPlainText(), QString());
        QCOMPARE(label4(*w), counter(0));
    }

    void overLongMessageWarnedOnceAndCut()
    {
        Env env;
        auto w = env.load();
        // Pasting 300 characters at once.
        viesti(*w)->insertPlainText(QString(300, 'p'));
        QCOMPARE(env.boxes.count(), 1);
        QCOMPARE(env.boxes.last().text, warning(160));
        QCOMPARE(env.boxes.last().caption, QString("Lumora"));
        QCOMPARE(int(env.boxes.last().icon), int(MsgIcon::Exclamation));
        QCOMPARE(viesti(*w)->toPlainText(), QString(160, 'p'));
        QCOMPARE(label4(*w), counter(0));
        // Typing one more character at the end.
        viesti(*w)->moveCursor(QTextCursor::End);
        // Another character at the limit is warned about again and discarded.
        QTest::keyClicks(viesti(*w), "q");
        QCOMPARE(env.boxes.count(), 2);
        QCOMPARE(viesti(*w)->toPlainText(), QString(160, 'p'));
        // Deleting frees room again.
        QTest::keyClick(viesti(*w), Qt::Key_Backspace);
        QCOMPARE(label4(*w), counter(1));
        QCOMPARE(env.boxes.count(), 2);
    }

    void lineBreakCountsTwo()
    {
        Env env;
        auto w = env.load();
        QTest::keyClicks(viesti(*w), "ab");
        QTest::keyClick(viesti(*w), Qt::Key_Return);
        QTest::keyClicks(viesti(*w), "cd");
        // Enter is stored as CR LF and counts two: 2 + 2 + 2 = 6, leaving 154.
        QCOMPARE(label4(*w), counter(154));
        QCOMPARE(w->messageText(), QString("ab\r\ncd"));
        // "Pekka/" (6) + CR LF (2) + 150 = 158, leaving 2.
        w->setMessageText("Pekka/\r\n" + QString(150, 'x'));
        QCOMPARE(label4(*w), counter(2));
        QCOMPARE(env.boxes.count(), 0);
    }

    // The note on the counter's line names the characters the checked profile's
    // transport will not carry as typed, as they are typed and when the profile
    // changes; it is hidden when nothing is lost.
    void noteNamesCharactersThatWillNotArrive_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("then"); // the profile item chosen next
        QTest::addColumn<QString>("noteBefore");
        QTest::addColumn<QString>("noteAfter");
        const QString none;
        QTest::newRow("all arrive") << "Hei kaikki"
                                    << "tcp" << none << none;
        // Under Dms the braces and the euro sign are lost; under TCP only { is.
        QTest::newRow("dial-up, then gateway")
            << QString::fromUtf8("a{b}c€") << "tcp"
            << pick("Merkit {, } ja € eivät mene perille sellaisinaan", "Tecknen {, } och € kommer inte fram som de är")
            << pick("Merkki { ei mene perille sellaisenaan", "Tecknet { kommer inte fram som det är");
        QTest::newRow("gateway frees the brace")
            << "a}b"
            << "tcp" << pick("Merkki } ei mene perille sellaisenaan", "Tecknet } kommer inte fram som det är") << none;
        // The emoji is lost under both profiles, so the note stays the same.
        QTest::newRow("emoji, then the card")
            << QString::fromUtf8("Hi \U0001F600") << QString::fromUtf8("molähetys")
            << pick("Merkki \U0001F600 ei mene perille sellaisenaan", "Tecknet \U0001F600 kommer inte fram som det är")
            << pick("Merkki \U0001F600 ei mene perille sellaisenaan", "Tecknet \U0001F600 kommer inte fram som det är");
    }
    void noteNamesCharactersThatWillNotArrive()
    {
        QFETCH(QString, typed);
        QFETCH(QString, then);
        QFETCH(QString, noteBefore);
        QFETCH(QString, noteAfter);
        Env env("Asetustiedosto=dms.ini\r\n");
        env.data.write("tcp.ini", "[Asetukset]\r\n");
        auto w = env.load();
        QLabel* note = label(*w, "huomautus");
        QVERIFY(note && note->isHidden());
        viesti(*w)->insertPlainText(typed);
        QCOMPARE(note->text(), noteBefore);
        QCOMPARE(note->isHidden(), noteBefore.isEmpty());
        item(*w, then)->trigger();
        QCOMPARE(note->text(), noteAfter);
        QCOMPARE(note->isHidden(), noteAfter.isEmpty());
        // Emptying the box takes the note away.
        viesti(*w)->clear();
        QVERIFY(note->isHidden());
        QCOMPARE(env.boxes.count(), 0);
    }

    // A note longer than its room is cut before the counter, whole in its tooltip.
    void longNoteStopsBeforeTheCounter()
    {
        Env env("Asetustiedosto=dms.ini\r\n");
        auto w = env.load();
        // Enough lost characters to make the note longer than its room.
        w->setMessageText(QString::fromUtf8("{}€‰ŠŒŽšœžŸ¤¦¨´¸¼½¾"));
        QLabel* note = label(*w, "huomautus");
        QVERIFY(!note->isHidden());
        QVERIFY2(note->toolTip().startsWith(pick("Merkit {, }, €", "Tecknen {, }, €")), qPrintable(note->toolTip()));
        // U+2026 is the ellipsis that marks the cut.
        QVERIFY(note->text().endsWith(QChar(0x2026)));
        QCOMPARE(note->y(), label(*w, "Label4")->y());
        QVERIFY(note->geometry().right() < label(*w, "Label4")->x());
        QVERIFY(note->x() >= label(*w, "Label1")->x());
    }

    void closingStoresTheSenderNumber_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: key removed
        // Each row gives the way of closing, the typed sender and the expected stored value.
        // Surrounding spaces are trimmed, and an all-blank field removes the key.
        QTest::newRow("menu") << "lope"
                              << "  0401234567 "
                              << "0401234567";
        QTest::newRow("button") << "Command3D3"
                                << "358401"
                                << "358401";
        QTest::newRow("close box") << "close"
                                   << "0409"
                                   << "0409";
        QTest::newRow("cleared field removes the key") << "lope"
                                                       << "   "
                                                       << "";
    }
    void closingStoresTheSenderNumber()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Env env("l\u00e4hett\u00e4j\u00e4=111\r\nAsetustiedosto=gsm.ini\r\n");
        auto w = env.load();
        QCOMPARE(w->senderText(), QString("111"));
        QSignalSpy ended(w.get(), &gsm::ended);
        lähettäjä(*w)->setText(typed);
        w->show();
        if (how == "lope")
            item(*w, "lope")->trigger();
        else if (how == "Command3D3")
            QTest::mouseClick(w->findChild<QAbstractButton*>("Command3D3"), Qt::LeftButton);
        else
            w->close();
        // Each way of closing emits ended exactly once and hides the window.
        QCOMPARE(ended.count(), 1);
        QVERIFY(!w->isVisible());
        // The sender key keeps its place after polku and before Asetustiedosto.
        QString expected = "[Lumora]\r\npolku=" + env.data.path() + "\r\n";
        if (!stored.isEmpty())
            expected += QString::fromUtf8("lähettäjä=") + stored + "\r\n";
        expected += "Asetustiedosto=gsm.ini\r\n";
        QCOMPARE(env.ini(), expected);
        // The sender is stored in Windows-1252.
        if (!stored.isEmpty())
            QVERIFY(env.iniBytes().contains("l\xe4hett\xe4j\xe4="));
        // The closing sequence runs once.
        w->Form_Unload();
        // A second unload does nothing and emits nothing.
        QCOMPARE(ended.count(), 1);

        auto again = env.load();
        // The next start shows the stored number, or an empty field when the key was removed.
        QCOMPARE(again->senderText(), stored);
    }

    void indexFileThatCannotBeWrittenIsReported()
    {
        Env env("l\u00e4hett\u00e4j\u00e4=111\r\nAsetustiedosto=gsm.ini\r\n");
        auto w = env.load();
        const QByteArray before = env.iniBytes();
        const QString notSaved = pick("Asetuksia ei voitu tallentaa tiedostoon %1; tiedosto on ennallaan.",
                                      "Inställningarna kunde inte sparas i filen %1; filen är oförändrad.")
                                     .arg(env.conf.file("lumora.ini"));
        auto reports = [&] {
            int n = 0;
            for (const auto& b : env.boxes.shown())
                n += b.text == notSaved && b.icon == MsgIcon::Exclamation;
            return n;
        };
        // Caps the file at its current size. Storing asetus.ini in place of gsm.ini, or 0409999999
        // in place of 111, would make it longer, so both writes fail.
        FileSizeLimit limit(before.size());
        // Choosing the checked profile again writes nothing new and reports nothing.
        item(*w, "gsm")->trigger();
        // Choosing the checked profile again does not write the file, so the cap is never reached.
        QCOMPARE(reports(), 0);
        w->findChild<QWidget*>("asetukset")->hide();
        // Another profile cannot be stored, so it is not taken: the menu, the
        // settings dialog and the index file stay on the profile they had.
        item(*w, "omatasetukset")->trigger();
        QCOMPARE(checkedProfiles(*w), QStringList{"gsm"});
        QCOMPARE(reports(), 1);
        QVERIFY(!w->findChild<QWidget*>("asetukset")->isVisible());
        // The active profile file stays gsm.ini after the failed switch.
        QCOMPARE(activeProfilePath(), env.data.file("gsm.ini"));
        // Nor can the sender number when the window closes.
        lähettäjä(*w)->setText("0409999999");
        w->Form_Unload();
        QCOMPARE(reports(), 2);
        QCOMPARE(env.iniBytes(), before);
    }

    void helpStartsTheViewer()
    {
        Env env;
        auto w = env.load();
        QTest::mouseClick(w->findChild<QAbstractButton*>("Command3D4"), Qt::LeftButton);
        item(*w, "help")->trigger();
        // The button and the menu item both open lumora.hlp; neither opens the guide.
        QCOMPARE(env.help.files, QStringList({env.data.file("lumora.hlp"), env.data.file("lumora.hlp")}));
        QCOMPARE(env.help.guides, 0);
        item(*w, "miten")->trigger();
        QCOMPARE(env.help.guides, 1);
        QCOMPARE(env.help.files.size(), 2);
    }

    void helpKeyOpensEachWindowsTopic_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("topic");
        QTest::newRow("main window") << "gsm" << QString();
        QTest::newRow("About box") << "tietoa" << QString();
        QTest::newRow("settings") << "asetukset" << pick("asetukset", "installningar");
        QTest::newRow("TCP/IP") << "TCPIP"
                                << "tcpip";
        QTest::newRow("password") << "sala"
                                  << "tcpip";
        QTest::newRow("PIN") << "sala#pin" << pick("puhelin", "telefon");
        QTest::newRow("nickname") << "nmerkki" << pick("nimimerkki", "signatur");
        QTest::newRow("standard messages") << "vakiov" << pick("vakioviestit", "standard");
        QTest::newRow("log") << "Loki" << pick("loki", "logg");
    }
    void helpKeyOpensEachWindowsTopic()
    {
        QFETCH(QString, window);
        QFETCH(QString, topic);
        // "class#name": the window of that class with that object name.
        const QString name = window.section('#', 1);
        window = window.section('#', 0, 0);
        Env env;
        const QString own = env.data.file(pick("lumora_fi.hlp", "lumora_sv.hlp"));
        // The edition's own help file must exist for it to be preferred over lumora.hlp.
        env.data.write(pick("lumora_fi.hlp", "lumora_sv.hlp"), "<p>ohje</p>");
        auto w = env.load();
        // These windows are made as children of the main window so that the search below finds
        // them.
        new vakiov(env.data.path(), w.get());
        new sala(w.get());
        (new sala(w.get()))->setObjectName("pin"); // the SIM PIN prompt of the phone profile
        new Loki(sendLog(), w.get());
        QWidget* target = w.get();
        // Picks the window of the named class, telling the PIN prompt apart from the other sala by
        // its object name.
        for (QWidget* child : w->findChildren<QWidget*>())
            if (child->isWindow() && child->inherits(window.toLatin1().constData()) &&
                (child->objectName() == "pin") == (name == "pin"))
                target = child;
        QCOMPARE(QString::fromLatin1(target->metaObject()->className()), window);
        target->show();
        QWidget* box = target->findChild<QLineEdit*>();
        // F1 goes to the window's own line edit if it has one, otherwise to the window itself.
        QTest::keyClick(box && box->window() == target ? box : target, Qt::Key_F1);
        QCOMPARE(env.help.files, QStringList{topic.isEmpty() ? own : own + '#' + topic});
        // The topic is an anchor of the edition's help file.
        if (!topic.isEmpty()) {
            // The source tree's copy of the edition's help file, checked for the anchor.
            QFile help(QStringLiteral(LUMORA_SOURCE_DIR "/data/help/") + pick("lumora_fi.hlp", "lumora_sv.hlp"));
            QVERIFY(help.open(QIODevice::ReadOnly));
            QVERIFY(help.readAll().contains(("name=\"" + topic + "\"").toUtf8()));
        }
        target->hide();
    }

    void eachEditionOpensItsOwnHelpFile_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("opened");
        const QString own = pick("lumora_fi.hlp", "lumora_sv.hlp");
        const QString other = pick("lumora_sv.hlp", "lumora_fi.hlp");
        // Only the edition's own file replaces lumora.hlp, and the other edition's file is never
        // used. lumora.hlp is asked for even when it does not exist.
        QTest::newRow("none") << QStringList{} << "lumora.hlp";
        QTest::newRow("a user's lumora.hlp") << QStringList{"lumora.hlp"} << "lumora.hlp";
        QTest::newRow("both editions'") << QStringList{"lumora.hlp", own, other} << own;
        QTest::newRow("only the other edition's") << QStringList{"lumora.hlp", other} << "lumora.hlp";
    }
    void eachEditionOpensItsOwnHelpFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, opened);
        Env env;
        for (const QString& f : files)
            env.data.write(f, "<p>" + f.toUtf8() + "</p>");
        auto w = env.load();
        QCOMPARE(helpFileOf(*w, env.help), env.data.file(opened));
        // Each test triggers the Help item only once, so exactly one file is recorded.
        QCOMPARE(env.help.files.size(), 1);
    }

    void windowsShowTheProgramIcon()
    {
        Env env;
        auto w = env.load();
        QVERIFY(!w->windowIcon().isNull());
        QVERIFY(!w->windowIcon().pixmap(32, 32).isNull());
        // Equal cache keys show that each dialog uses the same icon as the main window.
        const qint64 key = w->windowIcon().cacheKey();
        for (QWidget* dialog : {static_cast<QWidget*>(w->settingsDialog()), static_cast<QWidget*>(w->tcpipDialog()),
                                static_cast<QWidget*>(aboutBox(*w))})
            QCOMPARE(dialog->windowIcon().cacheKey(), key);
    }

    void boxesReadableUnderADarkTheme_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QColor>("background");
        // The message box, the sender box and marked or selected rows use cyan; unmarked rows use
        // white.
        const QColor cyan(0, 255, 255);
        QTest::newRow("message") << "viesti" << cyan;
        QTest::newRow("sender") << QString::fromUtf8("lähettäjä") << cyan;
        QTest::newRow("marked grid row") << "grid0" << cyan;
        QTest::newRow("unmarked grid row") << "grid1" << QColor(Qt::white);
        QTest::newRow("selected standard message") << "vakiov0" << cyan;
        QTest::newRow("standard message") << "vakiov1" << QColor(Qt::white);
    }
    void boxesReadableUnderADarkTheme()
    {
        QFETCH(QString, box);
        QFETCH(QColor, background);
        // A dark desktop theme: light text on dark boxes.
        const QPalette normal = QApplication::palette();
        QPalette dark = normal;
        // Dark backgrounds and light text across window, base and button roles stand in for a dark
        // desktop theme.
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            dark.setColor(role, QColor(0x20, 0x20, 0x20));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(role, QColor(0xF0, 0xF0, 0xF0));
        QApplication::setPalette(dark);
        // Restores the palette on every exit, including the early return of a failed check.
        struct Restore {
            QPalette p;
            ~Restore() { QApplication::setPalette(p); }
        } restore{normal};

        Env env;
        auto w = env.load();
        w->show();
        QWidget* shown = nullptr;
        if (box == "viesti") {
            viesti(*w)->setPlainText("Hei kaikki");
            shown = viesti(*w)->viewport();
        } else if (box.startsWith("grid")) {
            RecipientGrid* grid = w->recipientGrid();
            for (int row : {0, 1}) {
                grid->text1(row)->setText(row ? "Berg" : "Aalto");
                // Grid boxes 10 and 11 hold the numbers of rows 0 and 1.
                grid->text1(10 + row)->setText(row ? "0402" : "0401");
            }
            // Clicking row 0 marks it, giving it the cyan background.
            grid->text1_Click(0);
            shown = grid->text1(box.back().digitValue());
        } else if (box.startsWith("vakiov")) {
            auto* dialog = new vakiov(env.data.path(), w.get());
            dialog->Form_Load();
            dialog->show();
            auto rows = dialog->findChildren<QLineEdit*>("text1");
            // Sorted by the index property so that rows[0] is row 0.
            std::sort(rows.begin(), rows.end(), [](QLineEdit* a, QLineEdit* b) {
                return a->property("index").toInt() < b->property("index").toInt();
            });
            rows[0]->setText("Kokous alkaa");
            rows[1]->setText("Tervetuloa");
            dialog->text1_Click(0);
            shown = rows[box.back().digitValue()];
        } else {
            lähettäjä(*w)->setText("0401234567");
            shown = lähettäjä(*w);
        }
        QVERIFY(darkTextOn(shown, background));
        w->hide();
    }

    void firstActivationSelectsToTheEnd()
    {
        Env env;
        gsm w;
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
        viesti(w)->setPlainText("Pekka/");
        viesti(w)->moveCursor(QTextCursor::Start);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // QTRY_COMPARE waits, because the selection is made when the activation is handled.
        QTRY_COMPARE(viesti(w)->textCursor().selectedText(), QString("Pekka/"));
        QCOMPARE(w.focusWidget(), viesti(w));
        // Later activations leave the caret alone.
        viesti(w)->moveCursor(QTextCursor::Start);
        // A later activation leaves the caret where it is.
        w.Form_Activate();
        QCOMPARE(viesti(w)->textCursor().selectedText(), QString());
        w.hide();
    }

    void startUpStateForTheSendDriver()
    {
        Env env;
        gsm w;
        QCOMPARE(w.Form_Load(), gsm::LoadResult::Running);
        QCOMPARE(w.focusWidget(), viesti(w));
        // At start-up the panel is enabled and the progress list is empty.
        QVERIFY(w.paneeli()->isEnabled());
        QCOMPARE(w.pane()->List1()->count(), 0);
    }
};

QTEST_MAIN(GsmTest)
#include "GsmTest.moc"
