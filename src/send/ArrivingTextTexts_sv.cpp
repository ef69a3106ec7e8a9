/*
 * Swedish wording of the same four texts, in field order: one character, several characters, the
 * separator before the last, and the question.
 */
#include "send/ArrivingTextTexts.h"

const ArrivingTextTexts& arrivingTextTexts()
{
    static const ArrivingTextTexts texts{
        QStringLiteral("Tecknet %1 kommer inte fram som det är"),
        QStringLiteral("Tecknen %1 kommer inte fram som de är"),
        QStringLiteral(" och "),
        QStringLiteral("Alla tecken kommer inte fram som de är. Mottagaren ser:\n\n%1\n\nSkicka ändå?"),
    };
    return texts;
}
