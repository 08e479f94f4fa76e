#include "sim/history/fieldhistory.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace {

// Copies `bytes` (a multiple of 16) to `to` (aligned to 16) with stores that
// go past the cache. A run copies both grids every FullCopyInterval steps
// into a store of 27 MB that it reads back only when going back; plain
// stores would first fetch every line of it from memory.
void copyPastTheCache(void *to, const void *from, std::size_t bytes)
{
#if defined(__x86_64__)
    assert(reinterpret_cast<std::uintptr_t>(to) % 16 == 0 && bytes % 16 == 0);
    auto *target = static_cast<__m128i *>(to);
    const auto *source = static_cast<const __m128i *>(from);
    for (std::size_t block = 0; block < bytes / 16; ++block)
        _mm_stream_si128(target + block, _mm_loadu_si128(source + block));
    _mm_sfence();
#else
    std::memcpy(to, from, bytes);
#endif
}

} // namespace

FieldHistory::FieldHistory()
    : m_steps(std::make_unique<Step[]>(Slots))
    , m_grids(std::make_unique_for_overwrite<Grids[]>(Slots))
    , m_copied(std::make_unique<bool[]>(Slots))
{
}

void FieldHistory::dropStepsAhead()
{
    if (m_currentKept) {
        m_size = m_current;
        m_currentKept = false;
    }
}

void FieldHistory::dropOldestGroup()
{
    // Step 0 is always a copy: the generations after it go with it.
    std::size_t group = 1;
    while (group < m_size && !isCopy(group))
        ++group;
    assert(group < m_size);
    m_oldest = slotOf(group);
    m_size -= group;
    if (m_currentKept)
        m_current -= group;
}

FieldHistory::Step &FieldHistory::append(int cellsPerRow, std::int32_t generationCount, const FieldReadOuts &readOuts)
{
    if (m_size == Slots)
        dropOldestGroup();
    Step &step = stepAt(m_size++);
    step.cellsPerRow = cellsPerRow;
    step.generationCount = generationCount;
    step.readOuts = readOuts;
    return step;
}

void FieldHistory::appendCopy(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                              std::int32_t generationCount, const FieldReadOuts &readOuts)
{
    Step &step = append(cellsPerRow, generationCount, readOuts);
    const std::size_t slot = std::size_t(&step - m_steps.get());
    m_copied[slot] = true;
    Grids &grids = m_grids[slot];
    copyPastTheCache(&grids.cells, &cells, sizeof cells);
    copyPastTheCache(&grids.neighbourCounts, &neighbourCounts, sizeof neighbourCounts);
    m_sinceLastCopy = 0;
#ifndef NDEBUG
    m_newestGrids = grids;
#endif
}

void FieldHistory::record(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                          std::int32_t generationCount, const FieldReadOuts &readOuts)
{
    dropStepsAhead();
    appendCopy(cells, neighbourCounts, cellsPerRow, generationCount, readOuts);
}

void FieldHistory::recordGeneration(const TCellGrid &cells, const TCellGrid &neighbourCounts, int cellsPerRow,
                                    std::int32_t generationCount, const FieldReadOuts &readOuts,
                                    const GenerationStep &since)
{
    if (m_currentKept || m_size == 0 || m_sinceLastCopy + 1 >= FullCopyInterval) {
        record(cells, neighbourCounts, cellsPerRow, generationCount, readOuts);
        return;
    }
    Step &step = append(cellsPerRow, generationCount, readOuts);
    m_copied[std::size_t(&step - m_steps.get())] = false;
    step.since = since;
    ++m_sinceLastCopy;
#ifndef NDEBUG
    repeatGeneration(m_newestGrids.cells, m_newestGrids.neighbourCounts, since);
    assert(std::memcmp(&m_newestGrids.cells, &cells, sizeof cells) == 0
           && std::memcmp(&m_newestGrids.neighbourCounts, &neighbourCounts, sizeof neighbourCounts) == 0
           && "the grids are not what the generation makes of the step recorded before");
#endif
}

void FieldHistory::rebuild(std::size_t index, FieldSnapshot &field)
{
    std::size_t copy = index;
    while (!isCopy(copy))
        --copy;
    const Grids &grids = m_grids[slotOf(copy)];
    field.cells = grids.cells;
    field.neighbourCounts = grids.neighbourCounts;
    for (std::size_t next = copy + 1; next <= index; ++next)
        repeatGeneration(field.cells, field.neighbourCounts, stepAt(next).since);
    const Step &step = stepAt(index);
    field.cellsPerRow = step.cellsPerRow;
    field.generationCount = step.generationCount;
    field.readOuts = step.readOuts;
}

bool FieldHistory::undo(FieldSnapshot &field)
{
    if (!canUndo())
        return false;
    if (!m_currentKept) {
        // The state left behind becomes a step of its own, for redo().
        appendCopy(field.cells, field.neighbourCounts, field.cellsPerRow, field.generationCount, field.readOuts);
        m_currentKept = true;
        m_current = m_size - 1;
    }
    rebuild(--m_current, field);
    return true;
}

bool FieldHistory::redo(FieldSnapshot &field)
{
    if (!canRedo())
        return false;
    rebuild(++m_current, field);
    return true;
}

void FieldHistory::clear()
{
    m_oldest = 0;
    m_size = 0;
    m_currentKept = false;
    m_current = 0;
    m_sinceLastCopy = 0;
}
