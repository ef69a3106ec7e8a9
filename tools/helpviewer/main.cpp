#include "HelpFormat.h"
#include "HelpRequest.h"
#include "HelpWindow.h"
#include "ViewerTexts.h"

#include <QApplication>
#include <QFile>
#include <QLocale>

#include <cstdio>

// lumora-help: the help viewer that Lumora starts for its help file and for
// the guide to using help. It runs on its own; Lumora never waits for it.
int main(int argc, char* argv[])
{
    // The arguments are checked before the window system is needed, so a
    // wrong command line is answered also where no display is.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const HelpRequest request = parseHelpArguments(args);
    if (request.usage) {
        std::fputs(qPrintable(helpUsage()), stdout);
        return 0;
    }
    if (!request.error.isEmpty()) {
        std::fprintf(stderr, "lumora-help: %s\n%s", qPrintable(request.error), qPrintable(helpUsage()));
        return 2;
    }

    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("lumora-help"));
    QString documentLanguage;
    if (!request.guide && request.language.isEmpty()) {
        QFile file(request.file);
        if (file.open(QIODevice::ReadOnly))
            documentLanguage = helpformat::declaredLanguage(file.read(2048));
    }
    HelpWindow window(chooseLanguage(request.language, documentLanguage, QLocale::system().name()));
    if (request.guide)
        window.showGuide();
    else
        window.showFile(request.file, request.topic);
    window.show();
    return app.exec();
}
