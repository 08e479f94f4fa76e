/*
 * Checks series of simulated fields all the way from the start field to the written table. Start
 * fields come from pattern files in a folder or from seriesStartField, which derives them from
 * seed, fill index and field number. ExperimentSeries takes them to an end state, and its results
 * go on to summarizeSeries and the CSV writers; other tests drive runToEndState directly. Where
 * only counting, cancelling or failing matters, a field runner set by the test replaces the
 * simulation. Several tests rely on a field's index being fill index times fields per fill plus
 * field number.
 */
#include "gridtext.h"
#include "io/rlefile.h"
#include "io/seriescsv.h"
#include "io/seriesfolder.h"
#include "sim/census/experimentseries.h"
#include "sim/census/seriessummary.h"
#include "sim/field/randomsource.h"
#include "sim/history/endstate.h"
#include "sim/step/generation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <memory>

// QTest::addColumn and QFETCH carry values in a QVariant, which needs these types to be declared
// as metatypes.
Q_DECLARE_METATYPE(SeriesEndKind)
Q_DECLARE_METATYPE(std::vector<SeriesFieldResult>)
using MostFrequentObjects = std::vector<std::pair<CensusKind, int>>;
// The alias is necessary because the comma inside std::pair would split the macro's argument in
// two.
Q_DECLARE_METATYPE(MostFrequentObjects)

namespace {

// A failed QVERIFY returns from this helper only; the test is marked as failed, but its caller
// goes on. The file is closed when the function returns, so its bytes are on disk before the
// folder is read.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The start fields of a folder; the names of the entries left out go to
// `leftOut`.
std::vector<SeriesStartField> folderStartFields(const QString &folder, const SeriesSettings &settings,
                                                QStringList &leftOut)
{
    return readSeriesFolder(folder, settings, [&](const SkippedFolderEntry &entry) { leftOut << entry.name; });
}

// Fills of 20, 35 and 50 % with 12 fields each make 36 fields of 24 × 24 = 576 cells. The tests
// below use these numbers literally, so a change here must be carried over to them.
SeriesSettings smallSeries(std::uint64_t seed)
{
    SeriesSettings settings;
    settings.cellsPerRow = 24;
    settings.fillFrom = 20;
    settings.fillTo = 50;
    settings.fillStep = 15;
    settings.fieldsPerFill = 12;
    settings.generationLimit = 2000;
    settings.seed = seed;
    return settings;
}

// The period follows from the end: 1 for stable, 2 for periodic, 0 for extinct and open, which
// have none. Rule, name and field number keep their defaults, which the tables below show as
// B3/S23, an empty name and 0.
SeriesFieldResult fieldResult(int fill, SeriesEndKind end, std::int32_t generation, int liveCells,
                              CensusTally census = {})
{
    SeriesFieldResult result;
    result.fillPercent = fill;
    result.end = end;
    result.period = end == SeriesEndKind::Stable ? 1 : end == SeriesEndKind::Periodic ? 2 : 0;
    result.generation = generation;
    result.liveCells = liveCells;
    result.census = census;
    result.cellsPerRow = 100;
    return result;
}

} // namespace

// Series of fields: known start fields with known ends, the same results on
// any number of threads, cancelling, the summary and the tables.
class TestExperimentSeries : public QObject
{
    Q_OBJECT

private slots:
    void knownStartFields_data();
    void knownStartFields();
    void startFieldsKeepTheirOwnRuleAndField_data();
    void startFieldsKeepTheirOwnRuleAndField();
    void fillValues();
    void folderFieldsInTheOrderOfTheirNames();
    void soupInTheMiddle_data();
    void soupInTheMiddle();
    void sameResultsOnAnyNumberOfThreads_data();
    void sameResultsOnAnyNumberOfThreads();
    void startFieldIsRecreatedFromTheSeed();
    void startFieldDependsOnSeedFillAndNumber_data();
    void startFieldDependsOnSeedFillAndNumber();
    void cancelKeepsFinishedFields();
    void sizeOfASeries_data();
    void sizeOfASeries();
    void failureOnAWorkerEndsTheSeriesOnly_data();
    void failureOnAWorkerEndsTheSeriesOnly();
    void cancelStopsARunBeforeItsFirstGeneration_data();
    void cancelStopsARunBeforeItsFirstGeneration();
    void endStateAsWhenFollowingEveryGeneration_data();
    void endStateAsWhenFollowingEveryGeneration();
    void extinctInTheGenerationItDiesOut_data();
    void extinctInTheGenerationItDiesOut();
    void summary();
    void tables();
    void fieldRowsOfTheTable_data();
    void fieldRowsOfTheTable();
    void summaryRowsOfTheTable_data();
    void summaryRowsOfTheTable();
};

void TestExperimentSeries::knownStartFields_data()
{
    QTest::addColumn<QByteArray>("rle");
    QTest::addColumn<SeriesEndKind>("end");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("generation");
    QTest::addColumn<int>("liveCells");
    QTest::addColumn<QString>("census");
    // The live cells in percent of the field, rounded down.
    QTest::addColumn<int>("fill");

    // The generation is the one in which the end is recognised, not the one in which it begins. A
    // block's generation 1 equals its start, so that is 1.
    QTest::newRow("block: stable at once") << QByteArray("x = 2, y = 2\n2o$2o!\n") << SeriesEndKind::Stable << 1 << 1
                                           << 4 << "1 × Block" << 0;
    // Generation 1 completes the block and generation 2 is the first to repeat its predecessor,
    // hence 2.
    QTest::newRow("three cells become a block")
        << QByteArray("x = 2, y = 2\n2o$o!\n") << SeriesEndKind::Stable << 1 << 2 << 4 << "1 × Block" << 0;
    // Generation 1 is the upright blinker and generation 2 the start again, so the period and the
    // generation are both 2.
    QTest::newRow("blinker") << QByteArray("x = 3, y = 1\n3o!\n") << SeriesEndKind::Periodic << 2 << 2 << 3
                             << "1 × Blinker" << 0;
    QTest::newRow("one cell dies") << QByteArray("x = 1, y = 1\no!\n") << SeriesEndKind::Extinct << 0 << 1 << 0
                                   << "keine Objekte" << 0;
    // Diehard vanishes after 130 generations.
    QTest::newRow("diehard") << QByteArray("x = 8, y = 3\n6bo$2o$bo3b3o!\n") << SeriesEndKind::Extinct << 0 << 130
                             << 0 << "keine Objekte" << 0;
    // A glider on a torus of 8 cells is back after 32 generations; its 5
    // cells are 7.8 % of the 64.
    QTest::newRow("glider on a torus") << QByteArray("x = 3, y = 3, rule = B3/S23:T8,8\nbo$2bo$3o!\n")
                                       << SeriesEndKind::Periodic << 32 << 32 << 5 << "1 × Gleiter" << 7;
    // The R-pentomino is still growing after 100 generations, as on an
    // endless plane, where it has 121 cells then.
    QTest::newRow("R-pentomino up to the limit") << QByteArray("x = 3, y = 3\nb2o$2o$bo!\n") << SeriesEndKind::Open
                                                 << 0 << 100 << 121 << "keine Objekte" << 0;
}

