#include "view/colournames.h"

#include <array>
#include <cstdint>
#include <limits>

namespace {

struct NamedColour
{
    std::uint32_t rgb; // 0xRRGGBB
    const char16_t *name;
};

constexpr std::array<NamedColour, 21> NamedColours{{
    {0x000000, u"Schwarz"},
    {0xFFFFFF, u"Weiß"},
    {0xFF0000, u"Rot"},
    {0x008000, u"Grün"},
    {0x0000FF, u"Blau"},
    {0xFFFF00, u"Gelb"},
    {0xC0C0C0, u"Silber"},
    {0x808080, u"Grau"},
    {0x800000, u"Kastanienbraun"},
    {0x808000, u"Oliv"},
    {0x000080, u"Marineblau"},
    {0x800080, u"Violett"},
    {0x008080, u"Blaugrün"},
    {0x00FF00, u"Hellgrün"},
    {0xFF00FF, u"Magenta"},
    {0x00FFFF, u"Cyan"},
    {0xFFA500, u"Orange"},
    {0xA52A2A, u"Braun"},
    {0xFFC0CB, u"Rosa"},
    {0x116FD7, u"Mittelblau"},
    {0xADD8E6, u"Hellblau"},
}};

// The "redmean" approximation of how far apart two colours look.
long long distance(QRgb a, QRgb b)
{
    const long long meanRed = (qRed(a) + qRed(b)) / 2;
    const long long dr = qRed(a) - qRed(b);
    const long long dg = qGreen(a) - qGreen(b);
    const long long db = qBlue(a) - qBlue(b);
    return ((512 + meanRed) * dr * dr >> 8) + 4 * dg * dg + ((767 - meanRed) * db * db >> 8);
}

} // namespace

QString colourName(TColor colour)
{
    const QRgb rgb = toQRgb(colour);
    const NamedColour *nearest = nullptr;
    long long nearestDistance = std::numeric_limits<long long>::max();
    for (const NamedColour &named : NamedColours) {
        const long long d = distance(rgb, named.rgb | 0xFF000000u);
        if (d < nearestDistance) {
            nearestDistance = d;
            nearest = &named;
        }
    }
    const QString name = QString::fromUtf16(nearest->name);
    if (nearestDistance == 0)
        return name;
    return QStringLiteral("etwa %1 (#%2)").arg(name, QString::number(rgb & 0xFFFFFF, 16).toUpper().rightJustified(6, u'0'));
}
