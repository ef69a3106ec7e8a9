#pragma once
#include "compose/RemainingChars.h"
#include "settings/Profiles.h"
#include "settings/SettingsControlTexts.h"

#include <QMainWindow>

#include <memory>

class Comm1;
class Loki;
class MainWindowSend;
class SalaPasswordPrompt;
class TCPIP;
class asetukset;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class RecipientGrid;
class nmerkki;
class tietoa;
class ProgressPanel;
class vakiov;

// The main window: the message box, the recipient grid's frame, the sender
// number, the send / quit / help buttons, the hidden progress panel and the
// menus. It runs the program's start-up and closing.
class gsm : public QMainWindow, private MessageLengthContext {
    Q_OBJECT
public:
    enum class LoadResult {
        Running,          // the window is ready to be shown
        AnotherInstance,  // another copy runs; this one ends having written nothing
        Failed,           // the directory file could not be examined; ends without saving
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
    void tcp_Click() { SelectProfile(Profile::Tcp); }
    void dms_Click() { SelectProfile(Profile::Dms); }
    void gsm_Click() { SelectProfile(Profile::Gsm); }
    void molähetys_Click() { SelectProfile(Profile::Dtp); }
    void omatasetukset_Click() { SelectProfile(Profile::Own); }

    // Recomputes the counter under the message box, warning about and cutting an
    // over-long message.
    void viesti_change();

    void help_click();
    // Help for one of this program's windows (F1): at the window's topic in
    // the help file, or at the start for the main window and the About box.
    void showHelpFor(const QWidget* window);
    QString helpTopicFor(const QWidget* window) const;
    void Command3D4_Click() { help_click(); }
    void miten_Click();
    void tieto_Click();
    void lope_Click();
    void Command3D3_Click() { lope_Click(); }

    // Values other windows read.
    QString messageText() const;                 // the message, line breaks as CR LF
    void setMessageText(const QString& crlfText);  // raises viesti_change
    QString senderText() const override;         // the sender field as typed
    bool tcpChecked() const override;
    Profile checkedProfile() const;
    QAction* profileItem(Profile profile) const;
    bool sendCancelFlag() const { return m_sendCancel; }
    void setSendCancelFlag(bool on) { m_sendCancel = on; }
    QString helpFile() const { return m_helpFile; }
    bool firstActivationPending() const { return m_firstActivation; }
    // The serial port; exists once createSerialPort() has made it.
    Comm1& comm1() const;
    bool hasComm1() const { return bool(m_Comm1); }
    // The send driver over this window, made at the first use.
    MainWindowSend& send();
    // The loaded settings dialogs (null before start-up loads them and after
    // closing) and what the transports read from them.
    asetukset* settingsDialog() const { return m_asetukset; }
    TCPIP* tcpipDialog() const { return m_TCPIP; }
    SettingsControlTexts settingsControlTexts() const;
    TcpipControlTexts tcpipControlTexts() const;

    // Controls other subsystems drive.
    QFrame* paneeli() const { return m_paneeli; }
    QPlainTextEdit* viesti() const { return m_viesti; }
    QLineEdit* lähettäjä() const { return m_lähettäjä; }
    QPushButton* lähetä() const { return m_lähetä; }
    QPushButton* Command3D5() const { return m_Command3D5; }
    QPushButton* Command3D2() const { return m_Command3D2; }
    QPushButton* Command3D1() const { return m_Command3D1; }
    QFrame* Panel3D2() const { return m_Panel3D2; }
    QScrollBar* VScroll1() const { return m_VScroll1; }
    // The recipient grid in Panel3D2 (text1, VScroll1) and its directory file.
    RecipientGrid* recipientGrid() const { return m_grid; }
    ProgressPanel* pane() const { return m_pane; }
    QListWidget* List1() const { return m_List1; }
    QPushButton* nappi() const { return m_nappi; }
    QProgressBar* status() const { return m_status; }
    QLabel* sta() const { return m_sta; }
    QListWidget* sortti() const { return m_sortti; }
    tietoa* aboutBox() const { return m_tietoa; }

signals:
    // The closing sequence has run; the process should end.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    void setCaptions();
    void setLabel4(const QString& text);
    void checkProfileItem(Profile profile);
    void raiseMainWindow();
    void reportInstanceProblem();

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
    // Sends the message to the marked recipients.
    void lähetä_Click();
    // The progress panel's button: cancels a running send, or closes the panel.
    void nappi_Click();


    bool m_firstActivation = false;
    bool m_sendCancel = false;
    bool m_loaded = false;
    bool m_unloaded = false;
    QString m_helpFile;
    std::shared_ptr<Comm1> m_Comm1;
    std::unique_ptr<MainWindowSend> m_send;
    asetukset* m_asetukset = nullptr;
    TCPIP* m_TCPIP = nullptr;
    std::unique_ptr<SalaPasswordPrompt> m_sala;

    QFrame* m_paneeli = nullptr;
    QLabel* m_Label1 = nullptr;
    QFrame* m_Panel3D1 = nullptr;
    QPlainTextEdit* m_viesti = nullptr;
    QLabel* m_versio = nullptr;
    QLabel* m_Label4 = nullptr;
    QPushButton* m_Command3D5 = nullptr;
    QPushButton* m_Command3D2 = nullptr;
    QPushButton* m_Command3D1 = nullptr;
    QFrame* m_Panel3D2 = nullptr;
    QScrollBar* m_VScroll1 = nullptr;
    RecipientGrid* m_grid = nullptr;
    QLabel* m_Label5 = nullptr;
    QFrame* m_Panel3D3 = nullptr;
    QLineEdit* m_lähettäjä = nullptr;
    QPushButton* m_lähetä = nullptr;
    QPushButton* m_Command3D3 = nullptr;
    QPushButton* m_Command3D4 = nullptr;
    ProgressPanel* m_pane = nullptr;
    QListWidget* m_List1 = nullptr;
    QPushButton* m_nappi = nullptr;
    QProgressBar* m_status = nullptr;
    QLabel* m_sta = nullptr;
    QListWidget* m_sortti = nullptr;

    QMenu* m_TiedostoMenu = nullptr;
    QMenu* m_asetuMenu = nullptr;
    QMenu* m_apuaMenu = nullptr;
    QAction* m_Tiedosto = nullptr;
    QAction* m_asetu = nullptr;
    QAction* m_tcp = nullptr;
    QAction* m_dms = nullptr;
    QAction* m_gsm = nullptr;
    QAction* m_molähetys = nullptr;
    QAction* m_omatasetukset = nullptr;
    QAction* m_nimmari = nullptr;
    QAction* m_poista = nullptr;
    QAction* m_log = nullptr;
    QAction* m_viiva = nullptr;
    QAction* m_lope = nullptr;
    QAction* m_vakioviestit = nullptr;
    QAction* m_apua = nullptr;
    QAction* m_help = nullptr;
    QAction* m_miten = nullptr;
    QAction* m_viiva2 = nullptr;
    QAction* m_tieto = nullptr;

    tietoa* m_tietoa = nullptr;
    Loki* m_loki = nullptr;
    nmerkki* m_nmerkki = nullptr;
    vakiov* m_vakiov = nullptr;
};
