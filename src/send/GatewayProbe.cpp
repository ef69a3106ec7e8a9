/*
 * Runs the gateway library's probe entry on a detached thread and turns its results for each step
 * into report lines. The waiting thread polls the shared ProbeCall's done flag through the clock
 * layer. On cancel it raises the library's cancel flag and returns without waiting. Both threads
 * hold the ProbeCall, which keeps the strings, the step array and the loaded library valid until
 * the worker finishes. Each step that was reached gives a done or a failed line, and any failure
 * clears ok.
 */
#include "send/GatewayProbe.h"

#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/LibraryLoader.h"
#include "platform/Logging.h"
#include "send/GatewayCall.h"
#include "sendual.h"
#include "settings/ConnectionTestTexts.h"

#include <memory>
#include <string>
#include <thread>

namespace {

// What the worker and the waiting thread share; the worker keeps it (and so the
// library) alive until the call returns, even after a cancel.
struct ProbeCall {
    // This is a loader of its own, separate from callGateway's static one, so the worker can keep
    // it alive past a return.
    std::shared_ptr<LibraryLoader> library;
    sendual_probe_fn entry = nullptr;
    std::string server, userName, password;
    int32_t cancel = 0; // read by the library with atomic loads
    sendual_probe_step steps[SENDUAL_PROBE_STEPS]{};
    std::atomic<bool> done{false};
};

QString reasonOf(const sendual_probe_step& step)
{
    const ConnectionTestTexts& t = connectionTestTexts();
    switch (step.result) {
    case SENDUAL_BAD_INPUT: return t.badInput;
    case SENDUAL_NO_CONNECTION: return t.noConnection;
    // The status is shown as eight zero-padded hex digits; 13 becomes "0000000d".
    case SENDUAL_BIND_REFUSED: return t.refused.arg(step.commandStatus, 8, 16, QLatin1Char('0'));
    default: return t.lost;
    }
}

} // namespace

ConnectionTestReport testGatewayConnection(const TcpProbeRequest& request, const std::atomic<bool>& cancelled)
{
    const ConnectionTestTexts& t = connectionTestTexts();
    ConnectionTestReport report;
    auto call = std::make_shared<ProbeCall>();
    try {
        call->library = std::make_shared<LibraryLoader>(gatewayLibraryName());
        call->entry = reinterpret_cast<sendual_probe_fn>(call->library->resolve(SENDUAL_PROBE_NAME));
    } catch (const LibraryLoadError& e) {
        qCWarning(lcGateway) << "connection test: gateway library unusable:" << e.what();
        report.lines << t.noLibrary.arg(QString::fromLocal8Bit(e.what()));
        return report;
    }
    call->server = cp1252::encode(request.server).toStdString();
    call->userName = cp1252::encode(request.userName).toStdString();
    call->password = cp1252::encode(request.password).toStdString();

    // The lambda holds its own copy of the shared pointer, so a cancel that returns early leaves
    // the worker's data intact.
    std::thread([call] {
        call->entry(call->server.c_str(), call->userName.c_str(), call->password.c_str(), "Lumora", 1167, kProbeSeconds,
                    &call->cancel, call->steps);
        call->done.store(true, std::memory_order_release);
    }).detach();

    Clock& clock = currentClock();
    while (!call->done.load(std::memory_order_acquire)) {
        if (cancelled.load()) {
            // The release store pairs with the library's atomic loads, so the worker sees the
            // cancel without a lock.
            __atomic_store_n(&call->cancel, 1, __ATOMIC_RELEASE);
            report.cancelled = true;
            report.lines << t.cancelled;
            return report;
        }
        clock.yield();
    }

    // These names follow the order of the library's steps: connect, bind, unbind.
    const QString names[SENDUAL_PROBE_STEPS] = {t.connect, t.bind, t.unbind};
    report.ok = true;
    for (int i = 0; i < SENDUAL_PROBE_STEPS; ++i) {
        const sendual_probe_step& step = call->steps[i];
        // Steps after a failure are never run and give no line.
        if (step.result == SENDUAL_PROBE_NOT_REACHED)
            continue;
        // Milliseconds are shown as seconds with two decimals; 1234 becomes "1.23".
        const QString seconds = QString::number(step.milliseconds / 1000.0, 'f', 2);
        if (step.result == SENDUAL_OK) {
            report.lines << t.stepDone.arg(names[i], seconds);
        } else {
            report.ok = false;
            qCInfo(lcGateway) << "connection test:" << names[i] << "failed with" << step.result << "status"
                              << step.commandStatus;
            report.lines << t.stepFailed.arg(names[i], seconds, reasonOf(step));
        }
    }
    return report;
}
