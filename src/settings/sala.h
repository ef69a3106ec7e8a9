#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The password prompt of a TCP/IP send when no password is stored. Its box
// holds the password the gateway is given; it keeps the text until the next
// send empties it. The texts are the same in both editions.
class sala : public QDialog {
    Q_OBJECT
public:
    explicit sala(QWidget* parent = nullptr);
    ~sala() override;

    // Puts the input focus in the password box.
    void Form_Activate();
    // Hides the form; the typed text stays in the box.
    void OK_Click();
    // Empties the box, then hides the form.
    void Peruuta_Click();

    // The window title and the label of the box, for a prompt that asks for
    // something else than the gateway's password (a SIM's PIN).
    void setPromptTexts(const QString& title, const QString& label);

    QString password() const;
    void setPassword(const QString& password);
    void clearPassword();

    // Closing the window or pressing Escape counts as "&Peruuta".
    void reject() override;

protected:
    bool event(QEvent* e) override;

private:
    QLabel* m_l = nullptr;
    QLineEdit* m_salasana = nullptr;
    QPushButton* m_OK = nullptr;
    QPushButton* m_Peruuta = nullptr;
};
