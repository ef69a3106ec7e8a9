/*
 * Shows the 100 stored messages through eight line edits beside a scrollbar. m_store holds every
 * slot, and row r shows slot hissi value + r. Editing a row writes it back into m_store and
 * refreshes the counter, which applies the length rule and may cut the row. The file is read once
 * by Form_Load, from run() or the first show. Valitse writes all slots and returns the selected
 * slot's text behind the message prefix.
 */
#include "compose/vakiov.h"

#include "compose/ComposeDialogTexts.h"
#include "compose/Nickname.h"
#include "compose/RemainingChars.h"
#include "compose/StandardMessages.h"
#include "platform/BoxPalette.h"
#include "platform/MessageBox.h"

#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

namespace {

constexpr int kRowMaxLength = 160;
// Highest top slot: 100 - 8 = 92, so the last page shows slots 92 to 99.
constexpr int kLastTop = kStandardMessageCount - vakiov::kRows;

// The selected message's background (light cyan) and the others' (white).
const QColor kSelectedColour(0x00, 0xFF, 0xFF);
const QColor kRowColour(0xFF, 0xFF, 0xFF);

} // namespace

vakiov::vakiov(const QString& dataFolder, QWidget* parent) : QDialog(parent), m_dataFolder(dataFolder)
{
    setObjectName(QStringLiteral("vakiov"));
    setFixedSize(478, 240);
    // Filled with 100 empty slots before any load, so text1_Change can index any slot even when
    // the file is missing.
    for (int k = 0; k < kStandardMessageCount; ++k)
        m_store.append(QString());

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel3D2"));
    m_panel->setFrameShape(QFrame::Panel);
    m_panel->setFrameShadow(QFrame::Sunken);
    m_panel->setGeometry(12, 14, 453, 148);

    for (int r = 0; r < kRows; ++r) {
        auto* box = new QLineEdit(m_panel);
        box->setObjectName(QStringLiteral("text1"));
        box->setProperty("index", r);
        box->setGeometry(0, 2 + 18 * r, 432, 19);
        box->setMaxLength(kRowMaxLength);
        box->installEventFilter(this);
        // Each row's index is captured, so one slot serves all eight boxes.
        connect(box, &QLineEdit::textChanged, this, [this, r] { text1_Change(r); });
        m_text1[r] = box;
        setRowSelected(r, false);
    }

    m_hissi = new QScrollBar(Qt::Vertical, m_panel);
    m_hissi->setObjectName(QStringLiteral("hissi"));
    m_hissi->setGeometry(432, 2, 18, 145);
    m_hissi->setRange(0, kLastTop);
    m_hissi->setSingleStep(1);
    // A page step of eight scrolls by a whole screen of rows.
    m_hissi->setPageStep(kRows);
    connect(m_hissi, &QScrollBar::valueChanged, this, &vakiov::hissi_change);

    m_label4 = new QLabel(this);
    m_label4->setObjectName(QStringLiteral("Label4"));
    m_label4->setGeometry(215, 164, 250, 16);
    m_label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_valitse = new QPushButton(this);
    m_valitse->setObjectName(QStringLiteral("Command3D1"));
    m_valitse->setGeometry(68, 178, 95, 55);
    m_sulje = new QPushButton(this);
    m_sulje->setObjectName(QStringLiteral("Command3D2"));
    m_sulje->setGeometry(186, 178, 95, 55);
    // Enter in a row is no press of either button.
    m_valitse->setAutoDefault(false);
    m_sulje->setAutoDefault(false);
    connect(m_valitse, &QPushButton::clicked, this, &vakiov::Command3D1_Click);
    connect(m_sulje, &QPushButton::clicked, this, &vakiov::Command3D2_Click);
}

QString vakiov::run(const QString& message)
{
    m_message = message;
    Form_Load();
    exec();
    return m_message;
}

void vakiov::showEvent(QShowEvent* event)
{
    Form_Load();
    QDialog::showEvent(event);
}

void vakiov::Form_Load()
{
    // The guard makes the first call the only one, also when the file was missing. Later showings
    // therefore keep edits, the selection and the scroll position.
    if (m_loaded)
        return;
    m_loaded = true;
    const ComposeDialogTexts& t = composeDialogTexts();
    setWindowTitle(t.standardCaption);
    m_label4->setText(counterFor(0));
    m_valitse->setText(t.chooseButton);
    m_sulje->setText(t.closeButton);
    m_selected = -1;

    bool ok = false;
    const QStringList read = loadStandardMessages(m_dataFolder + kStandardMessagesFileName, &ok);
    if (!ok)
        return; // no file yet: every slot stays empty, the first "&Valitse" creates it
    m_store = read;
    // Fills the eight rows from the loaded slots at the current scroll position.
    hissi_change();
}

