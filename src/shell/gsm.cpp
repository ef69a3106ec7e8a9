/*
 * Runs the main window. m_ui makes the controls, connectControls() wires them, and each handler
 * passes its work on to the recipient grid, a dialog, the help viewer or the send. The send object
 * is made by send() on first use and then kept. While the progress panel is shown, shownChanged
 * turns off the commands that could change the profile, the message or the directory. The
 * mark-failed commands follow the last send's result. Dialogs are made on demand or by the loading
 * seams and deleted by unloadDialogs(). An application-wide filter turns F1 into help for the
 * window that has the keyboard.
 */
#include "shell/gsm.h"

#include "compose/nmerkki.h"
#include "compose/vakiov.h"
#include "directory/ContactFileTexts.h"
#include "directory/RecipientGrid.h"
#include "log/Loki.h"
#include "log/SendLog.h"
#include "platform/Comm1.h"
#include "platform/HelpViewer.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "send/ArrivingText.h"
#include "send/GatewayProbe.h"
#include "send/PhoneMessage.h"
#include "send/PhoneTexts.h"
#include "settings/SalaPasswordPrompt.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "settings/TCPIP.h"
#include "settings/asetukset.h"
#include "shell/ContactTransfer.h"
#include "shell/MainWindowSend.h"
#include "shell/ProgressPanel.h"
#include "shell/ShellTexts.h"
#include "shell/tietoa.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>
#include <utility>

