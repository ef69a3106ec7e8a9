/*
 * Records every message box it is asked to show and answers from the queued script, giving Yes for
 * Yes/No boxes and Ok otherwise once the script is empty.
 */
#include "support/ScriptedMessageBoxes.h"

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_previous(&messageBoxes()) { setMessageBoxes(this); }

ScriptedMessageBoxes::~ScriptedMessageBoxes() { setMessageBoxes(m_previous); }

MsgAnswer ScriptedMessageBoxes::show(const MessageRequest& request)
{
    m_shown.append(request);
    if (!m_script.isEmpty())
        return m_script.takeFirst();
    return request.buttons == MsgButtons::YesNo ? MsgAnswer::Yes : MsgAnswer::Ok;
}
