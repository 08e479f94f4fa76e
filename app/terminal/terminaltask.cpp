#include "app/terminal/terminaltask.h"

#include "io/localfilename.h"
#include "io/patternfile.h"
#include "io/safefile.h"
#include "io/seriescsv.h"
#include "io/seriesfolder.h"
#include "io/systemerror.h"
#include "sim/census/fieldcensus.h"
#include "sim/field/errors.h"
#include "sim/field/patternplacement.h"
#include "sim/step/rule.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QIODevice>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <memory>
#include <new>

namespace {

// Text for the terminal: UTF-8, with the bytes of a file name that is not
// UTF-8 as the system keeps them (io/localfilename.h), as ls shows them.
void writeLine(QIODevice &device, const QString &text)
{
    device.write(localFileNameBytes(text + QLatin1Char('\n')));
}

// A line on standard error that shows how far a task is: rewritten in place
// ("\r") at most five times a second, ended with a newline. Nothing at all
// when standard error is no terminal, so that scripts read only messages.
class ProgressLine
{
public:
    ProgressLine(QIODevice &err, bool shown)
        : m_err(err), m_shown(shown)
    {
        m_clock.start();
    }
    ~ProgressLine()
    {
        if (m_written)
            m_err.write("\n");
    }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // How long the task has run, in milliseconds.
    qint64 elapsed() const { return m_clock.elapsed(); }

    // Shows `text` unless the line was rewritten less than a fifth of a
    // second ago; the last text of a task is shown in any case (`last`).
    void show(const QString &text, bool last = false)
    {
        if (!m_shown || (!last && m_written && m_clock.elapsed() - m_shownAt < Interval))
            return;
        m_shownAt = m_clock.elapsed();
        m_written = true;
        m_err.write(localFileNameBytes(QLatin1Char('\r') + text));
    }

