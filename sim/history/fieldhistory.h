#pragma once

#include "sim/field/cellgrid.h"
#include "sim/history/endstate.h"
#include "sim/history/populationseries.h"
#include "sim/step/generation.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

// What the window shows besides the field, kept with each step so that going
// back restores the read-outs too. The window decides what the values mean
// (the population caption and the gauge, the range of the population
// chart); the history only keeps them.
struct FieldReadOuts
{
    double populationPercent = 0.0;
    int gaugePosition = 0;
    PopulationRange population;
    // The field-size edit's text and the cell size the field was painted
    // with, which a loaded file leaves apart from n.
    QString fieldSizeText;
    unsigned cellSize = 0;
    // The end state recognised in the field.
    EndState endState;
};

// Everything that one step of the history gives back: both grids (the
// neighbour counts too, because the rules read left-over counts outside the
// field), the field size, the generation count and the read-outs.
struct FieldSnapshot
{
    TCellGrid cells;
    TCellGrid neighbourCounts;
    int cellsPerRow = 0;
    std::int32_t generationCount = 0;
    FieldReadOuts readOuts;
};

// Undo and redo over the changes of the field. Before every change the window
// records the state it is about to leave; undo() exchanges the current state
// for the one before the last change, redo() goes forward again. A change
// recorded after going back drops the steps ahead.
//
// A step is kept as a copy of both grids, or, for a generation that followed
// the step before it directly, as the GenerationStep that leads there from
// that step: a run then costs a few words a generation instead of 21 KB.
// Going back to such a step repeats the generations from the last copy
// before it, which is at most FullCopyInterval - 1 steps away.
//
// At least MinimumSteps steps are kept; the oldest go first, a copy and the
// generations that follow from it together. The store is taken once, when
// the history is made, and recording never allocates: storageBytes(), about
// 27.5 MB, if every step were a copy. Pages never written are not touched.
class FieldHistory
{
public:
    static constexpr std::size_t MinimumSteps = 1000;
    static constexpr std::size_t FullCopyInterval = 256;

    FieldHistory();

    // The state before a change; drops whatever could be redone.
    void record(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                std::int32_t generationCount, const FieldReadOuts &readOuts);

    // The same for the state before a generation, which `since` made from the
    // step recorded last, with no other change of the grids in between. The
    // caller vouches for that; debug builds check it.
    void recordGeneration(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                          std::int32_t generationCount, const FieldReadOuts &readOuts, const GenerationStep &since);

    // Each exchanges `field`, the current state, with the state before the
    // last change (undo) or after the next one (redo). Without a step to go
    // to they leave `field` alone and return false.
    bool undo(FieldSnapshot &field);
    bool redo(FieldSnapshot &field);

    bool canUndo() const { return undoCount() > 0; }
    bool canRedo() const { return redoCount() > 0; }
    std::size_t undoCount() const { return m_currentKept ? m_current : m_size; }
    std::size_t redoCount() const { return m_currentKept ? m_size - 1 - m_current : 0; }

    static constexpr std::size_t storageBytes();

    void clear();

private:
    // Whole cache lines, so that copies can bypass the cache.
    struct alignas(64) Grids
    {
        TCellGrid cells;
        TCellGrid neighbourCounts;
    };

    struct Step
    {
        int cellsPerRow = 0;
        std::int32_t generationCount = 0;
        FieldReadOuts readOuts;
        GenerationStep since; // where not copied: how it follows from the step before
    };

    // MinimumSteps, the steps that may go with the oldest of them, and the
    // current state after going back.
    static constexpr std::size_t Slots = MinimumSteps + FullCopyInterval + 1;

    std::size_t slotOf(std::size_t index) const { return (m_oldest + index) % Slots; }
    Step &stepAt(std::size_t index) { return m_steps[slotOf(index)]; }
    Step &append(int cellsPerRow, std::int32_t generationCount, const FieldReadOuts &readOuts);
    void appendCopy(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                    std::int32_t generationCount, const FieldReadOuts &readOuts);
    void dropStepsAhead();
    void dropOldestGroup();
    void rebuild(std::size_t index, FieldSnapshot &field);

    bool isCopy(std::size_t index) const { return m_copied[slotOf(index)]; }

    std::unique_ptr<Step[]> m_steps;
    std::unique_ptr<Grids[]> m_grids;
    // Per slot whether its step is a copy, with its grids in m_grids; apart
    // from the steps, so that looking for the next copy stays in the cache.
    std::unique_ptr<bool[]> m_copied;
    std::size_t m_oldest = 0;         // slot of step 0
    std::size_t m_size = 0;           // steps kept
    bool m_currentKept = false;       // after going back, the current state is a step too
    std::size_t m_current = 0;        // its index then
    std::size_t m_sinceLastCopy = 0;  // steps after the last copy, up to the newest step
#ifndef NDEBUG
    Grids m_newestGrids; // what the newest step rebuilds to, for checking recordGeneration's callers
#endif
};

constexpr std::size_t FieldHistory::storageBytes()
{
    return Slots * (sizeof(Step) + sizeof(Grids) + sizeof(bool));
}
