#pragma once

#include "sim/field/cellgrid.h"
#include "view/colours.h"

class QImage;

enum class FrameStyle { EveryCell, Checkered, None };

// "Umrandung" frames every square; without it, "besondere Grafik" keeps the
// checkered frames and its absence leaves the squares bare.
constexpr FrameStyle frameStyleFor(bool cellBordersOn, bool specialGraphicsOn)
{
    if (cellBordersOn)
        return FrameStyle::EveryCell;
    return specialGraphicsOn ? FrameStyle::Checkered : FrameStyle::None;
}

#include <array>

// Where the squares of a field lie on a surface of the given device pixel
// ratio: square k (from 0) of edge s logical pixels begins at the surface
// pixel nearest to k * s * ratio, so that its edges fall on whole pixels,
// and its frame is as many pixels wide as the ratio, rounded (at least 1).
struct FieldPixels
{
    static constexpr int MaxSquares = TCellGrid::Last - 1;

    FieldPixels(int cellsPerRow, int cellSize, double devicePixelRatio);

    std::array<int, MaxSquares + 1> edges{};
    int frameWidth;
};

// Paints field rows and columns 1..n as squares of edge s logical pixels
// onto the surface, in the surface's own pixels at its device pixel ratio
// (FieldPixels): at the ratio 1 cell (r + 1, c + 1) fills
// x = c*s .. (c+1)*s - 1, y = r*s .. (r+1)*s - 1 in its state's colour, and
// gets a black frame inside that square as `frames` says: every square,
// only those with r and c both even (one at the top-left of every 2 x 2
// block), or none. Pixels outside the field's area are left as they are,
// nothing is erased first, and everything is clipped to the surface. A
// state above 4 is painted in the colour of empty cells. The surface must
// be in an RGB32 or ARGB32 format. Each kind of pixel row of a row of
// squares is painted once and copied; fieldpainter_reference.h paints the
// same pixels one square's share of a pixel row at a time.
void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, FrameStyle frames);

// Makes every pixel of the surface outside the squares of a field of n
// cells of edge s (as paintField places them) transparent, so that the
// window colour shows there as on a surface never painted: the strip right
// of and below a field whose squares do not fill the surface, and whatever
// an earlier, larger field left in it. The surface must be in an ARGB32
// format.
void clearOutsideField(QImage &surface, int cellsPerRow, int cellSize);
