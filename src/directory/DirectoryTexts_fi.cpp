/*
 * Gives the Finnish wording of the recipient directory's messages: the delete question in two
 * parts around the name, and the read and write failures with the file as %1 and the reason as %2.
 */
#include "directory/DirectoryTexts.h"

const DirectoryTexts& directoryTexts()
{
    // The braces fill the fields by position, so the texts must stay in the struct's field order;
    // the object is built once, on the first call.
    static const DirectoryTexts texts{
        QStringLiteral("Poistetaanko '"),
        QStringLiteral("' ?"),
        QStringLiteral("Vastaanottajaluetteloa %1 ei voitu tallentaa; tiedosto on ennallaan.\n%2"),
        QStringLiteral("Vastaanottajaluetteloa %1 ei voitu lukea.\n%2"),
        QStringLiteral("Vastaanottajaluetteloa %1 ei voitu tallentaa kokonaan: näkyvän sivun muutokset "
                       "tallentuivat, muilta osin tiedosto on ennallaan.\n%2"),
        QStringLiteral("Näkyvän sivun muutoksia ei voitu tallentaa vastaanottajaluetteloon %1; ne voivat "
                       "olla tallentuneet vain osittain. Muilta osin tiedosto on ennallaan.\n%2"),
    };
    return texts;
}
