#pragma once
#include "platform/MessageBox.h"

#include <QList>

// Records every message box and answers from a script given in advance.
// Installs itself on construction and restores the previous service on destruction.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    // Answers for the next boxes, in order; when the script runs out a box gets
    // Yes for Yes/No, Ok otherwise.
    void setNextAnswer(MsgAnswer answer) { m_script.append(answer); }
    void setNextAnswers(const QList<MsgAnswer>& answers) { m_script.append(answers); }

    MsgAnswer show(const MessageRequest& request) override;

    const QList<MessageRequest>& shown() const { return m_shown; }
    int count() const { return int(m_shown.size()); }
    const MessageRequest& last() const { return m_shown.last(); }
    void clear()
    {
        m_shown.clear();
        m_script.clear();
    }

private:
    QList<MsgAnswer> m_script;
    QList<MessageRequest> m_shown;
    MessageBoxes* m_previous;
};
