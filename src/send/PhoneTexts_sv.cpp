/*
 * The Swedish edition's table of the phone-send texts, a second definition of the same
 * phoneTexts() as the Finnish table.
 */
#include "send/PhoneTexts.h"

const PhoneTexts& phoneTexts()
{
    // Positional initialisation: each "%1" or "%2" must stay in the field whose caller fills it
    // with arg(), for example tooLong with the most parts.
    static const PhoneTexts texts{
        QStringLiteral("Telefonen eller modemet svarar inte"),
        QStringLiteral("Telefonen godtar inte kommandot %1"),
        QStringLiteral("SIM-kortet kan inte användas (%1)"),
        QStringLiteral("Ingen PIN-kod angavs"),
        QStringLiteral("En PIN-kod har 4–8 siffror; den prövades inte"),
        QStringLiteral("Fel PIN-kod"),
        QStringLiteral("Fel PIN-kod, %1 försök kvar"),
        QStringLiteral("SIM-kortet är spärrat: lås upp det med PUK-koden i telefonen"),
        QStringLiteral("Inget nät"),
        QStringLiteral("Meddelandecentralens nummer duger inte: %1"),

        QStringLiteral("PIN-kod"),
        QStringLiteral("SIM-kortets PIN-kod"),

        QStringLiteral("%1 tecken kvar (1 meddelande)"),
        QStringLiteral("%1 tecken kvar (%2 meddelanden)"),
        QStringLiteral("Meddelandelängd: max. %1 textmeddelanden"),
    };
    // A function-local static, so the returned reference stays valid for the rest of the program.
    return texts;
}
