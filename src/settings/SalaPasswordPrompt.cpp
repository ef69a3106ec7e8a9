#include "settings/SalaPasswordPrompt.h"

#include "settings/sala.h"

SalaPasswordPrompt::SalaPasswordPrompt(QWidget* parent) : m_parent(parent) {}

SalaPasswordPrompt::~SalaPasswordPrompt()
{
    if (passwordPrompt() == this)
        setPasswordPrompt(nullptr);
    // Without a parent the form is ours; with one, the parent deletes it.
    if (!m_parent)
        delete m_form.data();
}

sala* SalaPasswordPrompt::form()
{
    if (!m_form)
        m_form = new sala(m_parent);
    return m_form;
}

QString SalaPasswordPrompt::ask()
{
    sala* f = form();
    f->clearPassword();
    f->exec();
    return f->password();
}
