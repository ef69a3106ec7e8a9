/*
 * Swedish texts of the log window, built once on the first call and returned by reference.
 */
#include "log/LogTexts.h"

const LogTexts& logTexts()
{
    static const LogTexts t{
        QStringLiteral("Log"),
        QStringLiteral("&Ta bort"),
        QStringLiteral("&Stäng"),
        QStringLiteral("Vill du radera '%1' ?"),
        QStringLiteral("Loggen kunde inte sparas i filen %1 (%2). Filens tidigare innehåll finns kvar."),
    };
    return t;
}
