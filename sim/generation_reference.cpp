#include "sim/generation_reference.h"

namespace reference {

int countNeighbours(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow)
{
    int population = 0;
    for (int i = 1; i <= cellsPerRow; ++i) {
        for (int j = 1; j <= cellsPerRow; ++j) {
            int live = 0;
            for (int di = -1; di <= 1; ++di) {
                for (int dj = -1; dj <= 1; ++dj) {
                    if ((di != 0 || dj != 0) && cells.at(i + di, j + dj) == csAlive)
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

void applyRules(TCellGrid &cells, const TCellGrid &counts, bool environmentOn)
{
    for (int i = 1; i <= 100; ++i) {
        for (int j = 1; j <= 100; ++j) {
            std::uint8_t &cell = cells.at(i, j);
            if (!environmentOn || cell == csEmpty || cell == csAlive) {
                switch (counts.at(i, j)) {
                case 2:
                    break;
                case 3:
                    cell = csAlive;
                    break;
                default:
                    cell = csEmpty;
                    break;
                }
            }
            if (!environmentOn && cell > csAlive)
                cell = csEmpty;
        }
    }
}

} // namespace reference
