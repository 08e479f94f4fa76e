#pragma once

#include "sim/field/cellgrid.h"
#include "sim/field/cellrect.h"

#include <cstdint>

class RandomSource;

// The random fill of "Feld generieren": clear the field, then place a share
// of live cells at random positions.

// The number of live cells for a rate of r percent on an n x n field:
// r * n * n / 100, halves to the even neighbour. r is 0..100 and n 0..100, so
// the result is at most n * n.
std::uint16_t cellsToPlace(int ratePercent, int cellsPerRow);
// The same for the `cellCount` cells of a part of the field (0..n * n).
std::uint16_t cellsToPlaceAmong(int ratePercent, int cellCount);

// Empties rows and columns 0..n of both grids: the field and the top and left
// sides of its border ring. Row and column n + 1 and everything beyond keep
// what they hold.
void clearForFill(TCellGrid &cells, TCellGrid &counts, int cellsPerRow);

// Makes `count` field cells alive. Each draw takes the row, then the column,
// both in 1..n; a draw that hits a live cell is discarded. `count` must not
// exceed n * n.
void placeLiveCells(TCellGrid &cells, int cellsPerRow, int count, RandomSource &random);
// The same within `rect`: each draw takes the row in top..bottom, then the
// column in left..right. On the rectangle 1..n x 1..n it draws exactly as
// placeLiveCells does. `count` must not exceed the rectangle's cells.
void placeLiveCellsIn(TCellGrid &cells, const CellRect &rect, int count, RandomSource &random);
