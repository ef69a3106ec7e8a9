/*
 * Supplies the Finnish captions of the settings dialogs as one static object, built on the first
 * call of settingsTexts() and shared by reference after that. Only one edition's file can be
 * linked into a program, since both define the same function.
 */
#include "settings/SettingsTexts.h"

const SettingsTexts& settingsTexts()
{
    // Aggregate initialisation is positional, so these values must follow the field order of
    // SettingsTexts exactly. The braced lists fill the four flow-control and five parity captions
    // in button order.
    static const SettingsTexts texts{
        QStringLiteral("Asetukset"),
        QStringLiteral("Tietoliikenneasetukset"),
        QStringLiteral("Portti"),
        QStringLiteral("Siirtonopeus"),
        QStringLiteral("Vuonohjaus"),
        {QStringLiteral("Ei mitään"), QStringLiteral("Xon/Xoff"), QStringLiteral("RTS"),
         QStringLiteral("RTS-Xon/Xoff")},
        QStringLiteral("Pariteetti"),
        {QStringLiteral("Ei"), QStringLiteral("Pariton"), QStringLiteral("Parillinen"), QStringLiteral("Merkki"),
         QStringLiteral("Väli")},
        QStringLiteral("Databittejä"),
        QStringLiteral("Stopbittejä"),
        QStringLiteral("Modeemin ohjaus"),
        QStringLiteral("Soitto"),
        QStringLiteral("Katkaise"),
        QStringLiteral("Alustus"),
        QStringLiteral("Aikakatkaisu, jos ei yhteyttä"),
        QStringLiteral("sekunnissa"),
        QStringLiteral("Viive yhteyden saannin jälkeen"),
        QStringLiteral("sekuntia"),
        QStringLiteral("Aikakatkaisu, jos ei kuittausta"),
        QStringLiteral("sekunnissa"),
        QStringLiteral("Lähettäjän numeron etuliite"),
        QStringLiteral("Sanomakeskus"),
        QStringLiteral("Numero"),
        QStringLiteral("&Peruuta"),
        QStringLiteral("&Ohje"),
        QStringLiteral("Viestikeskuksen numero (tyhjä: SIM-kortin oma)"),
        QStringLiteral("&Testaa yhteys"),
    };
    return texts;
}
