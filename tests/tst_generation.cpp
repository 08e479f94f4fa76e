#include "eventseed.h"
#include "gridtext.h"
#include "reallocale.h"
#include "sim/field/population.h"
#include "sim/field/randomsource.h"
#include "sim/step/generation.h"
#include "sim/step/generation_reference.h"
#include "sim/step/generationkernels.h"
#include "sim/step/livecellbits.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A grid pair of the kind the window holds, cleared.
struct Field
{
    TCellGrid cells{};
    TCellGrid counts{};

    // Counting, rules and clean-up with no environment event possible;
    // returns the population of the new generation.
    int step(int n, bool environmentOn = false)
    {
        countNeighbours(cells, counts, n, false);
        const int population = applyRules(cells, counts, n, LifeRule::conway(), environmentOn);
        clearBorderRing(cells, n);
        return population;
    }
};

// Every byte of a grid pair as runs, edits and loaded files may leave it:
// cells in all five states, live and empty ones most often, now and then a
// digit beyond the states that a field file may hold; counts 0..8
// everywhere, as left over from steps at larger field sizes.
Field randomField(RandomSource &random)
{
    Field field;
    for (int r = -1; r <= 102; ++r) {
        for (int c = -1; c <= 102; ++c) {
            const std::uint32_t draw = random.below(900);
            const std::uint32_t share = draw % 100;
            const int state = share < 45   ? int(csAlive)
                              : share < 80 ? int(csEmpty)
                              : share < 98 ? int(csOil) + int(share % 3)
                                           : int(csMeltdown) + 1 + int(draw / 100 % 5);
            field.cells.at(r, c) = static_cast<std::uint8_t>(state);
            field.counts.at(r, c) = static_cast<std::uint8_t>(draw / 100);
        }
    }
    return field;
}

// Where two grids first differ, or an empty text when every byte agrees.
QString firstDifference(const TCellGrid &rowWise, const TCellGrid &cellByCell)
{
    if (std::memcmp(&rowWise, &cellByCell, sizeof rowWise) == 0)
        return {};
    for (int r = -1; r <= 102; ++r) {
        for (int c = -1; c <= 102; ++c) {
            if (rowWise.at(r, c) != cellByCell.at(r, c)) {
                return QStringLiteral("row %1, column %2: %3 row-wise, %4 cell by cell")
                    .arg(r).arg(c).arg(rowWise.at(r, c)).arg(cellByCell.at(r, c));
            }
        }
    }
    return {};
}

// Conway's rules written from scratch on a vector: an n x n board that is
// dead beyond its edges. It shares no code with the program's step.
std::vector<char> conwayReference(const std::vector<char> &board, int n)
{
    std::vector<char> next(board.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            int live = 0;
            for (int rr = std::max(r - 1, 0); rr <= std::min(r + 1, n - 1); ++rr) {
                for (int cc = std::max(c - 1, 0); cc <= std::min(c + 1, n - 1); ++cc)
                    live += (rr != r || cc != c) && board[rr * n + cc];
            }
            const bool alive = board[r * n + c];
            next[r * n + c] = live == 3 || (alive && live == 2);
        }
    }
    return next;
}

} // namespace

class TestGeneration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void oscillatorsAndStillLifes_data();
    void oscillatorsAndStillLifes();
    void fieldDoesNotWrapAround();
    void ringCellNeverCountsAndIsCleared();
    void torusNeighbours_data();
    void torusNeighbours();
    void torusNeitherReadsNorWritesTheRing();
    void cleanUpLeavesTopLeftCornerAlone();
    void obstaclesStayWhileEnvironmentIsOn();
    void obstaclesVanishOrLiveWhenEnvironmentIsOff();
    void obstacleChangeSaysWhatBecameOfThem_data();
    void obstacleChangeSaysWhatBecameOfThem();
    void onlyTheFieldTakesPart_data();
    void onlyTheFieldTakesPart();
    void rowWisePassesMatchCellByCell_data();
    void rowWisePassesMatchCellByCell();
    void fastestKernelIsAmongTheSupported();
    void soupsFollowConwaysRules_data();
    void soupsFollowConwaysRules();
    void frequentEventsStayInsideTheGrid_data();
    void frequentEventsStayInsideTheGrid();
    void eventSquaresAndMessages_data();
    void eventSquaresAndMessages();
    void eventSquaresAtTheCornersStayInTheGrid();
    void eventsAreRareAndWeighted();
    void environmentOffDrawsNothing();
    void populationReadOuts_data();
    void populationReadOuts();
    void populationReadOutsInEveryLocale_data();
    void populationReadOutsInEveryLocale();
    void generationCountWraps();
};