void TestExperimentSeries::knownStartFields()
{
    QFETCH(QByteArray, rle);
    QFETCH(SeriesEndKind, end);
    QFETCH(int, period);
    QFETCH(int, generation);
    QFETCH(int, liveCells);
    QFETCH(QString, census);
    QFETCH(int, fill);

    // The folder and its files are removed when this object goes out of scope, also when a failed
    // check returns early.
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("feld.rle")), rle);
    // A file that holds no pattern has to be reported as left out and must not become a field of
    // its own.
    writeFile(folder.filePath(QStringLiteral("notiz.txt")), "kein Muster");
    SeriesSettings settings;
    // Fields that settle get a limit of 200, enough for diehard's 130 generations. The open one
    // gets exactly 100, because its 121 live cells are those of generation 100.
    settings.generationLimit = 100 + 100 * (end != SeriesEndKind::Open);
    QStringList leftOut;
    const ExperimentSeries series(settings, folderStartFields(folder.path(), settings, leftOut));
    QCOMPARE(leftOut, QStringList{QStringLiteral("notiz.txt")});
    QCOMPARE(series.fieldCount(), 1);
    const std::vector<SeriesFieldResult> results = series.run(1, std::atomic<bool>(false));
    QCOMPARE(results.size(), std::size_t(1));
    const SeriesFieldResult &result = results.front();
    QCOMPARE(result.name, QStringLiteral("feld.rle"));
    // Comparing the texts lets a failed check print the two ends in words. The period is compared
    // on its own as well, since the text names it only for a periodic end.
    QCOMPARE(seriesEndText(result.end, result.period), seriesEndText(end, period));
    QCOMPARE(result.period, period);
    QCOMPARE(result.generation, generation);
    QCOMPARE(result.liveCells, liveCells);
    QCOMPARE(censusText(result.census), census);
    QCOMPARE(result.fillPercent, fill);
}

void TestExperimentSeries::startFieldsKeepTheirOwnRuleAndField_data()
{
    QTest::addColumn<QByteArray>("rle");
    QTest::addColumn<QString>("ruleAndField"); // as the table writes them
    QTest::addColumn<SeriesEndKind>("end");

    // The settings: B3/S on a torus of 20 cells. Without survival a block
    // dies out in generation 1; under Conway's rule it stands.
    QTest::newRow("no rule: the settings' rule and field")
        << QByteArray("x = 2, y = 2\n2o$2o!\n") << "B3/S:T20,20" << SeriesEndKind::Extinct;
    QTest::newRow("a rule without a field: the settings' field")
        << QByteArray("x = 2, y = 2, rule = B3/S23\n2o$2o!\n") << "B3/S23:T20,20" << SeriesEndKind::Stable;
    QTest::newRow("a rule, survival first, with a bounded field")
        << QByteArray("x = 2, y = 2, rule = 23/3:P10,10\n2o$2o!\n") << "B3/S23:P10,10" << SeriesEndKind::Stable;
    QTest::newRow("the settings' rule named by the file, with a torus")
        << QByteArray("x = 2, y = 2, rule = B3/S:T8,8\n2o$2o!\n") << "B3/S:T8,8" << SeriesEndKind::Extinct;
}

void TestExperimentSeries::startFieldsKeepTheirOwnRuleAndField()
{
    QFETCH(QByteArray, rle);
    QFETCH(QString, ruleAndField);
    QFETCH(SeriesEndKind, end);

    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("block.rle")), rle);
    SeriesSettings settings;
    settings.cellsPerRow = 20;
    settings.torus = true;
    // The result is dereferenced without a check, so the text must be a rule that parseRule
    // accepts.
    settings.rule = *parseRule(QStringLiteral("B3/S"));
    QStringList leftOut;
    const ExperimentSeries series(settings, folderStartFields(folder.path(), settings, leftOut));
    QCOMPARE(leftOut, QStringList());
    const std::vector<SeriesFieldResult> results = series.run(1, std::atomic<bool>(false));
    QCOMPARE(results.size(), std::size_t(1));
    const SeriesFieldResult &result = results.front();
    QCOMPARE(ruleWithField(result.rule, {result.torus, result.cellsPerRow}), ruleAndField);
    QCOMPARE(result.end, end);
    // Both ends fall in generation 1. Under B3/S the four cells of the block die, and no dead cell
    // beside it has more than two live neighbours, so none is born. Under B3/S23 all four survive
    // and generation 1 repeats the start.
    QCOMPARE(result.generation, 1);
}

