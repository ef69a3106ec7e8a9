#pragma once
#include "settings/Profiles.h"

class ProgressPanel;
class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMainWindow;
class QPlainTextEdit;
class QPushButton;
class QString;
class RecipientGrid;
struct ShellTexts;

// The main window's controls and menu items at their design places, under the
// object names that the captions, the help and the tests go by. Making them is
// all it does; the window connects them to its handlers. Controls nobody reads
// after they are made (the containers, the separators, the sort list `sortti`)
// are not kept here.
struct MainWindowControls {
    // Sets up `window` (fixed size, design font, icon, title bar buttons) and
    // makes every control of its client area and every item of its menu bar.
    explicit MainWindowControls(QMainWindow& window);

    // The edition's captions; the counter is set by setCounter() and the
    // window's own title by the window.
    void setCaptions(const ShellTexts& texts);
    // The counter `Label4` under the message box, right-aligned to its design edge.
    void setCounter(const QString& text);
    // The note `huomautus` on the counter's line, left of the counter, naming
    // the characters that will not arrive as typed; hidden when `text` is
    // empty. A note longer than its room is cut with "…" and shown whole as
    // its tooltip.
    void setNote(const QString& text);
    QAction* profileItem(Profile profile) const;

    QFrame* paneeli;
    QLabel* Label1;
    QPlainTextEdit* viesti;
    QLabel* versio;
    QLabel* Label4;
    QLabel* huomautus;
    QPushButton* Command3D5;
    QPushButton* Command3D2;
    QPushButton* Command3D1;
    // The recipient grid in `Panel3D2` (its boxes `text1` and scroll bar `VScroll1`).
    RecipientGrid* grid;
    QLabel* Label5;
    QLineEdit* lähettäjä;
    QPushButton* lähetä;
    QPushButton* Command3D3;
    QPushButton* Command3D4;
    // The progress panel, outside the visible area until a send moves it in.
    ProgressPanel* pane;

    QAction* Tiedosto;
    QAction* asetu;
    QAction* tcp;
    QAction* dms;
    QAction* gsm;
    QAction* puhelin; // the AT profile: a phone or USB modem
    QAction* molähetys;
    QAction* omatasetukset;
    QAction* nimmari;
    QAction* poista;
    QAction* tuo;      // import recipients from a file
    QAction* vie;      // export recipients to a file
    QAction* merkitse; // mark the recipients of the last send that were not accepted
    QAction* log;
    QAction* lope;
    QAction* vakioviestit;
    QAction* apua;
    QAction* help;
    QAction* miten;
    QAction* tieto;
};
