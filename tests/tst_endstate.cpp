#include "eventseed.h"
#include "gridtext.h"
#include "sim/field/cellediting.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/history/endstate.h"
#include "sim/step/generation.h"
#include "sim/step/livecellbits.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// A field as the window holds it, run without environment events from a
// reset in generation `start`, with every field 1..n kept for checking.
struct Run
{
    TCellGrid cells{};
    TCellGrid counts{};
    int n;
    std::int32_t generation;
    bool torus = false;
    EndStateDetector detector;
    std::vector<QByteArray> fields; // fields[k]: the field k generations after the reset
    RandomSource random{1};

    Run(int cellsPerRow, std::int32_t start)
        : n(cellsPerRow)
        , generation(start)
    {
    }

    QByteArray field() const
    {
        QByteArray bytes;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c)
                bytes.append(char(cells.at(r, c)));
        }
        return bytes;
    }

    void reset()
    {
        detector.reset(cells, n, generation);
        fields = {field()};
    }

    // One generation; true when the detector recognised an end state in it.
    bool step(bool environmentOn = false)
    {
        generation = nextGenerationCount(generation);
        computeGeneration(cells, counts, n, StepSettings{.torus = torus, .environmentOn = environmentOn}, random);
        clearBorderRing(cells, n);
        fields.push_back(field());
        return detector.feed(cells, n, generation);
    }

    // Steps until an end state is recognised; the number of generations it
    // took, or -1 when none was within `limit`.
    int runUntilRecognised(int limit)
    {
        for (int k = 1; k <= limit; ++k) {
            if (step())
                return k;
        }
        return -1;
    }
};

// Two detectors on one run as the window makes it: one given the live
// cells from the rules pass, told what became of the obstacles and (unless
// switched off) which generations came by the rules alone, as the window
// tells it; and one that reads every field. They must recognise and count
// alike in every generation.
struct TwinRun
{
    TCellGrid cells{};
    TCellGrid counts{};
    int n;
    std::int32_t generation = 0;
    EndStateDetector told;
    EndStateDetector looking;
    RandomSource random{0};
    bool tellsRulesAlone = true;
    int notLookedAt = 0;
    int obstaclesKept = 0;

    explicit TwinRun(int cellsPerRow)
        : n(cellsPerRow)
    {
    }

    void reset()
    {
        told.reset(cells, n, generation);
        looking.reset(cells, n, generation);
    }

    // One generation; `change`, where given, alters the field after it as an
    // event would, so that it is no generation by the rules alone. Compares
    // the detectors (check QTest::currentTestFailed() after it) and returns
    // whether an end state was first recognised in it.
    bool step(const StepSettings &settings, const std::function<void(TCellGrid &)> &change = {})
    {
        generation = nextGenerationCount(generation);
        // The rules pass writes straight into the detector's next slot, as
        // in the window.
        std::uint64_t *aliveRows = told.nextFieldRows();
        notLookedAt += aliveRows == nullptr;
        GenerationResult result = computeGeneration(cells, counts, n, settings, random, aliveRows);
        if (change) {
            change(cells);
            result.obstacles = ObstacleChange::MayHaveChanged;
        }
        clearBorderRing(cells, n);
        obstaclesKept += result.obstacles == ObstacleChange::Kept;
        const bool byRulesAlone = tellsRulesAlone && result.obstacles != ObstacleChange::MayHaveChanged;
        const bool first = told.feed(cells, n, generation, result.obstacles, aliveRows,
                                     byRulesAlone ? &settings : nullptr);
        const bool lookingFirst = looking.feed(cells, n, generation);
        [&] {
            QCOMPARE(first, lookingFirst);
            QCOMPARE(told.state(), looking.state());
            QCOMPARE(told.population(), countPopulation(cells, n));
        }();
        return first;
    }

    // Steps `count` generations, or until the detectors disagree.
    void steps(int count, const StepSettings &settings)
    {
        for (int k = 0; k < count && !QTest::currentTestFailed(); ++k)
            step(settings);
    }
};

// The same recognition worked out a second way, from all fields of a run:
// the first field after the start that has no live cell or equals one of the
// 1,000 before it, and what it is then.
struct Expected
{
    int recognisedAfter = -1;
    EndState state;
};

