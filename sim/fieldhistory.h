#pragma once

#include "sim/cellgrid.h"
#include "sim/populationseries.h"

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
// The store is one block of `capacity` snapshots, taken once when the history
// is made; recording copies into it and never allocates. When it is full the
// oldest step is dropped. With the default 1,000 steps it takes
// 1,000 x sizeof(FieldSnapshot) = 1,000 x 21,680 bytes, about 21.7 MB (of a
// budget of 32 MB); pages of the block that were never written are not
// touched.
class FieldHistory
{
public:
    static constexpr std::size_t DefaultCapacity = 1000;

    explicit FieldHistory(std::size_t capacity = DefaultCapacity);

    // The state before a change; drops whatever could be redone.
    void record(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                std::int32_t generationCount, const FieldReadOuts &readOuts);

    // Each exchanges `field`, the current state, with the state before the
    // last change (undo) or after the next one (redo). Without a step to go
    // to they leave `field` alone and return false.
    bool undo(FieldSnapshot &field);
    bool redo(FieldSnapshot &field);

    bool canUndo() const { return m_undoCount > 0; }
    bool canRedo() const { return m_redoCount > 0; }
    std::size_t undoCount() const { return m_undoCount; }
    std::size_t redoCount() const { return m_redoCount; }
    std::size_t capacity() const { return m_capacity; }

    void clear();

private:
    // Slot of the step `index` places after the oldest kept one.
    FieldSnapshot &slot(std::size_t index);

    std::size_t m_capacity;
    std::unique_ptr<FieldSnapshot[]> m_slots;
    // Steps oldest first from m_oldest on: m_undoCount states before
    // changes, then m_redoCount states after changes that were taken back.
    std::size_t m_oldest = 0;
    std::size_t m_undoCount = 0;
    std::size_t m_redoCount = 0;
};
