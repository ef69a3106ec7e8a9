#pragma once
#include "compose/RemainingChars.h"
#include "settings/Profiles.h"
#include "settings/SettingsControlTexts.h"
#include "shell/MainWindowControls.h"

#include <QMainWindow>

#include <memory>

class Comm1;
class Loki;
class MainWindowSend;
class SalaPasswordPrompt;
class TCPIP;
class asetukset;
class QFrame;
class nmerkki;
class tietoa;
class vakiov;

// The main window: the message box, the recipient grid, the sender number, the
// send / quit / help buttons, the hidden progress panel and the menus. It runs
// the program's start-up and closing (gsmStartup.cpp); its controls are laid
// out by MainWindowControls.
class gsm : public QMainWindow, private MessageLengthContext {
    Q_OBJECT
public:
    enum class LoadResult {
        Running,         // the window is ready to be shown
        AnotherInstance, // another copy runs; this one ends having written nothing
        Failed,          // the directory file could not be examined; ends without saving
    };

    explicit gsm(QWidget* parent = nullptr);
    ~gsm() override;

    // Start-up: splash, single-instance rule, settings files, check-marked
    // profile, dialogs, grid, sender number, log. The caller ends the process
    // unless the result is Running.
    LoadResult Form_Load();
    // First activation only: Shift+End in the focused control.
    void Form_Activate();
    // Closing: stores the sender number, clears the marks, saves the log,
    // unloads the dialogs and emits ended().
    void Form_Unload();

    // Switches the active profile: check mark, "Asetustiedosto", its settings
    // dialog, and the message counter (the TCP profile shortens the message).
    void SelectProfile(Profile profile);

    // What the send and the dialogs read and drive.
    QString messageText() const;                  // the message, line breaks as CR LF
    void setMessageText(const QString& crlfText); // raises viesti_change
    QString senderText() const override;          // the sender field as typed
    Profile checkedProfile() const;
    Comm1& comm1() const; // the serial component, made with the window
    RecipientGrid* recipientGrid() const { return m_ui.grid; }
    ProgressPanel* pane() const { return m_ui.pane; }
    // The background panel the open progress panel disables.
    QFrame* paneeli() const { return m_ui.paneeli; }
    // The loaded settings dialogs (null before start-up loads them and after
    // closing) and what the transports read from them.
    asetukset* settingsDialog() const { return m_asetukset; }
    TCPIP* tcpipDialog() const { return m_TCPIP; }
    SettingsControlTexts settingsControlTexts() const;
    TcpipControlTexts tcpipControlTexts() const;

    // Whether a send is under way (the progress panel shows with "&Peruuta").
    bool sendRunning() const;
    // Closes the window when nobody may be there to answer (a repeated request
    // from outside, a session that ends without asking): a running send is
    // cancelled without a question and the window closes once it has ended.
    void closeUnattended();

signals:
    // The closing sequence has run; the process should end.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool tcpChecked() const override;
    void connectControls();
    void setCaptions();
    void checkProfileItem(Profile profile);
    void raiseMainWindow();
    void reportInstanceProblem();
    // Send pressed: runs the send, then closes the window if a close was
    // asked for while it ran.
    void lähetä_Click();
    // Cancels the running send; the window closes once the send has ended.
    void cancelSendAndClose();
    // The commands that would change what a running send reads (the message,
    // the profile and its settings, the directory file) or close the program
    // under it: unavailable while the progress panel shows.
    void setSendSafeCommandsEnabled(bool enabled);

    // Recomputes the counter under the message box, warning about and cutting an
    // over-long message.
    void viesti_change();
    // The note under the message box naming the characters that the checked
    // profile's transport will not carry as typed.
    void updateNote();
    void help_click();
    // Help for one of this program's windows (F1): at the window's topic in
    // the help file, or at the start for the main window and the About box.
    void showHelpFor(const QWidget* window);
    QString helpTopicFor(const QWidget* window) const;
    void miten_Click();
    void tieto_Click();
    void lope_Click();

    // Seams to the other subsystems; each is filled in by the subsystem it names.
    // Creates the serial component Comm1 that the settings dialog and the transports use.
    void createSerialPort();
    // Loads the communication settings dialog and the TCP/IP dialog, hidden.
    void loadSettingsDialogs();
    // Marks the grid page as not loaded (nothing to write back) and sets the mark colour.
    void resetDirectoryPage();
    // Blanks the grid's page buffer and loads the first page of the directory.
    void loadFirstDirectoryPage();
    // Loads the nickname dialog, hidden; it may put the nickname prefix into the message.
    void loadNicknameDialog();
    // Reads the send log file into the log viewer's list.
    void loadSendLog();
    // Writes the page back, clears every mark in the directory file, reloads the page.
    void clearMarksAndSaveDirectory();
    // Writes the log viewer's list back to the send log file.
    void saveSendLog();
    // Unloads the log viewer and the settings dialog.
    void unloadDialogs();
    // Shows the settings dialog of a newly chosen profile (the TCP/IP dialog for TCP).
    void showSettingsDialogForProfile(Profile profile);
    // Shows the send log viewer.
    void log_Click();
    // Shows the nickname dialog modally.
    void nimmari_Click();
    // Shows the standard messages dialog modally.
    void vakioviestit_Click();
    // Deletes the marked recipients from the directory.
    void poista_Click();
    // Import and export of recipients (ContactTransfer.h); the marks for a
    // resend to the recipients of the last send that were not accepted,
    // available from the end of a send until the next one starts.
    void tuo_Click();
    void vie_Click();
    void merkitse_Click();
    void updateResendCommands();
    // The send driver over this window, made at the first use.
    MainWindowSend& send();

    MainWindowControls m_ui;
    bool m_firstActivation = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closeAfterSend = false;
    QString m_helpFile;
    std::shared_ptr<Comm1> m_Comm1;
    std::unique_ptr<MainWindowSend> m_send;
    asetukset* m_asetukset = nullptr;
    TCPIP* m_TCPIP = nullptr;
    std::unique_ptr<SalaPasswordPrompt> m_sala;
    tietoa* m_tietoa = nullptr;
    Loki* m_loki = nullptr;
    nmerkki* m_nmerkki = nullptr;
    vakiov* m_vakiov = nullptr;
};
