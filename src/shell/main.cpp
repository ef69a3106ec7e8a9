#include "directory/DirectoryTexts.h"
#include "log/LogTexts.h"
#include "platform/ClosingSignals.h"
#include "platform/HelpViewer.h"
#include "platform/QtMessageBoxes.h"
#include "platform/SingleInstance.h"
#include "settings/SettingsMessages.h"
#include "shell/CommandLine.h"
#include "shell/ShellTexts.h"
#include "shell/gsm.h"

#include <QApplication>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>

namespace {
QString environment(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

void print(std::FILE* stream, const QString& text)
{
    if (!text.isEmpty())
        std::fputs(text.toLocal8Bit().constData(), stream);
}

// Answers --help, --version and wrong arguments, and a start without a display,
// before the toolkit is started: the exit status to end with, or nothing when
// the window is to be started.
std::optional<int> answerBeforeWindow(int argc, char* argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLineAnswer answer = answerCommandLine(args, shellTexts());
    if (!answer.startWindow) {
        print(stdout, answer.out);
        print(stderr, answer.err);
        return answer.exitCode;
    }
    if (!displayNamed(environment("QT_QPA_PLATFORM"), environment("DISPLAY"), environment("WAYLAND_DISPLAY"))) {
        print(stderr, shellTexts().noDisplay);
        return 1;
    }
    return std::nullopt;
}

// While the toolkit starts, its messages are held back: a display that is
// named but cannot be reached (a closed X server) ends the process with the
// same one line as no display at all, instead of the toolkit's abort.
QtMessageHandler g_previousHandler = nullptr;
QList<std::tuple<QtMsgType, QString, QString>> g_heldMessages;

void holdStartMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    g_heldMessages.append({type, QString::fromUtf8(context.category ? context.category : ""), message});
    if (type != QtFatalMsg)
        return;
    bool display = false;
    for (const auto& held : g_heldMessages)
        display = display || std::get<2>(held).contains(QLatin1String("display"), Qt::CaseInsensitive);
    if (display) {
        print(stderr, shellTexts().noDisplay);
    } else {
        for (const auto& held : g_heldMessages)
            print(stderr, std::get<2>(held) + QLatin1Char('\n'));
    }
    std::fflush(stderr);
    std::_Exit(1);
}

void holdToolkitStartMessages() { g_previousHandler = qInstallMessageHandler(holdStartMessage); }

void releaseToolkitStartMessages()
{
    qInstallMessageHandler(g_previousHandler);
    for (const auto& [type, category, message] : g_heldMessages) {
        const QByteArray cat = category.toUtf8();
        const QMessageLogContext context(nullptr, 0, nullptr, cat.isEmpty() ? nullptr : cat.constData());
        qt_message_output(type, context, message);
    }
    g_heldMessages.clear();
}
} // namespace

int main(int argc, char* argv[])
{
    if (const std::optional<int> exitCode = answerBeforeWindow(argc, argv))
        return *exitCode;
    holdToolkitStartMessages();
    QApplication app(argc, argv);
    releaseToolkitStartMessages();
    app.setApplicationName(QStringLiteral("lumora"));
    app.setQuitOnLastWindowClosed(false);

    QtMessageBoxes boxes;
    setMessageBoxes(&boxes);
    LocalSingleInstance instance;
    setSingleInstance(&instance);
    // The help viewer's guide and its own words in the edition's language.
    setHelpLanguage(shellTexts().editionConstant == QLatin1String("RUOTSI") ? QStringLiteral("sv")
                                                                            : QStringLiteral("fi"));

    gsm window;
    QObject::connect(&window, &gsm::ended, &app, &QApplication::quit, Qt::QueuedConnection);

    // A logout, a closed terminal or Ctrl-C closes the window the normal way, so
    // the directory, the log and the sender number are written. A second request
    // while closing means nobody is there to answer: an open message box goes
    // and the rest of the closing sequence runs without asking (a running send
    // is cancelled without asking, and the window closes once it has ended).
    ClosingSignals closing;
    bool closeRequested = false;
    bool loaded = false;
    QObject::connect(&closing, &ClosingSignals::closeRequested, &window, [&](bool repeated) {
        closeRequested = true;
        if (repeated)
            boxes.goUnattended();
        if (loaded && repeated)
            window.closeUnattended();
        else if (loaded)
            window.close();
    });

#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ends: the same closing sequence, with message boxes
    // only while the session manager lets the program talk to the user.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&](QSessionManager& manager) {
        const bool mayAsk = manager.allowsInteraction();
        if (!mayAsk)
            boxes.goUnattended();
        if (loaded && !mayAsk)
            window.closeUnattended();
        else if (loaded)
            window.close();
        else
            closeRequested = true;
        if (mayAsk)
            manager.release();
    });
#endif

    switch (window.Form_Load()) {
    case gsm::LoadResult::Running: break;
    case gsm::LoadResult::AnotherInstance: return 0;
    case gsm::LoadResult::Failed: return 1;
    }
    loaded = true;
    // The toolkit ends the process through exit() when the display connection is
    // lost; the closing sequence then still runs, without message boxes. The
    // texts the closing sequence may show are made before the hook is set, so
    // they are still there when it runs from the exit handlers.
    directoryTexts();
    logTexts();
    settingsMessageTexts();
    ClosingSignals::setExitHook([&] {
        boxes.goUnattended();
        window.Form_Unload();
    });
    int rc = 0;
    if (closeRequested) {
        window.Form_Unload();
    } else {
        window.show();
        rc = app.exec();
    }
    ClosingSignals::setExitHook({});
    setSingleInstance(nullptr);
    setMessageBoxes(nullptr);
    return rc;
}
