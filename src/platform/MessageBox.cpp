/*
 * Keeps the process-wide message box service as a pointer. It starts at a built-in silent service,
 * setMessageBoxes replaces it, and messageBoxes and showMessage go through it.
 */
#include "platform/MessageBox.h"

namespace {
class SilentMessageBoxes : public MessageBoxes {
public:
    // Shows nothing and gives the refusing answer for each button set, so callers take their No or
    // Cancel path.
    MsgAnswer show(const MessageRequest& r) override
    {
        switch (r.buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::OkCancel: return MsgAnswer::Cancel;
        }
        // Reached only by a value outside the three enumerators.
        return MsgAnswer::Ok;
    }
};
SilentMessageBoxes g_silent;
MessageBoxes* g_boxes = &g_silent;
} // namespace

MessageBoxes& messageBoxes() { return *g_boxes; }

// nullptr restores the silent service, so messageBoxes() never dereferences a null pointer.
void setMessageBoxes(MessageBoxes* service) { g_boxes = service ? service : &g_silent; }

MsgAnswer showMessage(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& caption)
{
    // An empty caption also gets the title, not just an omitted one.
    return messageBoxes().show(
        MessageRequest{text, caption.isEmpty() ? QStringLiteral("Lumora") : caption, icon, buttons});
}
