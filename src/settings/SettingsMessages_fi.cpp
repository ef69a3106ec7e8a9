/*
 * Finnish texts for the settings messages, built once on the first call and then kept. Their order
 * follows the fields of SettingsMessageTexts: not saved, password not kept, port not usable, not a
 * port.
 */
#include "settings/SettingsMessages.h"

const SettingsMessageTexts& settingsMessageTexts()
{
    static const SettingsMessageTexts texts{
        QStringLiteral("Asetuksia ei voitu tallentaa tiedostoon %1; tiedosto on ennallaan."),
        QStringLiteral("Salasanaa ei voi tallentaa, koska asetustiedosto ei säilytä sitä "
                       "muuttumattomana. Salasana kysytään lähetettäessä."),
        QStringLiteral("Porttia %1 ei voi avata (%2). Asetukset tallennettiin silti."),
        QStringLiteral("nimi ei ole COM1–COM4 eikä laitteen polku"),
    };
    return texts;
}