void TestGeneration::initTestCase()
{
    REQUIRE_REAL_LOCALE();
}

void TestGeneration::oscillatorsAndStillLifes_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("afterOne");
    QTest::addColumn<QString>("afterTwo");

    const QString horizontal = patternText({".....", ".....", ".OOO.", ".....", "....."});
    const QString vertical = patternText({".....", "..O..", "..O..", "..O..", "....."});
    QTest::newRow("blinker has period 2") << horizontal << vertical << horizontal;
    const QString block = patternText({".....", ".OO..", ".OO..", ".....", "....."});
    QTest::newRow("block stays") << block << block << block;
    const QString lonely = patternText({".....", ".....", "..O..", ".....", "....."});
    const QString empty = patternText({".....", ".....", ".....", ".....", "....."});
    QTest::newRow("single cell dies") << lonely << empty << empty;
    const QString crowded = patternText({".....", ".OOO.", ".OOO.", ".OOO.", "....."});
    const QString ring = patternText({"..O..", ".O.O.", "O...O", ".O.O.", "..O.."});
    QTest::newRow("overcrowded centre dies") << crowded << ring << patternText({"..O..", ".OOO.", "OO.OO", ".OOO.", "..O.."});
}

void TestGeneration::oscillatorsAndStillLifes()
{
    QFETCH(QString, start);
    QFETCH(QString, afterOne);
    QFETCH(QString, afterTwo);

    Field field;
    const QStringList rows = start.split(QLatin1Char('\n'));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            field.cells.at(20 + r, 20 + c) = rows[r][c] == u'O' ? csAlive : csEmpty;
    }
    field.step(50);
    QCOMPARE(gridText(field.cells, 20, 20, 24, 24), afterOne);
    field.step(50);
    QCOMPARE(gridText(field.cells, 20, 20, 24, 24), afterTwo);
}

void TestGeneration::fieldDoesNotWrapAround()
{
    // A blinker standing on the last column: with wrap-around, column 1 would
    // get neighbours. Without it the edge acts like dead cells.
    Field field;
    const int n = 10;
    placePattern(field.cells, 4, n, {"O", "O", "O"});
    field.step(n);
    QCOMPARE(gridText(field.cells, 0, 0, 11, 11), patternText({
        "............",
        "............",
        "............",
        "............",
        "............",
        ".........OO.",
        "............",
        "............",
        "............",
        "............",
        "............",
        "............",
    }));
}

void TestGeneration::ringCellNeverCountsAndIsCleared()
{
    // Two live field cells and one in the ring above them: the ring cell
    // would complete three neighbours for (1, 5), but only field cells
    // count; it is gone after the step, and so are the two lonely cells.
    Field field;
    const int n = 10;
    placePattern(field.cells, 0, 4, {".O.", "O.O"});
    const int population = field.step(n);
    QCOMPARE(population, 0);
    QCOMPARE(field.counts.at(1, 5), std::uint8_t(2));
    QCOMPARE(field.counts.at(1, 4), std::uint8_t(0));
    QCOMPARE(gridText(field.cells, 0, 3, 2, 7), patternText({".....", ".....", "....."}));
}

void TestGeneration::torusNeighbours_data()
{
    // Live cells of rows and columns 1..n, and the counts the torus gives
    // every field cell, as digits.
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QString>("counts");

    QTest::newRow("one cell is its own eight neighbours") << 1 << QStringLiteral("O") << QStringLiteral("8");
    QTest::newRow("two cells: each neighbour twice or four times")
        << 2 << QStringLiteral("O.\n..") << QStringLiteral("02\n24");
    QTest::newRow("three cells: every other cell once")
        << 3 << QStringLiteral("...\n.O.\n...") << QStringLiteral("111\n101\n111");
    QTest::newRow("corner cell reaches the other three corners")
        << 4 << QStringLiteral("O...\n....\n....\n....") << QStringLiteral("0101\n1101\n0000\n1101");
    QTest::newRow("edges meet") << 5 << QStringLiteral("....O\n.....\n.....\n.....\nO....")
                                << QStringLiteral("21011\n10011\n00000\n11001\n11012");
}

