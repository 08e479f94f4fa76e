#pragma once

#include "sim/census/objectcensus.h"
#include "sim/field/cellgrid.h"
#include "sim/history/endstate.h"
#include "sim/step/generation.h"

#include <cstdint>
#include <optional>

// Which generation of the run the census names the objects of.
enum class CensusOf {
    // The field itself when it is in its end state already (an oscillator
    // in the phase it is shown in), else the generation the end state was
    // recognised in; nothing for a field that dies out. The window's census.
    FieldAsShown,
    // Always the generation the end state was recognised in, that of a
    // field that died out too. The census of a file from the command line.
    RecognisedGeneration,
};

// What a field as it stands is made of: it is run on copies, as the window
// would run it, until its end state is recognised or `limit` generations
// are done, without changing the field.
struct FieldCensus
{
    // None when the field did not settle within the limit.
    EndState endState;
    // How many generations after the field the end state begins: 0 when the
    // field is in it already.
    std::int32_t generationsAhead = 0;
    // The generation the run stopped in: the one the end state was
    // recognised in, or the limit; and the live cells in it.
    std::int32_t lastGeneration = 0;
    int liveCells = 0;
    // The objects of the end state, of the generation `CensusOf` names.
    // Nothing for an unsettled field.
    std::optional<ObjectCensus> census;

    bool isSettledNow() const { return endState.kind != EndStateKind::None && generationsAhead == 0; }
};

// The census of the field 1..n in `cells` under `settings`. Environment
// events during the look ahead draw from a source seeded with `seed`.
FieldCensus censusOfField(const TCellGrid &cells, int cellsPerRow, const StepSettings &settings,
                          std::int32_t limit, std::uint64_t seed = 0, CensusOf of = CensusOf::FieldAsShown);
