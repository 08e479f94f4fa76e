#pragma once

#include <QColor>
#include <QRgb>

#include <array>
#include <cstdint>

// A 24-bit colour packed as 0x00BBGGRR: red in the low byte, blue in the high.
using TColor = std::uint32_t;

// The colour of each cell state, indexed by TCellState.
using TStateColours = std::array<TColor, 5>;

constexpr TColor clBlack = 0x000000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;

// Empty blue, alive green, oil black, tornado silver, meltdown red.
constexpr TStateColours DefaultStateColours = {clBlue, clGreen, clBlack, clSilver, clRed};

// For a projector, whatever the user's colours: black live cells on white
// empty ones (21 : 1), and the obstacles in dark shades of their own that
// stand out on white and from one another: oil dark brown, tornado dark
// blue, meltdown dark red.
constexpr TColor clProjectorOil = 0x003366;     // red 102, green 51, blue 0
constexpr TColor clProjectorTornado = 0x803300; // red 0, green 51, blue 128
constexpr TColor clProjectorMeltdown = 0x00008B; // red 139, green 0, blue 0
constexpr TStateColours ProjectorStateColours = {0xFFFFFF, clBlack, clProjectorOil, clProjectorTornado,
                                                 clProjectorMeltdown};

// The window's medium blue: red 17, green 111, blue 215.
constexpr TColor DefaultWindowColour = 14118673;

constexpr QRgb toQRgb(TColor colour)
{
    return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

// The colour to paint each byte a cell may hold in: the five state colours,
// and the colour of empty cells for anything above them.
std::array<QRgb, 256> stateColourTable(const TStateColours &colours);

QColor toQColor(TColor colour);
TColor fromQColor(const QColor &colour);
