/*
 * Checks the rectangle that a selection makes on a field and the commands that clear, mirror, turn
 * or randomly fill its cells. Grids are mostly built from rows of text such as ".O2...", changed
 * by one command and turned back into text for the comparison. Several tests come in pairs: a
 * _data function builds a table, and the slot of the same name fetches one row of it and checks
 * it. Rectangles are written top row, left column, bottom row, right column, counted from 1 with
 * both ends included. Each test builds its own grids, so the tests do not depend on their order.
 */
#include "gridtext.h"
#include "sim/field/fieldselection.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"
#include "sim/field/rectediting.h"

#include <QTest>

#include <functional>
#include <optional>

// addColumn() and QFETCH carry values through Qt's meta-type system, so these types must be
// declared before a test table uses them.
Q_DECLARE_METATYPE(std::optional<CellRect>)
Q_DECLARE_METATYPE(CellRect)

namespace {

// The casts keep the braces from being a narrowing conversion. Rows and columns above 255 would
// wrap round, so the tables stay well below that.
TCellAddress cell(int row, int column)
{
    return {std::uint8_t(row), std::uint8_t(column)};
}

// A 6 x 6 field from six rows of text, the border ring and beyond empty.
TCellGrid field(std::initializer_list<const char *> rows)
{
    TCellGrid grid{};
    // Index 1 is the first row and column of the field; index 0 belongs to the border ring.
    placePattern(grid, 1, 1, rows);
    return grid;
}

// Reads rows and columns 1 to 6 only. A cell written in the border ring would not show up here,
// which is why commands() counts the live cells of the whole grid as well.
QString fieldText(const TCellGrid &grid)
{
    return gridText(grid, 1, 1, 6, 6);
}

// What a selection's command does to a field of n x n cells and a rectangle.
using RectCommand = std::function<bool(TCellGrid &, const CellRect &, int)>;

} // namespace

// Has to stand at global scope, because the macro specialises a Qt template; it cannot move into
// the unnamed namespace above.
Q_DECLARE_METATYPE(RectCommand)

// The selection on the field and what its commands do to the cells.
class TestFieldSelection : public QObject
{
    Q_OBJECT

private slots:
    void rectangle_data();
    void rectangle();
    void extendsFromTheAnchor();
    void commands_data();
    void commands();
    void turnedSelectionFollowsTheTurnedBox_data();
    void turnedSelectionFollowsTheTurnedBox();
    void liveCellsBox_data();
    void liveCellsBox();
    void randomFillStaysInsideWithTheRate_data();
    void randomFillStaysInsideWithTheRate();
    void randomFillOfTheWholeFieldDrawsAsFeldGenerieren();
    void statusText();
};

// The first three rows drag along different diagonals between the same corners and expect one and
// the same rectangle: the corners are sorted by row and by column separately. The field size n is
// given only when the rectangle is asked for, so one selection can be cut differently on different
// fields.
void TestFieldSelection::rectangle_data()
{
    QTest::addColumn<FieldSelection>("selection");
    QTest::addColumn<int>("n");
    QTest::addColumn<std::optional<CellRect>>("rect");

    QTest::newRow("dragged down and right") << FieldSelection(cell(3, 4), cell(9, 15)) << 50
                                            << std::optional(CellRect{3, 4, 9, 15});
    QTest::newRow("dragged up and left") << FieldSelection(cell(9, 15), cell(3, 4)) << 50
                                         << std::optional(CellRect{3, 4, 9, 15});
    QTest::newRow("dragged up and right") << FieldSelection(cell(9, 4), cell(3, 15)) << 50
                                          << std::optional(CellRect{3, 4, 9, 15});
    QTest::newRow("one cell") << FieldSelection(cell(7, 7), cell(7, 7)) << 50 << std::optional(CellRect{7, 7, 7, 7});
    // The corner (60, 70) is cut to (50, 50) on a field of 50, while the start (3, 4) stays.
    QTest::newRow("cut by a smaller field") << FieldSelection(cell(3, 4), cell(60, 70)) << 50
                                            << std::optional(CellRect{3, 4, 50, 50});
    // Rows 30 to 40 have nothing in common with a field of 20, so the result is an empty optional
    // and not a rectangle of size zero.
    QTest::newRow("wholly outside a smaller field") << FieldSelection(cell(30, 30), cell(40, 40)) << 20
                                                    << std::optional<CellRect>();
    QTest::newRow("whole field") << FieldSelection::wholeField(37) << 37 << std::optional(CellRect{1, 1, 37, 37});
    // The size is fixed when the selection is made: 37 stays 37 on a field of 50.
    QTest::newRow("whole field, then a larger one") << FieldSelection::wholeField(37) << 50
                                                    << std::optional(CellRect{1, 1, 37, 37});
    QTest::newRow("of a rectangle") << FieldSelection::of(CellRect{2, 5, 8, 6}) << 10
                                    << std::optional(CellRect{2, 5, 8, 6});
}

