#include "sim/endstate.h"

#include <algorithm>
#include <cstring>

namespace {

// Asks for the cache lines of `bytes` from `start` on, to be written or read.
void prefetch(const void *start, std::size_t bytes, bool forWriting)
{
    const auto *line = static_cast<const char *>(start);
    for (std::size_t at = 0; at < bytes; at += 64) {
        if (forWriting)
            __builtin_prefetch(line + at, 1);
        else
            __builtin_prefetch(line + at, 0);
    }
}

struct ObstacleTally
{
    int oil = 0;
    int tornado = 0;
    int meltdown = 0;
};

// Makes live cells empty and counts the obstacles, sixteen bytes at a time
// (an event brings a new layout about once in a thousand generations, and
// 10,000 bytes one by one took longer than the generation).
ObstacleTally clearLiveAndCountObstacles(std::uint8_t *bytes, std::size_t size)
{
    using Lanes = std::uint8_t __attribute__((vector_size(16)));
    ObstacleTally tally;
    std::size_t at = 0;
    while (at + 16 <= size) {
        // Per lane counts, added up before they can pass 255.
        Lanes oil{};
        Lanes tornado{};
        Lanes meltdown{};
        for (int block = 0; block < 255 && at + 16 <= size; ++block, at += 16) {
            Lanes lanes;
            std::memcpy(&lanes, bytes + at, sizeof lanes);
            oil -= (Lanes)(lanes == std::uint8_t{csOil});
            tornado -= (Lanes)(lanes == std::uint8_t{csTornado});
            meltdown -= (Lanes)(lanes == std::uint8_t{csMeltdown});
            lanes &= ~(Lanes)(lanes == std::uint8_t{csAlive});
            std::memcpy(bytes + at, &lanes, sizeof lanes);
        }
        for (int lane = 0; lane < 16; ++lane) {
            tally.oil += oil[lane];
            tally.tornado += tornado[lane];
            tally.meltdown += meltdown[lane];
        }
    }
    for (; at < size; ++at) {
        tally.oil += bytes[at] == csOil;
        tally.tornado += bytes[at] == csTornado;
        tally.meltdown += bytes[at] == csMeltdown;
        if (bytes[at] == csAlive)
            bytes[at] = csEmpty;
    }
    return tally;
}

// The bytes of a field's live-cell words.
std::size_t fieldBytes(int cellsPerRow)
{
    return std::size_t(cellsPerRow) * LiveCellWordsPerRow * sizeof(std::uint64_t);
}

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
    const std::uint64_t *rows = aliveRows;
    if (obstacles == ObstacleChange::MayHaveChanged) {
        if (packLiveCells(cells, cellsPerRow, words, true))
            layout = layoutOf(cells, cellsPerRow);
        rows = words;
    } else {
        if (obstacles == ObstacleChange::Kept)
            layout = entryOf(number - 1).layout;
        if (!rows) {
            packLiveCells(cells, cellsPerRow, words, false);
            rows = words;
        }
    }

    // While the fields repeat, the new one is most likely the one a period
    // before (or else the one before it): compared while it is copied, it
    // spares working out the fingerprint.
    const int period = m_state.period > 0 ? m_state.period : 1;
    const std::int64_t candidate = number - period;
    const bool candidateKept = isKept(candidate) && entryOf(candidate).layout == layout;
    const LiveCellCopy copy = copyLiveCells(rows, cellsPerRow, words, candidateKept ? wordsOf(candidate) : nullptr);
    m_newestRepeats = copy.sameAsCandidate ? candidate : -1;

    if (layout != 0) {
        m_layouts[layout - 1].lastUsed = number;
        m_population = m_layouts[layout - 1].counts;
    } else {
        m_population = {};
    }
    m_population.live = std::uint16_t(copy.live);

    // Layouts are never kept twice (layoutOf), so their numbers stand for
    // their contents among the kept fields.
    const std::uint64_t fingerprint = copy.sameAsCandidate
                                          ? entryOf(candidate).fingerprint
                                          : fingerprintOfLiveCells(words, cellsPerRow) ^ (std::uint64_t{layout} << 32);
    std::int64_t &bucket = m_buckets[fingerprint % BucketCount];
    Entry &entry = entryOf(number);
    entry = {fingerprint, bucket, layout};
    bucket = number;

    // The next field's words go where a field of a thousand generations ago
    // was, long out of the cache, and are compared with the field a period
    // before: fetched now, they are there when the next generation is done.
    const std::size_t bytes = fieldBytes(cellsPerRow);
    prefetch(wordsOf(number + 1), bytes, true);
    // With period 1 that field is this one, which is in the cache already.
    if (period > 1 && isKept(number + 1 - period))
        prefetch(wordsOf(number + 1 - period), bytes, false);
    return entry;
}

std::uint32_t EndStateDetector::layoutOf(const TCellGrid &cells, int cellsPerRow)
{
    const std::size_t width = std::size_t(cellsPerRow);
    m_scratch.resize(width * width);
    for (int row = 1; row <= cellsPerRow; ++row)
        std::memcpy(&m_scratch[(row - 1) * width], &cells.cell[row - TCellGrid::First][1 - TCellGrid::First], width);
    const ObstacleTally tally = clearLiveAndCountObstacles(m_scratch.data(), m_scratch.size());
    const PopulationCounts counts{0, std::uint16_t(tally.oil), std::uint16_t(tally.tornado),
                                  std::uint16_t(tally.meltdown)};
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
        const std::size_t bytes = fieldBytes(cellsPerRow);
        const std::uint64_t *newest = wordsOf(m_newest);
        int period = 0;
        for (std::int64_t number = entry.earlierInBucket; isKept(number); number = entryOf(number).earlierInBucket) {
            const Entry &earlier = entryOf(number);
            if (number == m_newestRepeats
                || (earlier.fingerprint == entry.fingerprint && earlier.layout == entry.layout
                    && std::memcmp(wordsOf(number), newest, bytes) == 0)) {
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
