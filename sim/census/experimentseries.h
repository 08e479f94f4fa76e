#pragma once

#include "sim/census/objectcensus.h"
#include "sim/field/cellgrid.h"
#include "sim/field/errors.h"
#include "sim/field/pattern.h"
#include "sim/step/rule.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// An experiment series: many fields, each run from its start until it
// settles or reaches a generation limit, then censused; on worker threads.

struct SeriesSettings
{
    int cellsPerRow = 100; // 1..100
    bool torus = false;
    LifeRule rule = LifeRule::conway();
    // "Umwelt": environment events during the run, drawn from each field's
    // own random source, so that they repeat with the field.
    bool environmentOn = false;
    // Fill in percent (0..100): fillFrom, fillFrom + fillStep, ... up to
    // fillTo included. fillStep >= 1; fillFrom == fillTo for a single value.
    int fillFrom = 37;
    int fillTo = 37;
    int fillStep = 1;
    int fieldsPerFill = 100; // >= 1
    std::int32_t generationLimit = 10000; // >= 1
    std::uint64_t seed = 0;
    // 0: the fill covers the whole field. 1..n: it covers a soup of
    // soupSize x soupSize cells in the middle of the field (top-left at row
    // and column (n - soupSize) div 2 + 1), the rest stays empty.
    int soupSize = 0;

    friend bool operator==(const SeriesSettings &, const SeriesSettings &) = default;
};

// The fill values of the settings in order: fillFrom, fillFrom + fillStep,
// ... while not above fillTo.
std::vector<int> seriesFillValues(const SeriesSettings &settings);

// The results of a series are kept for the table, the summary and the
// files; a series of more fields than this is refused before it starts, so
// that its results take at most a few hundred megabytes.
inline constexpr qint64 MaxSeriesFields = 2'000'000;

// The random fields of the settings: fill values times fields per value.
qint64 seriesFieldCount(const SeriesSettings &settings);

// "Eine Versuchsreihe von 101000000 Feldern ist zu groß: …" for a series of
// more than MaxSeriesFields fields; empty for one that may run.
QString seriesSizeProblem(qint64 fields);

// A series that cannot run or could not finish: too many fields, too little
// memory. Its message is the user's German text.
class SeriesError : public CellwrightError
{
public:
    using CellwrightError::CellwrightError;
};

struct SeriesFieldResult;
// The results of a series as the windows hand them on: one vector, never
// copied, that whoever shows or saves them shares.
using SharedFieldResults = std::shared_ptr<const std::vector<SeriesFieldResult>>;

// A given start field instead of random ones (a file of a folder).
struct SeriesStartField
{
    QString name;       // shown and written with its results: the file's name
    int cellsPerRow = 0; // the field's size, 1..100
    bool torus = false;
    LifeRule rule;      // the rule the field runs under
    Pattern pattern;    // fits in the field; placed centred
};

enum class SeriesEndKind { Extinct, Stable, Periodic, Open };

inline constexpr int SeriesEndKindCount = int(SeriesEndKind::Open) + 1;

// "ausgestorben", "stabil", "periodisch 2" (with the period), "offen bis zur
// Grenze".
QString seriesEndText(SeriesEndKind kind, int period);

struct SeriesFieldResult
{
    int fillIndex = 0;   // into seriesFillValues(), or 0 for given start fields
    int fillPercent = 0; // the fill value; for a given start field its live
                         // cells in percent of the field, rounded down
    int fieldNumber = 0; // 0 .. fieldsPerFill - 1, or the start field's index
    QString name;        // the start field's name, empty for random fields
    // The rule and the field it ran under: the settings' for random fields,
    // the start field's own for given ones.
    LifeRule rule;
    int cellsPerRow = 0;
    bool torus = false;
    SeriesEndKind end = SeriesEndKind::Open;
    int period = 0;      // 1 for stable, p for periodic, 0 otherwise
    // The generation in which the end state was recognised (counted from the
    // start field as generation 0), or the limit for an open field.
    std::int32_t generation = 0;
    int liveCells = 0;   // in the last generation run
    // The census of the settled field (stable or periodic); empty otherwise.
    CensusTally census;

