#pragma once
#include <QDialog>
#include <QStringList>

#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

// The standard messages dialog: the 100 messages of "vakiot.dat", eight rows at
// a time, editable, one of them selectable. The file is read at the first
// showing; the messages, the selection, the scroll position and the row colours
// stay while the program runs. "&Valitse" writes all 100 messages and puts the
// selected one behind the nickname prefix; "&Sulje" closes without writing.
//
// The dialog does not touch the main window: it is given the message text and
// hands back the text the message box should hold afterwards. The counter uses
// the program's length rule (which knows the profile and the sender number).
class vakiov : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRows = 8;

    explicit vakiov(const QString& dataFolder, QWidget* parent = nullptr);

    // Loads on the first call, shows the dialog modally and returns the message
    // text after it closes (changed only by "&Valitse" with a selection).
    QString run(const QString& message);

    const QString& message() const { return m_message; }
    void setMessage(const QString& message) { m_message = message; }
    const QStringList& messages() const { return m_store; }
    int selectedSlot() const { return m_selected; }

public slots:
    // Reads the file once; also run by the first showing.
    void Form_Load();
    void hissi_change();
    void text1_Click(int row);
    void text1_Change(int row);
    void text1_GotFocus(int row);
    void Command3D1_Click();
    void Command3D2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int rowOf(QObject* watched) const;
    void setRowSelected(int row, bool selected);
    // Applies the length rule to a row (may warn and cut it) and returns the
    // counter text.
    QString counterFor(int row);

    QString m_dataFolder;
    QString m_message;
    bool m_loaded = false;
    QStringList m_store;
    int m_selected = -1;
    std::array<bool, kRows> m_rowSelected{};

    QFrame* m_panel;
    std::array<QLineEdit*, kRows> m_text1{};
    QScrollBar* m_hissi;
    QLabel* m_label4;
    QPushButton* m_valitse;
    QPushButton* m_sulje;
};
