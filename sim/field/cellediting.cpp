#include "sim/field/cellediting.h"

#include <algorithm>
#include <cassert>

std::uint8_t cellIndexAtPixel(int pixel, unsigned cellSize)
{
    assert(cellSize > 0);
    // Signed arithmetic throughout: int / unsigned would turn a negative
    // pixel into a huge unsigned one. C++ division truncates toward zero.
    const std::int64_t index = std::int64_t{pixel} / std::int64_t{cellSize} + 1;
    return static_cast<std::uint8_t>(index & 0xFF);
}

std::optional<TCellAddress> cellUnderPointer(int x, int y, unsigned cellSize)
{
    if (cellSize == 0)
        return std::nullopt;
    return TCellAddress{cellIndexAtPixel(y, cellSize), cellIndexAtPixel(x, cellSize)};
}

QString pointerReadOut(TCellAddress cell)
{
    return QStringLiteral("%1 : %2").arg(cell.column).arg(cell.row);
}

std::uint8_t nextCycleState(std::uint8_t state)
{
    switch (state) {
    case csEmpty:
        return csAlive;
    case csAlive:
        return csOil;
    default:
        return csEmpty;
    }
}

bool applyPress(TCellGrid &cells, TCellAddress cell, bool blinkerMode, int cellsPerRow)
{
    auto inField = [cellsPerRow](int index) { return index >= 1 && index <= cellsPerRow; };
    const int row = cell.row;
    const int column = cell.column;
    if (!inField(row) || !inField(column))
        return false;
    if (!blinkerMode) {
        std::uint8_t &state = cells.at(row, column);
        state = nextCycleState(state);
        return true;
    }
    for (int r = std::max(row - 1, 1); r <= std::min(row + 1, cellsPerRow); ++r)
        cells.at(r, column) = csAlive;
    return true;
}
