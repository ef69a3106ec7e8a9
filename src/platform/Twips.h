#pragma once
#include <QRect>

#include <cmath>

// Window positions are designed in twips; the screen has 15 twips to a pixel.
// Every control, the recipient grid and the progress panel go through this one
// conversion, so neighbouring controls round alike and line up.
inline constexpr int kTwipsPerPixel = 15;

// The nearest pixel, halves away from zero (265 twips is 18 pixels, -30 is -2).
inline int twipsToPixels(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
