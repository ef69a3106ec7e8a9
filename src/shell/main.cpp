#include "platform/ClosingSignals.h"
#include "platform/HelpViewer.h"
#include "platform/QtMessageBoxes.h"
#include "platform/SingleInstance.h"
#include "shell/ShellTexts.h"
#include "shell/gsm.h"

#include <QApplication>
#include <QSessionManager>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
    // and the rest of the closing sequence runs without asking.
    ClosingSignals closing;
    bool closeRequested = false;
    bool loaded = false;
    QObject::connect(&closing, &ClosingSignals::closeRequested, &window, [&](bool repeated) {
        closeRequested = true;
        if (repeated)
            boxes.goUnattended();
        if (loaded)
            window.close();
    });

#ifndef QT_NO_SESSIONMANAGER
    // The desktop session ends: the same closing sequence, with message boxes
    // only while the session manager lets the program talk to the user.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&](QSessionManager& manager) {
        const bool mayAsk = manager.allowsInteraction();
        if (!mayAsk)
            boxes.goUnattended();
        if (loaded)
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
    // lost; the closing sequence then still runs, without message boxes.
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
