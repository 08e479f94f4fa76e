#include "sim/field/patternplacement.h"

#include "sim/field/errors.h"
#include "sim/field/fieldsize.h"
#include "sim/field/numbers.h"
#include "sim/field/pattern.h"

#include <algorithm>
#include <cassert>
#include <cstring>

Pattern fieldPattern(const TCellGrid &cells, int cellsPerRow)
{
    assert(cellsPerRow >= 1 && cellsPerRow <= MaxCellsPerRow);
    Pattern field(cellsPerRow, cellsPerRow);
    for (int r = 0; r < cellsPerRow; ++r) {
        for (int c = 0; c < cellsPerRow; ++c)
            field.set(r, c, cells.at(r + 1, c + 1));
    }
    return field;
}

int stampPattern(TCellGrid &cells, const Pattern &pattern, TCellAddress cell, int cellsPerRow)
{
    const int n = std::min(cellsPerRow, MaxCellsPerRow);
    const int top = int(cell.row) - pattern.height() / 2;
    const int left = int(cell.column) - pattern.width() / 2;
    int written = 0;
    for (int r = 0; r < pattern.height(); ++r) {
        const int row = top + r;
        if (row < 1 || row > n)
            continue;
        for (int c = 0; c < pattern.width(); ++c) {
            const int column = left + c;
            if (column < 1 || column > n)
                continue;
            cells.at(row, column) = pattern.at(r, c);
            ++written;
        }
    }
    return written;
}

namespace {

std::optional<int> validFieldSize(const QString &fieldSizeText)
{
    try {
        const int size = fieldSizeFromNumber(numbers::strToInt(fieldSizeText));
        if (size >= 1)
            return size;
    } catch (const ConversionError &) {
    }
    return std::nullopt;
}

} // namespace

PatternPlacement placePatternField(int width, int height, std::optional<int> sizeFromFile,
                                   const QString &fieldSizeText)
{
    assert(width >= 0 && width <= MaxCellsPerRow && height >= 0 && height <= MaxCellsPerRow);
    int n = std::max({width, height, 1});
    if (sizeFromFile) {
        assert(*sizeFromFile >= n && *sizeFromFile <= MaxCellsPerRow);
        n = *sizeFromFile;
    } else if (const std::optional<int> typed = validFieldSize(fieldSizeText); typed && *typed >= n) {
        n = *typed;
    }
    return {n, (n - height) / 2 + 1, (n - width) / 2 + 1};
}

void loadPatternIntoField(TCellGrid &cells, TCellGrid &counts, const Pattern &pattern,
                          const PatternPlacement &placement)
{
    assert(placement.top >= 1 && placement.top + pattern.height() - 1 <= placement.cellsPerRow);
    assert(placement.left >= 1 && placement.left + pattern.width() - 1 <= placement.cellsPerRow);
    assert(placement.cellsPerRow <= MaxCellsPerRow);
    std::memset(cells.cell, csEmpty, sizeof cells.cell);
    std::memset(counts.cell, 0, sizeof counts.cell);
    for (int r = 0; r < pattern.height(); ++r) {
        for (int c = 0; c < pattern.width(); ++c)
            cells.at(placement.top + r, placement.left + c) = pattern.at(r, c);
    }
}
