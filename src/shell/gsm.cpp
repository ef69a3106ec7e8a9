#include "shell/gsm.h"

#include "compose/MessageLength.h"
#include "directory/RecipientGrid.h"
#include "compose/nmerkki.h"
#include "compose/vakiov.h"
#include "log/Loki.h"
#include "log/SendLog.h"
#include "platform/Logging.h"
#include "platform/AppIcon.h"
#include "platform/BoxPalette.h"
#include "platform/Clock.h"
#include "platform/DataFile.h"
#include "platform/DesktopServices.h"
#include "platform/HelpViewer.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/WindowsDirectory.h"
#include "platform/Comm1.h"
#include "send/MainWindowSend.h"
#include "settings/SalaPasswordPrompt.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "settings/TCPIP.h"
#include "settings/asetukset.h"
#include "shell/DataFolderSetup.h"
#include "shell/ProgressPanel.h"
#include "shell/ShellTexts.h"
#include "shell/Startup.h"
#include "shell/StartupFiles.h"
#include "shell/Twips.h"
#include "shell/tietoa.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QKeyEvent>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>

#include <exception>

namespace {
// Background of the message box and the sender field: light cyan.
const QColor kLightCyan(0x00, 0xFF, 0xFF);

const QString kSenderKey = QStringLiteral("lähettäjä");

template <typename W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QFrame* panel3D(QWidget* parent, const char* name, const QRect& rect, QFrame::Shadow shadow)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameStyle(QFrame::Panel | shadow);
    f->setGeometry(rect);
    return f;
}

QPushButton* button3D(QWidget* parent, const char* name, const QRect& rect)
{
    auto* b = named(new QPushButton(parent), name);
    b->setGeometry(rect);
    return b;
}

QLabel* autoSizeLabel(QWidget* parent, const char* name, int leftTwips, int topTwips)
{
    auto* l = named(new QLabel(parent), name);
    l->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    return l;
}

void tintBackground(QWidget* w) { w->setPalette(boxPalette(w->palette(), kLightCyan)); }

// The window was laid out for an 8-point system font (11 pixels high).
QFont designFont(QFont font)
{
    font.setPixelSize(11);
    return font;
}

// F1 anywhere in the main window or one of its dialogs opens the help, at the
// topic of the window that has the keyboard.
class HelpKey : public QObject {
public:
    explicit HelpKey(gsm* window) : QObject(window), m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // The main window or a dialog it owns (isAncestorOf() stops at windows).
        QWidget* window = static_cast<QWidget*>(watched)->window();
        for (QWidget* w = window; w; w = w->parentWidget()) {
            if (w == m_window) {
                m_window->showHelpFor(window);
                return true;
            }
        }
        return false;
    }

private:
    gsm* m_window;
};

// Right edges of the right-aligned auto-size labels, in twips.
constexpr int kVersioRight = 7490;
constexpr int kLabel4Right = 7510;
} // namespace

gsm::gsm(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("gsm"));
    setWindowTitle(QStringLiteral("Lumora"));
    // The dialogs are the window's children and show its icon too.
    setWindowIcon(lumoraIcon());
    setFont(designFont(font()));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    buildControls();
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setMessageLengthContext(this);
    createSerialPort();
    qApp->installEventFilter(new HelpKey(this));
}

gsm::~gsm()
{
    if (m_loaded)
        singleInstance().setActivationHandler({});
    if (messageLengthContext() == this)
        setMessageLengthContext(nullptr);
}

