/*
 * Builds the password prompt: a label over a password-echo box in a fixed-size grid, with a
 * default OK button that accepts and a cancel button that rejects. Every way of rejecting empties
 * the box first, while accepting leaves the typed text for password() to read. Each time the
 * window becomes active the focus moves into the box.
 */
#include "settings/sala.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

sala::sala(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("sala"));
    setWindowTitle(QStringLiteral("Anna salasana"));
    auto* grid = new QGridLayout(this);
    // The fixed-size constraint makes the dialog take exactly the size the layout asks for, so the
    // user cannot resize it.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    m_l = new QLabel(QStringLiteral("Salasana"), this);
    m_l->setObjectName(QStringLiteral("l"));
    m_salasana = new QLineEdit(this);
    m_salasana->setObjectName(QStringLiteral("salasana"));
    m_salasana->setEchoMode(QLineEdit::Password);
    m_l->setBuddy(m_salasana);
    m_OK = new QPushButton(QStringLiteral("&OK"), this);
    m_OK->setObjectName(QStringLiteral("OK"));
    // As the default button, OK is pressed by Enter in the password box.
    m_OK->setDefault(true);
    m_Peruuta = new QPushButton(QStringLiteral("&Peruuta"), this);
    m_Peruuta->setObjectName(QStringLiteral("Peruuta"));
    grid->addWidget(m_l, 0, 0);
    grid->addWidget(m_salasana, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_OK);
    buttons->addWidget(m_Peruuta);
    grid->addLayout(buttons, 1, 0, 1, 2);
    connect(m_OK, &QPushButton::clicked, this, &sala::OK_Click);
    connect(m_Peruuta, &QPushButton::clicked, this, &sala::Peruuta_Click);
}

sala::~sala() = default;

void sala::Form_Activate() { m_salasana->setFocus(Qt::ActiveWindowFocusReason); }

void sala::OK_Click() { accept(); }

void sala::Peruuta_Click() { reject(); }

// Escape, the close button and "&Peruuta" all end here, so the box is emptied on each of them
// before the dialog closes.
void sala::reject()
{
    m_salasana->clear();
    QDialog::reject();
}

void sala::setPromptTexts(const QString& title, const QString& label)
{
    setWindowTitle(title);
    m_l->setText(label);
}

QString sala::password() const { return m_salasana->text(); }

void sala::setPassword(const QString& password) { m_salasana->setText(password); }

void sala::clearPassword() { m_salasana->clear(); }

bool sala::event(QEvent* e)
{
    // The base class handles the event first and its result is returned unchanged; activation only
    // adds the focus move.
    const bool handled = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate)
        Form_Activate();
    return handled;
}
