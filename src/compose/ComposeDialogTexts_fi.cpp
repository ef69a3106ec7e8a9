/*
 * Finnish texts for the nickname and standard messages dialogs, built once on the first call.
 */
#include "compose/ComposeDialogTexts.h"

const ComposeDialogTexts& composeDialogTexts()
{
    // The positional initializers fill the fields in declaration order, so reordering either side
    // swaps texts.
    static const ComposeDialogTexts t{
        QStringLiteral("Nimimerkki"),
        QStringLiteral("Nimimerkki"),
        QStringLiteral("&Peruuta"),
        QStringLiteral("Vakioviestit"),
        QStringLiteral(" merkkiä jäljellä"),
        QStringLiteral("&Valitse"),
        QStringLiteral("&Sulje"),
        QStringLiteral("Valitse vakioviesti ensin"),
        QStringLiteral("Vakioviestien tallentaminen tiedostoon %1 epäonnistui (%2). Tiedoston aiempi sisältö säilyi."),
    };
    return t;
}
