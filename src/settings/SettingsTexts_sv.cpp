/*
 * Supplies the Swedish captions of the settings dialogs, with the same shape and sharing as the
 * Finnish edition: one static SettingsTexts, built once and returned by reference.
 */
#include "settings/SettingsTexts.h"

// The initialiser below is positional, so each string must stay at the place of its field in
// SettingsTexts. The nested braces fill the flow-control and parity button captions in button
// order, option 0 first.
const SettingsTexts& settingsTexts()
{
    // The column headings of the service-centre rows had no Swedish wording and
    // showed as blanks; "Meddelandecentral" and "Nummer" name them.
    static const SettingsTexts texts{
        QStringLiteral("Inställingarna"),
        QStringLiteral("Inställingar för datakummunikation"),
        QStringLiteral("Port"),
        QStringLiteral("Hastighet"),
        QStringLiteral("Flödesreglering"),
        {QStringLiteral("Ingen"), QStringLiteral("Xon/Xoff"), QStringLiteral("RTS"), QStringLiteral("RTS-Xon/Xoff")},
        QStringLiteral("Pariteet"),
        {QStringLiteral("Nej"), QStringLiteral("Udda"), QStringLiteral("Jämn"), QStringLiteral("Tecken"),
         QStringLiteral("Mellanrum")},
        QStringLiteral("Databitar"),
        QStringLiteral("Stoppbitar"),
        QStringLiteral("Modemuppkoppling"),
        QStringLiteral("Uppkopplingskommando"),
        QStringLiteral("Avbryt"),
        QStringLiteral("Initiering"),
        QStringLiteral("Tidsutlösning vid 'ejs svar'"),
        QStringLiteral("inom sekunder"),
        QStringLiteral("Dröjsmål etfer uppkoppling"),
        QStringLiteral("sekunder"),
        QStringLiteral("Tidsutlösning vid 'ej kvittens'"),
        QStringLiteral("inom sekunder"),
        QStringLiteral("Avsändarens nummerprefix"),
        QStringLiteral("Meddelandecentral"),
        QStringLiteral("Nummer"),
        QStringLiteral("&Avbryt"),
        QStringLiteral("&Help"),
        QStringLiteral("Meddelandecentralens nummer (tomt: SIM-kortets eget)"),
        QStringLiteral("&Testa anslutningen"),
    };
    // The reference stays valid until program exit, so callers may keep it instead of copying the
    // texts.
    return texts;
}
