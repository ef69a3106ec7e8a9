#pragma once
#include "platform/MessageBox.h"

#include <QPointer>

class QMessageBox;

// The real message boxes, shown with QMessageBox over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    MsgAnswer show(const MessageRequest& request) override;

    // When nobody can answer any more (the session is ending, the display is
    // gone): the box that is open closes with its default answer, and every
    // later box is written to standard error and answered the same way (Ok,
    // No, Cancel), so the closing sequence can run to its end.
    void goUnattended();

private:
    bool m_unattended = false;
    QPointer<QMessageBox> m_open;
};
