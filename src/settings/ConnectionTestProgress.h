#pragma once
#include "settings/SerialConnectionTest.h"

#include <functional>

class QWidget;

// Runs a connection test behind a small modal window with a cancel button, then
// shows its report in a message box (information when every step went well,
// a warning otherwise). `run` waits through the clock layer, so the window
// stays live; the button calls `cancel`. Returns the report.
ConnectionTestReport runConnectionTest(QWidget* parent, const std::function<ConnectionTestReport()>& run,
                                       const std::function<void()>& cancel);