void TestFieldSelection::rectangle()
{
    QFETCH(FieldSelection, selection);
    QFETCH(int, n);
    QFETCH(std::optional<CellRect>, rect);
    QCOMPARE(selection.rectOn(n), rect);
}

void TestFieldSelection::extendsFromTheAnchor()
{
    // Shift and the arrows: the cursor's cell before the first move stays.
    FieldSelection selection(cell(5, 5), cell(5, 5));
    selection.extendTo(cell(5, 6));
    selection.extendTo(cell(6, 6));
    QCOMPARE(selection.rectOn(10), std::optional(CellRect{5, 5, 6, 6}));
    // The moving corner is replaced, not added: going from (6, 6) to (4, 3) drops row 6 and column
    // 6 again, and the anchor (5, 5) becomes the bottom right corner.
    selection.extendTo(cell(4, 3));
    QCOMPARE(selection.rectOn(10), std::optional(CellRect{4, 3, 5, 5}));
    QCOMPARE(selection.anchor(), cell(5, 5));
}

// Each row gives a command, its rectangle, the field before and after, and the command's return
// value, which is true only if a cell changed. Rows that expect false use the same text for before
// and after.
void TestFieldSelection::commands_data()
{
    QTest::addColumn<RectCommand>("command");
    QTest::addColumn<CellRect>("rect");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("changed");

    const QString start = patternText({"O....O",
                                       ".OOO..",
                                       ".O2...",
                                       "..O...",
                                       "......",
                                       "O....O"});
    // The wrappers give the commands one signature. Clearing inside and mirroring need no field
    // size, and turning returns a structure of which only the changed flag counts here; its
    // rectangle is tested further down.
    const RectCommand clear = [](TCellGrid &g, const CellRect &r, int) { return clearInside(g, r); };
    const RectCommand outside = [](TCellGrid &g, const CellRect &r, int n) { return clearOutside(g, r, n); };
    const RectCommand mirror = [](TCellGrid &g, const CellRect &r, int) { return mirrorInside(g, r); };
    const RectCommand turn = [](TCellGrid &g, const CellRect &r, int n) { return turnInside(g, r, n).changed; };

    QTest::newRow("clear, obstacles too") << clear << CellRect{2, 2, 4, 4} << start
                                          << patternText({"O....O",
                                                          "......",
                                                          "......",
                                                          "......",
                                                          "......",
                                                          "O....O"})
                                          << true;
    QTest::newRow("clear an empty part") << clear << CellRect{5, 2, 5, 5} << start << start << false;
    QTest::newRow("clear outside") << outside << CellRect{2, 2, 4, 4} << start
                                   << patternText({"......",
                                                   ".OOO..",
                                                   ".O2...",
                                                   "..O...",
                                                   "......",
                                                   "......"})
                                   << true;
    QTest::newRow("clear outside the whole field") << outside << CellRect{1, 1, 6, 6} << start << start << false;
    // Only row 3 of the box is not symmetric: its columns 2 to 4 read "O2." and become ".2O". The
    // obstacle is in the middle column and stays.
    QTest::newRow("mirror") << mirror << CellRect{2, 2, 4, 4} << start
                            << patternText({"O....O",
                                            ".OOO..",
                                            "..2O..",
                                            "..O...",
                                            "......",
                                            "O....O"})
                            << true;
    QTest::newRow("mirror what is symmetric") << mirror << CellRect{1, 1, 1, 6} << start << start << false;
    // The 3 x 3 box turns about its middle cell (3, 3): its left column,
    // read upwards, becomes its top row.
    QTest::newRow("turn a square") << turn << CellRect{2, 2, 4, 4} << start
                                   << patternText({"O....O",
                                                   "..OO..",
                                                   ".O2O..",
                                                   "...O..",
                                                   "......",
                                                   "O....O"})
                                   << true;
    // 2 wide, 3 high at rows 2..4, columns 2..3: middle (3, 3); turned it is
    // 3 wide and 2 high with its middle (row 1, column 1 of the box) on it.
    QTest::newRow("turn an upright box") << turn << CellRect{2, 2, 4, 3} << start
                                         << patternText({"O....O",
                                                         "..OO..",
                                                         ".O2O..",
                                                         "......",
                                                         "......",
                                                         "O....O"})
                                         << true;
    // A 1 x 4 row at the bottom edge turns upright about (6, 5): its live
    // cell would go to row 7, below the field, and is lost.
    QTest::newRow("turn at the edge loses cells") << turn << CellRect{6, 3, 6, 6} << start
                                                  << patternText({"O....O",
                                                                  ".OOO..",
                                                                  ".O2...",
                                                                  "..O...",
                                                                  "......",
                                                                  "O....."})
                                                  << true;
}

