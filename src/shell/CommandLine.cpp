#include "shell/CommandLine.h"

#include "config-lumora.h"
#include "shell/ShellTexts.h"

CommandLineAnswer answerCommandLine(const QStringList& args, const ShellTexts& texts)
{
    CommandLineAnswer a;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            a = {false, 0, texts.usage, {}};
            return a;
        }
        if (arg == QLatin1String("--version") || arg == QLatin1String("-v")) {
            a = {false, 0, texts.version.arg(QStringLiteral(LUMORA_VERSION)), {}};
            return a;
        }
    }
    // The program takes no other arguments: anything else is refused rather
    // than passed on to the toolkit, which would read some of them itself.
    if (!args.isEmpty())
        a = {false, 2, {}, texts.unknownOption.arg(args.first()) + texts.usage};
    return a;
}

bool displayNamed(const QString& qpaPlatform, const QString& display, const QString& waylandDisplay)
{
    const QString platform = qpaPlatform.trimmed();
    const bool desktop = platform.isEmpty() || platform.contains(QLatin1String("xcb")) ||
                         platform.contains(QLatin1String("wayland"));
    if (!desktop)
        return true;
    return !display.isEmpty() || !waylandDisplay.isEmpty();
}
