#include "sim/fieldhistory.h"

#include <cassert>
#include <utility>

FieldHistory::FieldHistory(std::size_t capacity)
    : m_capacity(capacity)
    , m_slots(std::make_unique_for_overwrite<FieldSnapshot[]>(capacity))
{
    assert(capacity > 0);
}

FieldSnapshot &FieldHistory::slot(std::size_t index)
{
    return m_slots[(m_oldest + index) % m_capacity];
}

void FieldHistory::record(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                          std::int32_t generationCount, const FieldReadOuts &readOuts)
{
    m_redoCount = 0;
    if (m_undoCount == m_capacity) {
        m_oldest = (m_oldest + 1) % m_capacity;
        --m_undoCount;
    }
    FieldSnapshot &to = slot(m_undoCount);
    to.cells = cells;
    to.neighbourCounts = neighbourCounts;
    to.cellsPerRow = cellsPerRow;
    to.generationCount = generationCount;
    to.readOuts = readOuts;
    ++m_undoCount;
}

bool FieldHistory::undo(FieldSnapshot &field)
{
    if (m_undoCount == 0)
        return false;
    // The slot of the state before the change takes the state after it, for
    // redo() to return.
    --m_undoCount;
    ++m_redoCount;
    std::swap(field, slot(m_undoCount));
    return true;
}

bool FieldHistory::redo(FieldSnapshot &field)
{
    if (m_redoCount == 0)
        return false;
    std::swap(field, slot(m_undoCount));
    ++m_undoCount;
    --m_redoCount;
    return true;
}

void FieldHistory::clear()
{
    m_oldest = 0;
    m_undoCount = 0;
    m_redoCount = 0;
}
