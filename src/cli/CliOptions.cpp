/*
 * Turns the argument list into CliOptions in one left-to-right pass. Each option either sets a
 * flag, takes one value (after "=" or from the next argument), or, for --to and --group, collects
 * arguments up to the next option. Only one kind of recipient selection may be chosen, though the
 * same kind may repeat. After the loop, help and version skip the checks that require a selection
 * and at most one message source. Any mistake sets *error and returns nothing.
 */
#include "cli/CliOptions.h"

#include "cli/CliTexts.h"

namespace {
// "--" alone or a single-dash word such as "-h" is not an option here, so "--to 123 -h" takes "-h"
// as a number.
bool isOption(const QString& arg) { return arg.startsWith(QLatin1String("--")) && arg.size() > 2; }
} // namespace

std::optional<CliOptions> parseCliOptions(const QStringList& args, QString* error)
{
    const CliTexts& t = cliTexts();
    CliOptions o;
    // Writes through error without a null check, so a caller must pass a valid pointer.
    auto fail = [&](const QString& text) {
        *error = text;
        return std::nullopt;
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        QString arg = args[i];
        std::optional<QString> inlineValue;
        // eq > 2 requires a name before "=": "--lang=fi" splits into "--lang" and "fi", while
        // "--=x" stays whole and ends up as an unknown argument.
        if (const qsizetype eq = arg.indexOf(QLatin1Char('=')); isOption(arg) && eq > 2) {
            inlineValue = arg.mid(eq + 1);
            arg = arg.left(eq);
        }
        // The one value of an option: after "=" or the next argument.
        auto value = [&]() -> std::optional<QString> {
            if (inlineValue)
                return inlineValue;
            // Advancing i makes the loop skip the consumed argument; the value may itself start
            // with "--", as in "--sender --x".
            if (i + 1 < args.size())
                return args[++i];
            return std::nullopt;
        };
        // Every value up to the next option.
        auto values = [&](QStringList* out) {
            if (inlineValue)
                out->append(*inlineValue);
            // The inline value comes first: "--to=1 2 --dry-run" gives to = [1, 2].
            while (i + 1 < args.size() && !isOption(args[i + 1]))
                out->append(args[++i]);
        };
        auto select = [&](CliOptions::Selection s) {
            // Repeating a kind appends, so "--to 1 --to 2" gives [1, 2], while "--to 1 --marked"
            // fails.
            if (o.selection != CliOptions::Selection::None && o.selection != s)
                return false;
            o.selection = s;
            return true;
        };

        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
        } else if (arg == QLatin1String("--version")) {
            o.version = true;
        } else if (arg == QLatin1String("--dry-run")) {
            o.dryRun = true;
        } else if (arg == QLatin1String("--marked")) {
            if (!select(CliOptions::Selection::Marked))
                return fail(t.oneSelection);
        } else if (arg == QLatin1String("--to") || arg == QLatin1String("--group")) {
            const bool to = arg == QLatin1String("--to");
            if (!select(to ? CliOptions::Selection::To : CliOptions::Selection::Group))
                return fail(t.oneSelection);
            QStringList& list = to ? o.to : o.groups;
            const qsizetype before = list.size();
            values(&list);
            // Nothing collected, as in "--group --dry-run", is a missing value.
            if (list.size() == before)
                return fail(t.missingValue.arg(arg));
        } else if (arg == QLatin1String("--lang") || arg == QLatin1String("--profile") ||
                   arg == QLatin1String("--sender") || arg == QLatin1String("--message") ||
                   arg == QLatin1String("--message-file") || arg == QLatin1String("--password-file") ||
                   arg == QLatin1String("--pin-file")) {
            const std::optional<QString> v = value();
            if (!v)
                return fail(t.missingValue.arg(arg));
            if (arg == QLatin1String("--lang")) {
                if (*v != QLatin1String("fi") && *v != QLatin1String("sv"))
                    return fail(t.badLanguage.arg(*v));
                o.lang = *v;
            } else if (arg == QLatin1String("--profile")) {
                o.profile = *v;
            } else if (arg == QLatin1String("--sender")) {
                o.sender = *v;
            } else if (arg == QLatin1String("--message")) {
                o.message = *v;
            } else if (arg == QLatin1String("--message-file")) {
                o.messageFile = *v;
            } else if (arg == QLatin1String("--pin-file")) {
                o.pinFile = *v;
            } else {
                // The only option left in this branch is --password-file.
                o.passwordFile = *v;
            }
        } else {
            // Reports the argument as typed, including any "=value" part.
            return fail(t.unknownArgument.arg(args[i]));
        }
    }
    if (o.help || o.version)
        return o;
    if (o.selection == CliOptions::Selection::None)
        return fail(t.oneSelection);
    // An empty --message still counts as given, so it conflicts with any --message-file.
    if (o.message && !o.messageFile.isEmpty())
        return fail(t.oneMessage);
    return o;
}
