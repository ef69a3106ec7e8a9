/*
 * Builds the main window's fixed layout of widgets and menus at positions designed in twips, and
 * keeps pointers to them for the window's code. The constructor creates every control with empty
 * texts apart from a few fixed captions; setCaptions later fills in the edition's texts, placing
 * right-aligned labels by their designed right edge. setCounter and setNote share one line under
 * the message box: the note is elided to the room left of the counter, and its full text is kept
 * in the tooltip so it can be fitted again whenever the counter's width changes. profileItem maps
 * a profile to its checkable menu item.
 */
#include "shell/MainWindowControls.h"

#include "directory/RecipientGrid.h"
#include "platform/AppIcon.h"
#include "platform/BoxPalette.h"
#include "platform/Named.h"
#include "platform/Twips.h"
#include "shell/ProgressPanel.h"
#include "shell/ShellTexts.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Background of the message box and the sender field: light cyan.
const QColor kLightCyan(0x00, 0xFF, 0xFF);

// Right edges of the right-aligned auto-size labels, in twips.
constexpr int kVersioRight = 7490;
constexpr int kLabel4Right = 7510;
// The note's left edge (the message box's text) and its least gap to the counter.
constexpr int kNoteLeft = 336;
constexpr int kNoteGap = 120;

// A Panel frame with a Raised or Sunken shadow draws the 3D border; the geometry is absolute,
// since these panels are in no layout.
QFrame* panel3D(QWidget* parent, const char* name, const QRect& rect, QFrame::Shadow shadow)
{
    auto* f = named(new QFrame(parent), name);
    f->setFrameStyle(QFrame::Panel | shadow);
    f->setGeometry(rect);
    return f;
}

QPushButton* button3D(QWidget* parent, const char* name, const QRect& rect)
{
    auto* b = named(new QPushButton(parent), name);
    b->setGeometry(rect);
    return b;
}

// Only the position is set; the size follows the text once setAutoSized or setRightAligned adjusts
// it.
QLabel* autoSizeLabel(QWidget* parent, const char* name, int leftTwips, int topTwips)
{
    auto* l = named(new QLabel(parent), name);
    l->move(twipsToPixels(leftTwips), twipsToPixels(topTwips));
    return l;
}

// An auto-size label keeps its right edge where it was designed.
void setRightAligned(QLabel* label, const QString& text, int rightTwips)
{
    label->setText(text);
    label->adjustSize();
    // The width is known only after adjustSize, so the move comes last: with a right edge of 500
    // pixels and a 60-pixel label, the left edge goes to 440.
    label->move(twipsToPixels(rightTwips) - label->width(), label->y());
}

void setAutoSized(QLabel* label, const QString& text)
{
    label->setText(text);
    label->adjustSize();
}

void tintBackground(QWidget* w) { w->setPalette(boxPalette(w->palette(), kLightCyan)); }

// The window was laid out for an 8-point system font (11 pixels high).
QFont designFont(QFont font)
{
    // A pixel size, unlike a point size, keeps the text at the designed height whatever the
    // screen's DPI.
    font.setPixelSize(11);
    return font;
}

QAction* menuItem(QMenu* menu, const char* name)
{
    // Items start without text; setCaptions or a fixed design caption gives it.
    QAction* a = menu->addAction(QString());
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

// A submenu and the item that opens it, both under `name`.
QAction* submenu(QMenuBar* bar, QMenu* parent, const char* name, QMenu** menu)
{
    *menu = parent ? parent->addMenu(QString()) : bar->addMenu(QString());
    (*menu)->setObjectName(QString::fromUtf8(name));
    (*menu)->menuAction()->setObjectName(QString::fromUtf8(name));
    // The submenu's own item is returned so it can be given text like any other item.
    return (*menu)->menuAction();
}

void separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(QString::fromUtf8(name)); }
} // namespace

