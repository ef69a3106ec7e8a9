/*
 * Drives the main window's progress panel through its child widgets, which are looked up by name
 * once at construction and held in QPointers. A widget that is missing or later deleted becomes
 * null, and each method then does nothing. showPanel places the panel in pixels worked out from
 * twip offsets against the grid heading. setBusyPointer remembers its state so that the
 * application's cursor stack stays balanced.
 */
#include "send/PaneSendPanel.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>

namespace {
// The window's layout is given in twips; at 96 dots per inch a pixel is 15 twips.
constexpr int kTwipsPerPixel = 15;
} // namespace

PaneSendPanel::PaneSendPanel(QWidget* window)
    : m_window(window), m_pane(window->findChild<QWidget*>(QStringLiteral("pane"))),
      m_list(window->findChild<QListWidget*>(QStringLiteral("List1"))),
      m_button(window->findChild<QAbstractButton*>(QStringLiteral("nappi"))),
      m_sta(window->findChild<QLabel*>(QStringLiteral("sta"))),
      m_status(window->findChild<QWidget*>(QStringLiteral("status"))),
      m_paneeli(window->findChild<QWidget*>(QStringLiteral("paneeli"))),
      m_heading(window->findChild<QWidget*>(QStringLiteral("Command3D5")))
{
}

void PaneSendPanel::showPanel()
{
    if (!m_pane)
        return;
    // Left 265 twips, top 50 twips above the grid's name heading.
    int top = m_pane->y();
    if (m_heading && m_pane->parentWidget()) {
        const QPoint headingTop = m_heading->mapTo(m_window, QPoint(0, 0));
        // The heading's top is mapped into the window and then into the panel's parent; 50 / 15 is
        // 3 pixels in integer division.
        top = m_pane->parentWidget()->mapFrom(m_window, headingTop).y() - 50 / kTwipsPerPixel;
    }
    // 265 / 15 gives a left edge of 17 pixels.
    m_pane->move(265 / kTwipsPerPixel, top);
    // Raising the panel keeps it above the grid it overlaps.
    m_pane->raise();
    m_pane->setVisible(true);
}

void PaneSendPanel::hidePanel()
{
    if (m_pane)
        m_pane->setVisible(false);
}

void PaneSendPanel::setBackgroundEnabled(bool enabled)
{
    if (m_paneeli)
        m_paneeli->setEnabled(enabled);
}

void PaneSendPanel::setStatusText(const QString& text)
{
    if (m_sta)
        m_sta->setText(text);
}

void PaneSendPanel::setProgress(int percent)
{
    // A bar that is not a QProgressBar still gets the percent through its "value" property.
    if (auto* bar = qobject_cast<QProgressBar*>(m_status.data()))
        bar->setValue(percent);
    else if (m_status)
        m_status->setProperty("value", percent);
}

void PaneSendPanel::clearResults()
{
    if (m_list)
        m_list->clear();
}

void PaneSendPanel::addResult(const QString& line)
{
    if (m_list)
        m_list->addItem(line);
}

void PaneSendPanel::setButtonCaption(const QString& caption)
{
    if (m_button)
        m_button->setText(caption);
}

void PaneSendPanel::setButtonEnabled(bool enabled)
{
    if (m_button)
        m_button->setEnabled(enabled);
}

void PaneSendPanel::focusButton()
{
    if (m_button)
        m_button->setFocus();
}

void PaneSendPanel::setBusyPointer(bool busy)
{
    // setOverrideCursor stacks, so repeated calls with the same value are skipped to keep each set
    // matched by one restore.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void PaneSendPanel::repaintNow()
{
    // repaint draws at once, so the panel updates even while the send keeps the event loop busy.
    if (m_window)
        m_window->repaint();
}
