#pragma once
#include <QWidget>

class QListView;
class QModelIndex;
class QPushButton;
class SendLog;

// The log window: a modeless view of the send log. Lines added while it is open
// appear at their sorted places; deletions change the list in memory only, the
// file is written when the program closes.
class Loki : public QWidget {
    Q_OBJECT
public:
    explicit Loki(SendLog& log, QWidget* parent = nullptr);

public slots:
    // "&Poista": asks about every selected line from top to bottom and removes
    // the ones answered Yes.
    void Command3D1_Click();
    // Shows the current line whole, for lines wider than the list.
    void lista_DblClick();
    // "&Sulje": hides the window; the list stays.
    void OK_Click();

private:
    SendLog& m_log;
    QListView* m_lista;
    QPushButton* m_poista;
    QPushButton* m_ok;
};

// Start-up: adds the lines of "loki.txt" to the log. A missing or unreadable file
// leaves the log as it was, without a message.
void loadSendLogFile(SendLog& log, const QString& path);

// Closing: writes the log to "loki.txt", taking in first the lines another
// program appended meanwhile (SendLog::saveShared). A failed write is reported
// to the user and leaves the old file whole. Returns whether the file was written.
bool saveSendLogFile(SendLog& log, const QString& path);
