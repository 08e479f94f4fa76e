/*
 * Checks the steps of a random fill one by one: turning a percentage into a number of cells,
 * clearing the two grids, and placing live cells. The first and the last get their cases from the
 * _data slots, which Qt Test runs before the slot of the same name. Fixed seeds make a failure
 * repeatable.
 */
#include "gridtext.h"
#include "sim/field/randomfill.h"
#include "sim/field/randomsource.h"

#include <QTest>

// The random fill: how many cells, what is cleared, where cells go.
class TestRandomFill : public QObject
{
    Q_OBJECT

private slots:
    void cellsToPlace_data();
    void cellsToPlace();
    void clearingCoversTheFieldAndTopLeftRing();
    void placesExactlyTheCountInsideTheField_data();
    void placesExactlyTheCountInsideTheField();
    void drawsTheRowBeforeTheColumn();
};

void TestRandomFill::cellsToPlace_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("count");

    QTest::newRow("start values") << 50 << 50 << 1250;
    QTest::newRow("every cell") << 100 << 100 << 10000;
    // Halves go to the even neighbour: 1 x 1 cells at 50 % are 0.5 and give 0, 5 x 5 cells at 6 %
    // are 1.5 and give 2.
    QTest::newRow("0.5 half to even") << 1 << 50 << 0;
    QTest::newRow("0.51") << 1 << 51 << 1;
    QTest::newRow("4.5 half to even") << 3 << 50 << 4;
    QTest::newRow("2.5 half to even") << 5 << 10 << 2;
    QTest::newRow("1.5 half to even") << 5 << 6 << 2;
    QTest::newRow("rate 0") << 100 << 0 << 0;
    QTest::newRow("99 of 100 percent") << 100 << 99 << 9900;
    QTest::newRow("7 at 33 percent") << 7 << 33 << 16; // 16.17
}

void TestRandomFill::cellsToPlace()
{
    QFETCH(int, n);
    QFETCH(int, rate);
    QFETCH(int, count);
    // The :: is needed because the slot of the same name hides the free function. The rate comes
    // first here, unlike in the table.
    QCOMPARE(int(::cellsToPlace(rate, n)), count);
}

void TestRandomFill::clearingCoversTheFieldAndTopLeftRing()
{
    TCellGrid cells;
    TCellGrid counts;
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c) {
            // Row -1 becomes live like the odd rows, since -1 % 2 is -1 and not zero.
            cells.at(r, c) = r % 2 ? csAlive : csOil;
            counts.at(r, c) = 7;
        }
    }
    clearForFill(cells, counts, 3);
    // Rows and columns 0..3 are cleared; -1 and 4 (the far side of the ring)
    // keep their states.
    QCOMPARE(gridText(cells, -1, -1, 4, 4), patternText({"OOOOOO",
                                                         "2....2",
                                                         "O....O",
                                                         "2....2",
                                                         "O....O",
                                                         "222222"}));
    // Rows and columns 0 to 3 are 4 x 4 = 16 counts, now zero; the 7s beyond them must stay.
    QCOMPARE(countState(counts, 0, 0, 3), 16);
    QCOMPARE(counts.at(4, 2), std::uint8_t(7));
    QCOMPARE(counts.at(2, 4), std::uint8_t(7));
    QCOMPARE(counts.at(-1, 0), std::uint8_t(7));
}

void TestRandomFill::placesExactlyTheCountInsideTheField_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("count");

    QTest::newRow("none") << 10 << 0;
    QTest::newRow("some") << 10 << 37;
    QTest::newRow("all of a small field") << 3 << 9;
    QTest::newRow("all of the largest field") << 100 << 10000;
    QTest::newRow("one cell") << 1 << 1;
}

void TestRandomFill::placesExactlyTheCountInsideTheField()
{
    QFETCH(int, n);
    QFETCH(int, count);
    TCellGrid cells{};
    RandomSource random(42);
    placeLiveCells(cells, n, count, random);
    // Equal counts in the field and in the whole grid mean that nothing landed outside 1..n. A
    // position drawn twice must not use up a placement, or the full fields would end below n * n.
    QCOMPARE(countState(cells, csAlive, 1, n), count);
    QCOMPARE(countState(cells, csAlive, TCellGrid::First, TCellGrid::Last), count);
}

void TestRandomFill::drawsTheRowBeforeTheColumn()
{
    // On a 7 x 7 field the first draw of each seed decides where a single
    // cell goes: row from the first number, column from the second.
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        // Repeats the draws made from the same seed below; + 1 moves 0..6 to the field's 1..7.
        RandomSource probe(seed);
        const int row = int(probe.below(7)) + 1;
        const int column = int(probe.below(7)) + 1;
        TCellGrid cells{};
        RandomSource random(seed);
        placeLiveCells(cells, 7, 1, random);
        QVERIFY2(cells.at(row, column) == csAlive, qPrintable(QStringLiteral("seed %1").arg(seed)));
    }
}

QTEST_APPLESS_MAIN(TestRandomFill)
#include "tst_randomfill.moc"
