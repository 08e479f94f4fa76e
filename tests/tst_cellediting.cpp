/*
 * Checks the way from a pointer position to a changed grid: a pixel and a cell size give an index,
 * a row and a column index give an address, and a press at that address writes into a grid.
 * Functions ending in _data supply the table rows for the test of the same name. The tests share
 * no grid, so their order does not matter. An index may lie outside the field or wrap at 256; the
 * press has to ignore such addresses.
 */
#include "gridtext.h"
#include "sim/field/cellediting.h"

#include <QTest>

#include <algorithm>

namespace {

// Compares the whole array and not just the field, so that a stray write into the ring shows as
// well.
bool sameGrid(const TCellGrid &a, const TCellGrid &b)
{
    // sizeof counts bytes, so the end pointer is right only while a cell takes one byte.
    return std::equal(&a.cell[0][0], &a.cell[0][0] + sizeof a.cell, &b.cell[0][0]);
}

} // namespace

// Lets QFETCH and addColumn carry an address as a table value.
Q_DECLARE_METATYPE(TCellAddress)

// Which cell the pointer names and what a left press does to the grid.
class TestCellEditing : public QObject
{
    Q_OBJECT

private slots:
    void cellIndexAtPixel_data();
    void cellIndexAtPixel();
    void rowGoesWithYColumnWithX();
    void noCellWithoutACellSize();
    void readOutShowsColumnFirst();
    void cycle_data();
    void cycle();
    void threePressesCycleBackToEmpty();
    void blinkerOverwritesWhateverItCovers();
    void pressesOutsideTheFieldWriteNothing_data();
    void pressesOutsideTheFieldWriteNothing();
};

// The expected indices follow pixel / cellSize + 1, with the quotient cut toward zero and the sum
// kept in one byte: 499 / 5 + 1 = 100, while 255 + 1 = 256 becomes 0.
void TestCellEditing::cellIndexAtPixel_data()
{
    QTest::addColumn<int>("pixel");
    QTest::addColumn<unsigned>("cellSize");
    QTest::addColumn<int>("index");

    QTest::newRow("first pixel") << 0 << 10u << 1;
    QTest::newRow("last pixel of the first cell") << 9 << 10u << 1;
    QTest::newRow("first pixel of the second cell") << 10 << 10u << 2;
    // The index is not clamped to the field: 460 / 5 + 1 = 93, although n is 91.
    QTest::newRow("n = 91, x = 460, past the 455-pixel field") << 460 << 5u << 93;
    QTest::newRow("n = 20, x = 260") << 260 << 25u << 11;
    QTest::newRow("last pixel of the 500 surface, n = 91") << 499 << 5u << 100;
    QTest::newRow("615 surface, n = 100, x = 612") << 612 << 6u << 103;
    QTest::newRow("cell 255") << 254 * 5 << 5u << 255;
    QTest::newRow("cell 256 wraps to 0") << 255 * 5 << 5u << 0;
    // Left of or above the surface (while a press is held): s - 1 pixels of
    // 1, s pixels of 0, then 255, 254, ...
    QTest::newRow("-1") << -1 << 5u << 1;
    // -4 / 5 is cut to 0 and gives 1, the same as pixels 0 to 4; -5 / 5 = -1 is the first to give
    // 0.
    QTest::newRow("-4, last of the s - 1 pixels of 1") << -4 << 5u << 1;
    QTest::newRow("-5, first 0") << -5 << 5u << 0;
    QTest::newRow("-9, last 0") << -9 << 5u << 0;
    QTest::newRow("-10, first 255") << -10 << 5u << 255;
    QTest::newRow("-14, last 255") << -14 << 5u << 255;
    QTest::newRow("-15, 254") << -15 << 5u << 254;
    QTest::newRow("-25 with s = 25 is 0") << -25 << 25u << 0;
    QTest::newRow("-24 with s = 25 is 1") << -24 << 25u << 1;
    // -1280 / 5 + 1 = -255, which is 1 modulo 256.
    QTest::newRow("far left wraps round to 1") << -1280 << 5u << 1;
    QTest::newRow("cell of 500, pixel -1") << -1 << 500u << 1;
}

void TestCellEditing::cellIndexAtPixel()
{
    QFETCH(int, pixel);
    QFETCH(unsigned, cellSize);
    QFETCH(int, index);
    // The :: is needed because the test method of the same name hides the free function.
    QCOMPARE(int(::cellIndexAtPixel(pixel, cellSize)), index);
}

void TestCellEditing::rowGoesWithYColumnWithX()
{
    // x gives column 260 / 25 + 1 = 11 and y gives row 60 / 25 + 1 = 3, so swapped axes would fail
    // here.
    const auto cell = cellUnderPointer(260, 60, 25);
    QVERIFY(cell.has_value());
    QCOMPARE(int(cell->row), 3);
    QCOMPARE(int(cell->column), 11);
}

void TestCellEditing::noCellWithoutACellSize()
{
    QVERIFY(!cellUnderPointer(0, 0, 0).has_value());
}

void TestCellEditing::readOutShowsColumnFirst()
{
    QCOMPARE(pointerReadOut(TCellAddress{3, 7}), QStringLiteral("7 : 3"));
    // Wrapped indices are shown as they are, without a range check.
    QCOMPARE(pointerReadOut(TCellAddress{255, 0}), QStringLiteral("0 : 255"));
}

