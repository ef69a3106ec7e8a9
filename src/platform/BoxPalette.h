#pragma once
#include <QColor>
#include <QPalette>

// The palette of a text box whose background the program chooses (white, light
// cyan): the text is black with it, so a desktop theme with light text on dark
// boxes never puts light text on these light backgrounds. A disabled box keeps
// a darker grey text that still reads on them.
inline QPalette boxPalette(QPalette palette, const QColor& background)
{
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x60, 0x60, 0x60));
    return palette;
}
