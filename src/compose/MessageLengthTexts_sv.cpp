/*
 * The Swedish warning pieces, placed around the maximum from withSignSpace.
 */
#include "compose/MessageLengthTexts.h"

const MessageLengthTexts& messageLengthTexts()
{
    static const MessageLengthTexts texts{
        QStringLiteral("Meddelandelängd: 1 - max. "),
        QStringLiteral(" tecken"),
    };
    return texts;
}
