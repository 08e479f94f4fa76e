#include "view/colours.h"

std::array<QRgb, 256> stateColourTable(const TStateColours &colours)
{
    std::array<QRgb, 256> table;
    table.fill(toQRgb(colours[0]));
    for (std::size_t state = 0; state < colours.size(); ++state)
        table[state] = toQRgb(colours[state]);
    return table;
}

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
