/*
 * Measures a text box against the message length rule and keeps the box within the maximum. The
 * box text is read with CR LF breaks and measured with the TCP flag and sender from the installed
 * context. Over-long text gets one warning and is cut back into the box. The free count comes back
 * as digits.
 */
#include "compose/RemainingChars.h"

#include "compose/MessageLength.h"
#include "compose/MessageLengthTexts.h"
#include "platform/MessageBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {
// Only stored, never owned or deleted here; whoever installs a context must reset it before that
// object is destroyed.
const MessageLengthContext* g_context = nullptr;
}

void setMessageLengthContext(const MessageLengthContext* context) { g_context = context; }
const MessageLengthContext* messageLengthContext() { return g_context; }

QString boxText(const QWidget& box)
{
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(&box))
        return toCrLf(plain->toPlainText());
    if (auto* rich = qobject_cast<const QTextEdit*>(&box))
        return toCrLf(rich->toPlainText());
    if (auto* line = qobject_cast<const QLineEdit*>(&box))
        return line->text();
    return QString();
}

void setBoxText(QWidget& box, const QString& crlfText)
{
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&box)) {
        plain->setPlainText(fromCrLf(crlfText));
        plain->moveCursor(QTextCursor::End);
    } else if (auto* rich = qobject_cast<QTextEdit*>(&box)) {
        rich->setPlainText(fromCrLf(crlfText));
        rich->moveCursor(QTextCursor::End);
    } else if (auto* line = qobject_cast<QLineEdit*>(&box)) {
        line->setText(crlfText);
    }
}

QString RemainingChars(QWidget& box)
{
    const QString text = boxText(box);
    // Without a context the TCP flag is off and the sender is empty.
    const bool tcp = g_context && g_context->tcpChecked();
    const QString sender = g_context ? g_context->senderText() : QString();
    const LengthVerdict verdict = measureMessage(text, tcp, sender);
    int used = verdict.used;
    if (verdict.overLength()) {
        const MessageLengthTexts& t = messageLengthTexts();
        showMessage(t.overLengthBefore + withSignSpace(verdict.maximum) + t.overLengthAfter, MsgIcon::Exclamation);
        QString kept = leftCharacters(text, verdict.maximum);
        // A cut between CR and LF would leave half a line break, which a box
        // cannot hold; the break goes as a whole.
        if (kept.endsWith(QLatin1Char('\r')))
            kept.chop(1);
        if (kept != text)
            setBoxText(box, kept);
        // Measured again on the cut text, so the count matches what the box now holds, also when a
        // trailing CR was dropped.
        used = measureMessage(kept, tcp, sender).used;
    }
    return QString::number(std::max(0, kMessageCapacity - used));
}
