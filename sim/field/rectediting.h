#pragma once

#include "sim/field/cellgrid.h"
#include "sim/field/cellrect.h"
#include "sim/field/pattern.h"

class RandomSource;

// What the selection's commands do to the cells of a rectangle of the
// field. The rectangle lies in the field, rows and columns 1..n; each
// function that changes cells returns whether any cell changed, so that the
// window keeps a step of the history only for a real change.

// The rectangle's cells, every state, as a pattern of its size.
Pattern cellsIn(const TCellGrid &cells, const CellRect &rect);

// The live cells of `pattern` in the smallest box around them, the other
// cells empty (obstacles are left out); an empty pattern when it has none.
// What a copy takes: other Life programs know no obstacles.
Pattern liveCellsBox(const Pattern &pattern);

int liveCellsIn(const TCellGrid &cells, const CellRect &rect);

// Empties the rectangle's cells.
bool clearInside(TCellGrid &cells, const CellRect &rect);
// "Außen leeren": empties every field cell (1..n) outside the rectangle.
bool clearOutside(TCellGrid &cells, const CellRect &rect, int cellsPerRow);

// Mirrors the rectangle's cells left to right.
bool mirrorInside(TCellGrid &cells, const CellRect &rect);

// The rectangle's cells a quarter turn clockwise about its middle cell (row
// height div 2, column width div 2, counted from 0, as a library object is
// placed): the rectangle is emptied, then the turned box is written with its
// middle on the same cell, every state. What of the turned box lies outside
// the field is lost. Returns the turned box as far as it lies in the field,
// which the selection becomes.
struct TurnedRect
{
    CellRect rect;
    bool changed = false;
};
TurnedRect turnInside(TCellGrid &cells, const CellRect &rect, int cellsPerRow);

// "Zufällig füllen": empties the rectangle, then makes the share of its
// cells that the rate (0..100 %) gives alive, drawn as "Feld generieren"
// draws, within the rectangle.
void fillInsideAtRandom(TCellGrid &cells, const CellRect &rect, int ratePercent, RandomSource &random);
