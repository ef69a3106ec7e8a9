#pragma once
#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns the ways a desktop ends a program from outside into the program's own
// closing sequence, so files are written before it goes:
//  - SIGTERM, SIGHUP and SIGINT (a logout, a closed terminal, Ctrl-C) arrive as
//    closeRequested() on the event loop; every later one as closeRequested()
//    again, with `repeated` true;
//  - a program that the display server leaves (the toolkit then ends it through
//    exit()) runs the hook given to setExitHook() on its way out.
// One object per process.
class ClosingSignals : public QObject {
    Q_OBJECT
public:
    explicit ClosingSignals(QObject* parent = nullptr);
    ~ClosingSignals() override;

    // Runs `hook` once if the process ends through exit() while it is set; the
    // normal end of main() clears it first. Set it once start-up is done, so the
    // statics start-up made are still there when it runs.
    static void setExitHook(std::function<void()> hook);

signals:
    void closeRequested(bool repeated);

private:
    void onSignal();

    QSocketNotifier* m_notifier = nullptr;
    int m_count = 0;
};