void TestExperimentSeries::fillValues()
{
    SeriesSettings settings;
    settings.fillFrom = 10;
    settings.fillTo = 55;
    settings.fillStep = 20;
    // The steps start at fillFrom, and fillTo is a bound that need not be hit: after 10, 30 and 50
    // the next value, 70, lies beyond 55.
    QCOMPARE(seriesFillValues(settings), (std::vector<int>{10, 30, 50}));
    settings.fillTo = 10;
    // With both bounds equal one fill remains, whatever the step.
    QCOMPARE(seriesFillValues(settings), (std::vector<int>{10}));
    // One fill is left, so the 100 fields are the default number of fields per fill.
    QCOMPARE(ExperimentSeries(settings).fieldCount(), 100);
}

void TestExperimentSeries::folderFieldsInTheOrderOfTheirNames()
{
    // By the character codes of the names: capitals before small letters.
    QTemporaryDir folder;
    // The files are written in an order that is neither the expected one nor the alphabetical one
    // that ignores case, so neither can pass by accident.
    for (const char *name : {"b.rle", "C.rle", "a.rle"})
        writeFile(folder.filePath(QString::fromLatin1(name)), "x = 1, y = 1\no!\n");
    QStringList names, leftOut;
    for (const SeriesStartField &field : folderStartFields(folder.path(), SeriesSettings{}, leftOut))
        names << field.name;
    QCOMPARE(names, (QStringList{"C.rle", "a.rle", "b.rle"}));
    QCOMPARE(leftOut, QStringList());
}

void TestExperimentSeries::soupInTheMiddle_data()
{
    QTest::addColumn<int>("fill");
    QTest::addColumn<int>("soup");
    QTest::addColumn<int>("first"); // the soup's first row and column
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("cells");

    // The margin is (100 - 16) / 2 = 42, so the soup covers rows and columns 43 to 58. Half of its
    // 256 cells are 128 live ones: the fill counts within the soup, not within the whole field.
    QTest::newRow("soup of 16: margins of 42") << 50 << 16 << 43 << 58 << 128;
    // The odd margin's extra row and column go below and right of the soup.
    QTest::newRow("soup of 15: 42 cells above, 43 below") << 100 << 15 << 43 << 57 << 225;
}

void TestExperimentSeries::soupInTheMiddle()
{
    QFETCH(int, fill);
    QFETCH(int, soup);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, cells);

    SeriesSettings settings;
    settings.fillFrom = settings.fillTo = fill;
    settings.soupSize = soup;
    auto grid = std::make_unique<TCellGrid>();
    for (int field = 0; field < 5; ++field) {
        // One grid serves five fields in a row, so the exact counts also require seriesStartField
        // to remove what the field before left behind.
        seriesStartField(settings, 0, field, *grid);
        QCOMPARE(countState(*grid, csAlive, first, last), cells);
        // The same count over the whole grid, border included, shows that no live cell lies
        // outside the soup.
        QCOMPARE(countState(*grid, csAlive, -1, 102), cells);
    }
}

void TestExperimentSeries::sameResultsOnAnyNumberOfThreads_data()
{
    QTest::addColumn<bool>("torus");
    QTest::addColumn<bool>("environment");

    QTest::newRow("bounded") << false << false;
    QTest::newRow("torus") << true << false;
    // Events draw from each field's own source, so they repeat with it.
    QTest::newRow("torus with environment") << true << true;
}

void TestExperimentSeries::sameResultsOnAnyNumberOfThreads()
{
    QFETCH(bool, torus);
    QFETCH(bool, environment);

    SeriesSettings settings = smallSeries(4711);
    settings.torus = torus;
    settings.environmentOn = environment;
    const ExperimentSeries series(settings);
    const std::atomic<bool> cancel(false);
    // The CSV text serves as the comparison because it takes in each result's columns and their
    // order. A thread count that changed the order of the fields would show up just as a changed
    // cell count would.
    const QByteArray one = seriesFieldsCsv(series.run(1, cancel));
    const QByteArray two = seriesFieldsCsv(series.run(2, cancel));
    const QByteArray three = seriesFieldsCsv(series.run(3, cancel));
    QCOMPARE(two, one);
    QCOMPARE(three, one);
    // One header line and 3 fills of 12 fields make 37 line ends. Without this check three equally
    // empty tables would pass.
    QCOMPARE(one.count("\r\n"), 1 + 3 * 12);
    // Another seed, other fields.
    SeriesSettings other = settings;
    other.seed = 4712;
    QVERIFY(seriesFieldsCsv(ExperimentSeries(other).run(2, cancel)) != one);
}

void TestExperimentSeries::startFieldIsRecreatedFromTheSeed()
{
    // A field's start depends on the seed and its place alone: run on its
    // own, it comes to what it came to within the series.
    const SeriesSettings settings = smallSeries(99);
    const ExperimentSeries series(settings);
    const std::atomic<bool> cancel(false);
    const std::vector<SeriesFieldResult> all = series.run(2, cancel);
    QCOMPARE(all.size(), std::size_t(36));
    // Fill index 1 and field number 7 give index 1 × 12 + 7 = 19. The three checks that follow
    // confirm this layout, which runField uses too.
    const SeriesFieldResult &chosen = all[12 + 7];
    QCOMPARE(chosen.fillIndex, 1);
    QCOMPARE(chosen.fieldNumber, 7);
    QCOMPARE(chosen.fillPercent, 35);
    // The field is run again on the same series object after run has finished, so a run must not
    // use up or change the series.
    QCOMPARE(series.runField(12 + 7, cancel), std::optional<SeriesFieldResult>(chosen));

    auto first = std::make_unique<TCellGrid>();
    auto again = std::make_unique<TCellGrid>();
    seriesStartField(settings, 1, 7, *first);
    seriesStartField(settings, 1, 7, *again);
    // The comparison takes in rows and columns -1 to 102, so cells outside the 24 × 24 field have
    // to agree as well.
    QCOMPARE(gridText(*again, -1, -1, 102, 102), gridText(*first, -1, -1, 102, 102));
    QCOMPARE(countState(*first, csAlive, 1, 24), 202); // 35 % of 576, halves to even
    // Only the field number differs from the first grid; seed and fill are the same.
    seriesStartField(settings, 1, 8, *again);
    QVERIFY(gridText(*again, 1, 1, 24, 24) != gridText(*first, 1, 1, 24, 24));
}

