#include "platform/HelpViewer.h"
#include "platform/QtMessageBoxes.h"
#include "platform/SingleInstance.h"
#include "shell/ShellTexts.h"
#include "shell/gsm.h"

#include <QApplication>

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
    switch (window.Form_Load()) {
    case gsm::LoadResult::Running: break;
    case gsm::LoadResult::AnotherInstance: return 0;
    case gsm::LoadResult::Failed: return 1;
    }
    window.show();
    const int rc = app.exec();
    setSingleInstance(nullptr);
    setMessageBoxes(nullptr);
    return rc;
}
