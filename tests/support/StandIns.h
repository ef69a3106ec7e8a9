#pragma once
// Stand-ins a test installs for the program's outside world while it lives.
#include "platform/HelpViewer.h"
#include "platform/SingleInstance.h"

#include <functional>

// This process is the only copy of the program running.
struct OnlyInstance : SingleInstance {
    OnlyInstance() { setSingleInstance(this); }
    ~OnlyInstance() override { setSingleInstance(nullptr); }
    bool anotherInstanceRunning() override { return false; }
    void setActivationHandler(std::function<void()>) override {}
};

// Help is asked for and "shown" without opening a viewer.
struct NoHelp : HelpViewer {
    NoHelp() { setHelpViewer(this); }
    ~NoHelp() override { setHelpViewer(nullptr); }
    bool showHelpFile(const QString&) override { return true; }
    bool showHelpGuide() override { return true; }
};
