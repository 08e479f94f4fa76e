#include "sim/generation.h"

#include "sim/randomsource.h"

std::optional<EnvironmentEvent> drawEnvironmentEvent(RandomSource &random, int cellsPerRow)
{
    if (random.below(1000) != 0)
        return std::nullopt;
    const int row = static_cast<int>(random.below(cellsPerRow)) + 1;
    const int column = static_cast<int>(random.below(cellsPerRow)) + 1;
    const std::uint32_t kind = random.below(6);
    const EnvironmentEventKind eventKind = kind <= 2 ? EnvironmentEventKind::OilFind
                                           : kind <= 4 ? EnvironmentEventKind::Tornado
                                                       : EnvironmentEventKind::Meltdown;
    return EnvironmentEvent{eventKind, row, column};
}

void applyEnvironmentEvent(TCellGrid &cells, const EnvironmentEvent &event)
{
    int radius = 0;
    TCellState state = csOil;
    switch (event.kind) {
    case EnvironmentEventKind::OilFind:
        break;
    case EnvironmentEventKind::Tornado:
        radius = 1;
        state = csTornado;
        break;
    case EnvironmentEventKind::Meltdown:
        radius = 2;
        state = csMeltdown;
        break;
    }
    for (int r = event.row - radius; r <= event.row + radius; ++r) {
        for (int c = event.column - radius; c <= event.column + radius; ++c)
            cells.at(r, c) = state;
    }
}

QString environmentEventMessage(EnvironmentEventKind kind)
{
    switch (kind) {
    case EnvironmentEventKind::OilFind:
        return QStringLiteral("Es ist ein Ölverkommen entdeckt worden! Das umgebende Gebiet wurde "
                              "von der \"Shell Group\" gekauft");
    case EnvironmentEventKind::Tornado:
        return QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!");
    case EnvironmentEventKind::Meltdown:
        return QStringLiteral("Der GAU in einem Atomkraftwerk verursachte enorme Schäden!");
    }
    return {};
}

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

void clearBorderRing(TCellGrid &cells, int m)
{
    for (int i = 1; i <= m + 1; ++i) {
        cells.at(i, m + 1) = csEmpty;
        cells.at(m + 1, i) = csEmpty;
        cells.at(i, 0) = csEmpty;
        cells.at(0, i) = csEmpty;
    }
}

GenerationResult computeGeneration(TCellGrid &cells, TCellGrid &counts, int cellsPerRow,
                                   bool environmentOn, RandomSource &random)
{
    GenerationResult result;
    if (environmentOn) {
        result.event = drawEnvironmentEvent(random, cellsPerRow);
        if (result.event)
            applyEnvironmentEvent(cells, *result.event);
    }
    result.population = countNeighbours(cells, counts, cellsPerRow);
    applyRules(cells, counts, environmentOn);
    return result;
}
