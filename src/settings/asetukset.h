#pragma once
#include "settings/SettingsControlTexts.h"

#include <QDialog>
#include <QList>

#include <array>
#include <utility>
#include <vector>

class Comm1;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
struct ProfileSettings;

// The communication settings dialog. It edits the serial, timing, prefix, modem
// and service-centre values of the active profile file, and while the program
// runs its boxes are the running copy of those values: the transports read them
// through controlTexts(). Loading it configures the serial port. The reading and
// writing of the profile file is ProfileSettings'; the dialog only shows a value
// in its controls and makes one of them.
//
// The form is loaded (constructed) hidden; the main window shows it modeless
// and destroys and rebuilds it on every profile change except TCP/IP.
class asetukset : public QDialog {
    Q_OBJECT
public:
    explicit asetukset(Comm1& comm, QWidget* parent = nullptr);
    ~asetukset() override;

    // Reads the active profile file into the controls and configures the serial
    // port; a step that fails is skipped.
    void LoadSettingsDialog();
    // Writes every value to the profile file, hides the form and loads it again.
    void OK_Click();
    // Hides the form; the edits stay in the controls until the next load.
    void Peruuta_Click();
    // Asks the main window to open the help file.
    void Command1_Click();
    // Tries the port with the values the controls hold (not the saved file) and
    // shows what the device answered; cancellable, changes no file.
    void testaa_Click();

    // The texts of the controls as they stand, edits included.
    SettingsControlTexts controlTexts() const;
    // The profile file the last load read: data folder + "Asetustiedosto".
    QString settingsPath() const { return m_settingsPath; }

signals:
    void helpRequested();

private:
    void Form_Load();
    void buildForm();
    // The profile value the controls show.
    ProfileSettings settingsOfControls() const;
    // Each text box and the text of `settings` it shows.
    std::vector<std::pair<QLineEdit*, QString*>> textBoxes(ProfileSettings& settings) const;
    // The port list: COM1..COM4, then the machine's serial devices.
    void fillPortList();
    // Warns when the port the controls name cannot be opened.
    void warnAboutPort(const QString& portti);

    Comm1& m_comm;
    QString m_settingsPath;

    QComboBox* m_portti = nullptr;
    QComboBox* m_nopeus = nullptr;
    QLabel* m_porttiKuvaus = nullptr; // what the system tells of the chosen port
    bool m_atProfile = false;         // the last load read "at.ini"
    std::array<QRadioButton*, 4> m_vuonohjaus{};
    std::array<QRadioButton*, 5> m_pariteetti{};
    std::array<QRadioButton*, 5> m_datab{};
    std::array<QRadioButton*, 3> m_stopb{};

    QFrame* m_panel1 = nullptr;
    QLineEdit* m_soitto = nullptr;
    QLineEdit* m_katko1 = nullptr;
    QLineEdit* m_katko2 = nullptr;
    QLineEdit* m_alustus = nullptr;
    QLineEdit* m_Aikakatkaisu = nullptr;
    QLineEdit* m_viive = nullptr;
    QLineEdit* m_odota = nullptr;
    QLineEdit* m_etu = nullptr;
    QLineEdit* m_viestikeskus = nullptr;
    QList<QWidget*> m_notForPhone; // modem commands, delay and sender prefix: hidden in the AT profile
    QList<QWidget*> m_phoneOnly;   // the service centre row: shown only in the AT profile
    QPushButton* m_testaa = nullptr;

    QFrame* m_panel2 = nullptr;
    std::array<QRadioButton*, 4> m_Option3D1{};
    std::array<QLineEdit*, 4> m_keskus{};
    std::array<QLineEdit*, 4> m_numero{};
};
