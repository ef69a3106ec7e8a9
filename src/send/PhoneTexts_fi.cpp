/*
 * The Finnish edition's table of the phone-send texts; it defines the same phoneTexts() as the
 * Swedish table, so a program can link only one of the two.
 */
#include "send/PhoneTexts.h"

const PhoneTexts& phoneTexts()
{
    // Built once on the first call and returned by reference; the strings fill PhoneTexts by
    // position, so a field added or moved there needs its string at the same place here.
    static const PhoneTexts texts{
        QStringLiteral("Puhelin tai modeemi ei vastaa"),
        QStringLiteral("Puhelin ei hyväksy komentoa %1"),
        QStringLiteral("SIM-kortti ei ole käytettävissä (%1)"),
        QStringLiteral("PIN-koodia ei annettu"),
        QStringLiteral("PIN-koodissa on 4–8 numeroa; sitä ei kokeiltu"),
        QStringLiteral("Väärä PIN-koodi"),
        QStringLiteral("Väärä PIN-koodi, yrityksiä jäljellä %1"),
        QStringLiteral("SIM-kortti on lukittu: avaa se PUK-koodilla puhelimessa"),
        QStringLiteral("Ei verkkoa"),
        QStringLiteral("Viestikeskuksen numero ei kelpaa: %1"),

        QStringLiteral("PIN-koodi"),
        QStringLiteral("SIM-kortin PIN-koodi"),

        QStringLiteral("%1 merkkiä jäljellä (1 viesti)"),
        QStringLiteral("%1 merkkiä jäljellä (%2 viestiä)"),
        QStringLiteral("Viesti saa olla korkeintaan %1 tekstiviestin pituinen!"),
    };
    return texts;
}
