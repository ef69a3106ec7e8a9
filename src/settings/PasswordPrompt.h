#pragma once
#include <QString>

// The password prompt `sala` goes through this wrapper so tests can answer it.
// ask() shows the prompt modally and returns the text of its password box when
// it closes: empty after "&Peruuta" or an empty confirmation.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;
    virtual QString ask() = 0;
};

PasswordPrompt* passwordPrompt();
void setPasswordPrompt(PasswordPrompt* prompt);