void gsm::buildControls()
{
    // The client area; the background panel overlaps it by two pixels on every side.
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFixedSize(twipsToPixels(7740), twipsToPixels(5880));
    setCentralWidget(client);

    m_paneeli = panel3D(client, "paneeli", twipsRect(-30, -30, 7785, 5925), QFrame::Raised);

    m_Label1 = autoSizeLabel(m_paneeli, "Label1", 336, 216);
    m_Panel3D1 = panel3D(m_paneeli, "Panel3D1", twipsRect(315, 450, 7185, 1155), QFrame::Sunken);
    m_viesti = named(new QPlainTextEdit(m_Panel3D1), "viesti");
    m_viesti->setGeometry(twipsRect(30, 30, 7125, 1095));
    m_viesti->setTabChangesFocus(true);
    tintBackground(m_viesti);
    m_Label1->setBuddy(m_viesti);

    m_versio = autoSizeLabel(m_paneeli, "versio", 0, 96);
    m_versio->setAlignment(Qt::AlignRight | Qt::AlignTop);
    m_Label4 = autoSizeLabel(m_paneeli, "Label4", 0, 1620);
    m_Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);

    m_Command3D5 = button3D(m_paneeli, "Command3D5", twipsRect(315, 1860, 3345, 330));
    m_Command3D2 = button3D(m_paneeli, "Command3D2", twipsRect(3645, 1860, 1500, 330));
    m_Command3D1 = button3D(m_paneeli, "Command3D1", twipsRect(5130, 1860, 2355, 330));

    m_Panel3D2 = panel3D(m_paneeli, "Panel3D2", twipsRect(300, 2220, 7200, 2220), QFrame::Sunken);
    // The recipient grid puts the boxes text1 and the scroll bar VScroll1 into the panel.
    m_grid = new RecipientGrid(m_Panel3D2);
    m_VScroll1 = m_grid->VScroll1();

    m_Label5 = autoSizeLabel(m_paneeli, "Label5", 336, 4536);
    m_Panel3D3 = panel3D(m_paneeli, "Panel3D3", twipsRect(2040, 4500, 5445, 285), QFrame::Sunken);
    m_lähettäjä = named(new QLineEdit(m_Panel3D3), "lähettäjä");
    m_lähettäjä->setGeometry(twipsRect(24, 24, 5385, 225));
    m_lähettäjä->setFrame(false);
    tintBackground(m_lähettäjä);
    m_Label5->setBuddy(m_lähettäjä);

    m_lähetä = button3D(m_paneeli, "lähetä", twipsRect(1320, 4890, 1425, 820));
    m_Command3D3 = button3D(m_paneeli, "Command3D3", twipsRect(3075, 4890, 1425, 820));
    m_Command3D4 = button3D(m_paneeli, "Command3D4", twipsRect(4830, 4890, 1425, 820));

    // The progress panel waits outside the visible area until a send moves it in.
    m_pane = new ProgressPanel(client);
    m_pane->setGeometry(twipsRect(7950, 420, 7230, 4005));
    m_List1 = m_pane->List1();
    m_nappi = m_pane->nappi();
    m_status = m_pane->status();
    m_sta = m_pane->sta();

    // Work list of the directory sort, outside the visible area.
    m_sortti = named(new QListWidget(client), "sortti");
    m_sortti->setSortingEnabled(true);
    m_sortti->setGeometry(twipsRect(8220, 5280, 555, 420));

    connect(m_viesti, &QPlainTextEdit::textChanged, this, &gsm::viesti_change);
    connect(m_lähetä, &QPushButton::clicked, this, &gsm::lähetä_Click);
    connect(m_nappi, &QPushButton::clicked, this, &gsm::nappi_Click);
    connect(m_Command3D3, &QPushButton::clicked, this, &gsm::Command3D3_Click);
    connect(m_Command3D4, &QPushButton::clicked, this, &gsm::Command3D4_Click);
    connect(m_Command3D5, &QPushButton::clicked, m_grid, &RecipientGrid::Command3D5_Click);
    connect(m_Command3D2, &QPushButton::clicked, m_grid, &RecipientGrid::Command3D2_Click);
    connect(m_Command3D1, &QPushButton::clicked, m_grid, &RecipientGrid::Command3D1_Click);
}

