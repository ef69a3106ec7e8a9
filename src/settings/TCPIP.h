#pragma once
#include "settings/SettingsControlTexts.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct ProfileSettings;

// The TCP/IP settings dialog: gateway server, user name, sender number prefix,
// and whether the password is stored, all in "tcp.ini" of the data folder. Its
// boxes are also the running copy of these values for the gateway send. The
// texts are the same in both editions.
class TCPIP : public QDialog {
    Q_OBJECT
public:
    explicit TCPIP(QWidget* parent = nullptr);
    ~TCPIP() override;

    // Reads server, prefix and user name from "tcp.ini"; leaves the password
    // box and the check box alone.
    void LoadTcpDialog();
    // Stores the values and "VersioId", hides the form and loads it again.
    void OK_Click();
    // Hides the form; the boxes keep their edits.
    void Peruuta_Click();
    // Puts the input focus in the server box.
    void Form_Activate();
    // Tries the gateway with the server, user name and password as typed (an
    // empty password box uses the stored password); shows each step's result
    // and time. Cancellable; changes no file. The button is there only when the
    // program installed a TCP/IP connection test.
    void testaa_Click();

    // Empties the password box; done every time the dialog is opened from the
    // menu, so a password is never on show.
    void clearPassword();

    TcpipControlTexts controlTexts() const;
    // data folder + "tcp.ini"
    static QString tcpIniPath();

protected:
    bool event(QEvent* e) override;

private:
    // Server, user name and prefix as the boxes hold them.
    ProfileSettings settingsOfControls() const;

    QLabel* m_l = nullptr;
    QLineEdit* m_palvelin = nullptr;
    QLabel* m_Label7 = nullptr;
    QLineEdit* m_käyttäjänimi = nullptr;
    QLabel* m_Label1 = nullptr;
    QLineEdit* m_salasana = nullptr;
    QLabel* m_Label2 = nullptr;
    QLineEdit* m_etu = nullptr;
    QCheckBox* m_talleta = nullptr;
    QPushButton* m_OK = nullptr;
    QPushButton* m_Peruuta = nullptr;
    QPushButton* m_testaa = nullptr;
};
