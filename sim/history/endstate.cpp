#include "sim/history/endstate.h"

#include <algorithm>
#include <cassert>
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
    entry = {fingerprint, bucket, layout, m_population.live};
    bucket = number;
    if (m_population.live == 0)
        m_newestLiveless = number;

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

PopulationCounts EndStateDetector::obstaclesOf(const TCellGrid &cells, int cellsPerRow)
{
    const std::size_t width = std::size_t(cellsPerRow);
    m_scratch.resize(width * width);
    for (int row = 1; row <= cellsPerRow; ++row)
        std::memcpy(&m_scratch[(row - 1) * width], &cells.cell[row - TCellGrid::First][1 - TCellGrid::First], width);
    const ObstacleTally tally = clearLiveAndCountObstacles(m_scratch.data(), m_scratch.size());
    return {0, std::uint16_t(tally.oil), std::uint16_t(tally.tornado), std::uint16_t(tally.meltdown)};
}

std::uint32_t EndStateDetector::layoutOf(const TCellGrid &cells, int cellsPerRow)
{
    const PopulationCounts counts = obstaclesOf(cells, cellsPerRow);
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

void EndStateDetector::reset(const TCellGrid &cells, int cellsPerRow, std::int32_t generation,
                             const EndState &known)
{
    m_resetField = m_newest + 1;
    m_cellsPerRow = cellsPerRow;
    m_state = known;
    m_repeatEnd = -1;
    m_rulesAloneSettings.reset();
    keep(cells, cellsPerRow, ObstacleChange::MayHaveChanged, nullptr);
    m_liveless = known.kind == EndStateKind::Extinct ? known.since : generation;
}

bool EndStateDetector::recogniseExtinctStart()
{
    if (m_newest != m_resetField || m_population.live != 0)
        return false;
    m_state = {EndStateKind::Extinct, m_liveless, 0};
    return true;
}

bool EndStateDetector::feed(const TCellGrid &cells, int cellsPerRow, std::int32_t generation,
                            ObstacleChange obstacles, const std::uint64_t *aliveRows,
                            const StepSettings *byRulesAlone)
{
    if (cellsPerRow != m_cellsPerRow || m_newest < m_resetField) {
        reset(cells, cellsPerRow, generation);
        return false;
    }

    const bool sameRulesAlone = byRulesAlone && m_rulesAloneSettings && *byRulesAlone == *m_rulesAloneSettings;
    if (isRepeating()) {
        if (sameRulesAlone) {
            followRepeat(cells);
            return false;
        }
        endRepeat();
    }
    if (!byRulesAlone) {
        m_rulesAloneSettings.reset();
    } else if (!sameRulesAlone) {
        m_rulesAloneSettings = *byRulesAlone;
        m_rulesAloneSince = m_newest;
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
            // A repeat given to reset() stands until a period's fields are there to show it.
            if (m_state.period == 0 || m_newest - m_resetField >= m_state.period)
                m_state = {};
        } else if (before.kind == EndStateKind::None || before.kind == EndStateKind::Extinct
                   || before.period != period) {
            m_state = {period == 1 ? EndStateKind::Stable : EndStateKind::Periodic,
                       generationsBefore(generation, period), period};
        }
    }
    startRepeatIfSettled();
    return m_state.kind != EndStateKind::None
           && (m_state.kind != before.kind || m_state.period != before.period);
}

void EndStateDetector::startRepeatIfSettled()
{
    if (!m_rulesAloneSettings)
        return;
    int period = m_state.period;
    if (m_state.kind == EndStateKind::Extinct) {
        // A field without live cells repeats the one before if that had
        // none either (an empty field may well come alive again, under B0).
        const Entry &newest = entryOf(m_newest);
        const Entry &before = entryOf(m_newest - 1);
        period = isKept(m_newest - 1) && before.live == 0 && before.layout == newest.layout ? 1 : 0;
    } else if (m_newestLiveless > m_newest - period) {
        // A field of the period without live cells is recognised as extinct,
        // not as repeating (under B0 an empty field can be part of a cycle):
        // such a cycle is looked at every time.
        period = 0;
    }
    // The field a period before and all after it came by the same rules
    // alone: the fields after the newest are what they were a period before.
    if (period > 0 && m_newest - period >= m_rulesAloneSince) {
        m_repeatEnd = m_newest;
        m_repeatPeriod = period;
        m_repeatedByNewest = m_newest;
    }
}

std::int64_t EndStateDetector::repeatedBy(std::int64_t number) const
{
    const std::int64_t past = (number - m_repeatEnd) % m_repeatPeriod;
    return past == 0 ? m_repeatEnd : m_repeatEnd - m_repeatPeriod + past;
}

void EndStateDetector::followRepeat([[maybe_unused]] const TCellGrid &cells)
{
    const std::int64_t number = ++m_newest;
    m_oldestKept = std::max(m_resetField, number - MaxPeriod);
    if (++m_repeatedByNewest > m_repeatEnd)
        m_repeatedByNewest -= m_repeatPeriod;
    const Entry &repeated = entryOf(m_repeatedByNewest);
    m_population.live = repeated.live;
    if (repeated.live == 0)
        m_newestLiveless = number;
    if (repeated.layout != 0)
        m_layouts[repeated.layout - 1].lastUsed = number;
    assert(holdsField(cells, m_repeatedByNewest) && "a field made by the rules alone does not repeat");
}

void EndStateDetector::endRepeat()
{
    // Fields after the repeat find the newest field equal to them, and every
    // field of the repeat equals one of its last period, so those are all
    // that need keeping. The older ones still count as kept by number but
    // are in no bucket chain, and no field looks back to them as the one a
    // period before. The fields kept for them may lie where these are to
    // go, so they are all taken out first.
    const std::int64_t first = std::max(m_repeatEnd + 1, m_newest - m_repeatPeriod + 1);
    const std::size_t count = std::size_t(std::max<std::int64_t>(m_newest - first + 1, 0));
    m_repeatWords.resize(count * WordsPerField);
    m_repeatEntries.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t repeated = repeatedBy(first + std::int64_t(k));
        std::memcpy(&m_repeatWords[k * WordsPerField], wordsOf(repeated), WordsPerField * sizeof(std::uint64_t));
        m_repeatEntries[k] = entryOf(repeated);
    }
    for (std::size_t k = 0; k < count; ++k) {
        const std::int64_t number = first + std::int64_t(k);
        std::memcpy(wordsOf(number), &m_repeatWords[k * WordsPerField], WordsPerField * sizeof(std::uint64_t));
        Entry &entry = entryOf(number);
        entry = m_repeatEntries[k];
        std::int64_t &bucket = m_buckets[entry.fingerprint % BucketCount];
        entry.earlierInBucket = bucket;
        bucket = number;
    }
    m_repeatEnd = -1;
}

#ifndef NDEBUG
bool EndStateDetector::holdsField(const TCellGrid &cells, std::int64_t number)
{
    std::vector<std::uint64_t> words(WordsPerField);
    const bool hasObstacles = packLiveCells(cells, m_cellsPerRow, words.data(), true);
    if (std::memcmp(words.data(), wordsOf(number), fieldBytes(m_cellsPerRow)) != 0)
        return false;
    const std::uint32_t layout = entryOf(number).layout;
    if (layout == 0)
        return !hasObstacles;
    obstaclesOf(cells, m_cellsPerRow);
    return m_layouts[layout - 1].cells == m_scratch;
}
#endif
