#pragma once

#include "sim/field/cellediting.h"

#include <Qt>

class QPainter;

// The keyboard's cell cursor on the field: one cell of rows and columns
// 1..n, the top-left one at first. A smaller field leaves it where it was,
// and until it moves it stands on the nearest cell of that field.
class TFieldCursor
{
public:
    // The cursor's cell on a field of n x n cells (an n below 1 counts as 1).
    TCellAddress cellOn(int cellsPerRow) const;

    // Puts the cursor on `cell`, as a press of the pointer does.
    void placeAt(TCellAddress cell);

    // The arrow keys move the cursor by one cell, with Shift by ten; Home
    // (Pos1) and End (Ende) take it to the first and the last cell of its
    // row. It stops at the field's edges and never wraps round. True for
    // these keys, whether the cursor moved or stood at the edge already;
    // false for every other key, which leaves it alone.
    bool moveByKey(int key, Qt::KeyboardModifiers modifiers, int cellsPerRow);

    // Frames the cursor's square on a field of n cells of edge s, painted as
    // from (0, 0): a white ring just outside the square and a black one
    // outside that, so that it shows on every cell colour and on the cells'
    // black frames, and leaves the cell itself to be seen.
    void paint(QPainter &painter, int cellsPerRow, int cellSize) const;

private:
    int m_row = 1;
    int m_column = 1;
};
