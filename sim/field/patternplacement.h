#pragma once

#include "sim/field/cellediting.h"
#include "sim/field/cellgrid.h"

#include <QString>

#include <optional>

class Pattern;

// Putting a pattern onto the field: a library object under the pointer, and
// a pattern read from a file as the new field.

// Rows and columns 1..n of the grid as an n x n pattern (n 1..100).
Pattern fieldPattern(const TCellGrid &cells, int cellsPerRow);

// Places a library object with the middle cell of its box (row height div 2,
// column width div 2, counted from 0) on `cell`: its live cells become alive
// and the other cells of its box empty, whatever they held. Only cells inside
// the field, rows and columns 1..n, are written; the rest of the box is left
// out, so a box reaching over the edge, or a cell far outside (the address
// bytes reach 255), writes less or nothing and never leaves the grid. An n
// above MaxCellsPerRow counts as MaxCellsPerRow. Returns the number of cells
// written.
int stampPattern(TCellGrid &cells, const Pattern &pattern, TCellAddress cell, int cellsPerRow);

// Where a pattern from a file goes: the field size and the grid row and
// column of its box's top-left cell.
struct PatternPlacement
{
    int cellsPerRow = 0;
    int top = 0;
    int left = 0;

    friend bool operator==(const PatternPlacement &, const PatternPlacement &) = default;
};

// The field for a width x height box (each 0..MaxCellsPerRow). The size is
// `sizeFromFile` when the file named one (its topology suffix; the box must
// fit in it); otherwise the size that `fieldSizeText` (the text of
// "Kästchen pro Reihe") gives, when it is a valid size (a number that makes
// a field of 1..100 cells, as the program reads it) and the box fits in it;
// otherwise max(width, height), at least 1. The box is centred: its top-left
// cell lies at row (n - height) div 2 + 1, column (n - width) div 2 + 1.
PatternPlacement placePatternField(int width, int height, std::optional<int> sizeFromFile,
                                   const QString &fieldSizeText);

// Makes the pattern the whole field: empties both grids entirely (the cells
// and the neighbour counts, so that no cell outside the new field keeps a
// state or a count from before and the field runs like a freshly generated
// one), then writes the pattern's box at the placement. The box must fit in
// the field.
void loadPatternIntoField(TCellGrid &cells, TCellGrid &counts, const Pattern &pattern,
                          const PatternPlacement &placement);