Expected recogniseByLookup(const std::vector<QByteArray> &fields, std::int32_t start)
{
    QHash<QByteArray, int> lastSeen;
    lastSeen.insert(fields[0], 0);
    int livelessSince = fields[0].contains(char(csAlive)) ? -1 : 0;
    for (int k = 1; k < int(fields.size()); ++k) {
        const bool alive = fields[k].contains(char(csAlive));
        if (alive)
            livelessSince = -1;
        else if (livelessSince < 0)
            livelessSince = k;
        if (!alive)
            return {k, {EndStateKind::Extinct, start + livelessSince, 0}};
        const auto seen = lastSeen.constFind(fields[k]);
        if (seen != lastSeen.constEnd() && k - *seen <= EndStateDetector::MaxPeriod) {
            const int period = k - *seen;
            return {k, {period == 1 ? EndStateKind::Stable : EndStateKind::Periodic, start + *seen, period}};
        }
        lastSeen.insert(fields[k], k);
    }
    return {};
}

void placeRows(TCellGrid &cells, int top, int left, const QStringList &rows)
{
    for (int r = 0; r < rows.size(); ++r) {
        const QByteArray row = rows[r].toLatin1();
        placePattern(cells, top + r, left, {row.constData()});
    }
}

const QStringList Block{"OO", "OO"};
const QStringList Blinker{"OOO"};
const QStringList Pulsar{"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O",
                         "O....O.O....O", "..OOO...OOO..", ".............", "..OOO...OOO..",
                         "O....O.O....O", "O....O.O....O", "O....O.O....O", ".............",
                         "..OOO...OOO.."};
const QStringList Diehard{"......O.", "OO......", ".O...OOO"};
const QStringList Glider{".O.", "..O", "OOO"};

} // namespace

Q_DECLARE_METATYPE(EndState)
Q_DECLARE_METATYPE(EndStateKind)

// Recognising the end states of runs: dying out, standing still, repeating.
class TestEndState : public QObject
{
    Q_OBJECT

private slots:
    void texts_data();
    void texts();
    void knownObjects_data();
    void knownObjects();
    void onTheTorus_data();
    void onTheTorus();
    void settlesAsALookupSaysItShould_data();
    void settlesAsALookupSaysItShould();
    void staysRecognisedWithoutAnnouncingAgain();
    void editStartsRecognitionAfresh();
    void stepThroughTheHistoryGivesBackTheState_data();
    void stepThroughTheHistoryGivesBackTheState();
    void environmentEventBreaksTheRepeat();
    void otherFieldSizeStartsAfresh();
    void toldMoreRecognisesAndCountsAlike_data();
    void toldMoreRecognisesAndCountsAlike();
    void fieldBackAfterAnotherStepStartsNoRepeat();
    void longRepeatsEndAsIfLookedAt_data();
    void longRepeatsEndAsIfLookedAt();
    void obstacleLayoutOutlivesALongRepeat();
    void cycleThroughAnEmptyFieldIsLookedAt();
    void emptyFieldAfterAnEdit();
    void populationCountsEveryState_data();
    void populationCountsEveryState();
};

void TestEndState::texts_data()
{
    QTest::addColumn<EndState>("state");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << EndState{} << QString();
    QTest::newRow("extinct") << EndState{EndStateKind::Extinct, 130, 0} << "Ausgestorben in Generation 130";
    QTest::newRow("stable") << EndState{EndStateKind::Stable, 1103, 1} << "Stabil seit Generation 1103";
    QTest::newRow("periodic") << EndState{EndStateKind::Periodic, 1103, 2}
                              << "Periodisch (Periode 2) seit Generation 1103";
    QTest::newRow("long period, no digit grouping")
        << EndState{EndStateKind::Periodic, 123456, 400} << "Periodisch (Periode 400) seit Generation 123456";
}

void TestEndState::texts()
{
    QFETCH(EndState, state);
    QFETCH(QString, text);
    QCOMPARE(endStateText(state), text);
}

