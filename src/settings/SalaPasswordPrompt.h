#pragma once
#include "settings/PasswordPrompt.h"

#include <QPointer>

class QWidget;
class sala;

// The password prompt of the running program: the form `sala`, loaded on first
// use and kept, shown modally with an empty box.
class SalaPasswordPrompt : public PasswordPrompt {
public:
    explicit SalaPasswordPrompt(QWidget* parent = nullptr);
    ~SalaPasswordPrompt() override;

    QString ask() override;
    // The form, loading it when needed.
    sala* form();

private:
    QWidget* m_parent;
    QPointer<sala> m_form;
};
