#include "platform/ClosingSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {
int g_pipe[2] = {-1, -1};
std::function<void()> g_exitHook;

// Only async-signal-safe work here: one byte into the pipe that the event loop
// watches. A full pipe already holds a wake-up, so a failed write loses nothing.
extern "C" void onClosingSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

extern "C" void runExitHook()
{
    if (!g_exitHook)
        return;
    auto hook = std::move(g_exitHook);
    g_exitHook = nullptr;
    hook();
}
} // namespace

ClosingSignals::ClosingSignals(QObject* parent) : QObject(parent)
{
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &ClosingSignals::onSignal);
    struct sigaction action = {};
    action.sa_handler = onClosingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &action, nullptr);
}

ClosingSignals::~ClosingSignals()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(s, &action, nullptr);
}

void ClosingSignals::setExitHook(std::function<void()> hook)
{
    // Exit handlers run in the reverse order of their registration, and the
    // function-local statics made so far (text tables, settings) are destroyed
    // by handlers registered when they were made. Registering when the hook is
    // first set, after start-up has made them, runs the hook while they exist.
    static bool registered = false;
    if (hook && !registered)
        registered = std::atexit(runExitHook) == 0;
    g_exitHook = std::move(hook);
}

void ClosingSignals::onSignal()
{
    char bytes[64];
    ssize_t n;
    while ((n = ::read(g_pipe[0], bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < n; ++i)
            emit closeRequested(m_count++ > 0);
    }
}
