/*
 * Parses the help viewer's arguments into a HelpRequest, returning at the first error or at
 * --help. Options are recognised only before "--"; after it every word is a file name. Only once
 * all words are read does it check that exactly one of a file or --guide was given.
 */
#include "HelpRequest.h"

HelpRequest parseHelpArguments(const QStringList& args)
{
    HelpRequest request;
    bool onlyFiles = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // --help returns at once, so later words are never checked, but an error in an earlier
        // word has already returned.
        if (!onlyFiles && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            request.usage = true;
            return request;
        } else if (!onlyFiles && a == QLatin1String("--")) {
            onlyFiles = true;
        } else if (!onlyFiles && a == QLatin1String("--guide")) {
            request.guide = true;
        } else if (!onlyFiles && (a == QLatin1String("--lang") || a.startsWith(QLatin1String("--lang=")))) {
            QString value;
            if (a == QLatin1String("--lang")) {
                if (i + 1 == args.size()) {
                    request.error = QStringLiteral("--lang needs a language: fi or sv");
                    return request;
                }
                value = args[++i];
            } else {
                // mid(7) skips the seven characters of "--lang=", so "--lang=sv" gives "sv" and
                // "--lang=" gives an empty value, which is refused below.
                value = a.mid(7);
            }
            if (value != QLatin1String("fi") && value != QLatin1String("sv")) {
                request.error = QStringLiteral("unknown language '%1': use fi or sv").arg(value);
                return request;
            }
            request.language = value;
        } else if (!onlyFiles && a == QLatin1String("--topic")) {
            if (i + 1 == args.size()) {
                request.error = QStringLiteral("--topic needs the name of a topic");
                return request;
            }
            request.topic = args[++i];
        } else if (!onlyFiles && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            request.error = QStringLiteral("unknown option %1").arg(a);
            return request;
        } else if (request.file.isEmpty()) {
            request.file = a;
        } else {
            request.error = QStringLiteral("only one help file can be shown");
            return request;
        }
    }
    // Conflicts and an empty request are judged only after every word is read, so the order of
    // --guide and the file name does not matter.
    if (request.guide && !request.file.isEmpty())
        request.error = QStringLiteral("give either a help file or --guide, not both");
    else if (!request.guide && request.file.isEmpty())
        request.error = QStringLiteral("no help file given");
    return request;
}

QString helpUsage()
{
    return QStringLiteral("usage: lumora-help [--lang fi|sv] [--topic NAME] FILE\n"
                          "       lumora-help [--lang fi|sv] --guide\n"
                          "Shows a Lumora help file (HTML, Windows-1252 or UTF-8), or the guide to using help.\n");
}
