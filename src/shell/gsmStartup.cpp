// The main window's start-up and closing sequence.
#include "directory/RecipientGrid.h"
#include "log/SendLog.h"
#include "platform/Clock.h"
#include "platform/DataFile.h"
#include "platform/DesktopServices.h"
#include "platform/HelpViewer.h"
#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "platform/SingleInstance.h"
#include "platform/WindowsDirectory.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "shell/DataFolderSetup.h"
#include "shell/ShellTexts.h"
#include "shell/Startup.h"
#include "shell/StartupFiles.h"
#include "shell/gsm.h"
#include "shell/tietoa.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace {
// Key for the sender field in the index file's main section. Start-up reads it and closing writes
// it, so the number typed last is back in the field at the next start.
const QString kSenderKey = QStringLiteral("lähettäjä");
} // namespace

// The splash stays up through every step below, and each early return hides it first. The
// single-instance check runs before any settings file is read, so a second copy ends having
// written nothing.
gsm::LoadResult gsm::Form_Load()
{
    setCaptions();

    // The About box is the splash screen for the first two seconds.
    if (!m_tietoa)
        m_tietoa = new tietoa(this);
    // Set before the splash is shown; Form_Activate uses it once after m_loaded is set and then
    // clears it.
    m_firstActivation = true;
    m_tietoa->showSplash();
    WaitSeconds(2);

    // Returning here leaves m_loaded false, so Form_Unload does nothing and no file is written.
    if (singleInstance().anotherInstanceRunning()) {
        m_tietoa->hide();
        return LoadResult::AnotherInstance;
    }
    // A later start of another copy raises this window instead.
    singleInstance().setActivationHandler([this] { raiseMainWindow(); });
    reportInstanceProblem();

    AppPaths located = locateAppPaths(windowsDirectory());
    // When the data folder cannot be settled the paths are never set, and start-up ends as Failed.
    if (!settleDataFolder(located)) {
        m_tietoa->hide();
        return LoadResult::Failed;
    }
    setAppPaths(located);
    const AppPaths& paths = appPaths();
    reportUnreadableStartupFiles(paths);
    m_helpFile = helpFileIn(paths.dataFolder, shellTexts().helpLanguage);
    m_ui.tcp->setVisible(tcpProfileAvailable(paths.dataFolder));
    // The profile named under "Asetustiedosto" gets the check mark before the note and the dialogs
    // that depend on it are set up.
    checkProfileItem(
        profileForStoredName(ReadSetting(kMainSection, QStringLiteral("Asetustiedosto"), paths.indexFile)));
    updateNote();

    loadSettingsDialogs();
    resetDirectoryPage();

    const FileSizeQuery directory = queryFileSize(paths.dataFolder + QStringLiteral("vastaan.dat"));
    // Only a failed size query ends start-up. Every later step runs through runSkippingOnError, so
    // a failing one is skipped and start-up goes on. The scroll range is set from the file size
    // before the first page is loaded.
    if (directory.status == FileSizeQuery::Failed) {
        // A directory file that start-up has already named as unreadable is not
        // reported a second time.
        if (dataFileRefusal(paths.dataFolder + QStringLiteral("vastaan.dat")) == 0)
            showMessage(directory.error, MsgIcon::Exclamation);
        m_tietoa->hide();
        return LoadResult::Failed;
    }
    runSkippingOnError(lcStartup, "directory scroll range",
                       [&] { m_ui.grid->VScroll1()->setMaximum(directoryScrollMaximum(directory.size)); });
    runSkippingOnError(lcStartup, "first directory page", [&] { loadFirstDirectoryPage(); });
    runSkippingOnError(lcStartup, "stored sender number",
                       [&] { m_ui.lähettäjä->setText(ReadSetting(kMainSection, kSenderKey, paths.indexFile)); });
    runSkippingOnError(lcStartup, "nickname dialog", [&] { loadNicknameDialog(); });
    runSkippingOnError(lcStartup, "message focus", [&] { m_ui.viesti->setFocus(); });
    runSkippingOnError(lcStartup, "hiding the splash", [&] { m_tietoa->hide(); });
    runSkippingOnError(lcStartup, "send log", [&] { loadSendLog(); });

    // Only a complete start-up sets this; it enables first-activation handling and the closing
    // sequence.
    m_loaded = true;
    return LoadResult::Running;
}

// The specific problem text is wrapped in the general instance-check message. With no problem
// nothing is shown, and in every case start-up continues.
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
    // Activations after the first leave the selection alone.
    if (!m_firstActivation)
        return;
    // Selects from the caret to the end of the line, so typing replaces the text
    // after a nickname prefix.
    sendKeystroke(focusWidget(), Qt::Key_End, Qt::ShiftModifier);
    m_firstActivation = false;
}

void gsm::Form_Unload()
{
    // The guard makes closing run at most once and only after a completed start-up, although both
    // closeEvent and the process-exit hook call it.
    if (!m_loaded || m_unloaded)
        return;
    m_unloaded = true;
    // A failed write is reported, and closing still continues. The directory, the log and the
    // dialogs follow, and ended() comes last.
    if (!WriteSetting(kMainSection, kSenderKey, m_ui.lähettäjä->text(), appPaths().indexFile))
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
    // The send reads the directory file, the log and the serial port that
    // closing writes and shuts: it is cancelled first, if the user agrees, and
    // the window closes once its hang-up is done.
    if (sendRunning()) {
        // Ignoring keeps the window open. The question is not asked again once a close is already
        // pending. sendRunning is checked again because the send may have ended while the question
        // was shown.
        event->ignore();
        if (!m_closeAfterSend &&
            showMessage(shellTexts().closeDuringSend, MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::Yes &&
            sendRunning())
            cancelSendAndClose();
        return;
    }
    Form_Unload();
    event->accept();
}

bool gsm::event(QEvent* event)
{
    const bool handled = QMainWindow::event(event);
    // Activations before start-up has finished are ignored.
    if (event->type() == QEvent::WindowActivate && m_loaded)
        Form_Activate();
    return handled;
}

void gsm::raiseMainWindow()
{
    // A minimized window is restored first, since raising it alone would leave it minimized.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}