void vakiov::hissi_change()
{
    const int top = m_hissi->value();
    for (int r = 0; r < kRows; ++r) {
        // The highlight follows the selected slot, not the row: after scrolling it lands on
        // whichever row now shows that slot, or on none.
        setRowSelected(r, m_selected == top + r);
        QLineEdit* box = m_text1[r];
        const QString text = m_store.at(top + r);
        if (box->text() == text) {
            // Showing a row always applies the length rule, also when its text
            // happens to be the same.
            text1_Change(r);
        } else {
            // A stored message may be longer than the box takes; it is shown
            // whole first so the length rule cuts it with its warning.
            box->setMaxLength(std::max(kRowMaxLength, int(text.size())));
            box->setText(text);
            box->setMaxLength(kRowMaxLength);
        }
    }
}

void vakiov::text1_Change(int row)
{
    // The row's text goes to the slot it currently shows, so edits made while scrolled to 10 land
    // in slots 10 to 17.
    m_store[m_hissi->value() + row] = m_text1[row]->text();
    m_label4->setText(counterFor(row));
}

void vakiov::text1_GotFocus(int row) { m_label4->setText(counterFor(row)); }

void vakiov::text1_Click(int row)
{
    if (m_text1[row]->text().isEmpty())
        return;
    // A second click on the selected row clears the selection.
    if (m_rowSelected[row]) {
        setRowSelected(row, false);
        m_selected = -1;
        return;
    }
    for (int r = 0; r < kRows; ++r)
        if (m_rowSelected[r])
            setRowSelected(r, false);
    setRowSelected(row, true);
    // Storing the slot rather than the row means scrolling does not change which message is
    // chosen.
    m_selected = m_hissi->value() + row;
}

void vakiov::Command3D1_Click()
{
    // Every press saves, also without a selection.
    const QString path = m_dataFolder + kStandardMessagesFileName;
    QString error;
    // A failed save is reported but does not stop the choice below.
    if (!saveStandardMessages(path, m_store, &error))
        showMessage(composeDialogTexts().standardSaveFailed.arg(path, error), MsgIcon::Exclamation, MsgButtons::Ok);
    // Without a selection the dialog stays open after the warning.
    if (m_selected < 0) {
        showMessage(composeDialogTexts().chooseFirst, MsgIcon::Exclamation, MsgButtons::Ok);
        return;
    }
    // Only the body changes: with the message "Matti/hi" and the chosen slot "See you" the result
    // is "Matti/See you".
    m_message = replaceMessageBody(m_message, m_store.at(m_selected));
    accept();
}

void vakiov::Command3D2_Click() { reject(); }

bool vakiov::eventFilter(QObject* watched, QEvent* event)
{
    // rowOf gives -1 for anything other than the eight boxes. The event is handed on to
    // QDialog::eventFilter rather than consumed here, so the boxes still get their focus and
    // clicks.
    const int row = rowOf(watched);
    if (row >= 0) {
        // Focus coming back when the dialog is active again (after a message
        // box closes) is no move to another row; counting then would warn
        // about the same text again and again.
        if (event->type() == QEvent::FocusIn &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason)
            text1_GotFocus(row);
        else if (event->type() == QEvent::MouseButtonRelease)
            text1_Click(row);
    }
    return QDialog::eventFilter(watched, event);
}

int vakiov::rowOf(QObject* watched) const
{
    for (int r = 0; r < kRows; ++r)
        if (m_text1[r] == watched)
            return r;
    return -1;
}

void vakiov::setRowSelected(int row, bool selected)
{
    m_rowSelected[row] = selected;
    m_text1[row]->setPalette(boxPalette(m_text1[row]->palette(), selected ? kSelectedColour : kRowColour));
}

// When the rule cuts the row, the box's textChanged re-enters text1_Change, which counts the cut
// text before this call returns.
QString vakiov::counterFor(int row) { return RemainingChars(*m_text1[row]) + composeDialogTexts().counterSuffix; }
