/*
 * Checks a fixed set of library patterns and the operations that turn, mirror, stamp, centre, load
 * and read back a pattern. Cells are written as text in which a dot is empty, O is alive and
 * digits are obstacles. rowsPattern builds a Pattern from such text, and rows or gridText turns
 * the result back into text for comparison. Tests that write to a field start from filledGrid, so
 * cells that were overwritten, cleared or wrongly touched show up against the old contents.
 * Patterns count cells from 0, while the field's own cells start at 1.
 */
#include "gridtext.h"
#include "io/rlefile.h"
#include "patternfiles.h"
#include "sim/field/patternlibrary.h"
#include "sim/field/patternplacement.h"

#include <QTest>

#include <optional>

// The object library, turning and mirroring, and putting patterns onto the field.
class TestPatternLibrary : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data first and then calls the slot with the same name without
    // the ending once per row. Renaming one of the two alone separates the test from its table.
    void objectsHaveTheirStandardShapes_data();
    void objectsHaveTheirStandardShapes();
    void turnsClockwiseAndMirrors();
    void fourTurnsAndTwoMirrorsGiveTheObjectBack();
    void stampsWithTheMiddleCellOnThePointer_data();
    void stampsWithTheMiddleCellOnThePointer();
    void choosesTheFieldForAPatternFromAFile_data();
    void choosesTheFieldForAPatternFromAFile();
    void loadingEmptiesBothGridsFirst();
    void fieldPatternIsRowsAndColumnsOneToN();
};

// Each row gives a button caption and the shape in run-length form: b is a run of dead cells, o of
// live ones, $ ends a row and ! ends the pattern. A count before $ skips rows, so 2$ leaves one
// blank row. Rows shorter than x are filled up with dead cells: the last row of the 5-wide Segler,
// 4o, must equal OOOO. in the library.
void TestPatternLibrary::objectsHaveTheirStandardShapes_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QByteArray>("lifeWikiRle");

    // In the order of the buttons, as LifeWiki gives them.
    QTest::newRow("glider") << "Gleiter" << QByteArray("x = 3, y = 3\nbo$2bo$3o!");
    QTest::newRow("LWSS") << "Segler" << QByteArray("x = 5, y = 4\nbo2bo$o4b$o3bo$4o!");
    QTest::newRow("pulsar") << "Pulsar"
                            << QByteArray("x = 13, y = 13\n2b3o3b3o2b2$o4bobo4bo$o4bobo4bo$o4bobo4bo$2b3o3b3o2b2$"
                                          "2b3o3b3o2b$o4bobo4bo$o4bobo4bo$o4bobo4bo2$2b3o3b3o!");
    QTest::newRow("Gosper glider gun")
        << "Gleiterkanone"
        << QByteArray("x = 36, y = 9\n24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8bo3bob2o4bobo$"
                      "10bo5bo7bo$11bo3bo$12b2o!");
    QTest::newRow("R-pentomino") << "R-Pentomino" << QByteArray("x = 3, y = 3\nb2o$2o$bo!");
    QTest::newRow("acorn") << "Eichel" << QByteArray("x = 7, y = 3\nbo5b$3bo3b$2o2b3o!");
    QTest::newRow("diehard") << "Diehard" << QByteArray("x = 8, y = 3\n6bob$2o6b$bo3b3o!");
}

void TestPatternLibrary::objectsHaveTheirStandardShapes()
{
    QFETCH(QString, caption);
    QFETCH(QByteArray, lifeWikiRle);

    // The rows of the table are in the order of the buttons.
    static const QStringList order{"Gleiter", "Segler", "Pulsar", "Gleiterkanone", "R-Pentomino", "Eichel",
                                   "Diehard"};
    // Comparing the sizes first keeps the index below inside the library. A caption used in the
    // table must also stand in the list above, as the position found there is used directly.
    QCOMPARE(patternLibrary().size(), std::size_t(order.size()));
    const qsizetype index = order.indexOf(caption);
    QCOMPARE(patternLibrary()[index].caption, caption);
    // Just the cells are compared; a name or comment that the reader sets plays no part.
    QCOMPARE(patternLibrary()[index].pattern.rows(), readRle(lifeWikiRle, QStringLiteral("lifewiki.rle")).pattern.rows());
}

void TestPatternLibrary::turnsClockwiseAndMirrors()
{
    // A clockwise turn reads each column from the bottom up as a new row. Column 0 of the glider
    // is O, dot, dot from below and becomes the first row, O.. in the result.
    const Pattern glider = rowsPattern({".O.", "..O", "OOO"});
    QCOMPARE(glider.rotatedClockwise().rows(), (QStringList{"O..", "O.O", "OO."}));
    QCOMPARE(glider.mirrored().rows(), (QStringList{".O.", "O..", "OOO"}));

    // A pattern that is not square shows that width and height change places, 3 by 2 becoming 2 by
    // 3, and the digits show that obstacle states move along with their cells.
    const Pattern corner = rowsPattern({"O2.", "..3"});
    QCOMPARE(corner.rotatedClockwise().rows(), (QStringList{".O", ".2", "3."}));
    QCOMPARE(corner.mirrored().rows(), (QStringList{".2O", "3.."}));
    QCOMPARE(corner.rotatedClockwise().width(), 2);
    QCOMPARE(corner.rotatedClockwise().height(), 3);
}