// The command runs once, inside the first comparison, so the text and the counts after it see the
// changed grid. The 6 is the field size that the tables assume.
void TestFieldSelection::commands()
{
    QFETCH(RectCommand, command);
    QFETCH(CellRect, rect);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, changed);
    TCellGrid grid = field({});
    const QStringList rows = before.split(QLatin1Char('\n'));
    // The rows are known only at run time and placePattern() takes an initializer list, so they
    // are placed one at a time, list index 0 going to field row 1.
    for (int r = 0; r < rows.size(); ++r)
        placePattern(grid, r + 1, 1, {qPrintable(rows[r])});
    QCOMPARE(command(grid, rect, 6), changed);
    QCOMPARE(fieldText(grid), after);
    // Nothing beyond the field is written.
    QCOMPARE(countState(grid, csAlive, TCellGrid::First, TCellGrid::Last), countState(grid, csAlive, 1, 6));
}

void TestFieldSelection::turnedSelectionFollowsTheTurnedBox_data()
{
    QTest::addColumn<CellRect>("rect");
    QTest::addColumn<CellRect>("turned");

    QTest::newRow("square stays") << CellRect{2, 2, 4, 4} << CellRect{2, 2, 4, 4};
    // The middle (3, 3) is kept: 3 wide gives columns 2 to 4, and 2 high with its second row on
    // row 3 gives rows 2 to 3.
    QTest::newRow("upright becomes flat") << CellRect{2, 2, 4, 3} << CellRect{2, 2, 3, 4};
    // Turned about (6, 5), the row of four would cover rows 4 to 7 of column 5. Row 7 is outside
    // the field, so the returned rectangle ends at row 6.
    QTest::newRow("cut at the edge") << CellRect{6, 3, 6, 6} << CellRect{4, 5, 6, 5};
}

void TestFieldSelection::turnedSelectionFollowsTheTurnedBox()
{
    QFETCH(CellRect, rect);
    QFETCH(CellRect, turned);
    TCellGrid grid = field({"OOOOOO", "OOOOOO", "OOOOOO", "OOOOOO", "OOOOOO", "OOOOOO"});
    QCOMPARE(turnInside(grid, rect, 6).rect, turned);
}