namespace {
// F1 anywhere in the main window or one of its dialogs opens the help, at the
// topic of the window that has the keyboard.
class HelpKey : public QObject {
public:
    HelpKey(QWidget* mainWindow, std::function<void(const QWidget*)> showHelpFor)
        : QObject(mainWindow), m_window(mainWindow), m_showHelpFor(std::move(showHelpFor))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false passes every other event on untouched. Only an F1 from the main window
        // or one of its dialogs is consumed.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad flag lets the key through, so Shift+F1 and Ctrl+F1
        // reach the widget as usual.
        if (key->key() != Qt::Key_F1 || (key->modifiers() & ~Qt::KeypadModifier))
            return false;
        // The main window or a dialog it owns (isAncestorOf() stops at windows).
        QWidget* window = static_cast<QWidget*>(watched)->window();
        // Climbs the parent links from the watched widget's top-level window. For example, F1 in a
        // field of the asetukset dialog gives that dialog as the window; its parent is gsm, so
        // help opens at the settings topic. A window whose chain never reaches m_window is left
        // alone.
        for (QWidget* w = window; w; w = w->parentWidget()) {
            if (w == m_window) {
                m_showHelpFor(window);
                return true;
            }
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<void(const QWidget*)> m_showHelpFor;
};
} // namespace

// m_ui is built in the initializer list, so every control exists when connectControls() runs. The
// serial port is made here, before anything that takes *m_Comm1, such as loadSettingsDialogs() or
// send().
gsm::gsm(QWidget* parent) : QMainWindow(parent), m_ui(*this)
{
    setObjectName(QStringLiteral("gsm"));
    connectControls();
    setMessageLengthContext(this);
    createSerialPort();
    qApp->installEventFilter(new HelpKey(this, [this](const QWidget* window) { showHelpFor(window); }));
}

gsm::~gsm()
{
    // The activation handler is dropped only once the window has loaded, so no later activation
    // calls into this window after it is gone.
    if (m_loaded)
        singleInstance().setActivationHandler({});
    // Clears the shared context only while it still names this window, leaving alone one that
    // another window has set since.
    if (messageLengthContext() == this)
        setMessageLengthContext(nullptr);
}

void gsm::connectControls()
{
    connect(m_ui.viesti, &QPlainTextEdit::textChanged, this, &gsm::viesti_change);
    connect(m_ui.lähetä, &QPushButton::clicked, this, &gsm::lähetä_Click);
    // Both the panel's showing and its hiding land here. Commands are off while the panel is up
    // and back on when it goes, and the mark commands are recomputed each time.
    connect(m_ui.pane, &ProgressPanel::shownChanged, this, [this](bool shown) {
        setSendSafeCommandsEnabled(!shown);
        updateResendCommands();
    });
    connect(m_ui.pane->merkitse(), &QPushButton::clicked, this, &gsm::merkitse_Click);
    // The progress panel's button: cancels a running send, or closes the panel.
    connect(m_ui.pane->nappi(), &QPushButton::clicked, this, [this] { send().nappi_Click(); });
    connect(m_ui.Command3D3, &QPushButton::clicked, this, &gsm::lope_Click);
    connect(m_ui.Command3D4, &QPushButton::clicked, this, &gsm::help_click);
    connect(m_ui.Command3D5, &QPushButton::clicked, m_ui.grid, &RecipientGrid::Command3D5_Click);
    connect(m_ui.Command3D2, &QPushButton::clicked, m_ui.grid, &RecipientGrid::Command3D2_Click);
    connect(m_ui.Command3D1, &QPushButton::clicked, m_ui.grid, &RecipientGrid::Command3D1_Click);

    for (Profile p : kProfilesInMenuOrder)
        connect(m_ui.profileItem(p), &QAction::triggered, this, [this, p] { SelectProfile(p); });
    // Member-function pointers let one loop connect every remaining menu item. The menu's merkitse
    // item and the panel's merkitse button both end in merkitse_Click.
    const std::pair<QAction*, void (gsm::*)()> items[] = {
        {m_ui.nimmari, &gsm::nimmari_Click},   {m_ui.poista, &gsm::poista_Click},
        {m_ui.tuo, &gsm::tuo_Click},           {m_ui.vie, &gsm::vie_Click},
        {m_ui.merkitse, &gsm::merkitse_Click}, {m_ui.log, &gsm::log_Click},
        {m_ui.lope, &gsm::lope_Click},         {m_ui.vakioviestit, &gsm::vakioviestit_Click},
        {m_ui.help, &gsm::help_click},         {m_ui.miten, &gsm::miten_Click},
        {m_ui.tieto, &gsm::tieto_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, handler);
}

void gsm::setCaptions()
{
    m_ui.setCaptions(shellTexts());
    setWindowTitle(shellTexts().caption);
    // The captions leave out the counter and the note, so this fills them with the new edition's
    // suffix at once.
    viesti_change();
}

// Checks the given profile and unchecks the others. A profile outside the menu order leaves every
// item unchecked.
void gsm::checkProfileItem(Profile profile)
{
    for (Profile p : kProfilesInMenuOrder)
        m_ui.profileItem(p)->setChecked(p == profile);
}

// The first checked item in menu order wins. With none checked, the answer is Profile::Own.
Profile gsm::checkedProfile() const
{
    for (Profile p : kProfilesInMenuOrder)
        if (m_ui.profileItem(p)->isChecked())
            return p;
    return Profile::Own;
}

void gsm::SelectProfile(Profile profile)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The settings dialog and the transports read the active profile from the
    // index file, so a choice that cannot be stored there is not made: the
    // check mark, the dialog and the file keep to the profile they had.
    if (WriteSetting(kMainSection, QStringLiteral("Asetustiedosto"), profileFileName(profile), appPaths().indexFile) ==
        0) {
        // The cursor is restored before the message box, so the report does not appear under the
        // hourglass.
        QApplication::restoreOverrideCursor();
        // Choosing the item has already moved its check mark, so the marks are set back from the
        // profile name the index file still holds.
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

void gsm::viesti_change()
{
    if (checkedProfile() == Profile::At) {
        // A phone sends a long text as up to six messages: the counter shows
        // what is left of the current one and how many there are.
        const QString text = boxText(*m_ui.viesti);
        // When the phone parts cannot hold the whole text, fitToSmsParts returns it shortened. The
        // user is then warned with the part limit, and the box takes the shortened text.
        const QString kept = fitToSmsParts(text);
        if (kept != text) {
            showMessage(phoneTexts().tooLong.arg(kMaxSmsParts), MsgIcon::Exclamation);
            setBoxText(*m_ui.viesti, kept); // raises viesti_change again
            // Returning here keeps the counter from being set from the overlong text; the nested
            // viesti_change has already set it from the kept one.
            return;
        }
        m_ui.setCounter(phoneCounterText(text));
    } else {
        // Other profiles count the characters left: with a remaining count of "12", the Swedish
        // counter reads "12 tecken kvar".
        m_ui.setCounter(RemainingChars(*m_ui.viesti) + shellTexts().label4Suffix);
    }
    updateNote();
}

// The note depends on the profile as well as the text. SelectProfile reaches it through
// viesti_change().
void gsm::updateNote() { m_ui.setNote(notArrivingNote(charactersNotArriving(messageText(), checkedProfile()))); }

QString gsm::messageText() const { return boxText(*m_ui.viesti); }

void gsm::setMessageText(const QString& crlfText) { setBoxText(*m_ui.viesti, crlfText); }

QString gsm::senderText() const { return m_ui.lähettäjä->text(); }

bool gsm::tcpChecked() const { return m_ui.tcp->isChecked(); }

// The constructor's createSerialPort() sets m_Comm1, so the port exists for the window's whole
// life.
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
    // Matching is by class name through inherits(), in this order, and the first match wins. The
    // PIN test has to come before the plain sala test, or the PIN prompt would get the TCP/IP
    // topic. A null window or an unlisted class yields an empty topic.
    if (window->inherits("asetukset"))
        return t.topicSettings;
    // The password prompt serves the SIM's PIN too, as the window named "pin".
    if (window->inherits("sala") && window->objectName() == QLatin1String("pin"))
        return t.topicPhone;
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
    // An empty topic falls back to opening the whole help file, as the Help button does.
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

// asetukset takes *m_Comm1, so createSerialPort() must have run. setPasswordPrompt receives a
// pointer to the prompt that m_sala owns, so that prompt lives until unloadDialogs() resets
// m_sala.
void gsm::loadSettingsDialogs()
{
    // Loading the settings dialog reads the active profile and configures Comm1.
    m_asetukset = new asetukset(*m_Comm1, this);
    connect(m_asetukset, &asetukset::helpRequested, this, [this] { showHelpFor(m_asetukset); });
    setTcpConnectionTest(testGatewayConnection);
    m_TCPIP = new TCPIP(this);
    m_sala = std::make_unique<SalaPasswordPrompt>(this);
    setPasswordPrompt(m_sala.get());
}

SettingsControlTexts gsm::settingsControlTexts() const
{
    // Before the dialogs are loaded, and after unloadDialogs(), default-constructed texts are
    // returned.
    return m_asetukset ? m_asetukset->controlTexts() : SettingsControlTexts{};
}

TcpipControlTexts gsm::tcpipControlTexts() const { return m_TCPIP ? m_TCPIP->controlTexts() : TcpipControlTexts{}; }

void gsm::resetDirectoryPage() { m_ui.grid->directory().pageTop = -1; }

void gsm::loadFirstDirectoryPage()
{
    // The data folder has to be set on the directory before its first page loads.
    m_ui.grid->directory().setDataFolder(appPaths().dataFolder);
    m_ui.grid->loadFirstPage();
}

void gsm::loadNicknameDialog()
{
    m_nmerkki = new nmerkki(appPaths().indexFile, this);
    const QString message = m_nmerkki->startMessage(messageText());
    // The box is written only when the nickname changed the text, which spares a textChanged round
    // through viesti_change() and its checks.
    if (message != messageText())
        setMessageText(message);
}

void gsm::loadSendLog() { loadSendLogFile(sendLog(), sendLogPath()); }

void gsm::clearMarksAndSaveDirectory() { m_ui.grid->closeDown(); }

void gsm::saveSendLog() { saveSendLogFile(sendLog(), sendLogPath()); }

// Each pointer is nulled after deleting, so a second call deletes nothing twice. log_Click() and
// the settings menu make fresh dialogs afterwards.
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
        // show(), raise() and activateWindow() together bring an already open dialog to the front
        // and give it the keyboard.
        m_TCPIP->show();
        m_TCPIP->raise();
        m_TCPIP->activateWindow();
        return;
    }
    // Unload and load again: the new profile's values, enabled controls and
    // panels, and the serial port configured from them.
    delete m_asetukset;
    m_asetukset = new asetukset(*m_Comm1, this);
    // The fresh dialog reads the profile that SelectProfile has just stored. The old dialog's
    // helpRequested connection went with it, so it is made again here.
    connect(m_asetukset, &asetukset::helpRequested, this, [this] { showHelpFor(m_asetukset); });
    m_asetukset->show();
    m_asetukset->raise();
    m_asetukset->activateWindow();
}

void gsm::log_Click()
{
    // The log viewer is made once over the shared send log and reused while it is loaded.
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
    // run() returns the message as the dialog leaves it. Unchanged text leaves the box alone.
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

void gsm::poista_Click() { m_ui.grid->poista_Click(); }

void gsm::tuo_Click()
{
    // This chooser ignores the filter argument. QFileDialog returns an empty name when the user
    // cancels, and that name goes to importContacts as it is.
    importContacts(*m_ui.grid, this, [this](QString*) {
        return QFileDialog::getOpenFileName(this, contactFileTexts().importTitle, QString(),
                                            contactFileTexts().fileTypes);
    });
}

void gsm::vie_Click()
{
    // Here the filter pointer goes on to the dialog, which writes the chosen type, CSV or vCard,
    // into it.
    exportContacts(*m_ui.grid, [this](QString* filter) {
        const ContactFileTexts& t = contactFileTexts();
        // The replace question is asked through the program's message box.
        return QFileDialog::getSaveFileName(this, t.exportTitle, QString(),
                                            t.csvType + QStringLiteral(";;") + t.vcardType, filter,
                                            QFileDialog::DontConfirmOverwrite);
    });
}

void gsm::merkitse_Click()
{
    // Marks only when a finished send has left a result. The same test drives
    // updateResendCommands(), so a click on a stale button does nothing.
    if (m_send && m_send->driver().hasSendResult() && !sendRunning())
        markNotAccepted(*m_ui.grid, m_send->driver().notAccepted());
}

void gsm::updateResendCommands()
{
    // Before any send, m_send is null, so both mark commands stay disabled.
    const bool available = m_send && m_send->driver().hasSendResult() && !sendRunning();
    m_ui.merkitse->setEnabled(available);
    m_ui.pane->merkitse()->setEnabled(available);
}

void gsm::lähetä_Click()
{
    send().lähetä_Click();
    updateResendCommands();
    // cancelSendAndClose() sets m_closeAfterSend while the driver's call is still in progress.
    // Closing then waits until that call has returned.
    if (m_closeAfterSend) {
        m_closeAfterSend = false;
        close();
    }
}

bool gsm::sendRunning() const { return m_send && m_send->driver().state() == SendDriver::State::Sending; }

void gsm::cancelSendAndClose()
{
    // A second close request during the same send changes nothing.
    if (m_closeAfterSend)
        return;
    qCInfo(lcSend) << "the window is closing: the running send is cancelled first";
    m_closeAfterSend = true;
    // A call that cannot be cancelled (its button disabled) is waited for.
    if (m_ui.pane->nappi()->isEnabled())
        send().nappi_Click();
}

void gsm::closeUnattended()
{
    // Without a running send the window closes at once; with one, it closes only after the send is
    // cancelled.
    if (sendRunning())
        cancelSendAndClose();
    else
        close();
}

void gsm::setSendSafeCommandsEnabled(bool enabled)
{
    // The log, help, about and mark items are not listed, so they keep their state. merkitse
    // follows updateResendCommands() instead.
    for (QAction* item : {m_ui.asetu, m_ui.tcp, m_ui.dms, m_ui.gsm, m_ui.puhelin, m_ui.molähetys, m_ui.omatasetukset,
                          m_ui.nimmari, m_ui.poista, m_ui.tuo, m_ui.vie, m_ui.lope, m_ui.vakioviestit})
        item->setEnabled(enabled);
    // Settings dialogs left open write their profile and set up the serial
    // port when confirmed.
    for (QWidget* dialog : {static_cast<QWidget*>(m_asetukset), static_cast<QWidget*>(m_TCPIP)})
        if (dialog)
            dialog->setEnabled(enabled);
}

MainWindowSend& gsm::send()
{
    // Made on first use and kept for the window's life. Its constructor takes comm1() and the
    // progress panel, so the serial port must exist by then.
    if (!m_send)
        m_send = std::make_unique<MainWindowSend>(*this);
    return *m_send;
}
