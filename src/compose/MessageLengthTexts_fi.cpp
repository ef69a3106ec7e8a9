/*
 * The Finnish over-length warning pieces, joined around the maximum from withSignSpace.
 */
#include "compose/MessageLengthTexts.h"

const MessageLengthTexts& messageLengthTexts()
{
    static const MessageLengthTexts texts{
        QStringLiteral("Viesti saa olla korkeintaan"),
        QStringLiteral(" merkkiä pitkä!"),
    };
    return texts;
}
