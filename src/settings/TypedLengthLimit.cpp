/*
 * The validator is a child of its box, which therefore deletes it.
 */
#include "settings/TypedLengthLimit.h"

#include <QLineEdit>

TypedLengthLimit::TypedLengthLimit(int limit, QLineEdit* edit) : QValidator(edit), m_limit(limit), m_edit(edit) {}

QValidator::State TypedLengthLimit::validate(QString& input, int&) const
{
    // Shorter edits pass even past the limit. With limit 3, overtyping one character of "12345"
    // keeps the length at 5 and is refused.
    if (input.size() <= m_limit || input.size() < m_edit->text().size())
        return Acceptable;
    return Invalid;
}

void limitTypedLength(QLineEdit* edit, int limit) { edit->setValidator(new TypedLengthLimit(limit, edit)); }
