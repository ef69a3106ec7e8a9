/*
 * A frameless About box with a raised panel, a picture drawn in code, a notice label and an OK
 * button, laid out from design sizes in twips. The constructor builds the controls and then fills
 * in the text. The box serves two uses. showSplash centres it without modality, so start-up goes
 * on while it shows and hides it later. showWithButton grows the box to take in the button and
 * runs it modally until OK hides it.
 */
#include "shell/tietoa.h"

#include "platform/DesktopServices.h"
#include "platform/Twips.h"
#include "shell/ShellTexts.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {
const QString kFinnishNotice = QStringLiteral("Tämä ohjelma on Telvora Oy:n omaisuutta. Kaikki oikeudet pidätetään.");
const QString kSwedishNotice = QStringLiteral("Detta program tillhör Telvora Ab. Alla rättigheter förbehålls.");
const QString kYears = QStringLiteral("1996-1999");

// Client area at design size; the OK button starts at the lower edge.
constexpr int kDesignWidth = 3855;
// The OK button's top is at 4050, so at this height only 15 twips of it show. The splash therefore
// shows only the panel and the text.
constexpr int kDesignHeight = 4065;

QPixmap aboutPicture()
{
    // The picture is painted at run time on a transparent 64 by 64 pixmap, so no image file is
    // needed.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x00, 0xFF, 0xFF));
    p.setPen(QPen(Qt::darkBlue, 2));
    p.drawRoundedRect(QRectF(8, 4, 48, 56), 8, 8);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(16, 12, 32, 24));
    p.setPen(Qt::darkBlue);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(14);
    p.setFont(f);
    p.drawText(QRectF(16, 12, 32, 24), Qt::AlignCenter, QStringLiteral("SMS"));
    return pm;
}
} // namespace

tietoa::tietoa(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("tietoa"));
    // Non-modal, so showing the splash does not block the caller.
    setModal(false);
    QFont f = font();
    f.setPixelSize(11);
    setFont(f);
    setFixedSize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));

    m_Panel3D2 = new QFrame(this);
    m_Panel3D2->setObjectName(QStringLiteral("Panel3D2"));
    m_Panel3D2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_Panel3D2->setLineWidth(2);
    // The panel fills the whole client area and is resized together with the box in
    // showWithButton.
    m_Panel3D2->setGeometry(0, 0, width(), height());

    m_Picture2 = new QLabel(m_Panel3D2);
    m_Picture2->setObjectName(QStringLiteral("Picture2"));
    m_Picture2->setPixmap(aboutPicture());
    m_Picture2->setAlignment(Qt::AlignCenter);
    m_Picture2->setGeometry(twipsRect(240, 240, 3405, 1455));

    m_Label1 = new QLabel(m_Panel3D2);
    m_Label1->setObjectName(QStringLiteral("Label1"));
    m_Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_Label1->setWordWrap(true);
    m_Label1->setGeometry(twipsRect(240, 1845, 3405, 2025));

    m_Command3D1 = new QPushButton(QStringLiteral("&OK"), m_Panel3D2);
    m_Command3D1->setObjectName(QStringLiteral("Command3D1"));
    m_Command3D1->setGeometry(twipsRect(30, 4050, 3765, 855));
    connect(m_Command3D1, &QPushButton::clicked, this, &tietoa::Command3D1_Click);

    Form_Load();
}

void tietoa::Form_Load()
{
    const ShellTexts& t = shellTexts();
    const QString& notice = t.editionConstant == QLatin1String("RUOTSI") ? kSwedishNotice : kFinnishNotice;
    // The notice, the years and the version are joined with a CR. m_aboutText keeps the CR, while
    // the label is given a copy with LF.
    m_aboutText = notice + QChar(13) + kYears + QLatin1Char(' ') + t.versio;
    // The label shows the CR as the line break it stands for.
    m_Label1->setText(QString(m_aboutText).replace(QChar(13), QChar(10)));
}

void tietoa::centreOnScreen()
{
    const QSize screen = screenSize();
    // Integer halves centre the box. For example, a 1920-pixel screen and a 258-pixel box give x =
    // 960 − 129 = 831.
    move(screen.width() / 2 - width() / 2, screen.height() / 2 - height() / 2);
}

void tietoa::showSplash()
{
    centreOnScreen();
    show();
}

void tietoa::showWithButton()
{
    const QRect button = m_Command3D1->geometry();
    // In twips the new height is 4050 + 855 + 30 = 4935, which is the button's bottom edge plus a
    // 30-twip margin.
    const int height = button.top() + button.height() + twipsToPixels(30);
    setFixedSize(width(), height);
    m_Panel3D2->setGeometry(0, 0, width(), height);
    exec();
}

// Hiding ends the exec() loop in showWithButton; the box is kept, so it can be shown again.
void tietoa::Command3D1_Click() { hide(); }