void TestExperimentSeries::startFieldDependsOnSeedFillAndNumber_data()
{
    QTest::addColumn<std::uint64_t>("seed");
    QTest::addColumn<int>("fillIndex");
    QTest::addColumn<int>("fieldNumber");

    // Beside field 7 at 35 % (fill index 1) of seed 99:
    QTest::newRow("another field number") << std::uint64_t(99) << 1 << 8;
    // Not the fill at 35 % with cells left out.
    QTest::newRow("another fill, 20 %") << std::uint64_t(99) << 0 << 7;
    QTest::newRow("another seed") << std::uint64_t(100) << 1 << 7;
}

void TestExperimentSeries::startFieldDependsOnSeedFillAndNumber()
{
    QFETCH(std::uint64_t, seed);
    QFETCH(int, fillIndex);
    QFETCH(int, fieldNumber);

    auto chosen = std::make_unique<TCellGrid>();
    auto other = std::make_unique<TCellGrid>();
    // This side is the same for all rows: seed 99, fill index 1, field number 7.
    seriesStartField(smallSeries(99), 1, 7, *chosen);
    seriesStartField(smallSeries(seed), fillIndex, fieldNumber, *other);
    // Each has live cells the other has not.
    int onlyChosen = 0;
    int onlyOther = 0;
    for (int r = 1; r <= 24; ++r) {
        for (int c = 1; c <= 24; ++c) {
            // A comparison adds 0 or 1, so each sum counts the cells that are alive in one grid
            // only.
            onlyChosen += chosen->at(r, c) == csAlive && other->at(r, c) != csAlive;
            onlyOther += other->at(r, c) == csAlive && chosen->at(r, c) != csAlive;
        }
    }
    // Both counts must be above zero, which is stricter than being different. At 20 % there are
    // 115 live cells against 202 at 35 %; if the smaller set were merely a part of the larger one,
    // onlyOther would be 0 and the check would fail.
    QVERIFY2(onlyChosen > 0 && onlyOther > 0,
             qPrintable(QStringLiteral("%1 and %2 cells of their own").arg(onlyChosen).arg(onlyOther)));
}

void TestExperimentSeries::cancelKeepsFinishedFields()
{
    const ExperimentSeries series(smallSeries(5));
    std::atomic<bool> cancel(false);
    // The complete run is the reference for what the cancelled runs below keep.
    const std::vector<SeriesFieldResult> all = series.run(1, cancel);
    for (const int threads : {1, 2}) {
        // The round before left the flag set, and a run that starts with it set returns nothing.
        cancel = false;
        int calls = 0;
        const std::vector<SeriesFieldResult> some = series.run(threads, cancel, [&](int done, int total) {
            QCOMPARE(total, 36);
            // The numbers must come as 1, 2, 3 and so on without a gap. As calls is a plain int,
            // this also relies on the callback never being entered by two threads at once. A
            // failed check in here returns from the lambda only.
            QCOMPARE(done, ++calls);
            if (done == 5)
                cancel = true;
        });
        // The fields finished before the cancel, perhaps the one another
        // thread finished meanwhile, and none of those after them.
        QVERIFY2(some.size() >= 5 && some.size() <= std::size_t(4 + threads), QByteArray::number(some.size()));
        // Every field reported as done is in the result, and none is there without having been
        // reported.
        QCOMPARE(int(some.size()), calls);
        // Each result is looked up by its own fill index and field number instead of its position,
        // as the fields kept with two threads need not be the first ones without a gap.
        for (const SeriesFieldResult &result : some)
            QCOMPARE(result, all[std::size_t(result.fillIndex * 12 + result.fieldNumber)]);
    }
    // A cancelled series gives nothing for the field it was running.
    cancel = true;
    QVERIFY(!series.runField(0, cancel));
    QVERIFY(series.run(2, cancel).empty());
}

void TestExperimentSeries::sizeOfASeries_data()
{
    QTest::addColumn<int>("fillTo"); // from 0 in steps of 1
    QTest::addColumn<int>("fieldsPerFill");
    QTest::addColumn<QString>("problem");

    // Fill values 0 and 1 make 2 × 1,000,000 = 2,000,000 fields, the largest number allowed.
    QTest::newRow("at the limit") << 1 << 1000000 << QString();
    // Three fill values with 666,667 fields each make 2,000,001, the smallest number that is
    // refused.
    QTest::newRow("one over") << 2 << 666667
                              << "Eine Versuchsreihe von 2000001 Feldern ist zu groß: Höchstens 2000000 Felder gehen in "
                                 "eine Reihe";
    QTest::newRow("the dialog's largest") << 100 << 1000000
                                          << "Eine Versuchsreihe von 101000000 Feldern ist zu groß: Höchstens 2000000 "
                                             "Felder gehen in eine Reihe";
    QTest::newRow("the command line's largest") << 100 << 10000000
                                                << "Eine Versuchsreihe von 1010000000 Feldern ist zu groß: Höchstens "
                                                   "2000000 Felder gehen in eine Reihe";
}

