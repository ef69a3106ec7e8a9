/*
 * Swedish texts for the nickname and standard messages dialogs, built once on the first call.
 */
#include "compose/ComposeDialogTexts.h"

const ComposeDialogTexts& composeDialogTexts()
{
    // The nine strings map to the fields strictly by position, so the save failure text must come
    // last.
    static const ComposeDialogTexts t{
        QStringLiteral("Signatur"),
        QStringLiteral("Signatur"),
        QStringLiteral("&Avbryt"),
        QStringLiteral("Standardmeddelanden"),
        QStringLiteral(" tecken kvar"),
        QStringLiteral("&Välj"),
        QStringLiteral("&Stäng"),
        QStringLiteral("Välj först en standardmeddelanden"),
        QStringLiteral("Standardmeddelandena kunde inte sparas i filen %1 (%2). Filens tidigare innehåll finns kvar."),
    };
    return t;
}