void gsm::buildMenus()
{
    QMenuBar* bar = menuBar();
    auto action = [this](QMenu* menu, const char* name, void (gsm::*handler)()) {
        QAction* a = menu->addAction(QString());
        a->setObjectName(QString::fromUtf8(name));
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto submenu = [](QMenu* parent, QMenuBar* menuBar, const char* name, QMenu** menu) {
        *menu = parent ? parent->addMenu(QString()) : menuBar->addMenu(QString());
        (*menu)->setObjectName(QString::fromUtf8(name));
        (*menu)->menuAction()->setObjectName(QString::fromUtf8(name));
        return (*menu)->menuAction();
    };

    m_Tiedosto = submenu(nullptr, bar, "Tiedosto", &m_TiedostoMenu);
    m_asetu = submenu(m_TiedostoMenu, bar, "asetu", &m_asetuMenu);
    m_tcp = action(m_asetuMenu, "tcp", &gsm::tcp_Click);
    m_dms = action(m_asetuMenu, "dms", &gsm::dms_Click);
    m_gsm = action(m_asetuMenu, "gsm", &gsm::gsm_Click);
    m_molähetys = action(m_asetuMenu, "molähetys", &gsm::molähetys_Click);
    m_omatasetukset = action(m_asetuMenu, "omatasetukset", &gsm::omatasetukset_Click);
    for (QAction* a : {m_tcp, m_dms, m_gsm, m_molähetys, m_omatasetukset})
        a->setCheckable(true);
    // Design captions, the same in both editions.
    m_tcp->setText(QStringLiteral("&TCP/IP"));
    m_molähetys->setText(QStringLiteral("&Nokia Cellular Data Card DTP-2"));

    m_nimmari = action(m_TiedostoMenu, "nimmari", &gsm::nimmari_Click);
    m_poista = action(m_TiedostoMenu, "poista", &gsm::poista_Click);
    m_log = action(m_TiedostoMenu, "log", &gsm::log_Click);
    m_viiva = m_TiedostoMenu->addSeparator();
    m_viiva->setObjectName(QStringLiteral("viiva"));
    m_lope = action(m_TiedostoMenu, "lope", &gsm::lope_Click);

    m_vakioviestit = bar->addAction(QString());
    m_vakioviestit->setObjectName(QStringLiteral("vakioviestit"));
    connect(m_vakioviestit, &QAction::triggered, this, &gsm::vakioviestit_Click);

    m_apua = submenu(nullptr, bar, "apua", &m_apuaMenu);
    m_help = action(m_apuaMenu, "help", &gsm::help_click);
    m_miten = action(m_apuaMenu, "miten", &gsm::miten_Click);
    m_viiva2 = m_apuaMenu->addSeparator();
    m_viiva2->setObjectName(QStringLiteral("viiva2"));
    m_tieto = action(m_apuaMenu, "tieto", &gsm::tieto_Click);
}

void gsm::setLabel4(const QString& text)
{
    m_Label4->setText(text);
    m_Label4->adjustSize();
    m_Label4->move(twipsToPixels(kLabel4Right) - m_Label4->width(), m_Label4->y());
}

void gsm::setCaptions()
{
    const ShellTexts& t = shellTexts();
    setLabel4(RemainingChars(*m_viesti) + t.label4Suffix);
    m_pane->setTitle(t.pane);
    m_versio->setText(t.versio);
    m_versio->adjustSize();
    m_versio->move(twipsToPixels(kVersioRight) - m_versio->width(), m_versio->y());
    m_Label1->setText(t.Label1);
    m_Label1->adjustSize();
    m_log->setText(t.log);
    m_Command3D5->setText(t.Command3D5);
    m_Command3D2->setText(t.Command3D2);
    m_Command3D1->setText(t.Command3D1);
    m_Label5->setText(t.Label5);
    m_Label5->adjustSize();
    m_lähetä->setText(t.lähetä);
    setWindowTitle(t.caption);
    m_Command3D3->setText(t.Command3D3);
    m_Command3D4->setText(t.Command3D4);
    m_Tiedosto->setText(t.Tiedosto);
    m_asetu->setText(t.asetu);
    m_dms->setText(t.dms);
    m_gsm->setText(t.gsm);
    m_omatasetukset->setText(t.omatasetukset);
    m_nimmari->setText(t.nimmari);
    m_poista->setText(t.poista);
    m_lope->setText(t.lope);
    m_vakioviestit->setText(t.vakioviestit);
    m_miten->setText(t.miten);
    m_tieto->setText(t.tieto);
    m_apua->setText(t.apua);
    m_help->setText(t.help);
}

gsm::LoadResult gsm::Form_Load()
{
    setCaptions();

    // The About box is the splash screen for the first two seconds.
    if (!m_tietoa)
        m_tietoa = new tietoa(this);
    m_firstActivation = true;
    m_tietoa->showSplash();
    WaitSeconds(2);

    if (singleInstance().anotherInstanceRunning()) {
        m_tietoa->hide();
        return LoadResult::AnotherInstance;
    }
    singleInstance().setActivationHandler([this] { raiseMainWindow(); });
    reportInstanceProblem();

    m_sendCancel = false;
    AppPaths located = locateAppPaths(windowsDirectory());
    if (!settleDataFolder(located)) {
        m_tietoa->hide();
        return LoadResult::Failed;
    }
    setAppPaths(located);
    const AppPaths& paths = appPaths();
    reportUnreadableStartupFiles(paths);
    m_helpFile = helpFileIn(paths.dataFolder, shellTexts().helpLanguage);
    m_tcp->setVisible(tcpProfileAvailable(paths.dataFolder));
    checkProfileItem(profileForStoredName(ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), paths.indexFile)));

    loadSettingsDialogs();
    resetDirectoryPage();

    const FileSizeQuery directory = queryFileSize(paths.dataFolder + QStringLiteral("vastaan.dat"));
    if (directory.status == FileSizeQuery::Failed) {
        // A directory file that start-up has already named as unreadable is not
        // reported a second time.
        if (dataFileRefusal(paths.dataFolder + QStringLiteral("vastaan.dat")) == 0)
            showMessage(directory.error, MsgIcon::Exclamation);
        m_tietoa->hide();
        return LoadResult::Failed;
    }
    runSkippingOnError(lcStartup, "directory scroll range", [&] { m_VScroll1->setMaximum(directoryScrollMaximum(directory.size)); });
    runSkippingOnError(lcStartup, "first directory page", [&] { loadFirstDirectoryPage(); });
    runSkippingOnError(lcStartup, "stored sender number", [&] { m_lähettäjä->setText(ReadSetting(kMainSection, kSenderKey, paths.indexFile)); });
    runSkippingOnError(lcStartup, "nickname dialog", [&] { loadNicknameDialog(); });
    runSkippingOnError(lcStartup, "message focus", [&] { m_viesti->setFocus(); });
    runSkippingOnError(lcStartup, "hiding the splash", [&] { m_tietoa->hide(); });
    runSkippingOnError(lcStartup, "send log", [&] { loadSendLog(); });

    m_loaded = true;
    return LoadResult::Running;
}

