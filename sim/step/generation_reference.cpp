#include "sim/step/generation_reference.h"

namespace reference {

namespace {

// Whether the neighbour of field cell (i, j) in direction (di, dj) is a live
// field cell: on the torus 0 is n and n + 1 is 1; on a bounded field every
// cell outside 1..n is empty.
bool liveNeighbour(const TCellGrid &cells, int i, int j, int di, int dj, int cellsPerRow, bool torus)
{
    auto wrapped = [&](int index) { return index < 1 ? cellsPerRow : index > cellsPerRow ? 1 : index; };
    int row = i + di;
    int column = j + dj;
    if (torus) {
        row = wrapped(row);
        column = wrapped(column);
    } else if (row < 1 || row > cellsPerRow || column < 1 || column > cellsPerRow) {
        return false;
    }
    return cells.at(row, column) == csAlive;
}

} // namespace

int countNeighbours(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
    int population = 0;
    for (int i = 1; i <= cellsPerRow; ++i) {
        for (int j = 1; j <= cellsPerRow; ++j) {
            int live = 0;
            for (int di = -1; di <= 1; ++di) {
                for (int dj = -1; dj <= 1; ++dj) {
                    if ((di != 0 || dj != 0) && liveNeighbour(cells, i, j, di, dj, cellsPerRow, torus))
                        ++live;
                }
            }
            counts.at(i, j) = static_cast<std::uint8_t>(live);
            if (cells.at(i, j) == csAlive)
                ++population;
        }
    }
    return population;
}

int applyRules(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule, bool environmentOn)
{
    int population = 0;
    for (int i = 1; i <= cellsPerRow; ++i) {
        for (int j = 1; j <= cellsPerRow; ++j) {
            std::uint8_t &cell = cells.at(i, j);
            if (environmentOn && cell != csEmpty && cell != csAlive)
                continue;
            const int live = counts.at(i, j);
            const bool alive = cell == csAlive ? rule.survivesWith(live) : rule.bornWith(live);
            cell = alive ? csAlive : csEmpty;
            population += alive ? 1 : 0;
        }
    }
    return population;
}

} // namespace reference