    static constexpr qint64 Interval = 200;

private:
    QIODevice &m_err;
    bool m_shown;
    bool m_written = false;
    QElapsedTimer m_clock;
    qint64 m_shownAt = 0;
};

// "0:07", "12:03", "1:02:03".
QString elapsedText(qint64 milliseconds)
{
    const qint64 seconds = milliseconds / 1000;
    const QString secondsText = QStringLiteral(":%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return QString::number(seconds / 60) + secondsText;
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(seconds / 60 % 60, 2, 10, QLatin1Char('0')) + secondsText;
}

int runSeries(const CommandLineRequest &request, QIODevice &out, QIODevice &err, bool showProgress)
{
    const SeriesSettings &settings = request.series;
    std::vector<SeriesStartField> startFields;
    if (!request.fieldsFolder.isEmpty()) {
        // Each entry left out is named as it is met; the count follows.
        int skipped = 0;
        startFields = readSeriesFolder(request.fieldsFolder, settings, [&](const SkippedFolderEntry &entry) {
            ++skipped;
            writeLine(err, QStringLiteral("Übergangen: %1").arg(entry.reason));
        });
        const int read = int(startFields.size());
        writeLine(err, QStringLiteral("Startfelder: %1 %2 gelesen, %3")
                           .arg(read)
                           .arg(read == 1 ? QStringLiteral("Datei") : QStringLiteral("Dateien"),
                                skippedEntriesText(skipped)));
    } else {
        writeLine(err, QStringLiteral("Startzahl: %1").arg(settings.seed));
    }
    const ExperimentSeries series(settings, std::move(startFields));

    ProgressLine line(err, showProgress);
    const auto progress = [&](int done, int total) {
        line.show(QStringLiteral("%1 von %2 Feldern").arg(done).arg(total), done == total);
    };
    const std::atomic<bool> cancel{false};
    out.write(seriesFieldsCsv(series.run(request.threads, cancel, progress)));
    return 0;
}

// The file's field on the grid; its size, edges and rule.
struct LoadedField
{
    int cellsPerRow = 0;
    StepSettings settings;
    bool ruleFromFile = false; // the file names its rule
};

LoadedField loadFile(const CommandLineRequest &request, TCellGrid &cells, TCellGrid &counts)
{
    const QString path = request.censusFile;
    QByteArray bytes;
    withFileNamedInErrors(path, [&] { bytes = readSmallRegularFile(path); });
    const PatternFileContents contents = readPatternFile(bytes, QFileInfo(path).fileName());
    LoadedField field;
    field.settings = {request.series.rule, request.series.torus, false};
    if (contents.continent) {
        std::memset(cells.cell, 0, sizeof cells.cell);
        std::memset(counts.cell, 0, sizeof counts.cell);
        contents.continent->copyTo(cells);
        field.cellsPerRow = contents.continent->cellsPerRow;
        return field;
    }
    const RleContents &pattern = contents.pattern;
    if (pattern.rule) {
        field.settings.rule = *pattern.rule;
        field.ruleFromFile = true;
    }
    if (pattern.topology)
        field.settings.torus = pattern.topology->torus;
    const PatternPlacement placement = placeReadPattern(pattern, QString::number(request.series.cellsPerRow));
    loadPatternIntoField(cells, counts, pattern.pattern, placement);
    field.cellsPerRow = placement.cellsPerRow;
    return field;
}

int runCensus(const CommandLineRequest &request, QIODevice &out, QIODevice &err, bool showProgress)
{
    auto cells = std::make_unique<TCellGrid>();
    auto counts = std::make_unique<TCellGrid>();
    const LoadedField field = loadFile(request, *cells, *counts);
    // A rule given on the command line may not be the one that ran: which
    // one did is said beside the results, as the seed of a series is.
    if (request.ruleGiven) {
        const QString rule = formatRule(field.settings.rule);
        writeLine(err, field.ruleFromFile
                           ? QStringLiteral("Regel: %1, aus der Datei (--regel gilt nur für Dateien ohne Regel)")
                                 .arg(rule)
                           : QStringLiteral("Regel: %1, aus --regel").arg(rule));
    }
    // The census runs beside the progress line, which the run itself cannot
    // feed: how long it has run is shown, and the limit it runs to at most.
    const std::int32_t limit = request.series.generationLimit;
    std::future<FieldCensus> running = std::async(std::launch::async, [&] {
        return censusOfField(*cells, field.cellsPerRow, field.settings, limit, request.series.seed,
                             CensusOf::RecognisedGeneration);
    });
    {
        ProgressLine line(err, showProgress);
        const auto text = [&] {
            return QStringLiteral("Rechnet seit %1, höchstens bis Generation %2")
                .arg(elapsedText(line.elapsed()))
                .arg(limit);
        };
        while (running.wait_for(std::chrono::milliseconds(ProgressLine::Interval)) != std::future_status::ready)
            line.show(text());
        line.show(text(), true);
    }
    const FieldCensus result = running.get();
    if (result.endState.kind == EndStateKind::None) {
        writeLine(out, QStringLiteral("Kein Endzustand bis Generation %1 (--grenze).").arg(result.lastGeneration));
        return 1;
    }
    writeLine(out, QStringLiteral("%1, erkannt in Generation %2, %3 lebende Zellen")
                       .arg(endStateText(result.endState))
                       .arg(result.lastGeneration)
                       .arg(result.liveCells));
    if (!result.census)
        return 1;
    const ObjectCensus &census = *result.census;
    writeLine(out, censusText(census.tally()));
    for (const CensusObject &object : census.objects) {
        writeLine(out, QStringLiteral("%1: %2 %3 ab Zeile %4, Spalte %5")
                           .arg(censusKindName(object.kind))
                           .arg(object.cells.size())
                           .arg(object.cells.size() == 1 ? QStringLiteral("Zelle") : QStringLiteral("Zellen"))
                           .arg(object.cells.front().row)
                           .arg(object.cells.front().column));
    }
    return 0;
}

} // namespace

int runTerminalTask(const CommandLineRequest &request, QIODevice &out, QIODevice &err, bool showProgress)
{
    try {
        if (request.task == CommandLineRequest::TerminalTask::Series)
            return runSeries(request, out, err, showProgress);
        return runCensus(request, out, err, showProgress);
    } catch (const CellwrightError &error) {
        writeLine(err, error.message());
        return 2;
    } catch (const std::bad_alloc &) {
        writeLine(err, QStringLiteral("Für diese Aufgabe reicht der Arbeitsspeicher nicht"));
        return 2;
    }
}
