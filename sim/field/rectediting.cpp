#include "sim/field/rectediting.h"

#include "sim/field/fieldsize.h"
#include "sim/field/randomfill.h"

#include <algorithm>
#include <cassert>

namespace {

// Writes `state` into a cell; true when that changed it.
bool write(TCellGrid &cells, int row, int column, std::uint8_t state)
{
    std::uint8_t &cell = cells.at(row, column);
    if (cell == state)
        return false;
    cell = state;
    return true;
}

// Writes the pattern's box with its top-left cell at (top, left), every
// state, as far as it lies in the field.
bool writeBox(TCellGrid &cells, const Pattern &pattern, int top, int left, int cellsPerRow)
{
    bool changed = false;
    for (int r = 0; r < pattern.height(); ++r) {
        for (int c = 0; c < pattern.width(); ++c) {
            const int row = top + r;
            const int column = left + c;
            if (row >= 1 && row <= cellsPerRow && column >= 1 && column <= cellsPerRow)
                changed |= write(cells, row, column, pattern.at(r, c));
        }
    }
    return changed;
}

} // namespace

Pattern cellsIn(const TCellGrid &cells, const CellRect &rect)
{
    Pattern pattern(rect.width(), rect.height());
    for (int r = 0; r < rect.height(); ++r) {
        for (int c = 0; c < rect.width(); ++c)
            pattern.set(r, c, cells.at(rect.top + r, rect.left + c));
    }
    return pattern;
}

Pattern liveCellsBox(const Pattern &pattern)
{
    int top = pattern.height();
    int bottom = -1;
    int left = pattern.width();
    int right = -1;
    for (int r = 0; r < pattern.height(); ++r) {
        for (int c = 0; c < pattern.width(); ++c) {
            if (pattern.at(r, c) != csAlive)
                continue;
            top = std::min(top, r);
            bottom = std::max(bottom, r);
            left = std::min(left, c);
            right = std::max(right, c);
        }
    }
    if (bottom < 0)
        return {};
    Pattern box(right - left + 1, bottom - top + 1);
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (pattern.at(r, c) == csAlive)
                box.set(r - top, c - left, csAlive);
        }
    }
    return box;
}

int liveCellsIn(const TCellGrid &cells, const CellRect &rect)
{
    int live = 0;
    for (int row = rect.top; row <= rect.bottom; ++row) {
        for (int column = rect.left; column <= rect.right; ++column)
            live += cells.at(row, column) == csAlive;
    }
    return live;
}

bool clearInside(TCellGrid &cells, const CellRect &rect)
{
    bool changed = false;
    for (int row = rect.top; row <= rect.bottom; ++row) {
        for (int column = rect.left; column <= rect.right; ++column)
            changed |= write(cells, row, column, csEmpty);
    }
    return changed;
}

bool clearOutside(TCellGrid &cells, const CellRect &rect, int cellsPerRow)
{
    bool changed = false;
    for (int row = 1; row <= cellsPerRow; ++row) {
        for (int column = 1; column <= cellsPerRow; ++column) {
            if (!rect.contains(row, column))
                changed |= write(cells, row, column, csEmpty);
        }
    }
    return changed;
}

bool mirrorInside(TCellGrid &cells, const CellRect &rect)
{
    const Pattern mirrored = cellsIn(cells, rect).mirrored();
    return writeBox(cells, mirrored, rect.top, rect.left, MaxCellsPerRow);
}

TurnedRect turnInside(TCellGrid &cells, const CellRect &rect, int cellsPerRow)
{
    const Pattern turned = cellsIn(cells, rect).rotatedClockwise();
    const int middleRow = rect.top + rect.height() / 2;
    const int middleColumn = rect.left + rect.width() / 2;
    const int top = middleRow - turned.height() / 2;
    const int left = middleColumn - turned.width() / 2;
    bool changed = clearInside(cells, rect);
    changed |= writeBox(cells, turned, top, left, cellsPerRow);
    const CellRect inField{std::max(top, 1), std::max(left, 1), std::min(top + turned.height() - 1, cellsPerRow),
                           std::min(left + turned.width() - 1, cellsPerRow)};
    return {inField, changed};
}

void fillInsideAtRandom(TCellGrid &cells, const CellRect &rect, int ratePercent, RandomSource &random)
{
    assert(ratePercent >= 0 && ratePercent <= 100);
    clearInside(cells, rect);
    placeLiveCellsIn(cells, rect, cellsToPlaceAmong(ratePercent, rect.width() * rect.height()), random);
}