void TestGeneration::torusNeighbours()
{
    QFETCH(int, n);
    QFETCH(QString, cells);
    QFETCH(QString, counts);

    const QStringList rows = cells.split(QLatin1Char('\n'));
    for (const VectorKernel kernel : supportedKernels()) {
        Field field;
        int living = 0;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                const bool alive = rows[r - 1][c - 1] == u'O';
                field.cells.at(r, c) = alive ? csAlive : csEmpty;
                living += alive;
            }
        }
        QCOMPARE(countNeighboursWith(kernel, field.cells, field.counts, n, true), living);
        QStringList found;
        for (int r = 1; r <= n; ++r) {
            QString line;
            for (int c = 1; c <= n; ++c)
                line += QString::number(field.counts.at(r, c));
            found << line;
        }
        const QString actual = found.join(QLatin1Char('\n'));
        QVERIFY2(actual == counts, qPrintable(QStringLiteral("%1 kernel:\n%2").arg(QLatin1String(kernelName(kernel)), actual)));
    }
}

void TestGeneration::torusNeitherReadsNorWritesTheRing()
{
    // Live cells along every edge of the field, and the ring around it full
    // of live cells that a bounded field would count. On the torus they are
    // no neighbours; and the rule pass, under a rule where nothing dies,
    // keeps them and puts nothing of the field into the ring.
    const int n = 12;
    const LifeRule keepAll = *parseRule(QStringLiteral("B3/S012345678"));
    Field withRing;
    for (int i = 0; i <= n + 1; ++i) {
        for (const auto &[r, c] : {std::pair{0, i}, std::pair{n + 1, i}, std::pair{i, 0}, std::pair{i, n + 1}})
            withRing.cells.at(r, c) = csAlive;
    }
    Field withoutRing;
    for (const int i : {1, 4, 5, 6, 12}) {
        for (Field *field : {&withRing, &withoutRing}) {
            field->cells.at(1, i) = csAlive;
            field->cells.at(n, i) = csAlive;
            field->cells.at(i, 1) = csAlive;
            field->cells.at(i, n) = csAlive;
        }
    }
    const TCellGrid ringBefore = withRing.cells;
    countNeighbours(withRing.cells, withRing.counts, n, true);
    countNeighbours(withoutRing.cells, withoutRing.counts, n, true);
    QCOMPARE(firstDifference(withRing.counts, withoutRing.counts), QString());

    // Cells outside the field keep their state.
    applyRules(withRing.cells, withRing.counts, n, keepAll, false);
    applyRules(withoutRing.cells, withoutRing.counts, n, keepAll, false);
    for (int i = 0; i <= n + 1; ++i) {
        for (const auto &[r, c] : {std::pair{0, i}, std::pair{n + 1, i}, std::pair{i, 0}, std::pair{i, n + 1}}) {
            QCOMPARE(withRing.cells.at(r, c), ringBefore.at(r, c));
            QCOMPARE(withoutRing.cells.at(r, c), std::uint8_t(csEmpty));
        }
    }
}

void TestGeneration::cleanUpLeavesTopLeftCornerAlone()
{
    TCellGrid cells{};
    const int m = 30;
    for (int i = -1; i <= 102; ++i) {
        for (int j = -1; j <= 102; ++j)
            cells.at(i, j) = csAlive;
    }
    clearBorderRing(cells, m);
    for (int i = -1; i <= 102; ++i) {
        for (int j = -1; j <= 102; ++j) {
            const bool onRing = (i >= 0 && i <= m + 1 && j >= 0 && j <= m + 1)
                                && (i == 0 || j == 0 || i == m + 1 || j == m + 1);
            const bool cleared = onRing && !(i == 0 && j == 0);
            QVERIFY2(cells.at(i, j) == (cleared ? csEmpty : csAlive),
                     qPrintable(QStringLiteral("cell %1, %2").arg(i).arg(j)));
        }
    }
}

