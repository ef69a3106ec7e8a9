/*
 * Gives the Swedish wording of the recipient directory's messages, in the same layout as the
 * Finnish one: the delete question split around the name, and failures with %1 the file and %2 the
 * reason.
 */
#include "directory/DirectoryTexts.h"

const DirectoryTexts& directoryTexts()
{
    // The texts are positional and must follow the field order of DirectoryTexts; the object is
    // built once, on the first call.
    static const DirectoryTexts texts{
        QStringLiteral("Vill du radera '"),
        QStringLiteral("' ?"),
        QStringLiteral("Mottagarregistret %1 kunde inte sparas; filen är oförändrad.\n%2"),
        QStringLiteral("Mottagarregistret %1 kunde inte läsas.\n%2"),
        QStringLiteral("Mottagarregistret %1 kunde inte sparas helt: ändringarna på den synliga sidan "
                       "sparades, i övrigt är filen oförändrad.\n%2"),
        QStringLiteral("Ändringarna på den synliga sidan kunde inte sparas i mottagarregistret %1; de kan "
                       "ha sparats bara delvis. I övrigt är filen oförändrad.\n%2"),
    };
    return texts;
}
