#include "send/DataCardTexts.h"

const DataCardTexts& dataCardTexts()
{
    static const DataCardTexts texts{
        QStringLiteral("Palvelukeskus vastaanottanut viestin, "),
        QStringLiteral("Lähetys epäonnistui: Yhteyttä ei saatu, "),
        QStringLiteral("Lähetys puhelimella ei onnistu"),
        QStringLiteral("Sanomakeskuksen numero virheellinen"),
    };
    return texts;
}
