/*
 * Builds the TCP/IP dialog, fills it from "tcp.ini" at construction and after each successful OK,
 * and writes the boxes back on OK. The "VersioId" value written with them is derived from the
 * password box and the check box. The password itself is only read from its box, for saving or
 * testing. The connection test runs the installed TcpConnectionTest on the typed values while the
 * dialog waits.
 */
#include "settings/TCPIP.h"

#include "platform/MessageBox.h"
#include "platform/Named.h"
#include "settings/ConnectionTestProgress.h"
#include "settings/ProfileSettings.h"
#include "settings/Profiles.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsTexts.h"
#include "settings/StoredPassword.h"
#include "settings/TcpConnectionTest.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

} // namespace

TCPIP::TCPIP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TCPIP"));
    setWindowTitle(QStringLiteral("TCP/IP-Asetukset"));
    auto* grid = new QGridLayout(this);
    // The dialog takes the size of its layout and cannot be resized.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    m_l = named(new QLabel(QStringLiteral("Palvelin"), this), QStringLiteral("l"));
    m_palvelin = named(new QLineEdit(this), QStringLiteral("palvelin"));
    m_Label7 = named(new QLabel(QStringLiteral("Käyttäjätunnus"), this), QStringLiteral("Label7"));
    m_käyttäjänimi = named(new QLineEdit(this), QStringLiteral("käyttäjänimi"));
    m_Label1 = named(new QLabel(QStringLiteral("Salasana"), this), QStringLiteral("Label1"));
    m_salasana = named(new QLineEdit(this), QStringLiteral("salasana"));
    m_salasana->setEchoMode(QLineEdit::Password);
    m_Label2 = named(new QLabel(QStringLiteral("Numeron etuliite"), this), QStringLiteral("Label2"));
    m_etu = named(new QLineEdit(this), QStringLiteral("etu"));
    m_talleta = named(new QCheckBox(QStringLiteral("Tallenna salasana"), this), QStringLiteral("talleta"));
    m_OK = named(new QPushButton(QStringLiteral("&OK"), this), QStringLiteral("OK"));
    m_Peruuta = named(new QPushButton(QStringLiteral("&Peruuta"), this), QStringLiteral("Peruuta"));
    m_testaa = named(new QPushButton(settingsTexts().testaa, this), QStringLiteral("testaa"));
    // Checked once here, so a test installed after the dialog is built does not show the button.
    m_testaa->setHidden(!tcpConnectionTest());
    m_OK->setDefault(true);

    int row = 0;
    // Four rows of label and box, with each label the buddy of its box. The check box takes the
    // next row, and the buttons take the last one across both columns.
    for (auto [lab, edit] : {std::pair<QLabel*, QLineEdit*>{m_l, m_palvelin},
                             {m_Label7, m_käyttäjänimi},
                             {m_Label1, m_salasana},
                             {m_Label2, m_etu}}) {
        lab->setBuddy(edit);
        grid->addWidget(lab, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->addWidget(m_talleta, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_OK);
    buttons->addWidget(m_Peruuta);
    buttons->addWidget(m_testaa);
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(m_OK, &QPushButton::clicked, this, &TCPIP::OK_Click);
    connect(m_Peruuta, &QPushButton::clicked, this, &TCPIP::Peruuta_Click);
    connect(m_testaa, &QPushButton::clicked, this, &TCPIP::testaa_Click);

    LoadTcpDialog();
}

TCPIP::~TCPIP() = default;

QString TCPIP::tcpIniPath() { return appPaths().dataFolder + QStringLiteral("tcp.ini"); }

void TCPIP::LoadTcpDialog()
{
    const ProfileSettings s = readProfileSettings(tcpIniPath());
    m_palvelin->setText(s.palvelin);
    m_etu->setText(s.etuliite);
    m_käyttäjänimi->setText(s.käyttäjänimi);
}

ProfileSettings TCPIP::settingsOfControls() const
{
    ProfileSettings s;
    s.palvelin = m_palvelin->text();
    s.käyttäjänimi = m_käyttäjänimi->text();
    s.etuliite = m_etu->text();
    return s;
}

void TCPIP::OK_Click()
{
    const QString file = tcpIniPath();
    ProfileSettings s = settingsOfControls();
    bool refused = false;
    // Unticked, the marker is used whatever was typed.
    s.versioId = versioIdValue(m_salasana->text(), m_talleta->isChecked(), &refused);
    const bool saved = writeTcpSettings(s, file);
    // The refusal is reported whether or not the file was written.
    if (refused)
        showMessage(settingsMessageTexts().passwordNotKept, MsgIcon::Exclamation);
    if (!saved) {
        // The dialog stays open with what was typed, so OK can be tried again.
        reportSettingsNotSaved(file);
        return;
    }
    hide();
    // Reloading makes the boxes show what the file holds after the write.
    LoadTcpDialog();
}

void TCPIP::Peruuta_Click() { hide(); }

void TCPIP::testaa_Click()
{
    const TcpConnectionTest& test = tcpConnectionTest();
    if (!test)
        return;
    QString password = m_salasana->text();
    // An empty box falls back to the saved value; with the marker or no key this is "" as well.
    if (password.isEmpty())
        password = storedPassword(readProfileSettings(tcpIniPath()).versioId);
    // Server and user name are trimmed; the password is passed exactly as typed.
    const TcpProbeRequest request{m_palvelin->text().trimmed(), m_käyttäjänimi->text().trimmed(), password};
    // request and cancelled live on this stack frame and the lambdas hold them by reference, so
    // runConnectionTest must not keep the lambdas beyond its return.
    std::atomic<bool> cancelled{false};
    // Disabled while the test runs, so a second click cannot start another.
    m_testaa->setEnabled(false);
    runConnectionTest(
        this, [&] { return test(request, cancelled); }, [&] { cancelled = true; });
    m_testaa->setEnabled(true);
}

void TCPIP::Form_Activate() { m_palvelin->setFocus(Qt::ActiveWindowFocusReason); }

void TCPIP::clearPassword() { m_salasana->clear(); }

TcpipControlTexts TCPIP::controlTexts() const { return tcpipControlTextsOf(settingsOfControls()); }

bool TCPIP::event(QEvent* e)
{
    // The base class handles the event first; activation then moves the focus, and the base result
    // is returned unchanged.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}