void TestGeneration::obstaclesStayWhileEnvironmentIsOn()
{
    // A tornado square over live cells: its cells stay and never count.
    Field field;
    placePattern(field.cells, 10, 10, {
        "OOOOO",
        "O333O",
        "O333O",
        "O333O",
        "OOOOO",
    });
    for (int i = 0; i < 3; ++i)
        field.step(50, true);
    QCOMPARE(gridText(field.cells, 11, 11, 13, 13), patternText({"333", "333", "333"}));
    // Each tornado cell has up to 5 live neighbours outside it, but
    // obstacles never enter a count.
    Field countOnly;
    placePattern(countOnly.cells, 1, 1, {"333", "3.3", "333"});
    countNeighbours(countOnly.cells, countOnly.counts, 5, false);
    QCOMPARE(countOnly.counts.at(2, 2), std::uint8_t(0));
}

void TestGeneration::obstaclesVanishOrLiveWhenEnvironmentIsOff()
{
    Field field;
    // Column 21 holds three live cells beside the oil at (21, 22); the
    // meltdown at (20, 22) has two live neighbours, which would keep a live
    // cell as it is, and the tornado cells further right have none.
    placePattern(field.cells, 20, 20, {
        ".O4...",
        ".O2333",
        ".O.333",
        "...444",
    });
    field.step(50, false);
    QCOMPARE(gridText(field.cells, 20, 20, 23, 25), patternText({
        "......",
        "OOO...",
        "......",
        "......",
    }));
}

void TestGeneration::obstacleChangeSaysWhatBecameOfThem_data()
{
    QTest::addColumn<bool>("environmentOn");
    QTest::addColumn<bool>("event");
    QTest::addColumn<bool>("torus");
    QTest::addColumn<ObstacleChange>("change");

    QTest::newRow("environment on") << true << false << false << ObstacleChange::Kept;
    QTest::newRow("environment on, torus") << true << false << true << ObstacleChange::Kept;
    QTest::newRow("environment on, oil find") << true << true << false << ObstacleChange::MayHaveChanged;
    QTest::newRow("environment off") << false << false << false << ObstacleChange::Cleared;
    QTest::newRow("environment off, torus") << false << false << true << ObstacleChange::Cleared;
}

void TestGeneration::obstacleChangeSaysWhatBecameOfThem()
{
    // End-state recognition skips looking at obstacles on the word of the
    // generation, so it must never claim more than is true.
    QFETCH(bool, environmentOn);
    QFETCH(bool, event);
    QFETCH(bool, torus);
    QFETCH(ObstacleChange, change);

    const int n = 30;
    RandomSource fill(3);
    Field field;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const std::uint32_t draw = fill.below(20);
            field.cells.at(r, c) = draw == 0 ? std::uint8_t(2 + fill.below(3)) : std::uint8_t(draw % 2);
        }
    }
    const TCellGrid before = field.cells;
    RandomSource random(event ? seedForEvent(EnvironmentEventKind::OilFind, n) : 1);
    const GenerationResult result =
        computeGeneration(field.cells, field.counts, n, StepSettings{LifeRule::conway(), torus, environmentOn}, random);
    QCOMPARE(result.obstacles, change);
    QCOMPARE(bool(result.event), event);

    bool asBefore = true;
    bool none = true;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if ((before.at(r, c) > csAlive || field.cells.at(r, c) > csAlive) && before.at(r, c) != field.cells.at(r, c))
                asBefore = false;
            if (field.cells.at(r, c) > csAlive)
                none = false;
        }
    }
    QCOMPARE(asBefore, change == ObstacleChange::Kept);
    QCOMPARE(none, change == ObstacleChange::Cleared);
}

void TestGeneration::onlyTheFieldTakesPart_data()
{
    // A field of 6 whose grid holds live cells all around it, as a larger
    // field before or a field file leaves them: in the ring, beyond it, and
    // a blinker far outside. A field cell next to the ring would be born
    // if the ring counted.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("torus");

    QTest::newRow("Conway, bounded") << QStringLiteral("B3/S23") << false;
    QTest::newRow("Conway, torus") << QStringLiteral("B3/S23") << true;
    QTest::newRow("B0: nothing is born outside") << QStringLiteral("B0/S8") << false;
    QTest::newRow("every count, torus") << QStringLiteral("B012345678/S012345678") << true;
}

