#pragma once

#include <cassert>
#include <cstdint>

// The state of one cell; the numbers are also the digits of the field file.
// Only csAlive counts as a live neighbour; states 2 to 4 are obstacles left by
// environment events.
enum TCellState : std::uint8_t {
    csEmpty = 0,
    csAlive = 1,
    csOil = 2,
    csTornado = 3,
    csMeltdown = 4,
};

// 104 x 104 bytes, both indices running from -1 to 102, row first. Rows and
// columns 1..n are the field, 0 and n + 1 the border ring around it; the rest
// is what a 5 x 5 event square can reach around a 100-cell field.
struct TCellGrid
{
    static constexpr int First = -1;
    static constexpr int Last = 102;
    static constexpr int Stride = Last - First + 1;

    std::uint8_t cell[Stride][Stride];

    // Debug builds, the sanitizer build among them, stop at any index
    // outside -1..102: the two grids lie side by side in the window object,
    // where an address sanitizer alone would not notice a stray index.
    std::uint8_t &at(int row, int column)
    {
        assert(contains(row, column));
        return cell[row - First][column - First];
    }
    std::uint8_t at(int row, int column) const
    {
        assert(contains(row, column));
        return cell[row - First][column - First];
    }

    static constexpr bool contains(int row, int column)
    {
        return row >= First && row <= Last && column >= First && column <= Last;
    }
};

static_assert(sizeof(TCellGrid) == 104 * 104);
