#include "settings/SettingsMessages.h"

const SettingsMessageTexts& settingsMessageTexts()
{
    static const SettingsMessageTexts texts{
        QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon %1; tiedosto on ennallaan."),
        QStringLiteral("Salasanaa ei voi tallentaa, koska asetustiedosto ei säilytä sitä "
                       "muuttumattomana. Salasana kysytään lähetettäessä."),
    };
    return texts;
}
