/*
 * Names a modem error code by looking it up in the table; a code with no match gets the last
 * entry's text with its number filled in.
 */
#include "send/ModemErrors.h"

QString modemErrorText(int code)
{
    const auto texts = modemErrorTexts();
    for (const ModemErrorText& t : texts)
        if (t.code == code)
            return QString::fromUtf16(t.text);
    return QString::fromUtf16(texts.back().text).arg(code);
}