void gsm::reportInstanceProblem()
{
    const ShellTexts& t = shellTexts();
    const QString path = QDir::toNativeSeparators(singleInstance().problemPath());
    switch (singleInstance().problem()) {
    case SingleInstance::Problem::None: return;
    case SingleInstance::Problem::FolderNotPrivate:
        showMessage(t.instanceCheckFailed.arg(t.instanceFolderNotPrivate.arg(path)));
        return;
    case SingleInstance::Problem::ForeignSocket:
        showMessage(t.instanceCheckFailed.arg(t.instanceForeignSocket.arg(path)));
        return;
    }
}

void gsm::Form_Activate()
{
    if (!m_firstActivation)
        return;
    // Selects from the caret to the end of the line, so typing replaces the text
    // after a nickname prefix.
    sendKeystroke(focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    m_firstActivation = false;
}

void gsm::Form_Unload()
{
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    if (!WriteSetting(kMainSection, kSenderKey, m_lähettäjä->text(), appPaths().indexFile))
        reportSettingsNotSaved(appPaths().indexFile);
    clearMarksAndSaveDirectory();
    saveSendLog();
    unloadDialogs();
    delete m_tietoa;
    m_tietoa = nullptr;
    emit ended();
}

void gsm::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

bool gsm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    if (event->type() == QEvent::WindowActivate && m_loaded)
        Form_Activate();
    return handled;
}

