// The results window of a large experiment series: how long it takes from
// handing it the results of 100,000 fields until it is shown and painted,
// and the program's peak resident memory by then. The results are made up
// (every end state, generations and censuses that vary), so that no field
// has to run; the window cannot tell.
//
// Ends with one line for scripts:
//   results_show_ms=<milliseconds until shown> results_rss_kb=<peak resident memory, KiB>

#include "app/series/seriesresults.h"
#include "sim/census/experimentseries.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int FillValues = 100;
// 1,000 by default; the first argument may name another number.
int FieldsPerFill = 1000;

// A line "VmHWM:  123 kB" of /proc/self/status, in KiB.
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

std::vector<SeriesFieldResult> madeUpResults(const SeriesSettings &settings)
{
    std::mt19937 random(4711);
    std::vector<SeriesFieldResult> results;
    results.reserve(std::size_t(FillValues) * FieldsPerFill);
    for (int fill = 0; fill < FillValues; ++fill) {
        for (int field = 0; field < FieldsPerFill; ++field) {
            SeriesFieldResult result;
            result.fillIndex = fill;
            result.fillPercent = fill;
            result.fieldNumber = field;
            result.rule = settings.rule;
            result.cellsPerRow = settings.cellsPerRow;
            result.end = SeriesEndKind(random() % SeriesEndKindCount);
            result.period = result.end == SeriesEndKind::Periodic ? 2 : result.end == SeriesEndKind::Stable ? 1 : 0;
            result.generation = std::int32_t(random() % std::uint32_t(settings.generationLimit));
            result.liveCells = int(random() % 2000);
            if (result.period > 0) {
                for (int &count : result.census.count)
                    count = int(random() % 4);
            }
            results.push_back(result);
        }
    }
    return results;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    if (argc > 1)
        FieldsPerFill = std::max(1, QByteArray(argv[1]).toInt());
    SeriesSettings settings;
    settings.fillFrom = 0;
    settings.fillTo = FillValues - 1;
    settings.fieldsPerFill = FieldsPerFill;
    const SharedFieldResults results = std::make_shared<const std::vector<SeriesFieldResult>>(madeUpResults(settings));

    TSeriesResults window;
    QElapsedTimer clock;
    clock.start();
    window.showResults(settings, results, false);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 60000))
        return 1;
    // Until everything queued by then, the first paint included, is done.
    QCoreApplication::processEvents();
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    const long peakKb = statusKb("VmHWM:");
    std::printf("results window of %d fields: shown after %.0f ms, peak resident memory %ld KiB\n",
                FillValues * FieldsPerFill, ms, peakKb);
    std::printf("results_show_ms=%.0f results_rss_kb=%ld\n", ms, peakKb);
    return 0;
}