void TestPatternLibrary::fourTurnsAndTwoMirrorsGiveTheObjectBack()
{
    for (const LibraryObject &object : patternLibrary()) {
        const Pattern &p = object.pattern;
        const Pattern once = p.rotatedClockwise();
        // A turned pattern of unequal sides has another shape and so must differ. Square ones are
        // excused because a symmetric object such as the pulsar looks the same after a quarter
        // turn.
        QVERIFY(p.width() == p.height() || !(once == p));
        QCOMPARE(once.rotatedClockwise().rotatedClockwise().rotatedClockwise(), p);
        QCOMPARE(p.mirrored().mirrored(), p);
        // Mirroring and turning twice is mirroring top to bottom.
        Pattern upsideDown = p;
        // The copy supplies the size, and the loop then overwrites each cell. Mirroring sends
        // column c to width - 1 - c and two turns reverse both rows and columns, so the columns
        // cancel out and just row r to height - 1 - r remains.
        for (int r = 0; r < p.height(); ++r) {
            for (int c = 0; c < p.width(); ++c)
                upsideDown.set(p.height() - 1 - r, c, p.at(r, c));
        }
        QCOMPARE(p.mirrored().rotatedClockwise().rotatedClockwise(), upsideDown);
        QCOMPARE(once.liveCells(), p.liveCells());
    }
}

// The pattern's top-left cell belongs at row - height div 2 and column - width div 2, and whatever
// falls outside 1 to n is cut off. The columns top, left and expected describe what is left after
// cutting; an empty expected list means that the grid must stay as it was.
void TestPatternLibrary::stampsWithTheMiddleCellOnThePointer_data()
{
    QTest::addColumn<QStringList>("pattern");
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    // The rectangle of the grid that may change and what it must hold.
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<QStringList>("expected");

    const QStringList glider{".O.", "..O", "OOO"};
    QTest::newRow("glider in the middle") << glider << 10 << 5 << 5 << 4 << 4 << glider;
    QTest::newRow("even sizes: row h div 2, column w div 2")
        << QStringList{".O..O", "O....", "O...O", "OOOO."} << 20 << 10 << 10 << 8 << 8
        << QStringList{".O..O", "O....", "O...O", "OOOO."};
    // The box would start at 0, 0, so its first row and column are lost and the lower right 2 by 2
    // cells of the glider remain.
    QTest::newRow("top-left corner cuts the box") << glider << 10 << 1 << 1 << 1 << 1
                                                  << QStringList{".O", "OO"};
    QTest::newRow("bottom-right corner stops at n") << glider << 10 << 10 << 10 << 9 << 9
                                                    << QStringList{".O", ".."};
    // With the pointer in row 0 the box covers rows -1 to 1, which leaves the glider's last row in
    // row 1.
    QTest::newRow("pointer on the ring") << glider << 10 << 0 << 5 << 1 << 4 << QStringList{"OOO"};
    QTest::newRow("pointer past the largest field")
        << glider << 100 << 101 << 101 << 100 << 100 << QStringList{"."};
    // The box starts at 254, 254, far beyond the field, so nothing is written and the count is 0.
    QTest::newRow("address bytes wrapped round") << glider << 100 << 255 << 255 << 1 << 1 << QStringList();
    // A size of 130 is treated as 100: the box starts at 99, 99 and two rows and columns fit.
    QTest::newRow("field size above the largest")
        << glider << 130 << 100 << 100 << 99 << 99 << QStringList{".O", ".."};
    QTest::newRow("a one-cell field: the glider's middle is empty")
        << glider << 1 << 1 << 1 << 1 << 1 << QStringList{"."};
    // The pattern is 36 wide, so its left edge is 10 - 18 = -8. Its first nine columns fall on -8
    // to 0 and are cut, and the other 27 land on columns 1 to 27.
    QTest::newRow("gun across the left edge")
        << rowsPattern({"O.................................OO", "OOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOOO"}).rows() << 50 << 3
        << 10 << 2 << 1 << QStringList{".........................OO", "OOOOOOOOOOOOOOOOOOOOOOOOOOO"};
}

void TestPatternLibrary::stampsWithTheMiddleCellOnThePointer()
{
    QFETCH(QStringList, pattern);
    QFETCH(int, cellsPerRow);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(QStringList, expected);

    const TCellGrid before = filledGrid();
    TCellGrid cells = before;
    const int written = stampPattern(cells, rowsPattern(pattern), TCellAddress{std::uint8_t(row), std::uint8_t(column)},
                                     cellsPerRow);
    const int height = int(expected.size());
    const int width = expected.isEmpty() ? 0 : int(expected[0].size());
    // The count includes dead cells: a pattern's empty cells overwrite the field too, which the
    // text comparison below confirms.
    QCOMPARE(written, width * height);
    if (height > 0)
        QCOMPARE(gridText(cells, top, left, top + height - 1, left + width - 1), expected.join(QLatin1Char('\n')));
    // Goes from First to Last, so the ring around the field is checked as well as its cells.
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c) {
            const bool inside = r >= top && r < top + height && c >= left && c < left + width;
            if (!inside && cells.at(r, c) != before.at(r, c))
                QFAIL(qPrintable(QStringLiteral("cell %1, %2 changed").arg(r).arg(c)));
        }
    }
}

