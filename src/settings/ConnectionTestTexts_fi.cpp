/*
 * Supplies the Finnish words of the connection test as one static ConnectionTestTexts, built on
 * the first call and returned by reference after that.
 */
#include "settings/ConnectionTestTexts.h"

const ConnectionTestTexts& connectionTestTexts()
{
    // The values follow the declaration order of ConnectionTestTexts, so a field added or moved
    // there must be added or moved here too. Each keeps the %1, %2 and %3 placeholders the header
    // lists for it, and the six registration texts stand at the +CREG stat values 0 to 5 in that
    // order.
    static const ConnectionTestTexts texts{
        QStringLiteral("Yhteyden testi"),
        QStringLiteral("Yhteyttä testataan…"),
        QStringLiteral("&Peruuta"),
        QStringLiteral("Testi keskeytettiin."),
        QStringLiteral("Porttia %1 ei ole: nimi ei ole COM1–COM4 eikä laitteen polku."),
        QStringLiteral("Porttia %1 ei voi avata: %2"),
        QStringLiteral("Portti %1 (%2) avattiin."),
        QStringLiteral("%1: %2"),
        QStringLiteral("%1: ei vastausta %2 sekunnissa."),
        QStringLiteral("Valmistaja: %1"),
        QStringLiteral("Malli: %1"),
        QStringLiteral("SIM-kortti: %1"),
        QStringLiteral("valmis"),
        QStringLiteral("odottaa PIN-koodia"),
        QStringLiteral("lukittu, tarvitaan PUK-koodi"),
        QStringLiteral("Verkko: %1"),
        {QStringLiteral("ei rekisteröity, ei hae verkkoa"), QStringLiteral("kotiverkossa"),
         QStringLiteral("ei rekisteröity, hakee verkkoa"), QStringLiteral("rekisteröinti evätty"),
         QStringLiteral("tuntematon"), QStringLiteral("verkkovierailulla")},
        QStringLiteral("Signaali: %1/5 (%2 dBm)"),
        QStringLiteral("Signaali: tuntematon"),
        QStringLiteral("%1: onnistui (%2 s)"),
        QStringLiteral("%1: epäonnistui (%2 s): %3"),
        QStringLiteral("Yhteys palvelimeen"),
        QStringLiteral("Kirjautuminen"),
        QStringLiteral("Uloskirjautuminen"),
        QStringLiteral("Yhdyskäytäväkirjastoa ei voi käyttää: %1"),
        QStringLiteral("palvelimen nimi, käyttäjätunnus (enintään 15 merkkiä) tai salasana (enintään 8 merkkiä) "
                       "ei kelpaa"),
        QStringLiteral("palvelinta ei löydy tai se ei ota yhteyttä vastaan"),
        QStringLiteral("palvelin hylkäsi käyttäjätunnuksen tai salasanan (tila 0x%1)"),
        QStringLiteral("yhteys katkesi tai vastausta ei tullut ajoissa"),
    };
    return texts;
}
