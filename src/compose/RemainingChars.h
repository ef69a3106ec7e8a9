#pragma once
#include <QString>

class QWidget;

// What the length rule needs to know about the main window: whether the TCP
// profile is checked, and the sender number (which then counts against the 160).
class MessageLengthContext {
public:
    virtual ~MessageLengthContext() = default;
    virtual bool tcpChecked() const = 0;
    virtual QString senderText() const = 0;
};

// The main window installs itself here while it exists; without a context the
// rule counts the message alone.
void setMessageLengthContext(const MessageLengthContext* context);
const MessageLengthContext* messageLengthContext();

// Measures a text box (QPlainTextEdit, QTextEdit or QLineEdit) against the
// 160-character rule. An over-long text is warned about once and cut to the
// maximum (which changes the box again). Returns the characters still free as
// decimal digits, never negative.
QString RemainingChars(QWidget& box);

// A text box's text with CR LF line breaks, and setting it from such text.
QString boxText(const QWidget& box);
void setBoxText(QWidget& box, const QString& crlfText);
