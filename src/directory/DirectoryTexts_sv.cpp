#include "directory/DirectoryTexts.h"

const DirectoryTexts& directoryTexts()
{
    static const DirectoryTexts texts{
        QStringLiteral("Vill du radera '"),
        QStringLiteral("' ?"),
        QStringLiteral("Mottagarregistret %1 kunde inte sparas; filen är oförändrad.\n%2"),
        QStringLiteral("Mottagarregistret %1 kunde inte läsas.\n%2"),
    };
    return texts;
}
