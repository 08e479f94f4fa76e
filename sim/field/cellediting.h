#pragma once

#include "sim/field/cellgrid.h"

#include <QString>

#include <cstdint>
#include <optional>

// Editing the field with the pointer: which grid cell a pixel of the drawing
// surface names, and what a left press does to the cells.

// A grid cell as a pointer position names it. Row and column are each held
// in one unsigned byte, so a position left of or above the surface wraps
// round to 0, 255, 254, ... and one far right of or below it counts on to
// 255 and then wraps to 0.
struct TCellAddress
{
    std::uint8_t row;
    std::uint8_t column;

    friend bool operator==(const TCellAddress &, const TCellAddress &) = default;
};

// The index along one axis of the cell under a pixel: pixel div cellSize + 1,
// the quotient truncated toward zero, taken modulo 256. With cells of 5
// pixels, pixels 0..4 give 1, 5..9 give 2, -1..-4 give 1, -5..-9 give 0 and
// -10..-14 give 255. cellSize must not be 0.
std::uint8_t cellIndexAtPixel(int pixel, unsigned cellSize);

// The cell under the pointer at (x, y) pixels from the surface's top-left
// corner: the row goes with y, the column with x, the same mapping by which
// the field is painted. There is none while the cell size is 0, which only a
// surface less than half a cell per field cell high gives.
std::optional<TCellAddress> cellUnderPointer(int x, int y, unsigned cellSize);

// The pointer read-out: the column, " : ", the row, both in decimal.
QString pointerReadOut(TCellAddress cell);

// The state a press in cycle mode gives a cell: empty becomes alive, alive
// becomes oil, and oil, tornado, meltdown (and any other value) become empty.
std::uint8_t nextCycleState(std::uint8_t state);

// A left press on a cell of a field of n x n cells. In cycle mode the cell
// steps to nextCycleState; in blinker mode it and the cells directly above
// and below it become alive, whatever they held. Only field cells, rows and
// columns 1..n, are written: a blinker on the field's first or last row
// loses the cell beyond it, and a press on a cell outside the field (the
// strip of the surface right of or below a smaller field, or beyond the
// surface) writes nothing. Returns whether a cell was written.
bool applyPress(TCellGrid &cells, TCellAddress cell, bool blinkerMode, int cellsPerRow);
