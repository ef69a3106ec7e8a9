#pragma once
#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

// The About box: the program's picture, the ownership notice and the version.
// At start-up it is the splash screen, at its design height, so its OK button
// lies below the lower edge; from the menu it is shown tall enough for the button.
class tietoa : public QDialog {
    Q_OBJECT
public:
    explicit tietoa(QWidget* parent = nullptr);

    // The label's text: ownership notice, CR, year range, space, version text.
    QString aboutText() const { return m_aboutText; }

    // Shows the box centred on the screen without making it modal.
    void showSplash();
    // Makes the OK button visible and shows the box modally.
    void showWithButton();

    void Command3D1_Click();

private:
    void Form_Load();
    void centreOnScreen();

    QString m_aboutText;
    QFrame* m_Panel3D2;
    QLabel* m_Picture2;
    QLabel* m_Label1;
    QPushButton* m_Command3D1;
};
