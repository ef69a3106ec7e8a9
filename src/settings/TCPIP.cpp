#include "settings/TCPIP.h"

#include "platform/Logging.h"
#include "platform/MessageBox.h"
#include "settings/PrivateProfileFile.h"
#include "settings/Profiles.h"
#include "settings/SettingsMessages.h"
#include "settings/SettingsStore.h"
#include "settings/StoredPassword.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

namespace {

const QString kAsetukset = QStringLiteral("Asetukset");

template <typename T> T* named(T* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// One value of the load; a failure is logged and the rest still load.
template <typename F> void step(F&& load) { runSkippingOnError(lcSettings, "TCP/IP value", std::forward<F>(load)); }

} // namespace

TCPIP::TCPIP(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TCPIP"));
    setWindowTitle(QStringLiteral("TCP/IP-Asetukset"));
    auto* grid = new QGridLayout(this);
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
    m_OK->setDefault(true);

    int row = 0;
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
    grid->addLayout(buttons, row, 0, 1, 2);

    connect(m_OK, &QPushButton::clicked, this, &TCPIP::OK_Click);
    connect(m_Peruuta, &QPushButton::clicked, this, &TCPIP::Peruuta_Click);

    LoadTcpDialog();
}

TCPIP::~TCPIP() = default;

QString TCPIP::tcpIniPath() { return appPaths().dataFolder + QStringLiteral("tcp.ini"); }

void TCPIP::LoadTcpDialog()
{
    const QString file = tcpIniPath();
    step([&] { m_palvelin->setText(ReadSetting(kAsetukset, QStringLiteral("palvelin"), file)); });
    step([&] { m_etu->setText(ReadSetting(kAsetukset, QStringLiteral("etuliite"), file)); });
    step([&] { m_käyttäjänimi->setText(ReadSetting(kAsetukset, QStringLiteral("käyttäjänimi"), file)); });
}

void TCPIP::OK_Click()
{
    const QString file = tcpIniPath();
    keepProfileFilePrivate(file);
    bool saved = true;
    auto write = [&](const QString& key, const QString& value) {
        saved = WriteSetting(kAsetukset, key, value, file) != 0 && saved;
    };
    write(QStringLiteral("palvelin"), m_palvelin->text());
    write(QStringLiteral("käyttäjänimi"), m_käyttäjänimi->text());
    write(QStringLiteral("etuliite"), m_etu->text());
    bool refused = false;
    const QString versioId = versioIdValue(m_salasana->text(), m_talleta->isChecked(), &refused);
    write(QStringLiteral("VersioId"), versioId);
    if (refused)
        showMessage(settingsMessageTexts().passwordNotKept, MsgIcon::Exclamation);
    if (!saved) {
        // The dialog stays open with what was typed, so OK can be tried again.
        reportSettingsNotSaved(file);
        return;
    }
    hide();
    LoadTcpDialog();
}

void TCPIP::Peruuta_Click() { hide(); }

void TCPIP::Form_Activate() { m_palvelin->setFocus(Qt::ActiveWindowFocusReason); }

void TCPIP::clearPassword() { m_salasana->clear(); }

TcpipControlTexts TCPIP::controlTexts() const
{
    return TcpipControlTexts{m_palvelin->text(), m_käyttäjänimi->text(), m_etu->text()};
}

bool TCPIP::event(QEvent* e)
{
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}
