#pragma once
#include "directory/RecipientDirectory.h"

#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QSize>
#include <QWidget>

#include <array>

class QScrollBar;
class RecipientGrid;

// One box of the grid: a text box that reports its clicks, double-clicks and the
// grid's keys to the grid under its index.
class RecipientGridBox : public QLineEdit {
    Q_OBJECT
public:
    RecipientGridBox(RecipientGrid* grid, int index, QWidget* parent);
    int index() const { return m_index; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RecipientGrid* m_grid;
    int m_index;
};

// The eight-row recipient grid of the main window. It puts its controls straight
// into the frame it is given (the main window's Panel3D2, 7200 x 2220 twips), as
// the form lays them out: the 40 boxes text1 (index = column * 10 + row; name,
// number, group 1-3) and the scroll bar VScroll1, whose value is the directory
// record shown in row 0. The grid itself is the handlers and the page logic
// behind them, owned by the frame.
//
// The boxes mirror the page buffer at every keystroke; the directory logic itself
// lives in RecipientDirectory and never sees a widget.
class RecipientGrid : public QObject {
    Q_OBJECT
public:
    explicit RecipientGrid(QWidget* frame);

    // The frame the controls are in.
    QWidget* frame() const { return m_frame; }
    // The size of the frame as designed: 7200 x 2220 twips.
    static QSize frameSize();

    // Light cyan, the background of marked rows; unmarked rows are white.
    static QColor markColour() { return QColor(0, 255, 255); }

    RecipientDirectory& directory() { return m_directory; }
    RecipientGridBox* text1(int index) const;
    QScrollBar* VScroll1() const { return m_scroll; }

    // Start-up: no page loaded, the scroll maximum from the size of "vastaan.dat"
    // in `dataFolder` (0 when it is missing), blank rows, then the first page.
    void startUp(const QString& dataFolder);
    // The last two steps of start-up alone: blank rows, then the page at the
    // scroll value (for a window that sets the scroll maximum itself).
    void loadFirstPage();
    // Closing: every mark cleared in the file, then the page reloaded without
    // writing it back.
    void closeDown();

    // Writes the grid into the file and rewrites it in `mode` (see
    // RecipientDirectory::RewriteDirectory), then shows the page again at the same
    // scroll value, because the rewrite moves records under it (after a failure,
    // reported and leaving the file as it was, the page stays). Returns the
    // marked count. The send flushes the grid through this.
    int RewriteDirectory(qint16 mode);
    // The same for RecipientDirectory::appendEntries and markOnly. After an
    // append the scroll range reaches the new last entry.
    int appendEntries(const QList<RecipientRecord>& records);
    int markOnly(const std::function<bool(const RecipientRecord&)>& chosen);

public slots:
    void LoadPage();
    void ShowPage();
    void PaintRow(int row);

    void text1_Change(int index);
    void text1_Click(int index);
    void text1_dblclick(int index);
    // keyCode in the platform's codes: 113 F2, 114 F3, 13 Enter, 40 Down, 38 Up.
    // Returns whether the key was handled.
    bool text1_KeyDown(int index, int keyCode, int shift);
    // Discards Enter (13) by setting keyAscii to 0.
    void text1_KeyPress(int index, int& keyAscii);
    void VScroll1_Change();

    // The heading buttons: sort by name, by number, by the next group column.
    void Command3D5_Click();
    void Command3D2_Click();
    void Command3D1_Click();
    // Menu "&Poista": delete the marked entries, asking about each.
    void poista_Click();

private:
    void afterWholeFileOperation();

    QWidget* m_frame;
    RecipientDirectory m_directory;
    std::array<RecipientGridBox*, 48> m_boxes{};
    QScrollBar* m_scroll = nullptr;
    enum class RowPaint { None, Unmarked, Marked };
    std::array<RowPaint, RecipientDirectory::PageRows> m_rowPaint{};
    QPalette m_markedPalette;
    QPalette m_unmarkedPalette;
};
