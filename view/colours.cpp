#include "view/colours.h"

QColor toQColor(TColor colour)
{
    return QColor::fromRgb(toQRgb(colour));
}

TColor fromQColor(const QColor &colour)
{
    const QRgb rgb = colour.rgb();
    return static_cast<TColor>(qRed(rgb)) | (static_cast<TColor>(qGreen(rgb)) << 8)
           | (static_cast<TColor>(qBlue(rgb)) << 16);
}
