/*
 * Finnish texts for the data card's two message boxes, built once on first use.
 */
#include "send/DataCardTexts.h"

const DataCardTexts& dataCardTexts()
{
    static const DataCardTexts texts{
        QStringLiteral("Lähetys puhelimella ei onnistu"),
        QStringLiteral("Sanomakeskuksen numero virheellinen"),
    };
    return texts;
}
