#include "sim/census/experimentseries.h"

#include "sim/field/numbers.h"
#include "sim/field/patternplacement.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/history/endstate.h"
#include "sim/step/generation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// A cancelled run looks at the flag this often, in generations: a few
// hundred microseconds of work at most.
constexpr std::int32_t CancelCheckInterval = 64;

std::uint64_t mix(std::uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The seed of one field's random source: a function of the series' seed
// and the field's place in the series alone.
std::uint64_t fieldSeed(std::uint64_t seed, int fillIndex, int fieldNumber)
{
    std::uint64_t z = mix(seed + 0x9E3779B97F4A7C15ull);
    z = mix(z ^ (std::uint64_t(std::uint32_t(fillIndex)) + 0x632BE59BD9B4E019ull));
    return mix(z ^ (std::uint64_t(std::uint32_t(fieldNumber)) + 0x85157AF5ull));
}

void emptyGrid(TCellGrid &grid)
{
    std::memset(grid.cell, 0, sizeof grid.cell);
}

void fillStart(const SeriesSettings &settings, int fillPercent, RandomSource &random, TCellGrid &cells)
{
    emptyGrid(cells);
    const int n = settings.cellsPerRow;
    const int soup = settings.soupSize > 0 ? std::min(settings.soupSize, n) : n;
    if (soup == n) {
        placeLiveCells(cells, n, cellsToPlace(fillPercent, n), random);
        return;
    }
    auto square = std::make_unique<TCellGrid>();
    emptyGrid(*square);
    placeLiveCells(*square, soup, cellsToPlace(fillPercent, soup), random);
    const int offset = (n - soup) / 2;
    for (int r = 1; r <= soup; ++r)
        std::memcpy(&cells.at(r + offset, 1 + offset), &square->at(r, 1), std::size_t(soup));
}

// The grids and the recognition one worker reuses for its fields.
struct Workspace
{
    Workspace()
    {
        emptyGrid(cells);
        emptyGrid(counts);
    }
    TCellGrid cells;
    TCellGrid counts;
    EndStateDetector detector;
};

} // namespace

std::vector<int> seriesFillValues(const SeriesSettings &settings)
{
    std::vector<int> values;
    const int step = std::max(settings.fillStep, 1);
    for (int fill = settings.fillFrom; fill <= settings.fillTo; fill += step)
        values.push_back(fill);
    return values;
}

qint64 seriesFieldCount(const SeriesSettings &settings)
{
    return qint64(seriesFillValues(settings).size()) * std::max(settings.fieldsPerFill, 0);
}

QString seriesSizeProblem(qint64 fields)
{
    if (fields <= MaxSeriesFields)
        return {};
    return QStringLiteral("Eine Versuchsreihe von %1 Feldern ist zu groß: Höchstens %2 Felder gehen in eine Reihe")
        .arg(numbers::formatCount(fields), numbers::formatCount(MaxSeriesFields));
}

QString seriesEndText(SeriesEndKind kind, int period)
{
    switch (kind) {
    case SeriesEndKind::Extinct:
        return QStringLiteral("ausgestorben");
    case SeriesEndKind::Stable:
        return QStringLiteral("stabil");
    case SeriesEndKind::Periodic:
        return QStringLiteral("periodisch %1").arg(period);
    case SeriesEndKind::Open:
        return QStringLiteral("offen bis zur Grenze");
    }
    return {};
}

void seriesStartField(const SeriesSettings &settings, int fillIndex, int fieldNumber, TCellGrid &cells)
{
    const std::vector<int> fills = seriesFillValues(settings);
    RandomSource random(fieldSeed(settings.seed, fillIndex, fieldNumber));
    fillStart(settings, fills.at(std::size_t(fillIndex)), random, cells);
}

void seriesStartField(const SeriesStartField &field, TCellGrid &cells)
{
    auto counts = std::make_unique<TCellGrid>();
    const int n = field.cellsPerRow;
    loadPatternIntoField(cells, *counts, field.pattern,
                         {n, (n - field.pattern.height()) / 2 + 1, (n - field.pattern.width()) / 2 + 1});
}

ExperimentSeries::ExperimentSeries(const SeriesSettings &settings)
    : m_settings(settings), m_fills(seriesFillValues(settings))
{
}

ExperimentSeries::ExperimentSeries(const SeriesSettings &settings, std::vector<SeriesStartField> startFields)
    : m_settings(settings), m_startFields(std::move(startFields)), m_fills(seriesFillValues(settings))
{
}

