#pragma once

#include "sim/field/cellgrid.h"
#include "sim/field/randomsource.h"
#include "sim/step/rule.h"

#include <QString>

#include <cstdint>
#include <optional>


// One generation of the field, split into the passes the window runs in
// order: environment event, counting, rules; then (after the wait) the
// clean-up of the border ring.

enum class EnvironmentEventKind { OilFind, Tornado, Meltdown };

struct EnvironmentEvent
{
    EnvironmentEventKind kind;
    int row;
    int column;

    friend bool operator==(const EnvironmentEvent &, const EnvironmentEvent &) = default;
};

// One chance in a thousand of an event centred on a field cell of 1..n: draws
// 0..999, and on 0 the row, the column and the kind (0..5: three in six an
// oil find, two a tornado, one a meltdown).
std::optional<EnvironmentEvent> drawEnvironmentEvent(RandomSource &random, int cellsPerRow);

// Overwrites the event's square (1 x 1, 3 x 3 or 5 x 5 around its centre)
// with its obstacle state. A centre in 1..100 keeps the square inside the grid.
void applyEnvironmentEvent(TCellGrid &cells, const EnvironmentEvent &event);

// The status-bar message that announces an event.
QString environmentEventMessage(EnvironmentEventKind kind);

// Counts the live neighbours of every field cell (rows and columns 1..n)
// into `counts`; returns the number of live field cells. Entries of `counts`
// outside the field keep their values. Only field cells count: on a bounded
// field every cell outside 1..n is an empty neighbour, whatever the grid
// holds there (a larger field before, a field file, the border ring); on
// the torus the top row neighbours the bottom row and the left column the
// right one (at n = 1 all eight neighbours of the cell are the cell itself).
//
// This pass and the next work on whole blocks of a row at once, without a
// branch per cell (generationkernels.h); generation_reference.h has them
// cell by cell, and both forms give the same bytes in both grids for every
// input.
int countNeighbours(const TCellGrid &cells, TCellGrid &counts, int cellsPerRow, bool torus);

// Applies the rule to the field cells (rows and columns 1..n) with the
// counts in `counts`: a live cell stays alive with a count in the survival
// set, every other cell is alive next with a count in the birth set, and
// empty otherwise. While the environment is on, states 2 to 4 stay as they
// are; while it is off they are dead cells under the rule. Cells outside
// the field keep their states, so what the grid holds beyond a smaller
// field is neither born nor lost. Returns the number of live field cells
// after the rules.
//
// With `aliveRows`, the pass also writes there which field cells it left
// alive, rows 1..100 in the bit layout of livecellbits.h (two words a row,
// columns 1..100; rows and columns beyond n are 0), which saves end-state
// recognition a pass of its own.
int applyRules(TCellGrid &cells, const TCellGrid &counts, int cellsPerRow, const LifeRule &rule,
               bool environmentOn, std::uint64_t *aliveRows = nullptr);

// Empties row 0 and row m + 1 at columns 1..m + 1, and column 0 and column
// m + 1 at rows 1..m + 1. The corner (0, 0) is left alone. m is 0..100.
void clearBorderRing(TCellGrid &cells, int m);

// What a generation did to the field's obstacles, the cells in states above
// csAlive.
enum class ObstacleChange {
    MayHaveChanged,
    // Every obstacle is as before and no other cell became one: the
    // environment is on and brought no event, and the rules keep obstacles.
    Kept,
    // None is left on the field: with the environment off, the rules made
    // every field cell empty or alive.
    Cleared,
};

struct GenerationResult
{
    std::optional<EnvironmentEvent> event;
    int population = 0; // live field cells of the new generation
    ObstacleChange obstacles = ObstacleChange::MayHaveChanged;
};

// What a generation is computed with: the rule, the edges, and the option
// "Umwelt".
struct StepSettings
{
    LifeRule rule = LifeRule::conway();
    bool torus = false;
    bool environmentOn = true;

    friend bool operator==(const StepSettings &, const StepSettings &) = default;
};

// Event (only while the environment is on; its square does not wrap around
// on the torus), counting and rules, in order. `aliveRows` as at applyRules.
GenerationResult computeGeneration(TCellGrid &cells, TCellGrid &counts, int cellsPerRow,
                                   const StepSettings &settings, RandomSource &random,
                                   std::uint64_t *aliveRows = nullptr);

// A generation as the window makes it, with everything besides the two grids
// that decides its outcome: the field size, the settings, the program's
// random generator as it stood before the generation, and the size whose
// border ring the clean-up after it emptied. Repeating it on the grids it
// started from gives the same grids to the byte.
struct GenerationStep
{
    int cellsPerRow = 0;
    StepSettings settings;
    RandomSource random;
    int clearedRingSize = 0;
};

void repeatGeneration(TCellGrid &cells, TCellGrid &counts, const GenerationStep &step);

// The generation counter after one more generation. It wraps from the
// largest 32-bit number to the smallest instead of overflowing.
constexpr std::int32_t nextGenerationCount(std::int32_t count)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(count) + 1u);
}