void TestExperimentSeries::sizeOfASeries()
{
    QFETCH(int, fillTo);
    QFETCH(int, fieldsPerFill);
    QFETCH(QString, problem);

    SeriesSettings settings = smallSeries(1);
    settings.fillFrom = 0;
    settings.fillTo = fillTo;
    settings.fillStep = 1;
    settings.fieldsPerFill = fieldsPerFill;
    // An empty text means that the size is accepted, which is why the at-the-limit row expects an
    // empty problem here and no exception below.
    QCOMPARE(seriesSizeProblem(seriesFieldCount(settings)), problem);

    // Fields that cost nothing to run: a refused series runs none, one that
    // may run keeps only those finished before its cancel.
    ExperimentSeries series(settings);
    std::atomic<int> runs{0};
    std::atomic<bool> cancel{false};
    // The runner replaces the simulation of a field, so two million fields can be started without
    // computing a generation. It is called from both worker threads, hence the atomic counter and
    // flag.
    series.setFieldRunner([&](int index, const std::atomic<bool> &) -> std::optional<SeriesFieldResult> {
        // Each worker stops after its call that reaches ten.
        if (++runs >= 10)
            cancel = true;
        SeriesFieldResult result;
        result.fieldNumber = index;
        return result;
    });
    QString thrown;
    std::vector<SeriesFieldResult> results;
    try {
        results = series.run(2, cancel);
    } catch (const SeriesError &error) {
        thrown = error.message();
    }
    QCOMPARE(thrown, problem);
    if (problem.isEmpty()) {
        // The tenth call sets the flag. The other worker may already be past its own check of the
        // flag and make one more call, the eleventh, after which it stops too.
        QVERIFY(runs >= 10 && runs <= 11);
        QCOMPARE(int(results.size()), runs.load());
    } else {
        // The size is checked before the first field: a series that is too large is refused as a
        // whole instead of being cut at the limit.
        QCOMPARE(runs.load(), 0);
    }
}

void TestExperimentSeries::failureOnAWorkerEndsTheSeriesOnly_data()
{
    QTest::addColumn<bool>("outOfMemory"); // or a failure of the program's own
    QTest::addColumn<QString>("message");

    // The fields 0 to 6 are finished when index 7 fails, which gives the 7 of 36 in the message.
    QTest::newRow("memory runs out")
        << true << "Für die Versuchsreihe reicht der Arbeitsspeicher nicht: Sie brach nach 7 von 36 Feldern ab";
    QTest::newRow("a failure with its own message") << false << "Die Zählung ging schief";
}

void TestExperimentSeries::failureOnAWorkerEndsTheSeriesOnly()
{
    QFETCH(bool, outOfMemory);
    QFETCH(QString, message);

    // One worker: the fields before the failing one finish, none after it
    // start. With several, the failure still reaches the caller, once.
    for (const int threads : {1, 3}) {
        // A new series is made in each round, so neither the runner nor a failure of the first
        // round can reach the second.
        ExperimentSeries series(smallSeries(2));
        std::atomic<int> afterFailure{0};
        std::atomic<bool> failed{false};
        series.setFieldRunner([&](int index, const std::atomic<bool> &) -> std::optional<SeriesFieldResult> {
            // This counts calls that begin after the failure. The failing call itself is not among
            // them, because it sets the flag only further down.
            if (failed)
                ++afterFailure;
            if (index == 7) {
                failed = true;
                if (outOfMemory)
                    throw std::bad_alloc();
                throw CellwrightError(QStringLiteral("Die Zählung ging schief"));
            }
            return SeriesFieldResult{};
        });
        const std::atomic<bool> never{false};
        QString thrown;
        try {
            // The failure happens on a worker but has to come out of this call, on the caller's
            // thread. Running out of memory must arrive here as a CellwrightError with a text of
            // its own; a bare std::bad_alloc would pass the handler below.
            series.run(threads, never);
        } catch (const CellwrightError &error) {
            thrown = error.message();
        }
        // With one thread the message is known in full. With three, only its first 40 characters
        // are compared: in the memory message they end before the number of finished fields, while
        // the other message is shorter than 40 and is still compared whole.
        if (threads == 1) {
            QCOMPARE(thrown, message);
            QCOMPARE(afterFailure.load(), 0);
        } else {
            // How many fields the others finish meanwhile depends on timing.
            QVERIFY2(thrown.startsWith(message.left(40)), qPrintable(thrown));
        }
    }
}

void TestExperimentSeries::cancelStopsARunBeforeItsFirstGeneration_data()
{
    QTest::addColumn<bool>("environment");

    // Without the environment the run goes ahead with the plain step first.
    QTest::newRow("before the run ahead") << false;
    QTest::newRow("with the environment") << true;
}

void TestExperimentSeries::cancelStopsARunBeforeItsFirstGeneration()
{
    // Under Seeds a soup may run long before it settles, here up to
    // 20,000,000 generations. Cancelled before it begins, the run computes no
    // generation at all, the run ahead with the plain step included.
    QFETCH(bool, environment);

    SeriesSettings settings;
    settings.cellsPerRow = 40;
    settings.fillFrom = settings.fillTo = 30;
    settings.rule = *parseRule(QStringLiteral("B2/S"));
    auto cells = std::make_unique<TCellGrid>();
    auto counts = std::make_unique<TCellGrid>();
    seriesStartField(settings, 0, 0, *cells);
    // The run works on the grid in place, so the text has to be taken before it starts.
    const QString start = gridText(*cells, 1, 1, 40, 40);
    auto detector = std::make_unique<EndStateDetector>();
    RandomSource random(3);
    const std::atomic<bool> cancel(true);
    // The 40 is the number of cells per row and has to agree with settings.cellsPerRow, by which
    // the start field was filled.
    const std::optional<EndStateRun> run = runToEndState(
        *cells, *counts, *detector, 40, StepSettings{settings.rule, false, environment}, random, 20'000'000, cancel);
    // An empty result stands for a cancelled run, as opposed to one that reached its limit, which
    // returns a result that is not settled.
    QVERIFY(!run);
    QCOMPARE(gridText(*cells, 1, 1, 40, 40), start);
}

