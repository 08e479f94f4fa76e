// Timing of the generation step, the field painting and whole generations
// at the field sizes a user runs. Every benchmark is repeated 9 times; the
// report shows mean, median and spread of wall-clock and CPU time. It ends
// with one line for scripts, from the medians of the CPU time (which, unlike
// wall-clock time, leaves out other programs on a busy machine):
//
//   step_ns=<ns per step at n = 100> draw_ns=<ns per framed painting at
//   n = 100> gen_per_s=<whole generations per second at n = 100>
//   extras_ns=<ns that history, end-state recognition and population
//   series add to a generation at n = 100>
//   following_cost_pct=<how much longer a window run of 20,000 generations
//   takes with them and the chart than without, in per cent: the median of
//   61 pairs> following_cost_busy_pct=<the same for runs of the soup's busy
//   first 500 generations, median of 301 pairs>
//   following_cost_seeds_pct=<the same for runs of 20,000 generations of
//   Seeds (B2/S), which never settles, median of 31 pairs>
//   series_fields_per_s=<fields per second of an experiment series at
//   n = 100, 37 %, Conway, bounded, limit 10,000, on all cores (wall-clock
//   time)> series_speedup=<how many times faster that is than on one
//   thread (wall-clock time)> series_field_cost=<the CPU time of a field
//   on one thread, recognition and census included, over that of its
//   generations through the plain step alone>
//
// A figure whose benchmark was filtered out is printed as nan.
//
// --write_soup=FILE writes the 100 x 100 start field of the "soup"
// benchmarks as RLE for other Life programs (bounded grid, Conway's rule;
// scripts/bench-vs-golly.sh puts other rules into its header line) and
// exits.

#include "app/window/fieldlife.h"
#include "app/window/tform1.h"
#include "io/rlefile.h"
#include "sim/census/experimentseries.h"
#include "sim/field/fieldsize.h"
#include "sim/field/patternplacement.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/history/endstate.h"
#include "sim/history/fieldhistory.h"
#include "sim/history/populationseries.h"
#include "sim/step/generation.h"
#include "sim/step/generation_reference.h"
#include "sim/step/livecellbits.h"
#include "sim/step/rule.h"
#include "view/fieldpainter.h"
#include "view/fieldpainter_reference.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::uint64_t SoupSeed = 20240601;
constexpr int Repetitions = 9;
constexpr double SecondsPerRepetition = 0.1;
// Generations per run of the "run" benchmark.
constexpr int RunLength = 100;
// Long enough that starting and ending a run hardly count.
constexpr int ComparedRunLength = 20000;

// The field "Feld generieren" makes at a rate of 50 %: n * n / 2 live cells
// at random places in rows and columns 1..n, the rest of the grid empty;
// the same field for every run of the benchmark.
TCellGrid soup(int cellsPerRow)
{
    RandomSource random(SoupSeed);
    TCellGrid cells{};
    placeLiveCells(cells, cellsPerRow, cellsToPlace(50, cellsPerRow), random);
    return cells;
}

int livingCells(const TCellGrid &cells, int cellsPerRow)
{
    int living = 0;
    for (int row = 1; row <= cellsPerRow; ++row) {
        for (int column = 1; column <= cellsPerRow; ++column)
            living += cells.at(row, column) == csAlive;
    }
    return living;
}