// A size from the file comes first, then the typed one, and failing both the longer side of the
// pattern. A typed size that is too small grows to that side. Top and left are (size - side) div 2
// + 1: 2 rows in a field of 7 give 5 div 2 + 1 = 3.
void TestPatternLibrary::choosesTheFieldForAPatternFromAFile_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("sizeFromFile"); // 0: none
    QTest::addColumn<QString>("fieldSizeText");
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");

    QTest::newRow("fits in the typed size") << 3 << 3 << 0 << "50" << 50 << 24 << 24;
    QTest::newRow("odd margins round down") << 4 << 2 << 0 << "7" << 7 << 3 << 2;
    QTest::newRow("exactly the typed size") << 20 << 5 << 0 << "20" << 20 << 8 << 1;
    // The width of 36 replaces the typed 20, and the 9 rows start at 27 div 2 + 1 = 14.
    QTest::newRow("too large for the typed size") << 36 << 9 << 0 << "20" << 36 << 14 << 1;
    QTest::newRow("typed size above 100 means 100") << 3 << 3 << 0 << "150" << 100 << 49 << 49;
    QTest::newRow("negative typed size means 100") << 3 << 3 << 0 << "-5" << 100 << 49 << 49;
    QTest::newRow("hexadecimal typed size") << 3 << 3 << 0 << "$10" << 16 << 7 << 7;
    QTest::newRow("typed 0 is no size") << 3 << 5 << 0 << "0" << 5 << 1 << 2;
    QTest::newRow("typed text is no size") << 5 << 3 << 0 << "abc" << 5 << 2 << 1;
    QTest::newRow("empty edit is no size") << 2 << 1 << 0 << "" << 2 << 1 << 1;
    QTest::newRow("the file's field wins") << 3 << 3 << 5 << "50" << 5 << 2 << 2;
    QTest::newRow("the file's field even if the edit is bad") << 1 << 1 << 100 << "x" << 100 << 50 << 50;
    QTest::newRow("the largest pattern") << 100 << 100 << 0 << "50" << 100 << 1 << 1;
}

void TestPatternLibrary::choosesTheFieldForAPatternFromAFile()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, sizeFromFile);
    QFETCH(QString, fieldSizeText);
    QFETCH(int, cellsPerRow);
    QFETCH(int, top);
    QFETCH(int, left);

    // The table writes 0 for a file without a field size, which has to reach the function as an
    // empty optional and not as a size of 0.
    const PatternPlacement placement = placePatternField(
        width, height, sizeFromFile > 0 ? std::optional<int>(sizeFromFile) : std::nullopt, fieldSizeText);
    QCOMPARE(placement, (PatternPlacement{cellsPerRow, top, left}));
}

void TestPatternLibrary::loadingEmptiesBothGridsFirst()
{
    TCellGrid cells = filledGrid();
    TCellGrid counts = filledGrid();
    const Pattern pattern = rowsPattern({"O.2", "..O"});
    // The placement means size 6 with the pattern's corner at row 3, column 2. Both grids are full
    // beforehand, so the whole-grid counts below fail if old live or oil cells survive or the
    // second grid is not zeroed.
    loadPatternIntoField(cells, counts, pattern, PatternPlacement{6, 3, 2});

    QCOMPARE(gridText(cells, 3, 2, 4, 4), QStringLiteral("O.2\n..O"));
    QCOMPARE(countState(cells, csAlive, TCellGrid::First, TCellGrid::Last), 2);
    QCOMPARE(countState(cells, csOil, TCellGrid::First, TCellGrid::Last), 1);
    QCOMPARE(countState(counts, 0, TCellGrid::First, TCellGrid::Last), TCellGrid::Stride * TCellGrid::Stride);
}

void TestPatternLibrary::fieldPatternIsRowsAndColumnsOneToN()
{
    TCellGrid cells = filledGrid();
    placePattern(cells, 1, 1, {"O.3", "..O", "4.."});
    QCOMPARE(fieldPattern(cells, 3).rows(), (QStringList{"O.3", "..O", "4.."}));
    QCOMPARE(fieldPattern(cells, 100).width(), 100);
    // Cell 99, 99 of the pattern is cell 100, 100 of the grid, which guards against being off by
    // one at the far corner.
    QCOMPARE(fieldPattern(cells, 100).at(99, 99), cells.at(100, 100));
}

// Nothing here needs a window, so the main function without a GUI is enough. The moc file is
// included because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestPatternLibrary)
#include "tst_patternlibrary.moc"
