#include "eventseed.h"
#include "gridtext.h"
#include "io/continentfile.h"
#include "sim/field/cellediting.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/history/fieldhistory.h"
#include "sim/history/fieldstart.h"
#include "sim/step/generation.h"

#include <QTest>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace {

// What two states differ in first, or an empty text when they are equal in
// every byte of both grids and in every value beside them.
QString snapshotDifference(const FieldSnapshot &actual, const FieldSnapshot &expected)
{
    if (std::memcmp(&actual.cells, &expected.cells, sizeof(TCellGrid)) != 0)
        return QStringLiteral("cells differ");
    if (std::memcmp(&actual.neighbourCounts, &expected.neighbourCounts, sizeof(TCellGrid)) != 0)
        return QStringLiteral("neighbour counts differ");
    if (actual.cellsPerRow != expected.cellsPerRow)
        return QStringLiteral("n %1, expected %2").arg(actual.cellsPerRow).arg(expected.cellsPerRow);
    if (actual.generationCount != expected.generationCount)
        return QStringLiteral("generation %1, expected %2").arg(actual.generationCount).arg(expected.generationCount);
    const FieldReadOuts &a = actual.readOuts;
    const FieldReadOuts &e = expected.readOuts;
    if (a.populationPercent != e.populationPercent || a.gaugePosition != e.gaugePosition
        || a.population != e.population)
        return QStringLiteral("read-outs differ");
    return {};
}

// The window's part, played by the test: the current state, and a history
// that records it before every change.
struct Session
{
    FieldHistory history;
    FieldSnapshot field{};
    RandomSource random{7};
    StepSettings settings{.environmentOn = false};
    // The generation that made the field from the step recorded last, while
    // nothing else changed it since.
    std::optional<GenerationStep> lastGeneration;

    Session() { field.cellsPerRow = 50; }

    void change(const std::function<void(FieldSnapshot &)> &edit)
    {
        history.record(field.cells, field.neighbourCounts, field.cellsPerRow, field.generationCount,
                       field.readOuts);
        lastGeneration.reset();
        edit(field);
    }

    // One generation as a run makes it, "Umwelt" off unless the settings
    // say otherwise.
    void generation()
    {
        FieldSnapshot &f = field;
        if (lastGeneration)
            history.recordGeneration(f.cells, f.neighbourCounts, f.cellsPerRow, f.generationCount, f.readOuts,
                                     *lastGeneration);
        else
            history.record(f.cells, f.neighbourCounts, f.cellsPerRow, f.generationCount, f.readOuts);
        const GenerationStep step{f.cellsPerRow, settings, random, f.cellsPerRow};
        f.generationCount = nextGenerationCount(f.generationCount);
        const GenerationResult result = computeGeneration(f.cells, f.neighbourCounts, f.cellsPerRow, settings, random);
        clearBorderRing(f.cells, f.cellsPerRow);
        f.readOuts.populationPercent = 100.0 * result.population / (f.cellsPerRow * f.cellsPerRow);
        f.readOuts.gaugePosition = int(f.readOuts.populationPercent);
        ++f.readOuts.population.end;
        lastGeneration = step;
    }

    void generate(int n)
    {
        change([this, n](FieldSnapshot &f) {
            f.cellsPerRow = n;
            clearForFill(f.cells, f.neighbourCounts, n);
            placeLiveCells(f.cells, n, cellsToPlace(50, n), random);
            f.readOuts.population = {f.readOuts.population.end, f.readOuts.population.end + 1, f.generationCount};
        });
    }
};

using Change = std::function<void(Session &)>;

} // namespace

Q_DECLARE_METATYPE(Change)

// Undo and redo over every kind of change of the field.
class TestFieldHistory : public QObject
{
    Q_OBJECT

private slots:
    void changeIsTakenBackAndRedone_data();
    void changeIsTakenBackAndRedone();
    void newChangeDropsTheStepsAhead();
    void nothingToTakeBack();
    void everyStepOfALongRunComesBackExactly();
    void keepsTheLastThousandSteps();
    void thousandStepsFitInThirtyTwoMegabytes();
    void backThenForwardGivesTheSameFieldWithoutEnvironment();
    void startIsTheStateBeforeTheFirstGenerationAfterAChange();
};