void TestGeneration::onlyTheFieldTakesPart()
{
    QFETCH(QString, rule);
    QFETCH(bool, torus);

    const int n = 6;
    const LifeRule lifeRule = *parseRule(rule);
    Field surrounded;
    for (int r = -1; r <= 102; ++r) {
        for (int c = -1; c <= 102; ++c) {
            if (r < 1 || c < 1 || r > n || c > n)
                surrounded.cells.at(r, c) = (r + c) % 3 == 0 ? csAlive : csEmpty;
        }
    }
    placePattern(surrounded.cells, 40, 40, {"O", "O", "O"});
    placePattern(surrounded.cells, 1, 1, {"O.....", "......", "..OO..", "..OO..", "......", ".....O"});
    Field alone;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c)
            alone.cells.at(r, c) = surrounded.cells.at(r, c);
    }
    const TCellGrid outsideBefore = surrounded.cells;

    for (int generation = 1; generation <= 3; ++generation) {
        RandomSource random(1);
        const StepSettings settings{lifeRule, torus, false};
        const int population = computeGeneration(surrounded.cells, surrounded.counts, n, settings, random).population;
        QCOMPARE(population, computeGeneration(alone.cells, alone.counts, n, settings, random).population);
        QCOMPARE(gridText(surrounded.cells, 1, 1, n, n), gridText(alone.cells, 1, 1, n, n));
        QCOMPARE(countState(alone.cells, csAlive, 1, n), population);
    }
    // Nothing outside the field was born, died or moved.
    for (int r = -1; r <= 102; ++r) {
        for (int c = -1; c <= 102; ++c) {
            if ((r < 1 || c < 1 || r > n || c > n) && surrounded.cells.at(r, c) != outsideBefore.at(r, c))
                QFAIL(qPrintable(QStringLiteral("cell %1, %2 outside the field changed").arg(r).arg(c)));
        }
    }
}

void TestGeneration::rowWisePassesMatchCellByCell_data()
{
    // The environment switch for each of three generations in a row.
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("torus");
    QTest::addColumn<int>("seed");

    QTest::newRow("environment on") << QStringLiteral("+++") << QStringLiteral("B3/S23") << false << 1;
    QTest::newRow("environment off") << QStringLiteral("---") << QStringLiteral("B3/S23") << false << 2;
    QTest::newRow("switched off and on again") << QStringLiteral("+-+") << QStringLiteral("B3/S23") << false << 3;
    QTest::newRow("torus") << QStringLiteral("+-+") << QStringLiteral("B3/S23") << true << 4;
    QTest::newRow("Day & Night") << QStringLiteral("+-+") << QStringLiteral("B3678/S34678") << false << 5;
    QTest::newRow("B0 and S8 on the torus") << QStringLiteral("-+-") << QStringLiteral("B0124/S08") << true << 6;
    QTest::newRow("every count") << QStringLiteral("+--") << QStringLiteral("B012345678/S012345678") << true << 7;
    QTest::newRow("no count") << QStringLiteral("-+-") << QStringLiteral("B/S") << false << 8;
}

void TestGeneration::rowWisePassesMatchCellByCell()
{
    QFETCH(QString, environment);
    QFETCH(QString, rule);
    QFETCH(bool, torus);
    QFETCH(int, seed);

    const LifeRule lifeRule = *parseRule(rule);
    // Every kernel the processor runs and every field size, each from its
    // own random grids; the later generations start from what the passes
    // made of them, ring cleared.
    for (const VectorKernel kernel : supportedKernels()) {
        RandomSource random(static_cast<std::uint64_t>(seed));
        for (int n = 1; n <= 100; ++n) {
            Field rowWise = randomField(random);
            Field cellByCell = rowWise;
            for (int generation = 0; generation < environment.size(); ++generation) {
                const bool environmentOn = environment[generation] == u'+';
                const QString where = QStringLiteral("%1 kernel, n = %2, generation %3, ")
                                          .arg(QLatin1String(kernelName(kernel))).arg(n).arg(generation + 1);

                const int counted = countNeighboursWith(kernel, rowWise.cells, rowWise.counts, n, torus);
                QCOMPARE(counted, reference::countNeighbours(cellByCell.cells, cellByCell.counts, n, torus));
                const QString counts = firstDifference(rowWise.counts, cellByCell.counts);
                QVERIFY2(counts.isEmpty(), qPrintable(where + QStringLiteral("counts at ") + counts));

                std::uint64_t aliveRows[LiveCellRowsWords];
                const int population =
                    applyRulesWith(kernel, rowWise.cells, rowWise.counts, n, lifeRule, environmentOn, aliveRows);
                QCOMPARE(population,
                         reference::applyRules(cellByCell.cells, cellByCell.counts, n, lifeRule, environmentOn));
                const QString cells = firstDifference(rowWise.cells, cellByCell.cells);
                QVERIFY2(cells.isEmpty(), qPrintable(where + QStringLiteral("cells at ") + cells));
                // The live cells the pass wrote as bits, for end-state
                // recognition: the field's rows and columns, nothing beyond.
                for (int r = 1; r <= 100; ++r) {
                    std::uint64_t expected[2] = {0, 0};
                    for (int c = 1; c <= n && r <= n; ++c) {
                        if (cellByCell.cells.at(r, c) == csAlive)
                            expected[(c - 1) / 64] |= std::uint64_t{1} << ((c - 1) % 64);
                    }
                    if (aliveRows[2 * (r - 1)] != expected[0] || aliveRows[2 * (r - 1) + 1] != expected[1])
                        QFAIL(qPrintable(where + QStringLiteral("live-cell bits of row %1").arg(r)));
                }

                clearBorderRing(rowWise.cells, n);
                clearBorderRing(cellByCell.cells, n);
            }
        }
    }
}