void TestEndState::knownObjects_data()
{
    QTest::addColumn<QStringList>("object");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("recognisedAfter");
    QTest::addColumn<EndState>("state");

    QTest::newRow("block, n 2") << Block << 2 << 1 << 1 << 0 << 1 << EndState{EndStateKind::Stable, 0, 1};
    QTest::newRow("block, n 50") << Block << 50 << 20 << 30 << 40 << 1 << EndState{EndStateKind::Stable, 40, 1};
    QTest::newRow("block in the corner, n 100")
        << Block << 100 << 99 << 99 << 7 << 1 << EndState{EndStateKind::Stable, 7, 1};
    QTest::newRow("blinker, n 3") << Blinker << 3 << 2 << 1 << 0 << 2 << EndState{EndStateKind::Periodic, 0, 2};
    QTest::newRow("blinker, n 100")
        << Blinker << 100 << 60 << 10 << 1101 << 2 << EndState{EndStateKind::Periodic, 1101, 2};
    QTest::newRow("pulsar, n 15") << Pulsar << 15 << 2 << 2 << 5 << 3 << EndState{EndStateKind::Periodic, 5, 3};
    QTest::newRow("pulsar, n 100") << Pulsar << 100 << 40 << 40 << 0 << 3 << EndState{EndStateKind::Periodic, 0, 3};
    QTest::newRow("diehard, n 40") << Diehard << 40 << 18 << 16 << 0 << 130 << EndState{EndStateKind::Extinct, 130, 0};
    QTest::newRow("diehard, n 100")
        << Diehard << 100 << 50 << 40 << 1000 << 130 << EndState{EndStateKind::Extinct, 1130, 0};
    QTest::newRow("generation count wraps")
        << Blinker << 10 << 5 << 4 << 2147483646 << 2 << EndState{EndStateKind::Periodic, 2147483646, 2};
}

void TestEndState::knownObjects()
{
    QFETCH(QStringList, object);
    QFETCH(int, n);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, start);
    QFETCH(int, recognisedAfter);
    QFETCH(EndState, state);

    Run run(n, start);
    placeRows(run.cells, top, left, object);
    run.reset();
    QCOMPARE(run.runUntilRecognised(2000), recognisedAfter);
    QCOMPARE(run.detector.state(), state);
    const Expected expected = recogniseByLookup(run.fields, start);
    QCOMPARE(expected.recognisedAfter, recognisedAfter);
    QCOMPARE(expected.state, state);
}

void TestEndState::onTheTorus_data()
{
    QTest::addColumn<QStringList>("object");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("recognisedAfter");
    QTest::addColumn<EndState>("state");

    // A glider comes back to its place after 4n generations on an n x n
    // torus; bounded, it would end as a block in a corner.
    QTest::newRow("glider, n 5") << Glider << 5 << 1 << 1 << 20 << EndState{EndStateKind::Periodic, 0, 20};
    QTest::newRow("glider, n 8") << Glider << 8 << 3 << 3 << 32 << EndState{EndStateKind::Periodic, 0, 32};
    QTest::newRow("glider, n 37") << Glider << 37 << 30 << 2 << 148 << EndState{EndStateKind::Periodic, 0, 148};
    // Across the corner: the block's four cells sit in the four corners.
    QTest::newRow("block over the corner, n 6") << QStringList{"O....O", "......", "......", "......", "......",
                                                               "O....O"}
                                                << 6 << 1 << 1 << 1 << EndState{EndStateKind::Stable, 0, 1};
    QTest::newRow("blinker over the side edge, n 9") << QStringList{"OO......O"} << 9 << 5 << 1 << 2
                                                     << EndState{EndStateKind::Periodic, 0, 2};
}

void TestEndState::onTheTorus()
{
    QFETCH(QStringList, object);
    QFETCH(int, n);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, recognisedAfter);
    QFETCH(EndState, state);

    Run run(n, 0);
    run.torus = true;
    placeRows(run.cells, top, left, object);
    run.reset();
    QCOMPARE(run.runUntilRecognised(4 * 100 + 10), recognisedAfter);
    QCOMPARE(run.detector.state(), state);
    const Expected expected = recogniseByLookup(run.fields, 0);
    QCOMPARE(expected.state, state);
}

void TestEndState::settlesAsALookupSaysItShould_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<std::uint64_t>("seed");
    QTest::addColumn<int>("rate");
    QTest::addColumn<EndStateKind>("kind");

    QTest::newRow("soup, n 20") << 20 << std::uint64_t(3) << 40 << EndStateKind::Periodic;
    QTest::newRow("soup, n 30") << 30 << std::uint64_t(11) << 50 << EndStateKind::Periodic;
    QTest::newRow("soup, n 64") << 64 << std::uint64_t(5) << 30 << EndStateKind::Periodic;
    QTest::newRow("sparse soup, n 12") << 12 << std::uint64_t(2) << 8 << EndStateKind::Stable;
    QTest::newRow("sparse soup, n 10") << 10 << std::uint64_t(4) << 12 << EndStateKind::Extinct;
}