void TestFieldSelection::liveCellsBox_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QStringList>("box");

    // Live cells lie in rows 2 to 4 and columns 2 to 4, so a 3 x 3 box remains.
    QTest::newRow("margins go") << QStringList{".....", "..O..", "...O.", ".OOO.", "....."}
                                << QStringList{".O.", "..O", "OOO"};
    // Obstacles neither widen the box nor stay in it: the live cells span rows 1 to 2 and columns
    // 2 to 3, and the 2, 3 and 4 lie outside.
    QTest::newRow("obstacles go") << QStringList{"2O..", "..O3", "4..."} << QStringList{"O.", ".O"};
    QTest::newRow("one cell") << QStringList{"...", ".O.", "..."} << QStringList{"O"};
    QTest::newRow("no live cell") << QStringList{"..2", "..."} << QStringList{};
}

void TestFieldSelection::liveCellsBox()
{
    QFETCH(QStringList, cells);
    QFETCH(QStringList, box);
    // The leading colons are needed, since the test slot of the same name hides the free function
    // here.
    QCOMPARE(::liveCellsBox(Pattern::fromRows(cells)).rows(), box);
}

void TestFieldSelection::randomFillStaysInsideWithTheRate_data()
{
    QTest::addColumn<CellRect>("rect");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("live");

    // Columns 4 to 15 and rows 3 to 9 make 12 x 7 = 84 cells, half of which is 42. The count is
    // exact and not an average over random draws.
    QTest::newRow("half of 12 x 7") << CellRect{3, 4, 9, 15} << 50 << 42;
    QTest::newRow("none") << CellRect{3, 4, 9, 15} << 0 << 0;
    QTest::newRow("all") << CellRect{1, 1, 2, 100} << 100 << 200;
    // Half of one cell is 0.5, which rounds to the even neighbour 0 and not up to 1.
    QTest::newRow("one cell at 50 %, half to even") << CellRect{5, 5, 5, 5} << 50 << 0;
}

void TestFieldSelection::randomFillStaysInsideWithTheRate()
{
    QFETCH(CellRect, rect);
    QFETCH(int, rate);
    QFETCH(int, live);
    TCellGrid grid{};
    // Full of obstacles, which the fill empties inside the rectangle only.
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c)
            grid.at(r, c) = csOil;
    }
    RandomSource random(7);
    fillInsideAtRandom(grid, rect, rate, random);
    QCOMPARE(liveCellsIn(grid, rect), live);
    QCOMPARE(countState(grid, csAlive, TCellGrid::First, TCellGrid::Last), live);
    // Cells of the rectangle that get no life lose their oil too, so the rate does not matter
    // here: for 12 x 7, 10000 - 84 = 9916 cells keep it.
    QCOMPARE(countState(grid, csOil, 1, 100), 100 * 100 - rect.width() * rect.height());
}

// Two sources with the same seed give the same numbers, so equal grids mean that both functions
// use them in the same way. An extra draw or another order of cells in one of them would make the
// pictures differ. The text runs from 0 to 31 to take in the border ring round the 30 x 30 field.
void TestFieldSelection::randomFillOfTheWholeFieldDrawsAsFeldGenerieren()
{
    TCellGrid filled{};
    RandomSource fillRandom(1234);
    fillInsideAtRandom(filled, CellRect{1, 1, 30, 30}, 37, fillRandom);
    TCellGrid generated{};
    RandomSource generateRandom(1234);
    placeLiveCells(generated, 30, cellsToPlace(37, 30), generateRandom);
    QCOMPARE(gridText(filled, 0, 0, 31, 31), gridText(generated, 0, 0, 31, 31));
}

void TestFieldSelection::statusText()
{
    // The width comes first: columns 4 to 15 are 12, rows 3 to 9 are 7.
    QCOMPARE(selectionStatusText(CellRect{3, 4, 9, 15}, 23), QStringLiteral("Auswahl 12 × 7, 23 Lebewesen"));
    QCOMPARE(selectionStatusText(CellRect{1, 1, 100, 100}, 10000), QStringLiteral("Auswahl 100 × 100, 10000 Lebewesen"));
}

// No application object is made, so tests added here must not use widgets or an event loop.
QTEST_APPLESS_MAIN(TestFieldSelection)
#include "tst_fieldselection.moc"