void gsm::raiseMainWindow()
{
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

QAction* gsm::profileItem(Profile profile) const
{
    switch (profile) {
    case Profile::Tcp: return m_tcp;
    case Profile::Dms: return m_dms;
    case Profile::Gsm: return m_gsm;
    case Profile::Dtp: return m_molähetys;
    case Profile::Own: return m_omatasetukset;
    }
    return m_omatasetukset;
}

void gsm::checkProfileItem(Profile profile)
{
    for (Profile p : {Profile::Tcp, Profile::Dms, Profile::Gsm, Profile::Dtp, Profile::Own})
        profileItem(p)->setChecked(p == profile);
}

Profile gsm::checkedProfile() const
{
    for (Profile p : {Profile::Tcp, Profile::Dms, Profile::Gsm, Profile::Dtp, Profile::Own})
        if (profileItem(p)->isChecked())
            return p;
    return Profile::Own;
}

void gsm::SelectProfile(Profile profile)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The settings dialog and the transports read the active profile from the
    // index file, so a choice that cannot be stored there is not made: the
    // check mark, the dialog and the file keep to the profile they had.
    if (WriteSetting(kMainSection, QStringLiteral("Asetustiedosto"), profileFileName(profile),
                     appPaths().indexFile) == 0) {
        QApplication::restoreOverrideCursor();
        checkProfileItem(
            profileForStoredName(ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), appPaths().indexFile)));
        reportSettingsNotSaved(appPaths().indexFile);
        return;
    }
    checkProfileItem(profile);
    showSettingsDialogForProfile(profile);
    QApplication::restoreOverrideCursor();
    // Every profile change recomputes the counter and the length limit at once:
    // leaving or entering the TCP profile changes what the sender number takes.
    viesti_change();
}

void gsm::viesti_change() { setLabel4(RemainingChars(*m_viesti) + shellTexts().label4Suffix); }

QString gsm::messageText() const { return boxText(*m_viesti); }

void gsm::setMessageText(const QString& crlfText) { setBoxText(*m_viesti, crlfText); }

QString gsm::senderText() const { return m_lähettäjä->text(); }

bool gsm::tcpChecked() const { return m_tcp->isChecked(); }

Comm1& gsm::comm1() const
{
    Q_ASSERT(m_Comm1);
    return *m_Comm1;
}

void gsm::help_click() { helpViewer().showHelpFile(m_helpFile); }

QString gsm::helpTopicFor(const QWidget* window) const
{
    const ShellTexts& t = shellTexts();
    if (!window)
        return QString();
    if (window->inherits("asetukset"))
        return t.topicSettings;
    if (window->inherits("TCPIP") || window->inherits("sala"))
        return t.topicTcpip;
    if (window->inherits("nmerkki"))
        return t.topicNickname;
    if (window->inherits("vakiov"))
        return t.topicStandard;
    if (window->inherits("Loki"))
        return t.topicLog;
    return QString();
}

void gsm::showHelpFor(const QWidget* window)
{
    const QString topic = helpTopicFor(window);
    if (topic.isEmpty())
        help_click();
    else
        helpViewer().showHelpTopic(m_helpFile, topic);
}

void gsm::miten_Click() { helpViewer().showHelpGuide(); }

void gsm::tieto_Click()
{
    if (m_tietoa)
        m_tietoa->showWithButton();
}