void TestEndState::settlesAsALookupSaysItShould()
{
    QFETCH(int, n);
    QFETCH(std::uint64_t, seed);
    QFETCH(int, rate);
    QFETCH(EndStateKind, kind);

    Run run(n, 500);
    RandomSource random(seed);
    placeLiveCells(run.cells, n, cellsToPlace(rate, n), random);
    run.reset();
    const int recognisedAfter = run.runUntilRecognised(5000);
    QVERIFY(recognisedAfter > 0);
    const Expected expected = recogniseByLookup(run.fields, 500);
    QCOMPARE(recognisedAfter, expected.recognisedAfter);
    QCOMPARE(run.detector.state(), expected.state);
    QCOMPARE(run.detector.state().kind, kind);
}

void TestEndState::staysRecognisedWithoutAnnouncingAgain()
{
    Run run(20, 0);
    placeRows(run.cells, 5, 5, Blinker);
    run.reset();
    QVERIFY(!run.step());
    QVERIFY(run.step());
    for (int k = 0; k < 25; ++k)
        QVERIFY(!run.step());
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Periodic, 0, 2}));

    // Dying out is announced once too, and stays dated by its first generation.
    Run lonely(20, 0);
    placeRows(lonely.cells, 5, 5, {"O"});
    lonely.reset();
    QVERIFY(lonely.step());
    QVERIFY(!lonely.step());
    QCOMPARE(lonely.detector.state(), (EndState{EndStateKind::Extinct, 1, 0}));
}

void TestEndState::editStartsRecognitionAfresh()
{
    Run run(30, 100);
    placeRows(run.cells, 10, 10, Block);
    run.reset();
    QVERIFY(run.step());
    run.step();
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Stable, 100, 1}));

    // A press beside the block in generation 102: nothing is recognised until
    // the generations after it show an end state of their own.
    applyPress(run.cells, TCellAddress{10, 13}, false, run.n);
    run.reset();
    QCOMPARE(run.detector.state(), EndState{});
    QCOMPARE(endStateText(run.detector.state()), QString());
    const int recognisedAfter = run.runUntilRecognised(100);
    const Expected expected = recogniseByLookup(run.fields, 102);
    QVERIFY(recognisedAfter > 0);
    QCOMPARE(recognisedAfter, expected.recognisedAfter);
    QCOMPARE(run.detector.state(), expected.state);
    QVERIFY(run.detector.state().since >= 102);
}

void TestEndState::stepThroughTheHistoryGivesBackTheState_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<EndState>("known");
    QTest::addColumn<EndState>("after");

    // Given back in generation 50 with what was recognised there before.
    const EndState stable{EndStateKind::Stable, 41, 1};
    const EndState periodic{EndStateKind::Periodic, 41, 2};
    const EndState extinct{EndStateKind::Extinct, 41, 0};
    QTest::newRow("block") << Block << stable << stable;
    QTest::newRow("blinker") << Blinker << periodic << periodic;
    QTest::newRow("empty") << QStringList() << extinct << extinct;
    // A state that the field does not bear out ends once it can be checked.
    QTest::newRow("block said to be periodic") << Block << periodic << EndState{EndStateKind::Stable, 50, 1};
    QTest::newRow("blinker said to be stable") << Blinker << stable << EndState{EndStateKind::Periodic, 50, 2};
    QTest::newRow("nothing known") << Block << EndState{} << EndState{EndStateKind::Stable, 50, 1};
}

void TestEndState::stepThroughTheHistoryGivesBackTheState()
{
    QFETCH(QStringList, rows);
    QFETCH(EndState, known);
    QFETCH(EndState, after);

    Run run(20, 50);
    placeRows(run.cells, 5, 5, rows);
    run.detector.reset(run.cells, run.n, run.generation, known);
    QCOMPARE(run.detector.state(), known);
    QCOMPARE(endStateText(run.detector.state()), endStateText(known));
    for (int k = 0; k < 4; ++k)
        run.step();
    QCOMPARE(run.detector.state(), after);
}

void TestEndState::environmentEventBreaksTheRepeat()
{
    const int n = 40;
    Run run(n, 0);
    placeRows(run.cells, 3, 3, Block);
    run.reset();
    QVERIFY(run.step(true));

    // An oil find in generation 3 is part of that generation: it is no
    // reset, but the field no longer repeats until it stands still again.
    run.random.reseed(seedForEvent(EnvironmentEventKind::OilFind, n));
    QVERIFY(!run.step(true));
    QCOMPARE(run.detector.state(), EndState{});
    QVERIFY(countState(run.cells, csOil, 1, n) == 1);
    run.random.reseed(1);
    QVERIFY(run.step(true));
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Stable, 2, 1}));
}

