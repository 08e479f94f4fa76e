#pragma once

#include "sim/census/objectcensus.h"
#include "sim/field/cellgrid.h"
#include "sim/history/endstate.h"
#include "sim/step/generation.h"

#include <cstdint>
#include <optional>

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
    // The objects of the end state (stable or periodic): those of the field
    // itself when generationsAhead is 0, else those of the field where the
    // look ahead recognised the end state. Nothing for an extinct or
    // unsettled field.
    std::optional<ObjectCensus> census;

    bool isSettledNow() const { return endState.kind != EndStateKind::None && generationsAhead == 0; }
};

// The census of the field 1..n in `cells` under `settings`. Environment
// events during the look ahead draw from a source seeded with `seed`.
FieldCensus censusOfField(const TCellGrid &cells, int cellsPerRow, const StepSettings &settings,
                          std::int32_t limit, std::uint64_t seed = 0);
