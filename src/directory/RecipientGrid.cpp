#include "directory/RecipientGrid.h"

#include "platform/BoxPalette.h"
#include "platform/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <optional>

namespace {
// Layout in twips, relative to the grid's frame.
constexpr int kFrameWidth = 7200;
constexpr int kFrameHeight = 2220;
constexpr int kRowPitch = 270;
constexpr int kBoxHeight = 285;
struct Column {
    int left, width;
};
constexpr Column kColumns[5] = {{30, 3330}, {3340, 1510}, {4830, 700}, {5525, 700}, {6200, 690}};
constexpr int kScrollLeft = 6900, kScrollWidth = 270, kScrollHeight = 2180;

// The place of box `index` (column * 10 + row) in the box array; the index is
// worked out in int, as everywhere else, and only then made an array position.
size_t position(int index) { return size_t(index); }

// Key codes the handlers work with.
constexpr int kKeyEnter = 13;
constexpr int kKeyUp = 38;
constexpr int kKeyDown = 40;
constexpr int kKeyF2 = 113;
constexpr int kKeyF3 = 114;

int keyCodeOf(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_F2: return kKeyF2;
    case Qt::Key_F3: return kKeyF3;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kKeyEnter;
    case Qt::Key_Down: return kKeyDown;
    case Qt::Key_Up: return kKeyUp;
    default: return 0;
    }
}

int shiftStateOf(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

// The hourglass pointer while the whole file is rewritten.
class BusyPointer {
public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};
} // namespace

RecipientGridBox::RecipientGridBox(RecipientGrid* grid, int index, QWidget* parent)
    : QLineEdit(parent), m_grid(grid), m_index(index)
{
}

void RecipientGridBox::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        m_grid->text1_Click(m_index);
}

// A double-click arrives as a press (the click above, which toggles the row)
// followed by this event, so the group takes the row's new state.
void RecipientGridBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        m_grid->text1_dblclick(m_index);
}

