#pragma once

#include "sim/field/cellgrid.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// The cells of each state in the field 1..n.
struct PopulationCounts
{
    std::uint16_t live = 0;
    std::uint16_t oil = 0;
    std::uint16_t tornado = 0;
    std::uint16_t meltdown = 0;

    friend bool operator==(const PopulationCounts &, const PopulationCounts &) = default;
};

PopulationCounts countPopulation(const TCellGrid &cells, int cellsPerRow);

// Which samples make up the series of the current field: positions
// begin..end - 1 of all samples ever appended, the first of them taken in
// generation firstGeneration and each further one a generation later. The
// window keeps it with each step of its history and hands it back to
// setRange() when it goes back or forward.
struct PopulationRange
{
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int32_t firstGeneration = 0;

    friend bool operator==(const PopulationRange &, const PopulationRange &) = default;
};

struct PopulationSample
{
    std::int32_t generation = 0;
    PopulationCounts counts;
};

// The population of every generation since the last new field: the field it
// started with, then one sample per generation. Samples live in one block of
// `capacity` entries (a power of two, so that a run never divides), taken
// once; when a series grows beyond it, its oldest samples are no longer
// available (the default keeps the last 1,048,576 generations in 8 MB). The
// block is left as the system hands it out, so that its pages cost memory
// only once a series reaches them.
//
// Going back in the history only moves the range: the samples after it stay
// where they are, so going forward again finds them. Appending after going
// back overwrites them, which is right because a new change drops the steps
// ahead.
class PopulationSeries
{
public:
    static constexpr std::size_t DefaultCapacity = std::size_t(1) << 20;

    explicit PopulationSeries(std::size_t capacity = DefaultCapacity);

    // A new field in generation `generation`: the series starts afresh with it.
    void startNew(std::int32_t generation, const PopulationCounts &counts);
    // The field after the next generation. Starts the series in generation
    // 0 when it was never started.
    void append(const PopulationCounts &counts);

    // The same, at positions never written, so that the samples any range
    // handed out still stand: for a field whose samples were overwritten.
    void startNewAfterAll(std::int32_t generation, const PopulationCounts &counts);

    const PopulationRange &range() const { return m_range; }
    void setRange(const PopulationRange &range);

    // The samples still available, oldest first.
    std::size_t size() const;
    // The oldest samples of the series that are no longer available.
    std::size_t dropped() const;
    std::size_t capacity() const { return m_capacity; }
    PopulationSample at(std::size_t index) const;
    bool isEmpty() const { return size() == 0; }

private:
    std::int64_t firstAvailable() const;

    std::size_t m_capacity;
    // Raw bytes: an array of PopulationCounts would write the zeros of its
    // members' initialisers into every page of the block at once.
    std::unique_ptr<std::byte[]> m_samples;
    std::int64_t m_written = 0; // one past the latest position ever written
    PopulationRange m_range;
};