void TestExperimentSeries::endStateAsWhenFollowingEveryGeneration_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("torus");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("soup");
    QTest::addColumn<int>("limit");

    QTest::newRow("Conway, 100 cells") << 100 << false << "B3/S23" << 0 << 10000;
    QTest::newRow("Conway, soup on the torus") << 60 << true << "B3/S23" << 16 << 10000;
    QTest::newRow("Conway, small torus") << 12 << true << "B3/S23" << 0 << 5000;
    // Limits that end many fields shortly before or after they settle.
    QTest::newRow("Conway, limit 120") << 30 << false << "B3/S23" << 0 << 120;
    QTest::newRow("Conway, limit 1200") << 40 << false << "B3/S23" << 0 << 1200;
    QTest::newRow("HighLife") << 50 << false << "B36/S23" << 0 << 5000;
    QTest::newRow("Seeds, never settling") << 30 << false << "B2/S" << 0 << 3000;
    // No cell ever dies under this rule, so each generation that changes anything adds at least
    // one to at most 400 cells. The field must therefore stand still long before the limit of
    // 3000.
    QTest::newRow("Life without death") << 20 << true << "B3/S012345678" << 0 << 3000;
    // Live cells always die here and dead ones with up to three live neighbours are born, so a
    // field that has emptied would fill again in the next generation.
    QTest::newRow("with birth on no neighbours") << 16 << false << "B0123/S" << 0 << 3000;
}

void TestExperimentSeries::endStateAsWhenFollowingEveryGeneration()
{
    // The run to the end state follows a field with the detector only from
    // where it may have settled; it must find what following every
    // generation from the start finds.
    QFETCH(int, n);
    QFETCH(bool, torus);
    QFETCH(QString, rule);
    QFETCH(int, soup);
    QFETCH(int, limit);

    SeriesSettings settings;
    settings.cellsPerRow = n;
    settings.torus = torus;
    settings.rule = *parseRule(rule);
    settings.soupSize = soup;
    settings.fillFrom = 10;
    settings.fillTo = 70;
    settings.fillStep = 20;
    settings.seed = 77;
    // The environment is off, and both ways of running get this same step, so a difference can
    // only come from how the end is looked for.
    const StepSettings step{settings.rule, torus, false};
    auto cells = std::make_unique<TCellGrid>();
    auto counts = std::make_unique<TCellGrid>();
    auto reference = std::make_unique<EndStateDetector>();
    auto detector = std::make_unique<EndStateDetector>();
    const std::atomic<bool> cancel(false);
    // Fills of 10, 30, 50 and 70 % with eight fields each give 32 comparisons per data row.
    for (int fill = 0; fill < 4; ++fill) {
        for (int field = 0; field < 8; ++field) {
            // The counts grid is used again for every field and by both ways of running, so it is
            // zeroed before each of them; nothing from the field before can then influence the
            // result.
            std::memset(counts->cell, 0, sizeof counts->cell);
            seriesStartField(settings, fill, field, *cells);
            RandomSource random(1);
            // The reference detector must know generation 0 before the first step, or a start
            // field that comes back, as a blinker does in generation 2, could not be recognised on
            // time.
            reference->reset(*cells, n, 0);
            std::int32_t generation = 0;
            bool settled = false;
            // The loop leaves generation at the one in which the end was recognised, or at the
            // limit. An end found exactly at the limit still counts as settled.
            while (generation < limit && !settled) {
                ++generation;
                const GenerationResult result = computeGeneration(*cells, *counts, n, step, random);
                // The detector is given each generation straight after it is computed and before
                // the border ring is cleared. Leaving one out would break the reference, which
                // stands for following the field without a gap.
                settled = reference->feed(*cells, n, generation, result.obstacles);
                clearBorderRing(*cells, n);
            }

            // The loop above has changed the cells, so the same start field is made again from
            // seed, fill and number.
            seriesStartField(settings, fill, field, *cells);
            std::memset(counts->cell, 0, sizeof counts->cell);
            const std::optional<EndStateRun> run =
                runToEndState(*cells, *counts, *detector, n, step, random, limit, cancel);
            const QByteArray where = "fill " + QByteArray::number(fill) + " field " + QByteArray::number(field);
            // The checks below dereference run. This one comes first and returns from the test if
            // there is no result.
            QVERIFY2(run, where);
            QVERIFY2(run->settled == settled, where);
            QVERIFY2(run->generation == generation, where + " generation " + QByteArray::number(run->generation)
                                                         + " instead of " + QByteArray::number(generation));
            // The whole state is compared, so the kind of end must agree too and not just the
            // generation in which it came.
            QVERIFY2(detector->state() == reference->state(), where);
            QVERIFY2(run->liveCells == reference->population().live, where);
        }
    }
}

void TestExperimentSeries::extinctInTheGenerationItDiesOut_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("environment");
    QTest::addColumn<int>("generation");

    const QStringList empty;
    const QStringList lonelyCell{"O"};
    const QStringList diehard{"......O.", "OO......", ".O...OOO"};
    QTest::newRow("empty start field") << empty << "B3/S23" << false << 0;
    QTest::newRow("empty start field with the environment") << empty << "B3/S23" << true << 0;
    // Under B0 the empty field comes alive in generation 1, but it has died
    // out in generation 0 as any field without live cells has.
    QTest::newRow("empty start field, birth on no neighbours") << empty << "B0/S" << false << 0;
    QTest::newRow("one cell dies in generation 1") << lonelyCell << "B3/S23" << false << 1;
    QTest::newRow("one cell with the environment") << lonelyCell << "B3/S23" << true << 1;
    QTest::newRow("diehard dies in generation 130") << diehard << "B3/S23" << false << 130;
    QTest::newRow("diehard with the environment") << diehard << "B3/S23" << true << 130;
}