void RecipientGridBox::keyPressEvent(QKeyEvent* event)
{
    const int code = keyCodeOf(event->key());
    if (code != 0 && m_grid->text1_KeyDown(m_index, code, shiftStateOf(event->modifiers()))) {
        int keyAscii = code == kKeyEnter ? kKeyEnter : 0;
        if (keyAscii)
            m_grid->text1_KeyPress(m_index, keyAscii);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

QSize RecipientGrid::frameSize() { return QSize(twipsToPixels(kFrameWidth), twipsToPixels(kFrameHeight)); }

RecipientGrid::RecipientGrid(QWidget* frame) : QObject(frame), m_frame(frame)
{
    for (int column = 0; column < 5; ++column) {
        for (int row = 0; row < RecipientDirectory::PageRows; ++row) {
            const int index = column * 10 + row;
            auto* box = new RecipientGridBox(this, index, frame);
            box->setObjectName(QStringLiteral("text1"));
            box->setProperty("index", index);
            box->setMaxLength(RecipientDirectory::maxLengthOfBox(index));
            box->setGeometry(twipsRect(kColumns[column].left, kRowPitch * row, kColumns[column].width, kBoxHeight));
            connect(box, &QLineEdit::textChanged, this, [this, index] { text1_Change(index); });
            m_boxes[size_t(index)] = box;
        }
    }
    // Tab moves along a row, then to the next row.
    for (int row = 0; row < RecipientDirectory::PageRows; ++row)
        for (int column = 0; column < 5; ++column) {
            QWidget* next = column < 4 ? m_boxes[position((column + 1) * 10 + row)]
                                       : (row < 7 ? m_boxes[position(row + 1)] : nullptr);
            if (next)
                QWidget::setTabOrder(m_boxes[position(column * 10 + row)], next);
        }

    m_scroll = new QScrollBar(Qt::Vertical, frame);
    m_scroll->setObjectName(QStringLiteral("VScroll1"));
    m_scroll->setGeometry(twipsRect(kScrollLeft, 0, kScrollWidth, kScrollHeight));
    m_scroll->setRange(0, 0);
    m_scroll->setSingleStep(1);
    m_scroll->setPageStep(RecipientDirectory::PageRows);
    connect(m_scroll, &QScrollBar::valueChanged, this, &RecipientGrid::VScroll1_Change);

    m_markedPalette = boxPalette(m_boxes[0]->palette(), markColour());
    m_unmarkedPalette = boxPalette(m_boxes[0]->palette(), Qt::white);
    for (int row = 0; row < RecipientDirectory::PageRows; ++row)
        PaintRow(row);
}

RecipientGridBox* RecipientGrid::text1(int index) const
{
    return RecipientDirectory::isBoxIndex(index) ? m_boxes[size_t(index)] : nullptr;
}

void RecipientGrid::startUp(const QString& dataFolder)
{
    m_directory.setDataFolder(dataFolder);
    m_directory.pageTop = -1;
    m_scroll->setMaximum(m_directory.initialScrollMaximum());
    loadFirstPage();
}

void RecipientGrid::loadFirstPage()
{
    for (int row = 0; row < RecipientDirectory::PageRows; ++row)
        m_directory.pageBuffer[size_t(row)] = m_directory.pageBuffer[RecipientDirectory::BlankSlot];
    LoadPage();
}

void RecipientGrid::closeDown() { RewriteDirectory(RecipientDirectory::ClearMarks); }

int RecipientGrid::RewriteDirectory(qint16 mode)
{
    // Deleting asks a question about every marked entry; the user answers it
    // with the normal pointer.
    std::optional<BusyPointer> busy;
    if (mode != RecipientDirectory::DeleteMarked)
        busy.emplace();
    const int count = m_directory.RewriteDirectory(mode);
    afterWholeFileOperation();
    return count;
}

int RecipientGrid::appendEntries(const QList<RecipientRecord>& records)
{
    const BusyPointer busy;
    const int count = m_directory.appendEntries(records);
    if (!m_directory.failed())
        m_scroll->setMaximum(std::max(m_scroll->maximum(), m_directory.initialScrollMaximum()));
    afterWholeFileOperation();
    return count;
}

int RecipientGrid::markOnly(const std::function<bool(const RecipientRecord&)>& chosen)
{
    const BusyPointer busy;
    const int count = m_directory.markOnly(chosen);
    afterWholeFileOperation();
    return count;
}

// After a rewrite or sort the records have moved under the page (pageTop is -1):
// show the page at the same scroll value from the new file. After a failure the
// old file and the page in it are unchanged, and the page stays as it is.
void RecipientGrid::afterWholeFileOperation()
{
    if (m_directory.pageTop < 0)
        LoadPage();
}

void RecipientGrid::LoadPage()
{
    m_directory.LoadPage(m_scroll->value());
    ShowPage();
}

void RecipientGrid::ShowPage()
{
    for (int row = 0; row < RecipientDirectory::PageRows; ++row) {
        for (int column = 0; column < 5; ++column) {
            const int index = column * 10 + row;
            // A changed text raises text1_Change, which stores it back.
            const QString text = m_directory.boxText(index);
            if (m_boxes[size_t(index)]->text() != text)
                m_boxes[size_t(index)]->setText(text);
        }
        PaintRow(row);
    }
}

void RecipientGrid::PaintRow(int row)
{
    if (row < 0 || row >= RecipientDirectory::PageRows)
        return;
    // Repainting a row in the colour it has is skipped: setting a palette is
    // costly, and scrolling repaints every row of every page.
    const RowPaint paint = m_directory.rowMarked(row) ? RowPaint::Marked : RowPaint::Unmarked;
    if (m_rowPaint[size_t(row)] == paint)
        return;
    m_rowPaint[size_t(row)] = paint;
    const QPalette& p = paint == RowPaint::Marked ? m_markedPalette : m_unmarkedPalette;
    for (int column = 0; column < 5; ++column)
        m_boxes[position(column * 10 + row)]->setPalette(p);
}

void RecipientGrid::text1_Change(int index)
{
    RecipientGridBox* box = text1(index);
    if (!box)
        return;
    m_directory.storeBoxText(index, box->text());
    if (m_directory.growsScrollRange(index, m_scroll->value(), m_scroll->maximum()))
        m_scroll->setMaximum(m_scroll->maximum() + 1);
}

void RecipientGrid::text1_Click(int index)
{
    const int row = index % 10;
    m_directory.toggleRowMark(row);
    PaintRow(row);
}

void RecipientGrid::text1_dblclick(int index)
{
    RecipientGridBox* box = text1(index);
    if (!box || index < 20 || TrimTrailingSpaces(box->text().toUpper()).isEmpty())
        return;
    const BusyPointer busy;
    if (m_directory.markGroupFromBox(index, box->text()))
        afterWholeFileOperation();
}

bool RecipientGrid::text1_KeyDown(int index, int keyCode, int /*shift*/)
{
    const int row = index % 10;
    switch (keyCode) {
    case kKeyF2: text1_Click(index); return true;
    case kKeyF3: text1_dblclick(index); return true;
    case kKeyEnter:
    case kKeyDown:
        // At the maximum the scroll bar keeps its value and nothing happens.
        if (row == RecipientDirectory::PageRows - 1)
            m_scroll->setValue(m_scroll->value() + 1);
        else
            m_boxes[position(index + 1)]->setFocus();
        return true;
    case kKeyUp:
        if (row == 0)
            m_scroll->setValue(m_scroll->value() - 1);
        else
            m_boxes[position(index - 1)]->setFocus();
        return true;
    default: return false;
    }
}

void RecipientGrid::text1_KeyPress(int /*index*/, int& keyAscii)
{
    if (keyAscii == kKeyEnter)
        keyAscii = 0;
}

void RecipientGrid::VScroll1_Change() { LoadPage(); }

void RecipientGrid::Command3D5_Click()
{
    const BusyPointer busy;
    m_directory.sortBy(RecipientDirectory::ByName);
    afterWholeFileOperation();
}

void RecipientGrid::Command3D2_Click()
{
    const BusyPointer busy;
    m_directory.sortBy(RecipientDirectory::ByNumber);
    afterWholeFileOperation();
}

void RecipientGrid::Command3D1_Click()
{
    const BusyPointer busy;
    m_directory.sortByGroup();
    afterWholeFileOperation();
}

void RecipientGrid::poista_Click() { RewriteDirectory(RecipientDirectory::DeleteMarked); }