void TestGeneration::fastestKernelIsAmongTheSupported()
{
    const std::vector<VectorKernel> &kernels = supportedKernels();
    QCOMPARE(kernels.front(), VectorKernel::Plain);
    QCOMPARE(fastestKernel(), kernels.back());
}

void TestGeneration::soupsFollowConwaysRules_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("percent");
    for (const int n : {1, 2, 3, 7, 50, 99, 100}) {
        for (const int percent : {20, 50, 80})
            QTest::addRow("n=%d %d%%", n, percent) << n << percent;
    }
}

void TestGeneration::soupsFollowConwaysRules()
{
    QFETCH(int, n);
    QFETCH(int, percent);

    RandomSource random(std::uint64_t(n) * 1000 + percent);
    Field field;
    std::vector<char> board(std::size_t(n) * n);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const bool alive = random.below(100) < std::uint32_t(percent);
            board[(r - 1) * n + (c - 1)] = alive;
            field.cells.at(r, c) = alive ? csAlive : csEmpty;
        }
    }

    for (int generation = 1; generation <= 150; ++generation) {
        board = conwayReference(board, n);
        QCOMPARE(field.step(n), int(std::count(board.begin(), board.end(), 1)));
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                if (field.cells.at(r, c) != (board[(r - 1) * n + (c - 1)] ? csAlive : csEmpty)) {
                    QFAIL(qPrintable(QStringLiteral("generation %1, cell %2, %3 differs")
                                         .arg(generation).arg(r).arg(c)));
                }
            }
        }
        // Nothing lives outside the field.
        QCOMPARE(countState(field.cells, csAlive, -1, 102), int(std::count(board.begin(), board.end(), 1)));
    }
}

void TestGeneration::frequentEventsStayInsideTheGrid_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("one cell") << 1;
    QTest::newRow("two cells") << 2;
    QTest::newRow("full size") << 100;
}

void TestGeneration::frequentEventsStayInsideTheGrid()
{
    // An event before every step, centred anywhere on the field, so that
    // the squares reach every edge of the grid many times. The debug build
    // checks every index; the invariants of the ring are checked here.
    QFETCH(int, n);

    RandomSource random(std::uint64_t(n) + 11);
    Field field;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c)
            field.cells.at(r, c) = random.below(2) ? csAlive : csEmpty;
    }
    const EnvironmentEventKind kinds[] = {EnvironmentEventKind::OilFind, EnvironmentEventKind::Tornado,
                                          EnvironmentEventKind::Meltdown};
    for (int step = 0; step < 3000; ++step) {
        const EnvironmentEvent event{kinds[random.below(3)], int(random.below(n)) + 1, int(random.below(n)) + 1};
        applyEnvironmentEvent(field.cells, event);
        const bool environmentOn = step % 500 < 450; // now and then off, clearing the obstacles
        computeGeneration(field.cells, field.counts, n, StepSettings{LifeRule::conway(), false, environmentOn}, random);
        clearBorderRing(field.cells, n);

        for (int i = 0; i <= n + 1; ++i) {
            for (const auto &[r, c] : {std::pair{0, i}, std::pair{n + 1, i}, std::pair{i, 0}, std::pair{i, n + 1}}) {
                if ((r != 0 || c != 0) && field.cells.at(r, c) != csEmpty)
                    QFAIL(qPrintable(QStringLiteral("step %1: ring cell %2, %3 not empty").arg(step).arg(r).arg(c)));
            }
        }
        for (int r = -1; r <= 102; ++r) {
            for (int c = -1; c <= 102; ++c) {
                if (field.cells.at(r, c) > csMeltdown || field.counts.at(r, c) > 8)
                    QFAIL(qPrintable(QStringLiteral("step %1: cell %2, %3 out of range").arg(step).arg(r).arg(c)));
            }
        }
    }
}

