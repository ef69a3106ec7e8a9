/*
 * Finnish wording of the note that some characters will not arrive and of the send-anyway
 * question. The table is built on the first call and the same object is returned after that.
 */
#include "send/ArrivingTextTexts.h"

const ArrivingTextTexts& arrivingTextTexts()
{
    static const ArrivingTextTexts texts{
        QStringLiteral("Merkki %1 ei mene perille sellaisenaan"),
        QStringLiteral("Merkit %1 eivät mene perille sellaisinaan"),
        QStringLiteral(" ja "),
        QStringLiteral("Kaikki merkit eivät mene perille sellaisinaan. Vastaanottaja näkee:\n\n%1\n\n"
                       "Lähetetäänkö silti?"),
    };
    return texts;
}
