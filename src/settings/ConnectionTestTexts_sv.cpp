/*
 * Supplies the Swedish words of the connection test as one static ConnectionTestTexts, built on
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
        QStringLiteral("Anslutningstest"),
        QStringLiteral("Anslutningen testas…"),
        QStringLiteral("&Avbryt"),
        QStringLiteral("Testet avbröts."),
        QStringLiteral("Porten %1 finns inte: namnet är varken COM1–COM4 eller en enhets sökväg."),
        QStringLiteral("Porten %1 kan inte öppnas: %2"),
        QStringLiteral("Porten %1 (%2) öppnades."),
        QStringLiteral("%1: %2"),
        QStringLiteral("%1: inget svar inom %2 sekunder."),
        QStringLiteral("Tillverkare: %1"),
        QStringLiteral("Modell: %1"),
        QStringLiteral("SIM-kort: %1"),
        QStringLiteral("klart"),
        QStringLiteral("väntar på PIN-koden"),
        QStringLiteral("låst, PUK-koden behövs"),
        QStringLiteral("Nät: %1"),
        {QStringLiteral("inte registrerad, söker inte nät"), QStringLiteral("i hemnätet"),
         QStringLiteral("inte registrerad, söker nät"), QStringLiteral("registrering nekad"), QStringLiteral("okänd"),
         QStringLiteral("roaming")},
        QStringLiteral("Signal: %1/5 (%2 dBm)"),
        QStringLiteral("Signal: okänd"),
        QStringLiteral("%1: lyckades (%2 s)"),
        QStringLiteral("%1: misslyckades (%2 s): %3"),
        QStringLiteral("Anslutning till servern"),
        QStringLiteral("Inloggning"),
        QStringLiteral("Utloggning"),
        QStringLiteral("Gatewaybiblioteket kan inte användas: %1"),
        QStringLiteral("serverns namn, användarnamnet (högst 15 tecken) eller lösenordet (högst 8 tecken) "
                       "duger inte"),
        QStringLiteral("servern hittas inte eller tar inte emot anslutningen"),
        QStringLiteral("servern avvisade användarnamnet eller lösenordet (status 0x%1)"),
        QStringLiteral("anslutningen bröts eller svaret kom inte i tid"),
    };
    return texts;
}
