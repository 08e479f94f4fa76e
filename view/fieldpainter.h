#pragma once

#include "sim/cellgrid.h"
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

// Paints field rows and columns 1..n as squares of edge s onto the surface:
// cell (r + 1, c + 1) fills x = c*s .. (c+1)*s - 1, y = r*s .. (r+1)*s - 1 in
// its state's colour, and gets a one-pixel black frame inside that square
// as `frames` says: every square, only those with r and c both even (one at
// the top-left of every 2 x 2 block), or none. Pixels outside the
// n*s x n*s area are left as they are, nothing is erased first, and
// everything is clipped to the surface. A state above 4 is painted in the
// colour of empty cells. The surface must be in an RGB32 or ARGB32 format.
// Each kind of pixel row of a row of squares is painted once and copied;
// fieldpainter_reference.h paints the same pixels one square's share of a
// pixel row at a time.
void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, FrameStyle frames);
