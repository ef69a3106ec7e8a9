#pragma once
#include "settings/SettingsControlTexts.h"

#include <QDialog>
#include <array>

class Comm1;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The communication settings dialog. It edits the serial, timing, prefix, modem
// and service-centre values of the active profile file, and while the program
// runs its boxes are the running copy of those values: the transports read them
// through controlTexts(). Loading it configures the serial port.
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

    SettingsControlTexts controlTexts() const;
    // The profile file the last load read: data folder + "Asetustiedosto".
    QString settingsPath() const { return m_settingsPath; }

signals:
    void helpRequested();

private:
    void Form_Load();
    void buildForm();

    Comm1& m_comm;
    QString m_settingsPath;

    QGroupBox* m_Frame3D2 = nullptr;
    QLabel* m_Label4 = nullptr;
    QComboBox* m_portti = nullptr;
    QLabel* m_Label5 = nullptr;
    QComboBox* m_nopeus = nullptr;
    QGroupBox* m_Frame3D6 = nullptr;
    std::array<QRadioButton*, 4> m_vuonohjaus{};
    QGroupBox* m_Frame3D5 = nullptr;
    std::array<QRadioButton*, 5> m_pariteetti{};
    QGroupBox* m_Frame3D3 = nullptr;
    std::array<QRadioButton*, 5> m_datab{};
    QGroupBox* m_Frame3D4 = nullptr;
    std::array<QRadioButton*, 3> m_stopb{};

    QFrame* m_panel1 = nullptr;
    QGroupBox* m_Frame3D1 = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_soitto = nullptr;
    QLabel* m_Label2 = nullptr;
    QLineEdit* m_katko1 = nullptr;
    QLineEdit* m_katko2 = nullptr;
    QLabel* m_Label3 = nullptr;
    QLineEdit* m_alustus = nullptr;
    QLabel* m_Label6 = nullptr;
    QLineEdit* m_Aikakatkaisu = nullptr;
    QLabel* m_sekunnissa = nullptr;
    QLabel* m_Label10 = nullptr;
    QLineEdit* m_viive = nullptr;
    QLabel* m_Label9 = nullptr;
    QLabel* m_Label8 = nullptr;
    QLineEdit* m_odota = nullptr;
    QLabel* m_Label11 = nullptr;
    QLabel* m_Label7 = nullptr;
    QLineEdit* m_etu = nullptr;

    QFrame* m_panel2 = nullptr;
    QLabel* m_sanomakeskus = nullptr;
    QLabel* m_label13 = nullptr;
    std::array<QRadioButton*, 4> m_Option3D1{};
    std::array<QLineEdit*, 4> m_keskus{};
    std::array<QLineEdit*, 4> m_numero{};

    QPushButton* m_OK = nullptr;
    QPushButton* m_Peruuta = nullptr;
    QPushButton* m_Command1 = nullptr;
};