void TestEndState::otherFieldSizeStartsAfresh()
{
    Run run(10, 0);
    placeRows(run.cells, 3, 3, Block);
    run.reset();
    QVERIFY(run.step());

    // The same cells fed as a larger field: nothing to compare with.
    run.n = 12;
    QVERIFY(!run.step());
    QCOMPARE(run.detector.state(), EndState{});
    QVERIFY(run.step());
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Stable, 2, 1}));
}

void TestEndState::toldMoreRecognisesAndCountsAlike_data()
{
    QTest::addColumn<bool>("toldOfRulesAlone");
    QTest::addRow("told of the obstacles") << false;
    QTest::addRow("told of the rules alone too") << true;
}

void TestEndState::toldMoreRecognisesAndCountsAlike()
{
    // A run with the environment on and events now and then: the detector
    // told of the obstacles (and, in the second row, of the generations by
    // the rules alone) recognises and counts exactly what one that reads
    // every field does. The settings change now and then; a change to Seeds
    // changes every settled field, the others may leave it as it was.
    QFETCH(bool, toldOfRulesAlone);
    const int n = 24;
    const LifeRule seeds{1u << 2, 0};
    TwinRun run(n);
    run.tellsRulesAlone = toldOfRulesAlone;
    RandomSource fill(17);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c)
            run.cells.at(r, c) = fill.below(3) == 0 ? csAlive : csEmpty;
    }
    placeRows(run.cells, 2, 2, {"2.3", "..4"});
    run.random.reseed(1);
    run.reset();

    int recognised = 0;
    for (int k = 0; k < 4000 && !QTest::currentTestFailed(); ++k) {
        // An event about every 400 generations, at a seed chosen for it.
        if (k % 400 == 399)
            run.random.reseed(seedForEvent(EnvironmentEventKind(k / 400 % 3), n));
        // Every fourth stretch of 500 generations with the environment off,
        // which clears the obstacles; every 700 generations 30 of Seeds;
        // every other 900 on the torus.
        recognised += run.step(StepSettings{.rule = k % 700 >= 670 ? seeds : LifeRule::conway(),
                                            .torus = k / 900 % 2 == 1,
                                            .environmentOn = k / 500 % 4 != 3});
    }
    QVERIFY(run.obstaclesKept > 2900 && run.obstaclesKept < 3000);
    QVERIFY(recognised >= 4);
    if (toldOfRulesAlone)
        QVERIFY2(run.notLookedAt > 2000, qPrintable(QString::number(run.notLookedAt)));
    else
        QCOMPARE(run.notLookedAt, 0);
}

void TestEndState::fieldBackAfterAnotherStepStartsNoRepeat()
{
    // A blinker beside a block, then a generation that is not the rules
    // alone (an oil find in the corner), then the environment off, which
    // clears the oil: the field is back to the one two generations before
    // that oil find. It repeats, but the generation after it is not what
    // came after that field, and the detector has to look at it.
    const int n = 12;
    Run run(n, 0);
    placeRows(run.cells, 5, 5, {"O", "O", "O"});
    placeRows(run.cells, 9, 9, Block);
    run.reset();
    const StepSettings environmentOn{};
    const StepSettings environmentOff{.environmentOn = false};
    const auto generation = [&](const StepSettings &settings, bool oilFind) {
        run.generation = nextGenerationCount(run.generation);
        std::uint64_t *aliveRows = run.detector.nextFieldRows();
        GenerationResult result = computeGeneration(run.cells, run.counts, n, settings, run.random, aliveRows);
        QVERIFY(!result.event);
        if (oilFind) {
            run.cells.at(1, 1) = csOil;
            result.obstacles = ObstacleChange::MayHaveChanged;
        }
        clearBorderRing(run.cells, n);
        run.detector.feed(run.cells, n, run.generation, result.obstacles, aliveRows, oilFind ? nullptr : &settings);
        QCOMPARE(run.detector.population(), countPopulation(run.cells, n));
    };
    run.random.reseed(0);
    generation(environmentOn, false);
    generation(environmentOn, false);
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Periodic, 0, 2}));
    generation(environmentOn, true);
    generation(environmentOff, false);
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Periodic, 2, 2}));
    generation(environmentOff, false);
    QCOMPARE(countState(run.cells, csOil, 1, n), 0);
    // It is the field of generation 1 again.
    QCOMPARE(run.detector.state(), (EndState{EndStateKind::Periodic, 1, 4}));
}