void TestGeneration::eventSquaresAndMessages_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("message");

    QTest::newRow("oil find") << int(EnvironmentEventKind::OilFind) << 0 << int(csOil)
                              << QStringLiteral("Es ist ein Ölverkommen entdeckt worden! Das umgebende Gebiet "
                                                "wurde von der \"Shell Group\" gekauft");
    QTest::newRow("tornado") << int(EnvironmentEventKind::Tornado) << 1 << int(csTornado)
                             << QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!");
    QTest::newRow("meltdown") << int(EnvironmentEventKind::Meltdown) << 2 << int(csMeltdown)
                              << QStringLiteral("Der GAU in einem Atomkraftwerk verursachte enorme Schäden!");
}

void TestGeneration::eventSquaresAndMessages()
{
    QFETCH(int, kind);
    QFETCH(int, radius);
    QFETCH(int, state);
    QFETCH(QString, message);

    const auto eventKind = static_cast<EnvironmentEventKind>(kind);
    QCOMPARE(environmentEventMessage(eventKind), message);

    // The whole event runs through the generation: a seeded draw that gives
    // this kind of event, over a fully live field that it overwrites.
    const int n = 20;
    Field field;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c)
            field.cells.at(r, c) = csAlive;
    }
    RandomSource random(seedForEvent(eventKind, n));
    const GenerationResult result = computeGeneration(field.cells, field.counts, n, StepSettings{}, random);
    QVERIFY(result.event.has_value());
    QCOMPARE(int(result.event->kind), kind);
    const int row = result.event->row;
    const int column = result.event->column;
    QVERIFY(row >= 1 && row <= n && column >= 1 && column <= n);

    // The population is that of the new generation, the event's square
    // included.
    QCOMPARE(result.population, countState(field.cells, csAlive, 1, n));
    for (int r = row - radius; r <= row + radius; ++r) {
        for (int c = column - radius; c <= column + radius; ++c)
            QCOMPARE(int(field.cells.at(r, c)), state);
    }
}

void TestGeneration::eventSquaresAtTheCornersStayInTheGrid()
{
    TCellGrid cells{};
    applyEnvironmentEvent(cells, {EnvironmentEventKind::Meltdown, 1, 1});
    applyEnvironmentEvent(cells, {EnvironmentEventKind::Meltdown, 100, 100});
    QCOMPARE(cells.at(-1, -1), std::uint8_t(csMeltdown));
    QCOMPARE(cells.at(3, 3), std::uint8_t(csMeltdown));
    QCOMPARE(cells.at(4, 4), std::uint8_t(csEmpty));
    QCOMPARE(cells.at(102, 102), std::uint8_t(csMeltdown));
    QCOMPARE(cells.at(98, 98), std::uint8_t(csMeltdown));
    QCOMPARE(cells.at(97, 98), std::uint8_t(csEmpty));
    QCOMPARE(countState(cells, csMeltdown, -1, 102), 50);

    // After a step the corner (0, 0) still holds the meltdown, the rest of
    // the ring is empty.
    TCellGrid counts{};
    countNeighbours(cells, counts, 100, false);
    applyRules(cells, counts, 100, LifeRule::conway(), true);
    clearBorderRing(cells, 100);
    QCOMPARE(cells.at(0, 0), std::uint8_t(csMeltdown));
    QCOMPARE(cells.at(0, 1), std::uint8_t(csEmpty));
    QCOMPARE(cells.at(101, 100), std::uint8_t(csEmpty));
}

