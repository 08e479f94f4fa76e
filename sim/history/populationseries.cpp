#include "sim/history/populationseries.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

PopulationCounts countPopulation(const TCellGrid &cells, int cellsPerRow)
{
    // Eight cells at a time: where none of them holds more than csAlive (as
    // nearly everywhere), their bytes are 0 or 1, and one multiplication
    // adds them up in the top byte. Other cells go to one tally per byte value. The field holds
    // at most 10,000 cells, so no count overflows.
    int live = 0;
    int tally[256] = {};
    for (int row = 1; row <= cellsPerRow; ++row) {
        const std::uint8_t *cell = &cells.cell[row - TCellGrid::First][1 - TCellGrid::First];
        int column = 0;
        for (; column + 8 <= cellsPerRow; column += 8) {
            std::uint64_t eight;
            std::memcpy(&eight, cell + column, sizeof eight);
            if ((eight & 0xFEFEFEFEFEFEFEFEu) == 0) {
                live += int((eight * 0x0101010101010101u) >> 56);
            } else {
                for (int i = 0; i < 8; ++i)
                    ++tally[cell[column + i]];
            }
        }
        for (; column < cellsPerRow; ++column)
            ++tally[cell[column]];
    }
    return {std::uint16_t(live + tally[csAlive]), std::uint16_t(tally[csOil]), std::uint16_t(tally[csTornado]),
            std::uint16_t(tally[csMeltdown])};
}

PopulationSeries::PopulationSeries(std::size_t capacity)
    : m_capacity(capacity)
    , m_samples(std::make_unique_for_overwrite<std::byte[]>(capacity * sizeof(PopulationCounts)))
{
    assert(std::has_single_bit(capacity));
}

void PopulationSeries::startNew(std::int32_t generation, const PopulationCounts &counts)
{
    m_range = {m_range.end, m_range.end, generation};
    append(counts);
}

void PopulationSeries::startNewAfterAll(std::int32_t generation, const PopulationCounts &counts)
{
    m_range.end = m_written;
    startNew(generation, counts);
}

void PopulationSeries::append(const PopulationCounts &counts)
{
    std::memcpy(&m_samples[(std::size_t(m_range.end) & (m_capacity - 1)) * sizeof counts], &counts, sizeof counts);
    ++m_range.end;
    m_written = std::max(m_written, m_range.end);
}

void PopulationSeries::setRange(const PopulationRange &range)
{
    assert(range.begin <= range.end && range.end <= m_written);
    m_range = range;
}

std::int64_t PopulationSeries::firstAvailable() const
{
    return std::max(m_range.begin, m_written - std::int64_t(m_capacity));
}

std::size_t PopulationSeries::size() const
{
    return std::size_t(std::max<std::int64_t>(0, m_range.end - firstAvailable()));
}

std::size_t PopulationSeries::dropped() const
{
    return std::size_t(m_range.end - m_range.begin) - size();
}

PopulationSample PopulationSeries::at(std::size_t index) const
{
    assert(index < size());
    const std::int64_t position = firstAvailable() + std::int64_t(index);
    // The generation count wraps, so the generations of a series do too.
    const auto generation = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_range.firstGeneration)
                                                      + static_cast<std::uint32_t>(position - m_range.begin));
    PopulationCounts counts;
    std::memcpy(&counts, &m_samples[(std::size_t(position) & (m_capacity - 1)) * sizeof counts], sizeof counts);
    return {generation, counts};
}
