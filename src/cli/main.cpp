// lumora-send: a send from a script or a scheduled job with the window's core,
// profiles, directory and log. One program per edition (lumora-send-fi,
// lumora-send-sv); bin/lumora-send picks one by --lang or the locale.
#include "cli/CliOptions.h"
#include "cli/CliSend.h"
#include "cli/CliTexts.h"
#include "config-lumora.h"

#include <QCoreApplication>

#include <cstdio>

namespace {
void printLine(std::FILE* stream, const QString& text)
{
    std::fprintf(stream, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stream);
}
} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("lumora"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();

    const CliTexts& t = cliTexts();
    QString error;
    const std::optional<CliOptions> options = parseCliOptions(args, &error);
    if (!options) {
        printLine(stderr, QStringLiteral("lumora-send: ") + error);
        printLine(stderr, t.tryHelp);
        return NotSent;
    }
    if (options->help) {
        std::fputs(t.help.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (options->version) {
        printLine(stdout, t.version.arg(QStringLiteral(LUMORA_VERSION)));
        return 0;
    }
    const CliOutput output{[](const QString& line) { printLine(stdout, line); },
                           [](const QString& line) { printLine(stderr, line); }};
    return runCommandLineSend(*options, output);
}
