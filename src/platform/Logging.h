#pragma once
#include <QLoggingCategory>
#include <QString>

#include <exception>
#include <utility>

// The program's logging categories. Warnings are on by default and go to
// standard error; QT_LOGGING_RULES turns more on or off, for example
// QT_LOGGING_RULES="lumora.*.debug=true" or "lumora.serial.warning=false".
Q_DECLARE_LOGGING_CATEGORY(lcSerial)   // lumora.serial: the serial port and the devices on it
Q_DECLARE_LOGGING_CATEGORY(lcSend)     // lumora.send: a send from the button to the last result line
Q_DECLARE_LOGGING_CATEGORY(lcGateway)  // lumora.gateway: the gateway library and its call
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // lumora.settings: profile files, the index file, the dialogs
Q_DECLARE_LOGGING_CATEGORY(lcFiles)    // lumora.files: reads and writes of the data files
Q_DECLARE_LOGGING_CATEGORY(lcStartup)  // lumora.startup: start-up and closing

// Runs one step whose failure must not stop what follows (a start-up step, one
// value of a dialog's load). A failure is logged in `category` with the step's
// name and the reason, and the step is skipped. Returns whether it ran through.
using LogCategory = const QLoggingCategory& (*)();

template <typename F> bool runSkippingOnError(LogCategory category, const char* stepName, F&& step)
{
    try {
        std::forward<F>(step)();
        return true;
    } catch (const std::exception& e) {
        qCWarning(category(), "%s skipped: %s", stepName, e.what());
    } catch (...) {
        qCWarning(category(), "%s skipped: unknown error", stepName);
    }
    return false;
}