bool writeSoupRle(const char *path)
{
    const QByteArray bytes = writeRle(fieldPattern(soup(MaxCellsPerRow), MaxCellsPerRow), QStringLiteral("soup"), 0,
                                      LifeRule::conway(), false);
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const LifeRule HighLife = *parseRule(QStringLiteral("B36/S23"));
const LifeRule DayAndNight = *parseRule(QStringLiteral("B3678/S34678"));
const LifeRule Seeds = *parseRule(QStringLiteral("B2/S"));

// One step with "Umwelt" on under the rule, bounded or on the torus.
void step(benchmark::State &state, LifeRule rule, bool torus)
{
    const int n = static_cast<int>(state.range(0));
    TCellGrid cells = soup(n);
    TCellGrid counts{};
    RandomSource random(SoupSeed);
    const StepSettings settings{rule, torus, true};
    for (auto _ : state) {
        const GenerationResult result = computeGeneration(cells, counts, n, settings, random);
        clearBorderRing(cells, n);
        benchmark::DoNotOptimize(result.population);
        benchmark::ClobberMemory();
    }
}

// The rules pass alone at n = 100, writing the live cells it leaves as bits
// for end-state recognition or not, on the same counts every time.
void rulesPass(benchmark::State &state, bool withBits)
{
    TCellGrid cells = soup(MaxCellsPerRow);
    TCellGrid counts{};
    countNeighbours(cells, counts, MaxCellsPerRow, false);
    const TCellGrid start = cells;
    std::uint64_t aliveRows[LiveCellRowsWords];
    for (auto _ : state) {
        cells = start;
        applyRules(cells, counts, MaxCellsPerRow, LifeRule::conway(), true, withBits ? aliveRows : nullptr);
        benchmark::ClobberMemory();
    }
}

// The cell-by-cell passes in the same order, for comparison.
void stepReference(benchmark::State &state)
{
    const int n = MaxCellsPerRow;
    TCellGrid cells = soup(n);
    TCellGrid counts{};
    RandomSource random(SoupSeed);
    for (auto _ : state) {
        if (const auto event = drawEnvironmentEvent(random, n))
            applyEnvironmentEvent(cells, *event);
        reference::countNeighbours(cells, counts, n, false);
        benchmark::DoNotOptimize(reference::applyRules(cells, counts, n, LifeRule::conway(), true));
        clearBorderRing(cells, n);
        benchmark::ClobberMemory();
    }
}

// One generation at n = 100 as "Start" makes it, without painting, with or
// without what the window adds to each generation for its history, its
// end-state read-out and its population chart: recording the state before
// it, recognising the field after it and counting its population.
void stepWithExtras(benchmark::State &state, bool extrasOn)
{
    const int n = MaxCellsPerRow;
    TCellGrid cells = soup(n);
    TCellGrid counts{};
    RandomSource random(SoupSeed);
    std::int32_t generation = 0;
    FieldHistory history;
    EndStateDetector detector;
    PopulationSeries series;
    detector.reset(cells, n, generation);
    series.startNew(generation, detector.population());
    FieldReadOuts readOuts;
    std::optional<GenerationStep> lastGeneration;
    std::uint64_t aliveRows[LiveCellRowsWords];
    for (auto _ : state) {
        if (extrasOn) {
            if (lastGeneration)
                history.recordGeneration(cells, counts, n, generation, readOuts, *lastGeneration);
            else
                history.record(cells, counts, n, generation, readOuts);
        }
        GenerationStep step{n, StepSettings{}, random, n};
        generation = nextGenerationCount(generation);
        const GenerationResult result =
            computeGeneration(cells, counts, n, step.settings, random, extrasOn ? aliveRows : nullptr);
        clearBorderRing(cells, n);
        if (extrasOn) {
            lastGeneration = step;
            benchmark::DoNotOptimize(detector.feed(cells, n, generation, result.obstacles, aliveRows));
            series.append(detector.population());
            readOuts.population = series.range();
        }
        benchmark::DoNotOptimize(result.population);
        benchmark::ClobberMemory();
    }
}

// What end-state recognition reads of a field at n = 100 where the rules pass
// gave it nothing: the live cells as bits; and what it makes of them: their
// number and the fingerprint.
void packSoup(benchmark::State &state, VectorKernel kernel, bool lookForObstacles)
{
    const TCellGrid cells = soup(MaxCellsPerRow);
    std::uint64_t words[LiveCellRowsWords];
    for (auto _ : state) {
        benchmark::DoNotOptimize(packLiveCellsWith(kernel, cells, MaxCellsPerRow, words, lookForObstacles));
        benchmark::ClobberMemory();
    }
}

void tallySoup(benchmark::State &state, TallyKernel kernel)
{
    std::uint64_t rows[LiveCellRowsWords];
    packLiveCells(soup(MaxCellsPerRow), MaxCellsPerRow, rows, false);
    std::uint64_t words[LiveCellRowsWords];
    for (auto _ : state) {
        benchmark::DoNotOptimize(copyLiveCellsWith(kernel, rows, MaxCellsPerRow, words, nullptr));
        benchmark::DoNotOptimize(fingerprintOfLiveCellsWith(kernel, words, MaxCellsPerRow));
        benchmark::ClobberMemory();
    }
}

// The population chart as a run shows it once a frame: 1,000 generations of
// the soup with obstacles, painted at its size in the window.
void paintChart(benchmark::State &state)
{
    TCellGrid cells = soup(MaxCellsPerRow);
    TCellGrid counts{};
    RandomSource random(SoupSeed);
    PopulationSeries series;
    series.startNew(0, countPopulation(cells, MaxCellsPerRow));
    for (int generation = 0; generation < 1000; ++generation) {
        computeGeneration(cells, counts, MaxCellsPerRow, StepSettings{}, random);
        clearBorderRing(cells, MaxCellsPerRow);
        if (generation % 100 == 0)
            applyEnvironmentEvent(cells, {EnvironmentEventKind::Meltdown, 20 + generation / 20, 50});
        series.append(countPopulation(cells, MaxCellsPerRow));
    }
    PopulationChart chart;
    chart.resize(329, 62);
    chart.setSeries(&series);
    chart.setColours(DefaultStateColours[csAlive], DefaultStateColours[csOil], DefaultWindowColour);
    QImage image(chart.size(), QImage::Format_RGB32);
    for (auto _ : state) {
        chart.render(&image);
        benchmark::ClobberMemory();
    }
}

// Generations `from` to `to` of the soup that scripts/bench-vs-golly.sh
// gives Golly too: the rule alone (no environment events), bounded, the
// field set back to generation `from` before every round. The time is per
// round.
void soupRun(benchmark::State &state, LifeRule rule)
{
    const int from = static_cast<int>(state.range(0));
    const int to = static_cast<int>(state.range(1));
    TCellGrid start = soup(MaxCellsPerRow);
    TCellGrid startCounts{};
    RandomSource random(SoupSeed);
    auto run = [&](TCellGrid &cells, TCellGrid &counts, int generations) {
        for (int generation = 0; generation < generations; ++generation) {
            computeGeneration(cells, counts, MaxCellsPerRow, StepSettings{rule, false, false}, random);
            clearBorderRing(cells, MaxCellsPerRow);
        }
    };
    run(start, startCounts, from);

    TCellGrid cells{};
    TCellGrid counts{};
    for (auto _ : state) {
        cells = start;
        counts = startCounts;
        run(cells, counts, to - from);
        benchmark::ClobberMemory();
    }
    state.counters["generations"] = to - from;
    state.counters["population"] = livingCells(cells, MaxCellsPerRow);
}

using Painter = void (*)(QImage &, const TCellGrid &, int, int, const TStateColours &, FrameStyle);

// Painting at n = 100 onto the picture of a 500-pixel drawing surface.
void draw(benchmark::State &state, Painter paint, FrameStyle frames)
{
    const TCellGrid cells = soup(MaxCellsPerRow);
    TPaintBox surface;
    surface.resize(500, 500);
    QImage &picture = surface.canvas();
    for (auto _ : state) {
        paint(picture, cells, MaxCellsPerRow, 5, DefaultStateColours, frames);
        benchmark::ClobberMemory();
    }
}

// A window at n = 100 with a soup, as the runs below start from it.
void prepareRunWindow(TForm1 &form)
{
    form.show();
    QCoreApplication::processEvents();
    form.setTempo(RunTempo::AsFastAsPossible);
    form.Edit1->setText(QStringLiteral("100"));
    form.Edit4->setText(QStringLiteral("0"));
    form.EnvironmentOn = true;
    form.CellBordersOn = true;
    form.Cells = soup(MaxCellsPerRow);
    RandomSource::program().reseed(SoupSeed);
}

// A run of `generations` as "Start" makes it, from where the last one ended.
void runGenerationsOf(TForm1 &form, int generations)
{
    form.Edit3->setText(QString::number(form.GenerationCount + generations));
    form.Button2Click();
}

// Runs of generations as "Start" makes them, with the wait 0 and the limit
// set to end each run after `generations`: every generation is the step,
// clean-up, painting and read-outs, the generation number, and the
// window's pending events, the repaint of the surface among them, on the
// screen-less platform; with the history, the end-state recognition and
// the population chart following the field, as always in the program, or
// without them for comparison.
void run(benchmark::State &state, bool following)
{
    const auto generations = static_cast<int>(state.range(0));
    TForm1 form;
    prepareRunWindow(form);
    form.FieldLife->setFollowing(following);
    for (auto _ : state)
        runGenerationsOf(form, generations);
    state.counters["gen/s"] = benchmark::Counter(static_cast<double>(state.iterations() * generations),
                                                 benchmark::Counter::kIsRate);
}

// How much longer a run takes with the history, the end-state recognition
// and the chart following the field than without: runs in pairs, one with
// and one without, the order changing from pair to pair, each pair giving
// the ratio of the two times; the counter cost_pct is the median. Pairing
// keeps the comparison fair while the machine's speed drifts.
struct ComparedRuns
{
    LifeRule rule;
    int generations;
    // Each run from the soup again, as "Feld generieren" would leave it;
    // otherwise each goes on from where the last ended.
    bool fromTheSoup;
};

void followingCost(benchmark::State &state, ComparedRuns runs)
{
    TForm1 form;
    prepareRunWindow(form);
    form.setRule(runs.rule);
    std::vector<double> ratios;
    for (auto _ : state) {
        double seconds[2] = {};
        for (const bool following : {ratios.size() % 2 == 0, ratios.size() % 2 != 0}) {
            form.FieldLife->setFollowing(following);
            if (runs.fromTheSoup) {
                form.Cells = soup(MaxCellsPerRow);
                form.GenerationCount = 0;
                RandomSource::program().reseed(SoupSeed);
                form.FieldLife->fieldReplaced();
            }
            const auto start = std::chrono::steady_clock::now();
            runGenerationsOf(form, runs.generations);
            seconds[following] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        ratios.push_back(seconds[true] / seconds[false]);
    }
    form.FieldLife->setFollowing(true);
    std::sort(ratios.begin(), ratios.end());
    state.counters["cost_pct"] = (ratios[ratios.size() / 2] - 1) * 100;
    state.counters["live_at_end"] = countPopulation(form.Cells, MaxCellsPerRow).live;
}

// The experiment series of the speed goal: n = 100, 37 %, Conway's rule,
// bounded, at most 10,000 generations, 64 fields a run.
SeriesSettings benchmarkSeries()
{
    SeriesSettings settings;
    settings.fieldsPerFill = 64;
    settings.seed = SoupSeed;
    return settings;
}

// The whole series on `threads` threads (0: one per core).
void seriesRun(benchmark::State &state)
{
    const ExperimentSeries series(benchmarkSeries());
    const std::atomic<bool> cancel(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(series.run(int(state.range(0)), cancel).size());
    state.counters["fields_per_s"] =
        benchmark::Counter(double(series.fieldCount()), benchmark::Counter::kIsIterationInvariantRate);
}

// The same fields' generations, as many as each ran in the series, through
// the plain step alone: no recognition, no census.
void seriesPlainSteps(benchmark::State &state)
{
    const SeriesSettings settings = benchmarkSeries();
    const std::vector<SeriesFieldResult> results = ExperimentSeries(settings).run(0, std::atomic<bool>(false));
    TCellGrid cells{};
    TCellGrid counts{};
    RandomSource random(SoupSeed);
    const StepSettings stepSettings{settings.rule, settings.torus, settings.environmentOn};
    for (auto _ : state) {
        for (const SeriesFieldResult &result : results) {
            seriesStartField(settings, result.fillIndex, result.fieldNumber, cells);
            for (std::int32_t g = 0; g < result.generation; ++g) {
                computeGeneration(cells, counts, settings.cellsPerRow, stepSettings, random);
                clearBorderRing(cells, settings.cellsPerRow);
            }
            benchmark::ClobberMemory();
        }
    }
}

void registerBenchmarks()
{
    auto settle = [](benchmark::internal::Benchmark *benchmark) {
        benchmark->Repetitions(Repetitions)->MinTime(SecondsPerRepetition)->ReportAggregatesOnly(true);
    };
    settle(benchmark::RegisterBenchmark("step", step, LifeRule::conway(), false)
               ->ArgName("n")->Arg(1)->Arg(10)->Arg(50)->Arg(100));
    const std::pair<const char *, LifeRule> rules[] = {
        {"conway", LifeRule::conway()}, {"highlife", HighLife}, {"daynight", DayAndNight}};
    for (const auto &[name, rule] : rules) {
        for (const bool torus : {false, true}) {
            if (rule == LifeRule::conway() && !torus)
                continue; // "step" above
            const std::string benchmarkName = std::string("step_") + name + (torus ? "_torus" : "");
            settle(benchmark::RegisterBenchmark(benchmarkName.c_str(), step, rule, torus)->ArgName("n")->Arg(100));
        }
    }
    settle(benchmark::RegisterBenchmark("step_reference", stepReference));
    settle(benchmark::RegisterBenchmark("rules", rulesPass, false));
    settle(benchmark::RegisterBenchmark("rules_with_bits", rulesPass, true));
    settle(benchmark::RegisterBenchmark("step_extras_off", stepWithExtras, false));
    settle(benchmark::RegisterBenchmark("step_extras_on", stepWithExtras, true));
    settle(benchmark::RegisterBenchmark("chart_paint", paintChart));
    for (const VectorKernel kernel : supportedKernels()) {
        for (const bool obstacles : {false, true}) {
            const std::string name = std::string("pack_live_cells_") + kernelName(kernel) + (obstacles ? "_obstacles" : "");
            settle(benchmark::RegisterBenchmark(name.c_str(), packSoup, kernel, obstacles));
        }
    }
    for (const TallyKernel kernel : supportedTallyKernels()) {
        const std::string name = std::string("tally_live_cells_") + (kernel == TallyKernel::Avx512 ? "avx512" : "scalar");
        settle(benchmark::RegisterBenchmark(name.c_str(), tallySoup, kernel));
    }
    // The soup is busy over its first 500 generations and has settled into
    // still lifes and blinkers by generation 1000.
    settle(benchmark::RegisterBenchmark("soup", soupRun, LifeRule::conway())
               ->ArgNames({"from", "to"})
               ->Args({0, 500})
               ->Args({1000, 2000})
               ->Unit(benchmark::kMicrosecond));
    // HighLife's soup is busy for longer.
    settle(benchmark::RegisterBenchmark("soup_highlife", soupRun, HighLife)
               ->ArgNames({"from", "to"})
               ->Args({0, 500})
               ->Unit(benchmark::kMicrosecond));
    settle(benchmark::RegisterBenchmark("draw_framed", draw, paintField, FrameStyle::EveryCell));
    settle(benchmark::RegisterBenchmark("draw_unframed", draw, paintField, FrameStyle::Checkered));
    settle(benchmark::RegisterBenchmark("draw_framed_reference", draw, reference::paintField, FrameStyle::EveryCell));
    settle(benchmark::RegisterBenchmark("run", run, true)
               ->ArgName("generations")
               ->Arg(RunLength)
               ->Unit(benchmark::kMillisecond));
    // Wall-clock time: the series' threads do its work, not the one timed.
    settle(benchmark::RegisterBenchmark("series", seriesRun)
               ->ArgName("threads")
               ->Arg(1)
               ->Arg(0)
               ->UseRealTime()
               ->Unit(benchmark::kMillisecond));
    settle(benchmark::RegisterBenchmark("series_plain_steps", seriesPlainSteps)->Unit(benchmark::kMillisecond));
    // Conway's soup settles into still lifes and blinkers within its first
    // 1,000 generations; environment events stir it now and then.
    benchmark::RegisterBenchmark("following_cost", followingCost, ComparedRuns{LifeRule::conway(), ComparedRunLength, false})
        ->Iterations(61)
        ->Unit(benchmark::kMillisecond);
    // Its busy first 500 generations, over and over: the starting and ending
    // of a run count too.
    benchmark::RegisterBenchmark("following_cost_busy", followingCost, ComparedRuns{LifeRule::conway(), 500, true})
        ->Iterations(301)
        ->Unit(benchmark::kMillisecond);
    // Seeds never settles: no field repeats.
    benchmark::RegisterBenchmark("following_cost_seeds", followingCost, ComparedRuns{Seeds, ComparedRunLength, false})
        ->Iterations(31)
        ->Unit(benchmark::kMillisecond);
}

// The report the command line asks for (console by default), passed on
// unchanged; the medians of the CPU time are kept for the summary line.
class SummaryReporter : public benchmark::BenchmarkReporter
{
public:
    bool ReportContext(const Context &context) override { return m_display->ReportContext(context); }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            for (const auto &[counter, value] : run.counters)
                m_counters[run.run_name.function_name + ':' + counter] = value;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const benchmark::BenchmarkName &name = run.run_name;
                const std::string key = name.args.empty() ? name.function_name : name.function_name + '/' + name.args;
                m_medianNs[key] = run.GetAdjustedCPUTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
                m_medianRealNs[key] =
                    run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
        m_display->ReportRuns(runs);
    }

    void Finalize() override { m_display->Finalize(); }

    double medianNs(const std::string &name) const
    {
        const auto found = m_medianNs.find(name);
        return found == m_medianNs.end() ? std::nan("") : found->second;
    }

    // The median of the wall-clock time, for work on threads of its own.
    double medianRealNs(const std::string &name) const
    {
        const auto found = m_medianRealNs.find(name);
        return found == m_medianRealNs.end() ? std::nan("") : found->second;
    }

    // A counter of the last run of a benchmark, as "name:counter".
    double counter(const std::string &name) const
    {
        const auto found = m_counters.find(name);
        return found == m_counters.end() ? std::nan("") : found->second;
    }

private:
    benchmark::BenchmarkReporter *m_display = benchmark::CreateDefaultDisplayReporter();
    std::map<std::string, double> m_medianNs;
    std::map<std::string, double> m_medianRealNs;
    std::map<std::string, double> m_counters;
};

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        constexpr const char *soupOption = "--write_soup=";
        if (std::strncmp(argv[i], soupOption, std::strlen(soupOption)) == 0)
            return writeSoupRle(argv[i] + std::strlen(soupOption)) ? 0 : 1;
    }

    // Google Benchmark reads its options ("--benchmark_min_time=0.5s") with
    // the C library, so before Qt sets the C library's locale from the
    // environment, in which a German user's decimal separator is a comma.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBenchmarks();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::fflush(stdout);
    // Made without the C library's locale, which Qt set from the environment:
    // the figures keep their decimal point under German settings too.
    const QString summary
        = QStringLiteral("step_ns=%1 draw_ns=%2 gen_per_s=%3 extras_ns=%4 following_cost_pct=%5 "
                         "following_cost_busy_pct=%6 following_cost_seeds_pct=%7 series_fields_per_s=%8 "
                         "series_speedup=%9 series_field_cost=%10\n")
              .arg(reporter.medianNs("step/n:100"), 0, 'f', 0)
              .arg(reporter.medianNs("draw_framed"), 0, 'f', 0)
              .arg(RunLength * 1e9 / reporter.medianNs("run/generations:" + std::to_string(RunLength)), 0, 'f', 0)
              .arg(reporter.medianNs("step_extras_on") - reporter.medianNs("step_extras_off"), 0, 'f', 0)
              .arg(reporter.counter("following_cost:cost_pct"), 0, 'f', 1)
              .arg(reporter.counter("following_cost_busy:cost_pct"), 0, 'f', 1)
              .arg(reporter.counter("following_cost_seeds:cost_pct"), 0, 'f', 1)
              .arg(benchmarkSeries().fieldsPerFill * 1e9 / reporter.medianRealNs("series/threads:0"), 0, 'f', 0)
              .arg(reporter.medianRealNs("series/threads:1") / reporter.medianRealNs("series/threads:0"), 0, 'f', 2)
              .arg(reporter.medianNs("series/threads:1") / reporter.medianNs("series_plain_steps"), 0, 'f', 2);
    std::fputs(summary.toUtf8().constData(), stdout);
    return 0;
}
