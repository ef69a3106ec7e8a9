/*
 * Supplies the Swedish edition's text table as a single static SendTexts, built on the first call
 * and shared by reference after that. Its initializer is positional and follows the field order of
 * SendTexts, so moving or adding a field there means moving or adding its text here.
 */
#include "send/SendTexts.h"

const SendTexts& sendTexts()
{
    // The first four texts end in ", " because resultLine and notSentLine append the name with
    // nothing between.
    static const SendTexts texts{
        QStringLiteral("Meddelandet har sänts OK, "),
        QStringLiteral("Meddelandet kan inte skickas till detta nummer, "),
        QStringLiteral("Centralen har inte kvitteras meddelandet, "),
        QStringLiteral("Sändingen misslyckades: numret kunde inte nås, "),
        QStringLiteral("Inte skickat, "),

        QStringLiteral("Välj minst ett avsnitt"),
        QStringLiteral("Meddelandelängd: 1 - max. "),
        QStringLiteral(" tecken"),
        QStringLiteral("Avsändarens nummerfält får bara innehålla siffror. Numret skall alltid anges"),

        QStringLiteral("Vad god dröj. Sändning pågår ännu..."),
        QStringLiteral("Sändningen är avslutad, förbindelsen har kopplats ned."),
        QStringLiteral("Fel i uppkopplingen"),
        QStringLiteral("Uppkopplingen har avbrutits"),
        QStringLiteral("&Avbryt"),
        QStringLiteral("&OK"),

        QStringLiteral("Förbindelsen kopplas upp ... "),
        QStringLiteral(" s"),
        QStringLiteral("Uppkoplingen lyckades. Var god dröj. Sänder meddelandet..."),
    };
    return texts;
}
