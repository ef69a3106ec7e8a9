#include "shell/ProgressPanel.h"

#include "shell/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

namespace {
// Top of the result list, in twips; the caption sits in the strip above it.
constexpr int kListTop = 360;
} // namespace

ProgressPanel::ProgressPanel(QWidget* parent) : QFrame(parent)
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
    QFrame::paintEvent(event);  // the raised border; the background is already filled
    if (m_title.isEmpty())
        return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionRect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_title);
}