MainWindowControls::MainWindowControls(QMainWindow& window)
{
    window.setWindowTitle(QStringLiteral("Lumora"));
    // The dialogs are the window's children and show its icon too.
    window.setWindowIcon(lumoraIcon());
    window.setFont(designFont(window.font()));
    // The flags leave out a maximize button; the fixed-size hint asks Windows for a border that
    // cannot be dragged.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    // The client area; the background panel overlaps it by two pixels on every side.
    auto* client = named(new QWidget(&window), "client");
    // The client area is 7740 by 5880 twips, and controls placed beyond that width are out of
    // sight.
    client->setFixedSize(twipsToPixels(7740), twipsToPixels(5880));
    window.setCentralWidget(client);

    paneeli = panel3D(client, "paneeli", twipsRect(-30, -30, 7785, 5925), QFrame::Raised);

    Label1 = autoSizeLabel(paneeli, "Label1", 336, 216);
    QFrame* Panel3D1 = panel3D(paneeli, "Panel3D1", twipsRect(315, 450, 7185, 1155), QFrame::Sunken);
    viesti = named(new QPlainTextEdit(Panel3D1), "viesti");
    viesti->setGeometry(twipsRect(30, 30, 7125, 1095));
    // Tab moves the focus on instead of typing a tab into the message.
    viesti->setTabChangesFocus(true);
    tintBackground(viesti);
    Label1->setBuddy(viesti);

    // Left edge 0 is only a start: setRightAligned moves the label once it has text.
    versio = autoSizeLabel(paneeli, "versio", 0, 96);
    versio->setAlignment(Qt::AlignRight | Qt::AlignTop);
    Label4 = autoSizeLabel(paneeli, "Label4", 0, 1620);
    Label4->setAlignment(Qt::AlignRight | Qt::AlignTop);
    // There is no room under the counter without moving every control below
    // it, so the note shares the counter's line, under the message box.
    huomautus = autoSizeLabel(paneeli, "huomautus", kNoteLeft, 1620);
    huomautus->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The note stays hidden until setNote gives it a text.
    huomautus->hide();

    Command3D5 = button3D(paneeli, "Command3D5", twipsRect(315, 1860, 3345, 330));
    Command3D2 = button3D(paneeli, "Command3D2", twipsRect(3645, 1860, 1500, 330));
    Command3D1 = button3D(paneeli, "Command3D1", twipsRect(5130, 1860, 2355, 330));

    QFrame* Panel3D2 = panel3D(paneeli, "Panel3D2", twipsRect(300, 2220, 7200, 2220), QFrame::Sunken);
    grid = new RecipientGrid(Panel3D2);

    Label5 = autoSizeLabel(paneeli, "Label5", 336, 4536);
    QFrame* Panel3D3 = panel3D(paneeli, "Panel3D3", twipsRect(2040, 4500, 5445, 285), QFrame::Sunken);
    lähettäjä = named(new QLineEdit(Panel3D3), "lähettäjä");
    lähettäjä->setGeometry(twipsRect(24, 24, 5385, 225));
    lähettäjä->setFrame(false);
    tintBackground(lähettäjä);
    Label5->setBuddy(lähettäjä);

    lähetä = button3D(paneeli, "lähetä", twipsRect(1320, 4890, 1425, 820));
    Command3D3 = button3D(paneeli, "Command3D3", twipsRect(3075, 4890, 1425, 820));
    Command3D4 = button3D(paneeli, "Command3D4", twipsRect(4830, 4890, 1425, 820));

    // The progress panel starts at 7950 twips, beyond the client's 7740-twip width, so it is out
    // of sight.
    pane = new ProgressPanel(client, *paneeli, *Command3D5, window);
    pane->setGeometry(twipsRect(7950, 420, 7230, 4005));

    // Work list of the directory sort, outside the visible area.
    auto* sortti = named(new QListWidget(client), "sortti");
    // The list sorts whatever is put in it; at 8220 twips it lies outside the visible area.
    sortti->setSortingEnabled(true);
    sortti->setGeometry(twipsRect(8220, 5280, 555, 420));

    QMenuBar* bar = window.menuBar();
    QMenu* TiedostoMenu = nullptr;
    QMenu* asetuMenu = nullptr;
    QMenu* apuaMenu = nullptr;
    Tiedosto = submenu(bar, nullptr, "Tiedosto", &TiedostoMenu);
    // "asetu" is a submenu inside "Tiedosto", holding the profile items.
    asetu = submenu(bar, TiedostoMenu, "asetu", &asetuMenu);
    tcp = menuItem(asetuMenu, "tcp");
    dms = menuItem(asetuMenu, "dms");
    gsm = menuItem(asetuMenu, "gsm");
    puhelin = menuItem(asetuMenu, "puhelin");
    molähetys = menuItem(asetuMenu, "molähetys");
    omatasetukset = menuItem(asetuMenu, "omatasetukset");
    // The profile items are checkable so the active profile can carry a check, found through
    // profileItem.
    for (QAction* a : {tcp, dms, gsm, puhelin, molähetys, omatasetukset})
        a->setCheckable(true);
    // Design captions, the same in both editions.
    tcp->setText(QStringLiteral("&TCP/IP"));
    // These two keep their fixed captions; setCaptions gives them no text.
    molähetys->setText(QStringLiteral("&Nokia Cellular Data Card DTP-2"));

    nimmari = menuItem(TiedostoMenu, "nimmari");
    poista = menuItem(TiedostoMenu, "poista");
    tuo = menuItem(TiedostoMenu, "tuo");
    vie = menuItem(TiedostoMenu, "vie");
    merkitse = menuItem(TiedostoMenu, "merkitse");
    // "merkitse" starts disabled.
    merkitse->setEnabled(false);
    log = menuItem(TiedostoMenu, "log");
    separator(TiedostoMenu, "viiva");
    lope = menuItem(TiedostoMenu, "lope");

    // "vakioviestit" is an item on the menu bar itself, with no menu under it.
    vakioviestit = named(bar->addAction(QString()), "vakioviestit");

    apua = submenu(bar, nullptr, "apua", &apuaMenu);
    help = menuItem(apuaMenu, "help");
    miten = menuItem(apuaMenu, "miten");
    separator(apuaMenu, "viiva2");
    tieto = menuItem(apuaMenu, "tieto");

    // With a fixed-size layout the window takes the size of its menu bar and client area and
    // cannot be resized.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void MainWindowControls::setCounter(const QString& text)
{
    setRightAligned(Label4, text, kLabel4Right);
    // The counter's width changes as it counts: the note's room with it.
    setNote(huomautus->toolTip());
}

void MainWindowControls::setNote(const QString& text)
{
    // The tooltip keeps the whole text even when the label shows it shortened.
    huomautus->setToolTip(text);
    if (text.isEmpty()) {
        huomautus->clear();
        huomautus->hide();
        return;
    }
    // With the counter at x 400, an 8-pixel gap and the note at x 22, the room is 370 pixels; a
    // negative room is treated as zero.
    const int room = Label4->x() - twipsToPixels(kNoteGap) - huomautus->x();
    huomautus->setText(huomautus->fontMetrics().elidedText(text, Qt::ElideRight, qMax(room, 0)));
    huomautus->adjustSize();
    huomautus->show();
}

void MainWindowControls::setCaptions(const ShellTexts& t)
{
    pane->setTitle(t.pane);
    setRightAligned(versio, t.versio, kVersioRight);
    setAutoSized(Label1, t.Label1);
    setAutoSized(Label5, t.Label5);
    Command3D5->setText(t.Command3D5);
    Command3D2->setText(t.Command3D2);
    Command3D1->setText(t.Command3D1);
    lähetä->setText(t.lähetä);
    Command3D3->setText(t.Command3D3);
    Command3D4->setText(t.Command3D4);
    Tiedosto->setText(t.Tiedosto);
    asetu->setText(t.asetu);
    dms->setText(t.dms);
    gsm->setText(t.gsm);
    puhelin->setText(t.puhelin);
    omatasetukset->setText(t.omatasetukset);
    nimmari->setText(t.nimmari);
    poista->setText(t.poista);
    tuo->setText(t.tuo);
    vie->setText(t.vie);
    merkitse->setText(t.merkitse);
    // The progress panel's own "merkitse" item gets the same text as the menu's.
    pane->merkitse()->setText(t.merkitse);
    log->setText(t.log);
    lope->setText(t.lope);
    vakioviestit->setText(t.vakioviestit);
    apua->setText(t.apua);
    help->setText(t.help);
    miten->setText(t.miten);
    tieto->setText(t.tieto);
}

QAction* MainWindowControls::profileItem(Profile profile) const
{
    switch (profile) {
    case Profile::Tcp: return tcp;
    case Profile::Dms: return dms;
    case Profile::Gsm: return gsm;
    case Profile::Dtp: return molähetys;
    case Profile::Own: return omatasetukset;
    case Profile::At: return puhelin;
    }
    // A value outside the enumeration falls back to the own-settings item.
    return omatasetukset;
}