    // Stable or periodic: a field with a census.
    bool settled() const { return end == SeriesEndKind::Stable || end == SeriesEndKind::Periodic; }

    friend bool operator==(const SeriesFieldResult &, const SeriesFieldResult &) = default;
};

// The start of random field (fillIndex, fieldNumber) of a series: the grid
// emptied entirely, then the fill of the settings placed with a random
// source that depends only on the seed, fillIndex and fieldNumber. The same
// source then draws the field's environment events. Works on any thread.
void seriesStartField(const SeriesSettings &settings, int fillIndex, int fieldNumber, TCellGrid &cells);

// A given start field onto an emptied grid, as the series runs it.
void seriesStartField(const SeriesStartField &field, TCellGrid &cells);

class EndStateDetector;
struct StepSettings;
class RandomSource;

// How a run to the end state ended.
struct EndStateRun
{
    bool settled = false;        // an end state was recognised
    std::int32_t generation = 0; // the generation it was recognised in, or the limit
    int liveCells = 0;           // in that generation
};

// Empties the border ring of the field 1..n in `cells`, then runs the field
// from generation 0 on, as the window runs it, until `detector` recognises an end state or
// `limit` generations are done; `cells` then holds the last generation,
// detector.state() its end state. A start field without live cells has died
// out in generation 0 and ends the run there, recognised in generation 0,
// whatever the rule. Events draw from `random`. Nothing when
// `cancel` was set meanwhile (looked at every 64 generations). Without the
// environment, the detector follows the field only from shortly before its
// populations begin to repeat; the end state, its generation and the live
// cells are those that following every generation from 0 gives.
std::optional<EndStateRun> runToEndState(TCellGrid &cells, TCellGrid &counts, EndStateDetector &detector, int n,
                                         const StepSettings &settings, RandomSource &random, std::int32_t limit,
                                         const std::atomic<bool> &cancel);

// Runs the fields of a series. One object holds the settings; run() may be
// called from any thread, and more than once.
class ExperimentSeries
{
public:
    // Random fields: fieldsPerFill for each fill value.
    explicit ExperimentSeries(const SeriesSettings &settings);
    // The given start fields instead, each with its own rule, size and edges
    // (environment, limit and seed of the settings apply; their fill, soup,
    // size, edges and rule do not).
    ExperimentSeries(const SeriesSettings &settings, std::vector<SeriesStartField> startFields);

    const SeriesSettings &settings() const { return m_settings; }
    const std::vector<SeriesStartField> &startFields() const { return m_startFields; }
    int fieldCount() const;

    // Called after each finished field with the fields finished so far and
    // the total, on the worker thread that finished it; calls never overlap.
    using Progress = std::function<void(int done, int total)>;

    // Runs every field on `threads` worker threads (at least one; 0 means
    // one per core), one field per task, and returns the results of the
    // fields that finished, ordered by fill index and field number. Setting
    // `cancel` makes the workers stop within a tenth of a second: the field
    // each is running is dropped, the finished ones are returned. The results
    // do not depend on the number of threads. Memory grows with the fields
    // finished, not with those asked for. Throws SeriesError, on the calling
    // thread, for a series of more than MaxSeriesFields fields (before any
    // field runs) and when memory runs out (the workers stop).
    std::vector<SeriesFieldResult> run(int threads, const std::atomic<bool> &cancel,
                                       const Progress &progress = {}) const;

    // One field, on the calling thread (index 0 .. fieldCount() - 1, in the
    // order of the results); nothing when `cancel` was set meanwhile.
    std::optional<SeriesFieldResult> runField(int index, const std::atomic<bool> &cancel) const;

    // What run() runs for each field instead of the field's generations: for
    // trying the series' bookkeeping without running fields. It is called on
    // the worker threads and may throw.
    using FieldRunner = std::function<std::optional<SeriesFieldResult>(int index, const std::atomic<bool> &cancel)>;
    void setFieldRunner(FieldRunner runner) { m_fieldRunner = std::move(runner); }

private:
    SeriesSettings m_settings;
    std::vector<SeriesStartField> m_startFields;
    std::vector<int> m_fills;
    FieldRunner m_fieldRunner;
};