void TestCellEditing::cycle_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    QTest::newRow("empty -> alive") << int(csEmpty) << int(csAlive);
    QTest::newRow("alive -> oil") << int(csAlive) << int(csOil);
    QTest::newRow("oil -> empty") << int(csOil) << int(csEmpty);
    // Cycling does not lead to this state or the next, but a press must still clear them.
    QTest::newRow("tornado -> empty") << int(csTornado) << int(csEmpty);
    QTest::newRow("meltdown -> empty") << int(csMeltdown) << int(csEmpty);
}

void TestCellEditing::cycle()
{
    QFETCH(int, before);
    QFETCH(int, after);

    TCellGrid cells{};
    cells.at(4, 6) = static_cast<std::uint8_t>(before);
    // Copied before the press, so it differs from the old grid in the pressed cell alone.
    const TCellGrid expected = [&] {
        TCellGrid copy = cells;
        copy.at(4, 6) = static_cast<std::uint8_t>(after);
        return copy;
    }();
    QVERIFY(applyPress(cells, TCellAddress{4, 6}, false, 100));
    QCOMPARE(int(cells.at(4, 6)), after);
    QVERIFY2(sameGrid(cells, expected), "the press changed another cell");
}

void TestCellEditing::threePressesCycleBackToEmpty()
{
    TCellGrid cells{};
    const TCellAddress cell{2, 3};
    applyPress(cells, cell, false, 100);
    QCOMPARE(gridText(cells, 1, 2, 3, 4), patternText({"...", ".O.", "..."}));
    applyPress(cells, cell, false, 100);
    QCOMPARE(gridText(cells, 1, 2, 3, 4), patternText({"...", ".2.", "..."}));
    applyPress(cells, cell, false, 100);
    QVERIFY(sameGrid(cells, TCellGrid{}));
}

void TestCellEditing::blinkerOverwritesWhateverItCovers()
{
    TCellGrid cells{};
    placePattern(cells, 4, 4, {"343",
                               "424",
                               "232"});
    // The blinker stands upright on rows 4 to 6 of column 5; the printed area has one more row
    // above and below to show an overrun.
    QVERIFY(applyPress(cells, TCellAddress{5, 5}, true, 100));
    QCOMPARE(gridText(cells, 3, 4, 7, 6), patternText({"...",
                                                       "3O3",
                                                       "4O4",
                                                       "2O2",
                                                       "..."}));
    // Pressed again it stays a blinker: blinker mode does not cycle.
    QVERIFY(applyPress(cells, TCellAddress{5, 5}, true, 100));
    QCOMPARE(gridText(cells, 4, 5, 6, 5), patternText({"O", "O", "O"}));
}

void TestCellEditing::pressesOutsideTheFieldWriteNothing_data()
{
    // A field of 20 cells, a press named by the cell it lands on, and the
    // number of cells it makes alive: a blinker on an edge row keeps only
    // its field cells.
    QTest::addColumn<TCellAddress>("cell");
    QTest::addColumn<bool>("blinkerMode");
    QTest::addColumn<int>("written");

    QTest::newRow("cycle, last field cell") << TCellAddress{20, 20} << false << 1;
    QTest::newRow("cycle, strip right of the field") << TCellAddress{5, 21} << false << 0;
    QTest::newRow("cycle, strip below the field") << TCellAddress{21, 5} << false << 0;
    // Row 103 lies past the grid's last index, 102, so it must be turned away before the grid is
    // indexed.
    QTest::newRow("cycle, beyond the grid") << TCellAddress{103, 5} << false << 0;
    QTest::newRow("cycle, 255 from left of the surface") << TCellAddress{255, 3} << false << 0;
    QTest::newRow("cycle, row 0 from above the surface") << TCellAddress{0, 3} << false << 0;
    // The blinker covers rows 0, 1 and 2; row 0 is ring, which leaves two cells.
    QTest::newRow("blinker on the first row loses the ring cell")
        << TCellAddress{1, 10} << true << 2;
    QTest::newRow("blinker on the last row") << TCellAddress{20, 10} << true << 2;
    // Its upper cell would be row 20, inside the field, yet nothing is written: the pressed cell
    // itself must be in the field.
    QTest::newRow("blinker in the strip below") << TCellAddress{21, 10} << true << 0;
    QTest::newRow("blinker on row 255") << TCellAddress{255, 7} << true << 0;
}

// Debug builds assert on any grid index outside -1..102, so an
// out-of-grid write stops the test there.
void TestCellEditing::pressesOutsideTheFieldWriteNothing()
{
    QFETCH(TCellAddress, cell);
    QFETCH(bool, blinkerMode);
    QFETCH(int, written);

    const int n = 20;
    TCellGrid cells{};
    // The return value tells whether the press wrote anything.
    QCOMPARE(applyPress(cells, cell, blinkerMode, n), written > 0);
    QCOMPARE(countState(cells, csAlive, -1, 102), written);
    // Equal counts for the whole grid and for the field prove that no live cell lies outside the
    // field.
    QCOMPARE(countState(cells, csAlive, 1, n), written);
}

QTEST_APPLESS_MAIN(TestCellEditing)
#include "tst_cellediting.moc"
