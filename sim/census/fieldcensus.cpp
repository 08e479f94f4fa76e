#include "sim/census/fieldcensus.h"

#include "sim/census/experimentseries.h"
#include "sim/field/randomsource.h"

#include <atomic>
#include <memory>

FieldCensus censusOfField(const TCellGrid &cells, int cellsPerRow, const StepSettings &settings,
                          std::int32_t limit, std::uint64_t seed, CensusOf of)
{
    FieldCensus result;
    // The grids and the detector are large; they live on the heap.
    // The field as a run sees it, without anything on its border ring.
    auto start = std::make_unique<TCellGrid>(cells);
    clearBorderRing(*start, cellsPerRow);
    auto field = std::make_unique<TCellGrid>(*start);
    auto counts = std::make_unique<TCellGrid>();
    auto detector = std::make_unique<EndStateDetector>();
    RandomSource random(seed);
    const std::atomic<bool> never{false};
    const EndStateRun run =
        *runToEndState(*field, *counts, *detector, cellsPerRow, settings, random, limit, never);
    result.lastGeneration = run.generation;
    result.liveCells = run.liveCells;
    if (!run.settled || detector->state().kind == EndStateKind::None)
        return result;
    result.endState = detector->state();
    result.generationsAhead = result.endState.since;
    const bool extinct = result.endState.kind == EndStateKind::Extinct;
    if (of == CensusOf::RecognisedGeneration) {
        result.census = takeCensus(*field, cellsPerRow, settings.rule, settings.torus,
                                   extinct ? 1 : result.endState.period);
        return result;
    }
    if (extinct)
        return result;
    // A field in its end state is named as it stands; one that gets there
    // later by the field where the look ahead recognised it.
    result.census = takeCensus(result.generationsAhead == 0 ? *start : *field, cellsPerRow, settings.rule,
                               settings.torus, result.endState.period);
    return result;
}
