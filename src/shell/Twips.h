#pragma once
#include <QRect>

#include <cmath>

// Window positions are designed in twips; the screen has 15 twips to a pixel.
inline constexpr int kTwipsPerPixel = 15;

inline int twipsToPixels(int twips) { return int(std::lround(double(twips) / kTwipsPerPixel)); }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}
