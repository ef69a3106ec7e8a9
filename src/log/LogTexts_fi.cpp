/*
 * Finnish texts of the log window, built once on the first call and returned by reference.
 */
#include "log/LogTexts.h"

const LogTexts& logTexts()
{
    static const LogTexts t{
        QStringLiteral("Loki"),
        QStringLiteral("&Poista"),
        QStringLiteral("&Sulje"),
        QStringLiteral("Poistetaanko '%1' ?"),
        QStringLiteral("Lokin tallentaminen tiedostoon %1 epäonnistui (%2). Tiedoston aiempi sisältö säilyi."),
    };
    return t;
}
