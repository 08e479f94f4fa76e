#include "sim/endstate.h"

#include <algorithm>
#include <cstring>

namespace {

std::int32_t generationsBefore(std::int32_t generation, int count)
{
    // The generation count wraps, so the difference does too.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(generation) - static_cast<std::uint32_t>(count));
}

} // namespace

QString endStateText(const EndState &state)
{
    switch (state.kind) {
    case EndStateKind::None:
        return {};
    case EndStateKind::Extinct:
        return QStringLiteral("Ausgestorben in Generation %1").arg(state.since);
    case EndStateKind::Stable:
        return QStringLiteral("Stabil seit Generation %1").arg(state.since);
    case EndStateKind::Periodic:
        return QStringLiteral("Periodisch (Periode %1) seit Generation %2").arg(state.period).arg(state.since);
    }
    return {};
}

EndStateDetector::EndStateDetector()
    : m_words(std::make_unique_for_overwrite<std::uint64_t[]>(Kept * WordsPerField))
    , m_entries(std::make_unique_for_overwrite<Entry[]>(Kept))
    , m_buckets(std::make_unique_for_overwrite<std::int64_t[]>(BucketCount))
{
    std::fill_n(m_buckets.get(), BucketCount, -1);
}

const EndStateDetector::Entry &EndStateDetector::keep(const TCellGrid &cells, int cellsPerRow,
                                                      ObstacleChange obstacles, const std::uint64_t *aliveRows)
{
    const std::int64_t number = ++m_newest;
    m_oldestKept = std::max(m_resetField, number - MaxPeriod);
    std::uint64_t *words = wordsOf(number);
    if (number == m_resetField)
        obstacles = ObstacleChange::MayHaveChanged;

    std::uint32_t layout = 0;
    LiveCellTally tally;
    if (obstacles == ObstacleChange::MayHaveChanged) {
        if (packLiveCells(cells, cellsPerRow, words, true))
            layout = layoutOf(cells, cellsPerRow);
        tally = tallyLiveCells(words, cellsPerRow, words);
    } else {
        if (obstacles == ObstacleChange::Kept)
            layout = entryOf(number - 1).layout;
        if (aliveRows) {
            tally = tallyLiveCells(aliveRows, cellsPerRow, words);
        } else {
            packLiveCells(cells, cellsPerRow, words, false);
            tally = tallyLiveCells(words, cellsPerRow, words);
        }
    }
    if (layout != 0) {
        m_layouts[layout - 1].lastUsed = number;
        m_population = m_layouts[layout - 1].counts;
    } else {
        m_population = {};
    }
    m_population.live = std::uint16_t(tally.live);

    // Layouts are never kept twice (layoutOf), so their numbers stand for
    // their contents among the kept fields.
    const std::uint64_t fingerprint = tally.fingerprint ^ (std::uint64_t{layout} << 32);
    std::int64_t &bucket = m_buckets[fingerprint % BucketCount];
    Entry &entry = entryOf(number);
    entry = {fingerprint, bucket, layout};
    bucket = number;
    return entry;
}

std::uint32_t EndStateDetector::layoutOf(const TCellGrid &cells, int cellsPerRow)
{
    m_scratch.clear();
    PopulationCounts counts;
    for (int row = 1; row <= cellsPerRow; ++row) {
        for (int column = 1; column <= cellsPerRow; ++column) {
            const std::uint8_t state = cells.at(row, column);
            m_scratch.push_back(state == csAlive ? std::uint8_t{csEmpty} : state);
            counts.oil += state == csOil;
            counts.tornado += state == csTornado;
            counts.meltdown += state == csMeltdown;
        }
    }
    Layout *unused = nullptr;
    for (std::size_t index = 0; index < m_layouts.size(); ++index) {
        Layout &layout = m_layouts[index];
        if (!isKept(layout.lastUsed))
            unused = &layout;
        else if (layout.cells == m_scratch)
            return std::uint32_t(index + 1);
    }
    if (!unused)
        unused = &m_layouts.emplace_back();
    unused->cells = m_scratch;
    unused->counts = counts;
    return std::uint32_t(unused - m_layouts.data() + 1);
}

void EndStateDetector::reset(const TCellGrid &cells, int cellsPerRow, std::int32_t generation)
{
    m_resetField = m_newest + 1;
    m_cellsPerRow = cellsPerRow;
    m_state = {};
    keep(cells, cellsPerRow, ObstacleChange::MayHaveChanged, nullptr);
    m_liveless = generation;
}

bool EndStateDetector::feed(const TCellGrid &cells, int cellsPerRow, std::int32_t generation,
                            ObstacleChange obstacles, const std::uint64_t *aliveRows)
{
    if (cellsPerRow != m_cellsPerRow || m_newest < m_resetField) {
        reset(cells, cellsPerRow, generation);
        return false;
    }

    const bool wasAlive = m_population.live > 0;
    const Entry &entry = keep(cells, cellsPerRow, obstacles, aliveRows);
    const EndState before = m_state;

    if (m_population.live == 0) {
        if (wasAlive)
            m_liveless = generation;
        m_state = {EndStateKind::Extinct, m_liveless, 0};
    } else {
        const std::size_t bytes = std::size_t(cellsPerRow) * LiveCellWordsPerRow * sizeof(std::uint64_t);
        const std::uint64_t *newest = wordsOf(m_newest);
        int period = 0;
        for (std::int64_t number = entry.earlierInBucket; isKept(number); number = entryOf(number).earlierInBucket) {
            const Entry &earlier = entryOf(number);
            if (earlier.fingerprint == entry.fingerprint && earlier.layout == entry.layout
                && std::memcmp(wordsOf(number), newest, bytes) == 0) {
                period = int(m_newest - number);
                break;
            }
        }
        if (period == 0) {
            m_state = {};
        } else if (before.kind == EndStateKind::None || before.kind == EndStateKind::Extinct
                   || before.period != period) {
            m_state = {period == 1 ? EndStateKind::Stable : EndStateKind::Periodic,
                       generationsBefore(generation, period), period};
        }
    }
    return m_state.kind != EndStateKind::None
           && (m_state.kind != before.kind || m_state.period != before.period);
}
