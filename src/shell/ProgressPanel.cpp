#include "shell/ProgressPanel.h"

#include "platform/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Top of the result list, in twips; the caption sits in the strip above it.
constexpr int kListTop = 360;
// Where the open panel goes: this far from the left and above the heading.
constexpr int kOpenLeft = 265;
constexpr int kOpenAboveHeading = 50;
} // namespace

ProgressPanel::ProgressPanel(QWidget* parent, QWidget& background, QWidget& heading, QWidget& window)
    : QFrame(parent), m_background(background), m_heading(heading), m_window(window)
{
    setObjectName(QStringLiteral("pane"));
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    // An opaque panel: the window colour everywhere inside it.
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    m_List1 = new QListWidget(this);
    m_List1->setObjectName(QStringLiteral("List1"));
    m_List1->setGeometry(twipsRect(210, kListTop, 6705, 1590));
    m_nappi = new QPushButton(this);
    m_nappi->setObjectName(QStringLiteral("nappi"));
    m_nappi->setGeometry(twipsRect(2880, 2970, 1425, 820));
    m_merkitse = new QPushButton(this);
    m_merkitse->setObjectName(QStringLiteral("merkitse"));
    m_merkitse->setGeometry(twipsRect(4485, 2970, 2430, 820));
    m_merkitse->setEnabled(false);
    m_status = new QProgressBar(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setGeometry(twipsRect(240, 2385, 6675, 300));
    m_status->setRange(0, 100);
    m_status->setValue(0);
    m_status->setTextVisible(false);
    m_sta = new QLabel(m_status);
    m_sta->setObjectName(QStringLiteral("sta"));
    m_sta->setGeometry(0, 0, m_status->width(), m_status->height());
    m_sta->setAlignment(Qt::AlignCenter);
}

ProgressPanel::~ProgressPanel()
{
    // A window closed during a send does not leave the hourglass behind.
    setBusyPointer(false);
}

void ProgressPanel::setTitle(const QString& title)
{
    m_title = title;
    update(captionRect());
}

QRect ProgressPanel::captionRect() const
{
    const int fw = frameWidth();
    const int left = m_List1->x();
    return QRect(left, fw, width() - 2 * left, m_List1->y() - fw);
}

void ProgressPanel::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event); // the raised border; the background is already filled
    if (m_title.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
}

void ProgressPanel::showPanel()
{
    // The heading may sit in another container than the panel: both are mapped
    // through the window they share.
    int top = y();
    if (QWidget* container = parentWidget()) {
        const QPoint headingTop = m_heading.mapTo(&m_window, QPoint(0, 0));
        top = container->mapFrom(&m_window, headingTop).y() - twipsToPixels(kOpenAboveHeading);
    }
    move(twipsToPixels(kOpenLeft), top);
    raise();
    setVisible(true);
    emit shownChanged(true);
}

void ProgressPanel::hidePanel()
{
    setVisible(false);
    emit shownChanged(false);
}

void ProgressPanel::setBackgroundEnabled(bool enabled) { m_background.setEnabled(enabled); }

void ProgressPanel::setStatusText(const QString& text) { m_sta->setText(text); }

void ProgressPanel::setProgress(int percent) { m_status->setValue(percent); }

void ProgressPanel::clearResults() { m_List1->clear(); }

void ProgressPanel::addResult(const QString& line) { m_List1->addItem(line); }

void ProgressPanel::setButtonCaption(const QString& caption) { m_nappi->setText(caption); }

void ProgressPanel::setButtonEnabled(bool enabled) { m_nappi->setEnabled(enabled); }

void ProgressPanel::focusButton() { m_nappi->setFocus(); }

void ProgressPanel::setBusyPointer(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void ProgressPanel::repaintNow() { m_window.repaint(); }
