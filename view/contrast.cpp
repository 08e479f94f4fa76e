#include "view/contrast.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr TColor clWhite = 0xFFFFFF;

// An sRGB channel, 0..255, as linear light, 0..1.
double linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(TColor colour)
{
    const QRgb rgb = toQRgb(colour);
    return 0.2126 * linear(qRed(rgb)) + 0.7152 * linear(qGreen(rgb)) + 0.0722 * linear(qBlue(rgb));
}

double contrastRatio(TColor first, TColor second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

TColor readableTextColour(TColor background)
{
    return contrastRatio(clWhite, background) > contrastRatio(clBlack, background) ? clWhite : clBlack;
}
