#include "send/DataCardTexts.h"

const DataCardTexts& dataCardTexts()
{
    static const DataCardTexts texts{
        // The two boxes had no Swedish wording of their own; without one the
        // Swedish edition would show an empty box.
        QStringLiteral("Det går inte att sända med telefonen"),
        QStringLiteral("Meddelandecentralens nummer är felaktigt"),
    };
    return texts;
}
