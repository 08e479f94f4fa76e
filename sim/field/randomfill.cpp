#include "sim/field/randomfill.h"

#include "sim/field/numbers.h"
#include "sim/field/randomsource.h"

#include <cassert>

std::uint16_t cellsToPlace(int ratePercent, int cellsPerRow)
{
    const std::int32_t product = ratePercent * cellsPerRow * cellsPerRow;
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
    assert(count <= cellsPerRow * cellsPerRow);
    const auto n = static_cast<std::uint32_t>(cellsPerRow);
    int placed = 0;
    while (placed < count) {
        const int row = static_cast<int>(random.below(n)) + 1;
        const int column = static_cast<int>(random.below(n)) + 1;
        std::uint8_t &cell = cells.at(row, column);
        if (cell == csAlive)
            continue;
        cell = csAlive;
        ++placed;
    }
}