int ExperimentSeries::fieldCount() const
{
    if (!m_startFields.empty())
        return int(m_startFields.size());
    return int(std::min<qint64>(seriesFieldCount(m_settings), std::numeric_limits<int>::max()));
}

namespace {

// A run to the end state goes through the detector, which looks at every
// field, only where it has to. Without the environment, the field is first
// run by the plain step alone, keeping a copy of it every SnapshotInterval
// generations and its populations. Once the populations of the last
// WindowLength generations are the same as those of WindowLength
// generations at most MaxPeriod earlier, the field may have settled; and a
// field that has settled by generation T within the limit shows that by
// generation T + WindowLength. The detector then follows the field from a
// copy taken before the populations began to repeat. It finds what it would
// have found from generation 0 wherever its repeat begins after that copy
// (the fields before that copy cannot take part in it); where the repeat
// begins at the copy itself, it began perhaps earlier, and the detector
// starts again from an earlier copy, at worst from generation 0.
constexpr int SnapshotInterval = 32;
constexpr int SnapshotsKept = 128;
constexpr int WindowLength = 16;
constexpr int PopulationsKept = 2048; // more than MaxPeriod + WindowLength
constexpr int WindowTableSize = 4096;
static_assert(PopulationsKept > EndStateDetector::MaxPeriod + WindowLength);

// The memory of these runs, kept per thread for the next one.
struct CheapRun
{
    std::vector<std::uint8_t> start;     // the field 1..n in generation 0
    std::vector<std::uint8_t> snapshots; // SnapshotsKept fields, by (generation / interval) % kept
    std::int32_t newestSnapshot = 0;     // generation of the newest copy, 0 for none but the start
    std::array<std::int32_t, PopulationsKept> populations{}; // by generation % kept
    struct Seen
    {
        std::uint64_t hash = 0;
        std::int32_t generation = -1;
    };
    std::array<Seen, WindowTableSize> windows{};

    std::uint8_t *field(std::int32_t generation, int n)
    {
        return generation == 0 ? start.data()
                               : &snapshots[std::size_t((generation / SnapshotInterval) % SnapshotsKept) * n * n];
    }

    void keep(const TCellGrid &cells, int n, std::int32_t generation)
    {
        std::uint8_t *to = field(generation, n);
        for (int r = 1; r <= n; ++r)
            std::memcpy(to + std::size_t(r - 1) * n, &cells.cell[r - TCellGrid::First][1 - TCellGrid::First],
                        std::size_t(n));
        if (generation > 0)
            newestSnapshot = generation;
    }

    void restore(TCellGrid &cells, int n, std::int32_t generation)
    {
        const std::uint8_t *from = field(generation, n);
        for (int r = 1; r <= n; ++r)
            std::memcpy(&cells.at(r, 1), from + std::size_t(r - 1) * n, std::size_t(n));
        clearBorderRing(cells, n);
    }

    // The generation of the latest copy kept at or before `bound`.
    std::int32_t copyAtOrBefore(std::int32_t bound) const
    {
        const std::int32_t oldest = newestSnapshot - SnapshotInterval * (SnapshotsKept - 1);
        const std::int32_t at = std::min(bound < 0 ? 0 : bound / SnapshotInterval * SnapshotInterval, newestSnapshot);
        return at >= std::max(oldest, SnapshotInterval) ? at : 0;
    }

    // After generation g, whose population is stored: whether the
    // populations of the last WindowLength generations were seen before, at
    // most MaxPeriod generations earlier; where they were, that generation.
    // The window's hash is kept rolling: a polynomial in its populations.
    static constexpr std::uint64_t Base = 0x9E3779B97F4A7C15ull;
    static constexpr std::uint64_t baseToWindow()
    {
        std::uint64_t power = 1;
        for (int k = 0; k < WindowLength; ++k)
            power *= Base;
        return power;
    }
    std::uint64_t rolling = 0;

