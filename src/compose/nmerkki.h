#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The nickname dialog. Loaded once at start-up (which reads the stored
// nickname) and then only shown and hidden; the box keeps what was typed last,
// also after "&Peruuta". The dialog does not touch the main window: it is given
// the message text and hands back the text the message box should hold.
class nmerkki : public QDialog {
    Q_OBJECT
public:
    // Reads the nickname from the index file.
    explicit nmerkki(const QString& indexFile, QWidget* parent = nullptr);

    // The message box text at start-up: nickname + "/" when a nickname is
    // stored, otherwise the given text unchanged.
    QString startMessage(const QString& message) const;

    // Shows the dialog modally for the given message text and returns the text
    // the message box should hold afterwards.
    QString run(const QString& message);

    QString nickname() const;
    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }

public slots:
    // Stores the nickname, puts it in front of the message, hides the dialog.
    void OK_Click();
    // Hides the dialog; nothing is stored and the message stays.
    void Peruuta_Click();

private:
    void Form_Load();

    QString m_indexFile;
    QString m_message;
    QLabel* m_label;
    QLineEdit* m_nimimerkki;
    QPushButton* m_ok;
    QPushButton* m_peruuta;
};