void TestExperimentSeries::extinctInTheGenerationItDiesOut()
{
    // A field that dies out is recognised in the generation without live
    // cells: the start field's own, 0, when it has none.
    QFETCH(QStringList, rows);
    QFETCH(QString, rule);
    QFETCH(bool, environment);
    QFETCH(int, generation);

    const int n = 40;
    auto cells = std::make_unique<TCellGrid>();
    auto counts = std::make_unique<TCellGrid>();
    // Each text row is placed as a pattern one row high, starting at row 18 and column 16, near
    // the middle of the 40 cells. With an empty list nothing is placed and the freshly made grid
    // is the start field. The byte array has to outlive the call, which gets only a pointer into
    // it.
    for (int r = 0; r < rows.size(); ++r) {
        const QByteArray row = rows[r].toLatin1();
        placePattern(*cells, 18 + r, 16, {row.constData()});
    }
    auto detector = std::make_unique<EndStateDetector>();
    RandomSource random(5);
    const StepSettings step{*parseRule(rule), false, environment};
    // The limit of 1000 lies well above diehard's 130 generations, so the run cannot end there for
    // lack of time.
    const std::optional<EndStateRun> run =
        runToEndState(*cells, *counts, *detector, n, step, random, 1000, std::atomic<bool>(false));
    QVERIFY(run);
    QVERIFY(run->settled);
    QCOMPARE(run->generation, generation);
    QCOMPARE(run->liveCells, 0);
    QCOMPARE(detector->state(), (EndState{EndStateKind::Extinct, generation, 0}));
    // This also shows that the run stops at once. In the row with B0 and an empty start, one
    // generation too many would bring all 40 × 40 = 1600 cells to life.
    QCOMPARE(countState(*cells, csAlive, 1, n), 0);
}

void TestExperimentSeries::summary()
{
    CensusTally blocks;
    blocks.count[int(CensusKind::Block)] = 3;
    blocks.count[int(CensusKind::Blinker)] = 1;
    CensusTally mixed;
    mixed.count[int(CensusKind::Blinker)] = 3;
    mixed.count[int(CensusKind::Beehive)] = 1;
    mixed.count[int(CensusKind::Other)] = 2;
    mixed.otherCells = 15;
    // The results are deliberately unsorted, with 40 % before 20 %; the summaries have to come out
    // in rising order of the fill, with all fields of a fill gathered in one.
    const std::vector<SeriesFieldResult> results{
        fieldResult(40, SeriesEndKind::Stable, 100, 12, blocks),
        fieldResult(20, SeriesEndKind::Extinct, 7, 0),
        fieldResult(40, SeriesEndKind::Periodic, 300, 30, mixed),
        fieldResult(40, SeriesEndKind::Open, 5000, 80),
        fieldResult(40, SeriesEndKind::Periodic, 150, 10),
    };
    const std::vector<SeriesFillSummary> summaries = summarizeSeries(results);
    QCOMPARE(summaries.size(), std::size_t(2));
    QCOMPARE(summaries[0].fillPercent, 20);
    QCOMPARE(summaries[0].fields, 1);
    QCOMPARE(summaries[0].share(SeriesEndKind::Extinct), 1.0);
    // Dying out counts as an end state, so its generation enters the median.
    QCOMPARE(summaries[0].medianGeneration, std::optional<double>(7));

    const SeriesFillSummary &forty = summaries[1];
    QCOMPARE(forty.fields, 4);
    QCOMPARE(forty.share(SeriesEndKind::Stable), 0.25);
    QCOMPARE(forty.share(SeriesEndKind::Periodic), 0.5);
    QCOMPARE(forty.share(SeriesEndKind::Open), 0.25);
    // The open field's generation is no end state's.
    QCOMPARE(forty.meanGeneration, std::optional<double>(550.0 / 3));
    QCOMPARE(forty.medianGeneration, std::optional<double>(150));
    // Here the open field does count: (12 + 30 + 80 + 10) / 4 = 33.
    QCOMPARE(forty.meanLiveCells, 33.0);
    // The counts of all fields are added, so the blinkers are 1 + 3 = 4. The remaining kinds
    // follow by falling count, but Other stays last, although its 2 exceed the single beehive.
    QCOMPARE(forty.mostFrequentObjects(),
             (std::vector<std::pair<CensusKind, int>>{
                 {CensusKind::Blinker, 4}, {CensusKind::Block, 3}, {CensusKind::Beehive, 1}, {CensusKind::Other, 2}}));

    // An even number of end states: the median is the mean of the middle two.
    const std::vector<SeriesFillSummary> even = summarizeSeries(
        {fieldResult(5, SeriesEndKind::Stable, 10, 4), fieldResult(5, SeriesEndKind::Stable, 41, 4)});
    QCOMPARE(even.front().medianGeneration, std::optional<double>(25.5));
    // Only open fields: no generation of an end state at all.
    QCOMPARE(summarizeSeries({fieldResult(5, SeriesEndKind::Open, 10, 4)}).front().meanGeneration,
             std::optional<double>());
}

void TestExperimentSeries::tables()
{
    CensusTally census;
    census.count[int(CensusKind::Block)] = 2;
    census.count[int(CensusKind::Other)] = 1;
    census.otherCells = 7;
    SeriesFieldResult named = fieldResult(40, SeriesEndKind::Periodic, 1234, 15, census);
    named.fieldNumber = 3;
    // The semicolon would split the column, so the name is put in quotes, and each quote inside it
    // is doubled.
    named.name = QStringLiteral("a;b \"c\".rle");
    named.rule = *parseRule(QStringLiteral("B36/S23"));
    named.cellsPerRow = 50;
    named.torus = true;
    const QByteArray header = "Füllung;Feld;Datei;Regel;Endzustand;Periode;Generation;Lebende Zellen;Block;"
                              "Bienenstock;Laib;Boot;Schiff;Wanne;Teich;Langboot;Kahn;Blinker;Kröte;Leuchtfeuer;"
                              "Gleiter;sonstige;sonstige Zellen\r\n";
    // The second row shows the plain case: an empty name stands without quotes, and the missing
    // period leaves its column empty instead of giving 0.
    QCOMPARE(seriesFieldsCsv({named, fieldResult(40, SeriesEndKind::Open, 9, 2)}),
             header
                 + "40;3;\"a;b \"\"c\"\".rle\";B36/S23:T50,50;periodisch 2;2;1234;15;2;0;0;0;0;0;0;0;0;0;0;0;0;1;7\r\n"
                 + "40;0;;B3/S23:P100,100;offen bis zur Grenze;;9;2;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0\r\n");

    // Fractions with a "." whatever the locale (the tests run in German).
    const std::vector<SeriesFillSummary> summaries =
        summarizeSeries({fieldResult(40, SeriesEndKind::Stable, 10, 4, census),
                         fieldResult(40, SeriesEndKind::Open, 500, 3),
                         fieldResult(40, SeriesEndKind::Stable, 15, 4)});
    // Two of three fields are stable, hence 66.67 and 33.33. The generations 10 and 15 give 12.5
    // for both mean and median, and the live cells (4 + 3 + 4) / 3 = 3.67. Numbers have at most
    // two decimals and no zeros at the end, so a share of nothing is written as 0.
    QCOMPARE(seriesSummaryCsv(summaries),
             QByteArray("Füllung;Felder;ausgestorben;stabil;periodisch;offen bis zur Grenze;Generation Mittel;"
                        "Generation Median;Lebende Zellen Mittel;Häufigste Objekte\r\n"
                        "40;3;0;66.67;0;33.33;12.5;12.5;3.67;\"2 × Block, 1 × sonstige (7 Zellen)\"\r\n"));
}

