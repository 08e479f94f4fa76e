#include "sim/generation.h"

#include "sim/fieldsize.h"
#include "sim/generationkernels.h"
#include "sim/randomsource.h"

#include <array>
#include <cassert>
#include <cstring>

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

int countNeighbours(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus)
{
    return countNeighboursWith(fastestKernel(), cells, counts, cellsPerRow, torus);
}

void applyRules(TCellGrid &cells, const TCellGrid &counts, const LifeRule &rule, bool environmentOn,
                std::uint64_t *aliveRows)
{
    applyRulesWith(fastestKernel(), cells, counts, rule, environmentOn, aliveRows);
}

void clearBorderRing(TCellGrid &cells, int m)
{
    assert(m >= 0 && m <= MaxCellsPerRow);
    std::memset(&cells.at(0, 1), csEmpty, m + 1);
    std::memset(&cells.at(m + 1, 1), csEmpty, m + 1);
    for (int i = 1; i <= m + 1; ++i) {
        cells.at(i, 0) = csEmpty;
        cells.at(i, m + 1) = csEmpty;
    }
}

namespace {

// The counting pass on the torus as on a bounded field whose border ring
// holds, for that pass only, the field's opposite edges: row n above row 1,
// row 1 below row n, column n left of column 1, column 1 right of column n,
// and the opposite corners (all of them the one cell when n is 1). The
// ring's own cells are put back before the rules see them. This is cheaper
// than joining the edges inside every block of the counting pass.
int countOnTorus(TCellGrid &cells, TCellGrid &counts, int n)
{
    const int width = n + 2;
    std::array<std::uint8_t, MaxCellsPerRow + 2> top, bottom, left, right;
    std::memcpy(top.data(), &cells.at(0, 0), width);
    std::memcpy(bottom.data(), &cells.at(n + 1, 0), width);
    for (int row = 1; row <= n; ++row) {
        left[row] = cells.at(row, 0);
        right[row] = cells.at(row, n + 1);
    }

    std::memcpy(&cells.at(0, 1), &cells.at(n, 1), n);
    std::memcpy(&cells.at(n + 1, 1), &cells.at(1, 1), n);
    for (int row = 1; row <= n; ++row) {
        cells.at(row, 0) = cells.at(row, n);
        cells.at(row, n + 1) = cells.at(row, 1);
    }
    cells.at(0, 0) = cells.at(n, n);
    cells.at(0, n + 1) = cells.at(n, 1);
    cells.at(n + 1, 0) = cells.at(1, n);
    cells.at(n + 1, n + 1) = cells.at(1, 1);

    const int population = countNeighbours(cells, counts, n, false);

    std::memcpy(&cells.at(0, 0), top.data(), width);
    std::memcpy(&cells.at(n + 1, 0), bottom.data(), width);
    for (int row = 1; row <= n; ++row) {
        cells.at(row, 0) = left[row];
        cells.at(row, n + 1) = right[row];
    }
    return population;
}

} // namespace

GenerationResult computeGeneration(TCellGrid &cells, TCellGrid &counts, int cellsPerRow,
                                   const StepSettings &settings, RandomSource &random, std::uint64_t *aliveRows)
{
    GenerationResult result;
    if (settings.environmentOn) {
        result.event = drawEnvironmentEvent(random, cellsPerRow);
        if (result.event)
            applyEnvironmentEvent(cells, *result.event);
    }
    result.population = settings.torus && cellsPerRow > 0 ? countOnTorus(cells, counts, cellsPerRow)
                                                          : countNeighbours(cells, counts, cellsPerRow, false);
    applyRules(cells, counts, settings.rule, settings.environmentOn, aliveRows);
    if (!settings.environmentOn)
        result.obstacles = ObstacleChange::Cleared;
    else if (!result.event)
        result.obstacles = ObstacleChange::Kept;
    return result;
}

void repeatGeneration(TCellGrid &cells, TCellGrid &counts, const GenerationStep &step)
{
    RandomSource random = step.random;
    computeGeneration(cells, counts, step.cellsPerRow, step.settings, random);
    clearBorderRing(cells, step.clearedRingSize);
}