void TestFieldHistory::changeIsTakenBackAndRedone_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("steps");

    QTest::newRow("press") << Change([](Session &s) {
        s.change([](FieldSnapshot &f) { applyPress(f.cells, TCellAddress{3, 4}, false, f.cellsPerRow); });
    }) << 1;
    QTest::newRow("blinker press on the last row") << Change([](Session &s) {
        s.change([](FieldSnapshot &f) { applyPress(f.cells, TCellAddress{50, 50}, true, f.cellsPerRow); });
    }) << 1;
    QTest::newRow("stamped glider") << Change([](Session &s) {
        s.change([](FieldSnapshot &f) { placePattern(f.cells, 10, 10, {".O.", "..O", "OOO"}); });
    }) << 1;
    QTest::newRow("generated field, smaller n") << Change([](Session &s) { s.generate(20); }) << 1;
    QTest::newRow("loaded file") << Change([](Session &s) {
        s.change([](FieldSnapshot &f) {
            TContinent continent;
            continent.cellsPerRow = 100;
            for (int r = 0; r < TContinent::Rows; ++r) {
                for (int c = 0; c < TContinent::Columns; ++c)
                    continent.states[r][c] = std::uint8_t((r * 7 + c * 3) % 5);
            }
            continent.copyTo(f.cells);
            f.cellsPerRow = continent.cellsPerRow;
        });
    }) << 1;
    QTest::newRow("one generation") << Change([](Session &s) { s.generation(); }) << 1;
    QTest::newRow("run of twelve generations") << Change([](Session &s) {
        for (int i = 0; i < 12; ++i)
            s.generation();
    }) << 12;
    QTest::newRow("run of 300 generations with events") << Change([](Session &s) {
        s.settings.environmentOn = true;
        s.random.reseed(seedForEvent(EnvironmentEventKind::Meltdown, s.field.cellsPerRow));
        for (int i = 0; i < 300; ++i)
            s.generation();
    }) << 300;
    QTest::newRow("generations around a press") << Change([](Session &s) {
        for (int i = 0; i < 3; ++i)
            s.generation();
        s.change([](FieldSnapshot &f) { applyPress(f.cells, TCellAddress{20, 20}, true, f.cellsPerRow); });
        for (int i = 0; i < 3; ++i)
            s.generation();
    }) << 7;
}

void TestFieldHistory::changeIsTakenBackAndRedone()
{
    QFETCH(Change, change);
    QFETCH(int, steps);

    // A field with a past: generated, run, edited.
    Session session;
    session.generate(50);
    for (int i = 0; i < 5; ++i)
        session.generation();
    session.change([](FieldSnapshot &f) { applyPress(f.cells, TCellAddress{1, 1}, false, f.cellsPerRow); });
    const std::size_t pastSteps = session.history.undoCount();

    const FieldSnapshot before = session.field;
    change(session);
    const FieldSnapshot after = session.field;
    QVERIFY(!snapshotDifference(after, before).isEmpty());
    QCOMPARE(session.history.undoCount(), pastSteps + steps);

    for (int i = 0; i < steps; ++i)
        QVERIFY(session.history.undo(session.field));
    QCOMPARE(snapshotDifference(session.field, before), QString());
    QCOMPARE(session.history.redoCount(), std::size_t(steps));

    for (int i = 0; i < steps; ++i)
        QVERIFY(session.history.redo(session.field));
    QCOMPARE(snapshotDifference(session.field, after), QString());
    QVERIFY(!session.history.canRedo());

    // And back once more over the redone steps: they were kept exactly.
    for (int i = 0; i < steps; ++i)
        QVERIFY(session.history.undo(session.field));
    QCOMPARE(snapshotDifference(session.field, before), QString());
}

void TestFieldHistory::newChangeDropsTheStepsAhead()
{
    Session session;
    session.generate(30);
    session.generation();
    const FieldSnapshot afterFirst = session.field;
    session.generation();
    session.generation();

    QVERIFY(session.history.undo(session.field));
    QVERIFY(session.history.undo(session.field));
    QCOMPARE(snapshotDifference(session.field, afterFirst), QString());
    QCOMPARE(session.history.redoCount(), std::size_t(2));

    session.change([](FieldSnapshot &f) { applyPress(f.cells, TCellAddress{5, 5}, false, f.cellsPerRow); });
    const FieldSnapshot edited = session.field;
    QVERIFY(!session.history.canRedo());
    QVERIFY(!session.history.redo(session.field));
    QCOMPARE(snapshotDifference(session.field, edited), QString());

    QCOMPARE(session.history.undoCount(), std::size_t(3));
    QVERIFY(session.history.undo(session.field));
    QCOMPARE(snapshotDifference(session.field, afterFirst), QString());
}

void TestFieldHistory::nothingToTakeBack()
{
    Session session;
    placePattern(session.field.cells, 2, 2, {"OO", "OO"});
    const FieldSnapshot untouched = session.field;
    QVERIFY(!session.history.canUndo());
    QVERIFY(!session.history.undo(session.field));
    QVERIFY(!session.history.redo(session.field));
    QCOMPARE(snapshotDifference(session.field, untouched), QString());

    session.generation();
    session.history.clear();
    QVERIFY(!session.history.canUndo());
    QVERIFY(!session.history.undo(session.field));
    QCOMPARE(session.field.generationCount, 1);
}