    std::optional<std::int32_t> windowSeenBefore(std::int32_t g)
    {
        rolling = rolling * Base + std::uint64_t(std::uint32_t(populations[g % PopulationsKept]));
        if (g > WindowLength)
            rolling -= std::uint64_t(std::uint32_t(populations[(g - WindowLength) % PopulationsKept])) * baseToWindow();
        if (g < WindowLength)
            return std::nullopt;
        std::uint64_t hash = rolling ^ (rolling >> 29);
        hash *= 0xBF58476D1CE4E5B9ull;
        hash ^= hash >> 32;
        Seen &seen = windows[hash % WindowTableSize];
        std::optional<std::int32_t> earlier;
        if (seen.hash == hash && seen.generation >= 0 && g - seen.generation <= EndStateDetector::MaxPeriod) {
            bool same = true;
            for (int k = 0; k < WindowLength && same; ++k)
                same = populations[(g - k) % PopulationsKept] == populations[(seen.generation - k) % PopulationsKept];
            if (same)
                earlier = seen.generation;
        }
        seen = {hash, g};
        return earlier;
    }
};

} // namespace

std::optional<EndStateRun> runToEndState(TCellGrid &cells, TCellGrid &counts, EndStateDetector &detector, int n,
                                         const StepSettings &settings, RandomSource &random, std::int32_t limit,
                                         const std::atomic<bool> &cancel)
{
    clearBorderRing(cells, n);
    detector.reset(cells, n, 0);
    if (detector.recogniseExtinctStart())
        return EndStateRun{true, 0, 0};
    std::int32_t from = 0;
    CheapRun *cheap = nullptr;
    if (!settings.environmentOn) {
        static thread_local std::unique_ptr<CheapRun> memory;
        if (!memory)
            memory = std::make_unique<CheapRun>();
        cheap = memory.get();
        cheap->start.resize(std::size_t(n) * n);
        cheap->snapshots.resize(std::size_t(SnapshotsKept) * n * n);
        cheap->newestSnapshot = 0;
        cheap->windows.fill({});
        cheap->rolling = 0;
        cheap->keep(cells, n, 0);
        std::int32_t g = 0;
        std::optional<std::int32_t> seen;
        while (g < limit && !seen) {
            if (g % CancelCheckInterval == 0 && cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            ++g;
            cheap->populations[g % PopulationsKept] =
                computeGeneration(cells, counts, n, settings, random).population;
            clearBorderRing(cells, n);
            if (g % SnapshotInterval == 0)
                cheap->keep(cells, n, g);
            seen = cheap->windowSeenBefore(g);
        }
        // The window seen before covered the populations of generations
        // *seen - WindowLength + 1 .. *seen; a field that settled shows it
        // first with its repeat beginning no later than that.
        from = cheap->copyAtOrBefore(seen ? *seen - WindowLength : limit - WindowLength - EndStateDetector::MaxPeriod - 1);
        cheap->restore(cells, n, from);
    }

    for (;;) {
        detector.reset(cells, n, from);
        EndStateRun run;
        run.generation = from;
        while (run.generation < limit) {
            if (run.generation % CancelCheckInterval == 0 && cancel.load(std::memory_order_relaxed))
                return std::nullopt;
            ++run.generation;
            const GenerationResult result =
                computeGeneration(cells, counts, n, settings, random, detector.nextFieldRows());
            // The rules pass wrote the live cells where the detector reads them
            // only while they repeat no earlier field; the obstacles must be known.
            const bool known = result.obstacles != ObstacleChange::MayHaveChanged;
            run.settled = detector.feed(cells, n, run.generation, result.obstacles,
                                        known ? detector.nextFieldRows() : nullptr,
                                        known && !result.event ? &settings : nullptr);
            clearBorderRing(cells, n);
            if (run.settled)
                break;
        }
        if (from > 0 && run.settled && detector.state().since == from) {
            from = cheap->copyAtOrBefore(from - 1);
            cheap->restore(cells, n, from);
            continue;
        }
        run.liveCells = detector.population().live;
        return run;
    }
}

namespace {

std::optional<SeriesFieldResult> runOne(const ExperimentSeries &series, int index, Workspace &space,
                                        const std::atomic<bool> &cancel)
{
    const SeriesSettings &settings = series.settings();
    SeriesFieldResult result;
    StepSettings step{settings.rule, settings.torus, settings.environmentOn};
    int n = settings.cellsPerRow;
    RandomSource random;
    if (series.startFields().empty()) {
        const int perFill = std::max(settings.fieldsPerFill, 1);
        result.fillIndex = index / perFill;
        result.fieldNumber = index % perFill;
        result.fillPercent = seriesFillValues(settings).at(std::size_t(result.fillIndex));
        random.reseed(fieldSeed(settings.seed, result.fillIndex, result.fieldNumber));
        fillStart(settings, result.fillPercent, random, space.cells);
    } else {
        const SeriesStartField &field = series.startFields().at(std::size_t(index));
        result.fieldNumber = index;
        result.name = field.name;
        n = field.cellsPerRow;
        step.torus = field.torus;
        step.rule = field.rule;
        result.fillPercent = field.pattern.liveCells() * 100 / (n * n);
        random.reseed(fieldSeed(settings.seed, 0, index));
        seriesStartField(field, space.cells);
    }

    result.rule = step.rule;
    result.cellsPerRow = n;
    result.torus = step.torus;
    EndStateDetector &detector = space.detector;
    const std::optional<EndStateRun> run =
        runToEndState(space.cells, space.counts, detector, n, step, random, settings.generationLimit, cancel);
    if (!run)
        return std::nullopt;
    result.generation = run->generation;
    result.liveCells = run->liveCells;
    const bool settled = run->settled;
    const EndState &state = detector.state();
    if (!settled || state.kind == EndStateKind::None) {
        result.end = SeriesEndKind::Open;
        return result;
    }
    switch (state.kind) {
    case EndStateKind::Extinct:
        result.end = SeriesEndKind::Extinct;
        return result;
    case EndStateKind::Stable:
        result.end = SeriesEndKind::Stable;
        break;
    case EndStateKind::Periodic:
    case EndStateKind::None:
        result.end = SeriesEndKind::Periodic;
        break;
    }
    result.period = state.period;
    if (const std::optional<ObjectCensus> census = takeCensus(space.cells, n, step.rule, step.torus, state.period))
        result.census = census->tally();
    return result;
}

} // namespace

std::optional<SeriesFieldResult> ExperimentSeries::runField(int index, const std::atomic<bool> &cancel) const
{
    auto space = std::make_unique<Workspace>();
    return runOne(*this, index, *space, cancel);
}

std::vector<SeriesFieldResult> ExperimentSeries::run(int threads, const std::atomic<bool> &cancel,
                                                     const Progress &progress) const
{
    const qint64 asked = m_startFields.empty() ? seriesFieldCount(m_settings) : qint64(m_startFields.size());
    if (const QString problem = seriesSizeProblem(asked); !problem.isEmpty())
        throw SeriesError(problem);
    const int total = int(asked);
    if (threads <= 0)
        threads = int(std::max(1u, std::thread::hardware_concurrency()));
    threads = std::max(1, std::min(threads, total));

    // The results as they finish, sorted at the end; guarded by the mutex,
    // as the progress calls and the first failure of a worker are.
    std::vector<SeriesFieldResult> finished;
    std::mutex mutex;
    std::exception_ptr failure;
    std::atomic<bool> failed{false};
    std::atomic<int> next{0};
    const auto work = [&] {
        try {
            auto space = std::make_unique<Workspace>();
            for (;;) {
                const int index = next.fetch_add(1);
                if (index >= total || cancel.load(std::memory_order_relaxed) || failed.load())
                    return;
                std::optional<SeriesFieldResult> result =
                    m_fieldRunner ? m_fieldRunner(index, cancel) : runOne(*this, index, *space, cancel);
                if (!result)
                    return;
                const std::lock_guard lock(mutex);
                finished.push_back(std::move(*result));
                if (progress)
                    progress(int(finished.size()), total);
            }
        } catch (...) {
            // No exception may leave a worker thread: it would end the
            // program. The first one goes to the caller, the others stop.
            const std::lock_guard lock(mutex);
            if (!failure)
                failure = std::current_exception();
            failed = true;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    if (total > 0)
        work();
    for (std::thread &worker : workers)
        worker.join();
    if (failure) {
        try {
            std::rethrow_exception(failure);
        } catch (const std::bad_alloc &) {
            throw SeriesError(QStringLiteral("Für die Versuchsreihe reicht der Arbeitsspeicher nicht: Sie brach nach "
                                             "%1 von %2 Feldern ab")
                                  .arg(numbers::formatCount(qint64(finished.size())), numbers::formatCount(total)));
        }
    }

    std::sort(finished.begin(), finished.end(), [](const SeriesFieldResult &a, const SeriesFieldResult &b) {
        return std::pair(a.fillIndex, a.fieldNumber) < std::pair(b.fillIndex, b.fieldNumber);
    });
    return finished;
}
