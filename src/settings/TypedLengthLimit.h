#pragma once
#include <QValidator>

class QLineEdit;

// Limits what the user can type into a box to `limit` characters, the way a
// maximum length limits typing only: a longer text put in by the program stays
// whole (QLineEdit's own maxLength would cut it) and can still be shortened.
class TypedLengthLimit : public QValidator {
public:
    TypedLengthLimit(int limit, QLineEdit* edit);
    State validate(QString& input, int& pos) const override;

private:
    int m_limit;
    QLineEdit* m_edit;
};

// Installs the limit on the box.
void limitTypedLength(QLineEdit* edit, int limit);