void TestFieldHistory::everyStepOfALongRunComesBackExactly()
{
    // A run with events at two field sizes and a press in it, every state
    // kept by the test: going back and forth gives each of them again.
    Session session;
    session.settings.environmentOn = true;
    session.generate(100);
    std::vector<FieldSnapshot> states{session.field};
    for (int i = 0; i < 700; ++i) {
        if (i % 100 == 50)
            session.random.reseed(seedForEvent(EnvironmentEventKind(i / 100 % 3), session.field.cellsPerRow));
        if (i == 300)
            session.change([](FieldSnapshot &f) { f.cellsPerRow = 37; });
        else if (i == 500)
            session.change([](FieldSnapshot &f) { placePattern(f.cells, 5, 5, {"OOO"}); });
        else
            session.generation();
        states.push_back(session.field);
    }

    for (std::size_t back = states.size() - 1; back-- > 0;) {
        QVERIFY(session.history.undo(session.field));
        QVERIFY2(snapshotDifference(session.field, states[back]).isEmpty(),
                 qPrintable(QStringLiteral("step %1: %2").arg(back).arg(snapshotDifference(session.field, states[back]))));
    }
    // Only the empty field before generating is left.
    QCOMPARE(session.history.undoCount(), std::size_t(1));
    for (std::size_t forward = 1; forward < states.size(); ++forward) {
        QVERIFY(session.history.redo(session.field));
        QCOMPARE(snapshotDifference(session.field, states[forward]), QString());
    }
    QVERIFY(!session.history.canRedo());
}

void TestFieldHistory::keepsTheLastThousandSteps()
{
    constexpr int Generations = 1700;
    Session session;
    session.generate(40);
    for (int i = 0; i < Generations; ++i)
        session.generation();
    const FieldSnapshot last = session.field;
    const std::size_t kept = session.history.undoCount();
    QVERIFY(kept >= FieldHistory::MinimumSteps);
    QVERIFY(kept < FieldHistory::MinimumSteps + FieldHistory::FullCopyInterval);

    std::size_t taken = 0;
    while (session.history.undo(session.field))
        ++taken;
    QCOMPARE(taken, kept);
    // The oldest steps went first: the field generated and the first
    // generations are gone, the last ones are there.
    QCOMPARE(session.field.generationCount, Generations - int(kept));
    QCOMPARE(session.field.cellsPerRow, 40);

    std::size_t redone = 0;
    while (session.history.redo(session.field))
        ++redone;
    QCOMPARE(redone, kept);
    QCOMPARE(snapshotDifference(session.field, last), QString());
}

void TestFieldHistory::thousandStepsFitInThirtyTwoMegabytes()
{
    QVERIFY(FieldHistory::MinimumSteps >= 1000);
    QVERIFY(FieldHistory::storageBytes() <= 32u * 1024 * 1024);
}

void TestFieldHistory::backThenForwardGivesTheSameFieldWithoutEnvironment()
{
    // A run at n = 100 leaves cells and counts outside a smaller field; a
    // step back and forward gives the same grids to the byte.
    Session session;
    session.generate(100);
    for (int i = 0; i < 30; ++i)
        session.generation();
    session.generate(37);
    for (int i = 0; i < 20; ++i)
        session.generation();
    const FieldSnapshot after = session.field;

    QVERIFY(session.history.undo(session.field));
    session.generation();
    QCOMPARE(snapshotDifference(session.field, after), QString());

    // Only the field takes part in a generation: with the counts outside it
    // cleared, the same step gives the same grid.
    QVERIFY(session.history.undo(session.field));
    FieldSnapshot countsCleared = session.field;
    for (int r = 40; r <= 100; ++r) {
        for (int c = 40; c <= 100; ++c)
            countsCleared.neighbourCounts.at(r, c) = 0;
    }
    RandomSource unused(1);
    computeGeneration(countsCleared.cells, countsCleared.neighbourCounts, 37, StepSettings{.environmentOn = false}, unused);
    clearBorderRing(countsCleared.cells, 37);
    QVERIFY(std::memcmp(&countsCleared.cells, &after.cells, sizeof(TCellGrid)) == 0);
}

void TestFieldHistory::startIsTheStateBeforeTheFirstGenerationAfterAChange()
{
    const auto state = [](std::int32_t generation) {
        FieldSnapshot snapshot;
        snapshot.generationCount = generation;
        return snapshot;
    };
    FieldStart start;
    // At program start there is nothing to go back to.
    QVERIFY(start.awaitsStart());
    QVERIFY(!start.startToGoBackTo());

    // The first generation keeps the state before it; later ones do not.
    start.keep(state(0));
    start.generationBegins();
    for (int generation = 1; generation < 5000; ++generation) {
        QVERIFY(!start.awaitsStart());
        start.generationBegins();
    }
    QVERIFY(start.startToGoBackTo());
    QCOMPARE(start.startToGoBackTo()->generationCount, 0);

    // Back at the start it stays the start, for the next run too.
    start.wentBack();
    QVERIFY(!start.startToGoBackTo());
    QVERIFY(!start.awaitsStart());
    start.generationBegins();
    QCOMPARE(start.startToGoBackTo()->generationCount, 0);

    // A change: the field stands at its new start until the next generation.
    start.fieldChanged();
    QVERIFY(!start.startToGoBackTo());
    QVERIFY(start.awaitsStart());
    start.keep(state(7000));
    start.generationBegins();
    QCOMPARE(start.startToGoBackTo()->generationCount, 7000);

    // A generation whose state was not kept leaves nothing to go back to.
    start.fieldChanged();
    start.generationBegins();
    QVERIFY(!start.startToGoBackTo());
}

QTEST_APPLESS_MAIN(TestFieldHistory)
#include "tst_fieldhistory.moc"
