/*
 * Builds the fixed-layout nickname dialog and fills its box from the index file once, at
 * construction. It then edits a message text handed in through run(). OK stores the nickname and
 * rewrites the message prefix, while cancel leaves the message as it was. The box text is not
 * reset between showings.
 */
#include "compose/nmerkki.h"

#include "compose/ComposeDialogTexts.h"
#include "compose/Nickname.h"
#include "settings/SettingsMessages.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

nmerkki::nmerkki(const QString& indexFile, QWidget* parent) : QDialog(parent), m_indexFile(indexFile)
{
    setObjectName(QStringLiteral("nmerkki"));
    setFixedSize(287, 79);

    m_label = new QLabel(QStringLiteral("Nimimerkki:"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(8, 18, 71, 17);

    m_nimimerkki = new QLineEdit(this);
    m_nimimerkki->setObjectName(QStringLiteral("nimimerkki"));
    m_nimimerkki->setGeometry(82, 14, 189, 23);
    m_nimimerkki->setMaxLength(kNicknameMaxLength);

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setGeometry(8, 44, 72, 24);
    // As the default button, OK is pressed by Enter in the box.
    m_ok->setDefault(true);

    m_peruuta = new QPushButton(this);
    m_peruuta->setObjectName(QStringLiteral("Peruuta"));
    m_peruuta->setGeometry(86, 44, 72, 24);

    connect(m_ok, &QPushButton::clicked, this, &nmerkki::OK_Click);
    connect(m_peruuta, &QPushButton::clicked, this, &nmerkki::Peruuta_Click);

    Form_Load();
}

void nmerkki::Form_Load()
{
    const ComposeDialogTexts& t = composeDialogTexts();
    setWindowTitle(t.nicknameCaption);
    m_label->setText(t.nicknameLabel);
    m_peruuta->setText(t.cancelButton);
    m_nimimerkki->setText(readStoredNickname(m_indexFile));
}

QString nmerkki::startMessage(const QString& message) const
{
    const QString nick = nickname();
    // An empty box leaves the text alone; otherwise the given text is replaced by the prefix only,
    // so the nickname "Matti" gives "Matti/" whatever the message held.
    return nick.isEmpty() ? message : nick + QLatin1Char('/');
}

QString nmerkki::run(const QString& message)
{
    m_message = message;
    exec();
    // After cancel, m_message is still the text given in, so the caller gets it back unchanged.
    return m_message;
}

QString nmerkki::nickname() const { return m_nimimerkki->text(); }

void nmerkki::OK_Click()
{
    const QString nick = nickname();
    // The message takes the nickname even when it could not be stored.
    if (!storeNickname(nick, m_indexFile))
        reportSettingsNotSaved(m_indexFile);
    m_message = replaceNicknamePrefix(m_message, nick);
    accept();
}

void nmerkki::Peruuta_Click() { reject(); }