void TestEndState::longRepeatsEndAsIfLookedAt_data()
{
    QTest::addColumn<int>("length");
    for (const int length : {150, 990, 1001, 1002, 1100, 1905, 2150, 3003})
        QTest::addRow("%d generations", length) << length;
}

void TestEndState::longRepeatsEndAsIfLookedAt()
{
    // A glider on a torus of 25 repeats every 100 generations. HighLife
    // moves it just as Conway's rule does, but a change of the rule ends
    // the repeat; its last period of fields, kept anew, are what the fields
    // after it find. Over a thousand generations those fields lie where the
    // fields they repeat are kept.
    QFETCH(int, length);
    TwinRun run(25);
    placeRows(run.cells, 3, 3, Glider);
    run.reset();
    const StepSettings conway{.torus = true, .environmentOn = false};
    const StepSettings highLife{.rule = *parseRule(QStringLiteral("B36/S23")), .torus = true, .environmentOn = false};
    run.steps(length, conway);
    QCOMPARE(run.told.state(), (EndState{EndStateKind::Periodic, 0, 100}));
    QVERIFY(run.told.isRepeating() == (length > 100));
    run.steps(250, highLife);
    run.steps(250, conway);
    QCOMPARE(run.told.state(), (EndState{EndStateKind::Periodic, 0, 100}));
    QVERIFY(run.notLookedAt > length - 101);
}

void TestEndState::obstacleLayoutOutlivesALongRepeat()
{
    // A block beside oil stands still for longer than the detector keeps
    // fields; then oil is found elsewhere, away from the block. The fields
    // of the repeat keep the layout of the first oil in use, so the new oil
    // cannot take its place and pass for it.
    const int n = 10;
    const int length = 1101;
    TwinRun run(n);
    placeRows(run.cells, 2, 2, Block);
    run.cells.at(9, 9) = csOil;
    std::uint64_t seed = 0;
    for (;; ++seed) {
        RandomSource probe(seed);
        int calm = 0;
        while (calm < length && !drawEnvironmentEvent(probe, n))
            ++calm;
        if (calm == length)
            break;
    }
    run.random.reseed(seed);
    run.reset();
    run.steps(length, StepSettings{});
    QVERIFY(run.told.isRepeating());
    run.step(StepSettings{}, [](TCellGrid &cells) { cells.at(9, 2) = csOil; });
    QCOMPARE(run.told.state(), EndState{});
}

void TestEndState::cycleThroughAnEmptyFieldIsLookedAt()
{
    // Under B0/S an empty field fills and the full one empties: a cycle of
    // two whose empty field is recognised as extinct each time it comes.
    TwinRun run(4);
    run.reset();
    const StepSettings bornFromNothing{.rule = *parseRule(QStringLiteral("B0/S")), .environmentOn = false};
    run.steps(40, bornFromNothing);
    QCOMPARE(run.told.state(), (EndState{EndStateKind::Extinct, 40, 0}));
    run.steps(1, bornFromNothing);
    QCOMPARE(run.told.state(), (EndState{EndStateKind::Periodic, 39, 2}));
    QVERIFY(!run.told.isRepeating());
}

void TestEndState::emptyFieldAfterAnEdit()
{
    // Oil alone is no life: a field of obstacles is extinct from the edit on.
    Run run(8, 55);
    placeRows(run.cells, 2, 2, {"2"});
    run.reset();
    QCOMPARE(run.detector.state(), EndState{});
    QVERIFY(run.step(true));
    QCOMPARE(endStateText(run.detector.state()), QStringLiteral("Ausgestorben in Generation 55"));
}

void TestEndState::populationCountsEveryState_data()
{
    QTest::addColumn<int>("n");
    for (const int n : {1, 3, 4, 7, 17, 63, 100})
        QTest::addRow("n = %d", n) << n;
}

void TestEndState::populationCountsEveryState()
{
    // Fields of every size, the obstacles among them in all three states,
    // counted by the detector as countPopulation counts them.
    QFETCH(int, n);
    RandomSource random(std::uint64_t(n) + 40);
    TCellGrid cells{};
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c)
            cells.at(r, c) = std::uint8_t(random.below(5));
    }
    EndStateDetector detector;
    detector.reset(cells, n, 0);
    QCOMPARE(detector.population(), countPopulation(cells, n));
}

QTEST_APPLESS_MAIN(TestEndState)
#include "tst_endstate.moc"