void TestGeneration::eventsAreRareAndWeighted()
{
    // One event in a thousand generations; oil, tornado and meltdown in the
    // proportion 3 : 2 : 1. The seed is fixed, so the counts are too; the
    // bounds are four standard deviations wide.
    RandomSource random(99);
    int counts[3] = {};
    const int generations = 3000000;
    for (int i = 0; i < generations; ++i) {
        if (const auto event = drawEnvironmentEvent(random, 100))
            ++counts[int(event->kind)];
    }
    const int events = counts[0] + counts[1] + counts[2];
    QVERIFY2(events > 2780 && events < 3220, qPrintable(QString::number(events)));
    QVERIFY2(std::abs(counts[0] - events / 2) < 4 * 28, qPrintable(QString::number(counts[0])));
    QVERIFY2(std::abs(counts[1] - events / 3) < 4 * 26, qPrintable(QString::number(counts[1])));
    QVERIFY2(std::abs(counts[2] - events / 6) < 4 * 21, qPrintable(QString::number(counts[2])));
}

void TestGeneration::environmentOffDrawsNothing()
{
    RandomSource used(5);
    RandomSource untouched(5);
    TCellGrid cells{};
    TCellGrid counts{};
    for (int i = 0; i < 100; ++i)
        computeGeneration(cells, counts, 10, StepSettings{LifeRule::conway(), false, false}, used);
    QCOMPARE(used.below(1u << 31), untouched.below(1u << 31));
}

void TestGeneration::populationReadOuts_data()
{
    QTest::addColumn<int>("population");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("point");
    QTest::addColumn<int>("gauge");

    QTest::newRow("12.5, gauge to even") << 2 << 4 << QStringLiteral("momentan 12,5 % Bevölkerung")
                                         << QStringLiteral("momentan 12.5 % Bevölkerung") << 12;
    QTest::newRow("100/9 with 15 digits") << 1 << 3 << QStringLiteral("momentan 11,1111111111111 % Bevölkerung")
                                          << QStringLiteral("momentan 11.1111111111111 % Bevölkerung") << 11;
    QTest::newRow("4 of 3 x 3") << 4 << 3 << QStringLiteral("momentan 44,4444444444444 % Bevölkerung")
                                << QStringLiteral("momentan 44.4444444444444 % Bevölkerung") << 44;
    QTest::newRow("half of the start field") << 1250 << 50 << QStringLiteral("momentan 50 % Bevölkerung")
                                             << QStringLiteral("momentan 50 % Bevölkerung") << 50;
    QTest::newRow("empty") << 0 << 100 << QStringLiteral("momentan 0 % Bevölkerung")
                           << QStringLiteral("momentan 0 % Bevölkerung") << 0;
    QTest::newRow("full") << 10000 << 100 << QStringLiteral("momentan 100 % Bevölkerung")
                          << QStringLiteral("momentan 100 % Bevölkerung") << 100;
    QTest::newRow("two thirds") << 6 << 3 << QStringLiteral("momentan 66,6666666666667 % Bevölkerung")
                                << QStringLiteral("momentan 66.6666666666667 % Bevölkerung") << 67;
    QTest::newRow("one in 10,000") << 1 << 100 << QStringLiteral("momentan 0,01 % Bevölkerung")
                                   << QStringLiteral("momentan 0.01 % Bevölkerung") << 0;
}

void TestGeneration::populationReadOuts()
{
    QFETCH(int, population);
    QFETCH(int, n);
    QFETCH(QString, comma);
    QFETCH(QString, point);
    QFETCH(int, gauge);

    const double percent = populationPercent(population, n);
    QCOMPARE(populationCaption(percent), forUsersSeparator(comma, point));
    QCOMPARE(gaugePosition(percent), gauge);
}

void TestGeneration::populationReadOutsInEveryLocale_data()
{
    addUsersLocales();
}

void TestGeneration::populationReadOutsInEveryLocale()
{
    QFETCH(QString, locale);
    verifyInLocale(locale, {QStringLiteral("populationReadOuts")});
}

void TestGeneration::generationCountWraps()
{
    QCOMPARE(nextGenerationCount(0), 1);
    QCOMPARE(nextGenerationCount(41), 42);
    QCOMPARE(nextGenerationCount(std::numeric_limits<std::int32_t>::max()), std::numeric_limits<std::int32_t>::min());
}

QTEST_GUILESS_MAIN(TestGeneration)
#include "tst_generation.moc"
