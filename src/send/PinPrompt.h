#pragma once
#include <QString>

// Asks the user for the SIM's PIN when the phone wants it. The main window
// shows a password prompt; tests answer it themselves.
class PinPrompt {
public:
    virtual ~PinPrompt() = default;
    // The PIN as typed; empty when the user cancelled.
    virtual QString askPin() = 0;
};