void TestExperimentSeries::fieldRowsOfTheTable_data()
{
    QTest::addColumn<SeriesEndKind>("end");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("row"); // up to the live cells

    QTest::newRow("stable: period 1") << SeriesEndKind::Stable << "" << QByteArray("40;0;;B3/S23:P100,100;stabil;1;9;2");
    QTest::newRow("periodic: its period")
        << SeriesEndKind::Periodic << "" << QByteArray("40;0;;B3/S23:P100,100;periodisch 2;2;9;2");
    QTest::newRow("extinct: no period")
        << SeriesEndKind::Extinct << "" << QByteArray("40;0;;B3/S23:P100,100;ausgestorben;;9;2");
    // A line break would end the row in the middle of the name.
    QTest::newRow("a file name with a line break")
        << SeriesEndKind::Open << "zwei\nZeilen.rle"
        << QByteArray("40;0;\"zwei\nZeilen.rle\";B3/S23:P100,100;offen bis zur Grenze;;9;2");
    QTest::newRow("a file name with a carriage return")
        << SeriesEndKind::Open << "a\rb.rle" << QByteArray("40;0;\"a\rb.rle\";B3/S23:P100,100;offen bis zur Grenze;;9;2");
}

void TestExperimentSeries::fieldRowsOfTheTable()
{
    QFETCH(SeriesEndKind, end);
    QFETCH(QString, name);
    QFETCH(QByteArray, row);

    SeriesFieldResult result = fieldResult(40, end, 9, 2);
    result.name = name;
    const QByteArray csv = seriesFieldsCsv({result});
    // The header ends at the first "\r\n", so the rest is the row. A lone "\n" or "\r" in a file
    // name does not disturb this, because the header comes before it.
    const QByteArray rows = csv.mid(csv.indexOf("\r\n") + 2);
    // The results have no census, so a 0 follows for each kind and one more for the cells of the
    // other objects.
    QCOMPARE(rows, row + QByteArray(";0").repeated(CensusKindCount + 1) + "\r\n");
}

void TestExperimentSeries::summaryRowsOfTheTable_data()
{
    QTest::addColumn<std::vector<SeriesFieldResult>>("results");
    QTest::addColumn<QByteArray>("row");
    QTest::addColumn<MostFrequentObjects>("mostFrequent");

    // The mean is (10 + 15 + 50) / 3 = 25 and the median 15, so exchanged columns would be
    // noticed; in the table test above both are 12.5.
    QTest::newRow("mean and median differ")
        << std::vector<SeriesFieldResult>{fieldResult(40, SeriesEndKind::Stable, 10, 4),
                                          fieldResult(40, SeriesEndKind::Stable, 15, 4),
                                          fieldResult(40, SeriesEndKind::Stable, 50, 4)}
        << QByteArray("40;3;0;100;0;0;25;15;4;\"keine Objekte\"") << MostFrequentObjects{};
    // Equal counts in the order of the kinds: the block before the blinker,
    // whichever field had more of either.
    CensusTally blinkersFirst;
    blinkersFirst.count[int(CensusKind::Blinker)] = 2;
    blinkersFirst.count[int(CensusKind::Beehive)] = 1;
    CensusTally blocks;
    blocks.count[int(CensusKind::Block)] = 2;
    // The two tallies add up to 2 blocks, 2 blinkers and 1 beehive, and the live cells average (7
    // + 4) / 2 = 5.5. The blinkers' field stands first, so an order by first appearance would
    // fail.
    QTest::newRow("ties among the most frequent objects")
        << std::vector<SeriesFieldResult>{fieldResult(40, SeriesEndKind::Stable, 10, 7, blinkersFirst),
                                          fieldResult(40, SeriesEndKind::Stable, 10, 4, blocks)}
        << QByteArray("40;2;0;100;0;0;10;10;5.5;\"2 × Block, 2 × Blinker, 1 × Bienenstock\"")
        << MostFrequentObjects{{CensusKind::Block, 2}, {CensusKind::Blinker, 2}, {CensusKind::Beehive, 1}};
}

void TestExperimentSeries::summaryRowsOfTheTable()
{
    QFETCH(std::vector<SeriesFieldResult>, results);
    QFETCH(QByteArray, row);
    QFETCH(MostFrequentObjects, mostFrequent);

    const std::vector<SeriesFillSummary> summaries = summarizeSeries(results);
    QCOMPARE(summaries.size(), std::size_t(1));
    // The list is checked apart from its text, so a failure shows whether the counting or the
    // writing went wrong.
    QCOMPARE(summaries.front().mostFrequentObjects(), mostFrequent);
    const QByteArray csv = seriesSummaryCsv(summaries);
    QCOMPARE(csv.mid(csv.indexOf("\r\n") + 2), row + "\r\n");
}

// This main function creates only a QCoreApplication, so no test in here may use widgets or other
// parts of the user interface.
QTEST_GUILESS_MAIN(TestExperimentSeries)
#include "tst_experimentseries.moc"
