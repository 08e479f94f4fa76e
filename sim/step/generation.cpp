#include "sim/step/generation.h"

#include "sim/field/fieldsize.h"
#include "sim/field/randomsource.h"
#include "sim/step/generationkernels.h"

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

int applyRules(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule,
               bool environmentOn, std::uint64_t *aliveRows)
{
    return applyRulesWith(fastestKernel(), cells, counts, cellsPerRow, rule, environmentOn, aliveRows);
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

GenerationResult computeGeneration(TCellGrid &cells, TCellGrid &counts, int cellsPerRow,
                                   const StepSettings &settings, RandomSource &random, std::uint64_t *aliveRows)
{
    GenerationResult result;
    if (settings.environmentOn) {
        result.event = drawEnvironmentEvent(random, cellsPerRow);
        if (result.event)
            applyEnvironmentEvent(cells, *result.event);
    }
    countNeighbours(cells, counts, cellsPerRow, settings.torus);
    result.population = applyRules(cells, counts, cellsPerRow, settings.rule, settings.environmentOn, aliveRows);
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
