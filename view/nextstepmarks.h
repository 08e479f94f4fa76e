#pragma once

#include "sim/field/cellgrid.h"
#include "view/colours.h"

class QPainter;

// Marks over the painted field for what the next generation changes: a
// small filled square in the live colour in the middle of every cell 1..n
// that will be born (not alive now, alive next), a small cross of two
// diagonals in the colour of empty cells on every live cell that will die,
// so that each shows against the cell it lies on. The square's edge is a third
// of the cell, at least one pixel; the cross spans half the cell, at least
// three pixels, rounded down to an odd number so that its diagonals meet in
// one pixel. Cells are laid out as the field is painted: cell (r, c) at
// x = (c - 1) * cellSize, y = (r - 1) * cellSize.
void paintNextStepMarks(QPainter &painter, const TCellGrid &current, const TCellGrid &next, int cellsPerRow,
                        int cellSize, TColor liveColour, TColor emptyColour);
