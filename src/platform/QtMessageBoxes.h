#pragma once
#include "platform/MessageBox.h"

// The real message boxes, shown with QMessageBox over the active window.
class QtMessageBoxes : public MessageBoxes {
public:
    MsgAnswer show(const MessageRequest& request) override;
};
