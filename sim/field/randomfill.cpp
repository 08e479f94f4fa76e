#include "sim/field/randomfill.h"

#include "sim/field/numbers.h"
#include "sim/field/randomsource.h"

#include <cassert>

std::uint16_t cellsToPlace(int ratePercent, int cellsPerRow)
{
    return cellsToPlaceAmong(ratePercent, cellsPerRow * cellsPerRow);
}

std::uint16_t cellsToPlaceAmong(int ratePercent, int cellCount)
{
    const std::int32_t product = ratePercent * cellCount;
    return static_cast<std::uint16_t>(numbers::roundHalfEven(product / 100.0));
}

void clearForFill(TCellGrid &cells, TCellGrid &counts, int cellsPerRow)
{
    for (int row = 0; row <= cellsPerRow; ++row) {
        for (int column = 0; column <= cellsPerRow; ++column) {
            cells.at(row, column) = csEmpty;
            counts.at(row, column) = 0;
        }
    }
}

void placeLiveCells(TCellGrid &cells, int cellsPerRow, int count, RandomSource &random)
{
    placeLiveCellsIn(cells, CellRect{1, 1, cellsPerRow, cellsPerRow}, count, random);
}

void placeLiveCellsIn(TCellGrid &cells, const CellRect &rect, int count, RandomSource &random)
{
    assert(count <= rect.width() * rect.height());
    const auto height = static_cast<std::uint32_t>(rect.height());
    const auto width = static_cast<std::uint32_t>(rect.width());
    int placed = 0;
    while (placed < count) {
        const int row = static_cast<int>(random.below(height)) + rect.top;
        const int column = static_cast<int>(random.below(width)) + rect.left;
        std::uint8_t &cell = cells.at(row, column);
        if (cell == csAlive)
            continue;
        cell = csAlive;
        ++placed;
    }
}
