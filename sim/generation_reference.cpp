#include "sim/generation_reference.h"

namespace reference {

namespace {

// The row or column next to `index` (1..n) in direction `step` (-1..1): on
// the torus 0 is n and n + 1 is 1.
int neighbourIndex(int index, int step, int cellsPerRow, bool torus)
{
    const int next = index + step;
    if (!torus)
        return next;
    return next < 1 ? cellsPerRow : next > cellsPerRow ? 1 : next;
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
                    const int row = neighbourIndex(i, di, cellsPerRow, torus);
                    const int column = neighbourIndex(j, dj, cellsPerRow, torus);
                    if ((di != 0 || dj != 0) && cells.at(row, column) == csAlive)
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

void applyRules(TCellGrid &cells, const TCellGrid &counts, const LifeRule &rule, bool environmentOn)
{
    for (int i = 1; i <= 100; ++i) {
        for (int j = 1; j <= 100; ++j) {
            std::uint8_t &cell = cells.at(i, j);
            if (environmentOn && cell != csEmpty && cell != csAlive)
                continue;
            const int live = counts.at(i, j);
            const bool alive = cell == csAlive ? rule.survivesWith(live) : rule.bornWith(live);
            cell = alive ? csAlive : csEmpty;
        }
    }
}

} // namespace reference
