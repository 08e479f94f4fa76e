#pragma once

#include "sim/cellgrid.h"
#include "view/colours.h"

class QImage;

// Paints field rows and columns 1..n as squares of edge s onto the surface:
// cell (r + 1, c + 1) fills x = c*s .. (c+1)*s - 1, y = r*s .. (r+1)*s - 1 in
// its state's colour, and gets a one-pixel black frame inside that square
// when cellBordersOn is set or when r and c are both even. Pixels outside the
// n*s x n*s area are left as they are, nothing is erased first, and
// everything is clipped to the surface. A state above 4 is painted in the
// colour of empty cells. The surface must be in an RGB32 or ARGB32 format.
// Each kind of pixel row of a row of squares is painted once and copied;
// fieldpainter_reference.h paints the same pixels one square's share of a
// pixel row at a time.
void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, bool cellBordersOn);