void gsm::lope_Click() { close(); }

// Seams. The subsystems named in their comments fill these in.

void gsm::createSerialPort() { m_Comm1 = std::make_shared<Comm1>(); }

void gsm::loadSettingsDialogs()
{
    // Loading the settings dialog reads the active profile and configures Comm1.
    m_asetukset = new asetukset(*m_Comm1, this);
    connect(m_asetukset, &asetukset::helpRequested, this, [this] { showHelpFor(m_asetukset); });
    m_TCPIP = new TCPIP(this);
    m_sala = std::make_unique<SalaPasswordPrompt>(this);
    setPasswordPrompt(m_sala.get());
}

SettingsControlTexts gsm::settingsControlTexts() const
{
    return m_asetukset ? m_asetukset->controlTexts() : SettingsControlTexts{};
}

TcpipControlTexts gsm::tcpipControlTexts() const { return m_TCPIP ? m_TCPIP->controlTexts() : TcpipControlTexts{}; }

void gsm::resetDirectoryPage() { m_grid->directory().pageTop = -1; }

void gsm::loadFirstDirectoryPage()
{
    m_grid->directory().setDataFolder(appPaths().dataFolder);
    m_grid->loadFirstPage();
}

void gsm::loadNicknameDialog()
{
    m_nmerkki = new nmerkki(appPaths().indexFile, this);
    const QString message = m_nmerkki->startMessage(messageText());
    if (message != messageText())
        setMessageText(message);
}

void gsm::loadSendLog() { loadSendLogFile(sendLog(), sendLogPath()); }

void gsm::clearMarksAndSaveDirectory() { m_grid->closeDown(); }

void gsm::saveSendLog() { saveSendLogFile(sendLog(), sendLogPath()); }

void gsm::unloadDialogs()
{
    delete m_loki;
    m_loki = nullptr;
    delete m_asetukset;
    m_asetukset = nullptr;
    delete m_TCPIP;
    m_TCPIP = nullptr;
    m_sala.reset();
}

void gsm::showSettingsDialogForProfile(Profile profile)
{
    if (profile == Profile::Tcp) {
        // The serial settings stay as they are; the password box is never
        // shown filled.
        if (!m_TCPIP)
            m_TCPIP = new TCPIP(this);
        m_TCPIP->clearPassword();
        m_TCPIP->show();
        m_TCPIP->raise();
        m_TCPIP->activateWindow();
        return;
    }
    // Unload and load again: the new profile's values, enabled controls and
    // panels, and the serial port configured from them.
    delete m_asetukset;
    m_asetukset = new asetukset(*m_Comm1, this);
    connect(m_asetukset, &asetukset::helpRequested, this, [this] { showHelpFor(m_asetukset); });
    m_asetukset->show();
    m_asetukset->raise();
    m_asetukset->activateWindow();
}

void gsm::log_Click()
{
    if (!m_loki)
        m_loki = new Loki(sendLog(), this);
    m_loki->show();
    m_loki->raise();
    m_loki->activateWindow();
}

void gsm::nimmari_Click()
{
    if (!m_nmerkki)
        m_nmerkki = new nmerkki(appPaths().indexFile, this);
    const QString message = m_nmerkki->run(messageText());
    if (message != messageText())
        setMessageText(message);
}

void gsm::vakioviestit_Click()
{
    if (!m_vakiov)
        m_vakiov = new vakiov(appPaths().dataFolder, this);
    const QString message = m_vakiov->run(messageText());
    if (message != messageText())
        setMessageText(message);
}

void gsm::poista_Click() { m_grid->poista_Click(); }

MainWindowSend& gsm::send()
{
    if (!m_send)
        m_send = std::make_unique<MainWindowSend>(*this);
    return *m_send;
}

void gsm::lähetä_Click() { send().lähetä_Click(); }

void gsm::nappi_Click() { send().nappi_Click(); }
