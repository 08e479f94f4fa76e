#pragma once

#include "sim/field/cellgrid.h"
#include "sim/field/pattern.h"
#include "sim/field/patternplacement.h"

#include <QMetaType>
#include <QStringList>

#include <cstdint>
#include <random>

// Fixtures for pattern files: fields written as rows of text ('.' empty,
// 'O' alive, '2'..'4' obstacles, as Pattern::fromRows reads them).

Q_DECLARE_METATYPE(Pattern)

inline Pattern rowsPattern(const QStringList &rows)
{
    return Pattern::fromRows(rows);
}

// An n x n field with cells drawn from a seeded generator: about a third
// alive and, when `obstacles` is set, a tenth obstacles.
inline Pattern randomField(int n, std::uint32_t seed, bool obstacles)
{
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> draw(0, 29);
    Pattern field(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const int d = draw(random);
            field.set(r, c, d < 10 ? std::uint8_t(csAlive)
                            : obstacles && d < 13 ? std::uint8_t(csOil + (d - 10))
                                                  : std::uint8_t(csEmpty));
        }
    }
    return field;
}

// A grid whose every cell, ring and beyond included, holds a state that
// differs from its neighbours', so a stray write shows; `seed` shifts the states.
inline TCellGrid filledGrid(int seed = 0)
{
    TCellGrid grid{};
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c)
            grid.at(r, c) = std::uint8_t(((r + 2) * 7 + (c + 2) * 3 + seed) % 5);
    }
    return grid;
}

// The smallest field that holds a pattern, with the pattern in its middle as
// a file's pattern is placed.
inline Pattern fieldAround(const Pattern &pattern)
{
    const PatternPlacement placement = placePatternField(pattern.width(), pattern.height(), std::nullopt, QString());
    TCellGrid cells{};
    TCellGrid counts{};
    loadPatternIntoField(cells, counts, pattern, placement);
    return fieldPattern(cells, placement.cellsPerRow);
}
