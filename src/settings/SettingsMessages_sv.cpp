#include "settings/SettingsMessages.h"

const SettingsMessageTexts& settingsMessageTexts()
{
    static const SettingsMessageTexts texts{
        QStringLiteral("Inställningarna kunde inte sparas i filen %1; filen är oförändrad."),
        QStringLiteral("Lösenordet kan inte sparas, eftersom inställningsfilen inte bevarar det "
                       "oförändrat. Lösenordet frågas vid sändningen."),
    };
    return texts;
}
