/*
 * Swedish texts for the settings messages, built once on the first call and then kept. Their order
 * follows the fields of SettingsMessageTexts: not saved, password not kept, port not usable, not a
 * port.
 */
#include "settings/SettingsMessages.h"

const SettingsMessageTexts& settingsMessageTexts()
{
    static const SettingsMessageTexts texts{
        QStringLiteral("Inställningarna kunde inte sparas i filen %1; filen är oförändrad."),
        QStringLiteral("Lösenordet kan inte sparas, eftersom inställningsfilen inte bevarar det "
                       "oförändrat. Lösenordet frågas vid sändningen."),
        QStringLiteral("Porten %1 kan inte öppnas (%2). Inställningarna sparades ändå."),
        QStringLiteral("namnet är varken COM1–COM4 eller en enhets sökväg"),
    };
    return texts;
}
