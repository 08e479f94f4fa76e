/*
 * Takes the census of small fields built from text patterns and compares the end state, the
 * generations looked ahead and the objects found with expected values. fieldOf turns a list of
 * placed patterns into a grid; the table methods supply such lists and the tests of the same name
 * fetch them row by row, so column names and types have to agree in both. The last test compares
 * the grid's text before and after a census instead.
 */
#include "gridtext.h"
#include "sim/census/fieldcensus.h"

#include <QTest>

// The census of a field as it stands, looked ahead on copies.
class TestFieldCensus : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs a slot ending in _data before the test of the same name, so the two have to be
    // renamed together.
    void census_data();
    void census();
    void objectsAreNamedWhere_data();
    void objectsAreNamedWhere();
    void fieldIsLeftAlone();
};

namespace {

// One pattern and the cell its top-left character lands on, in the same row and column numbers the
// census reports.
struct Placed
{
    int top;
    int left;
    QStringList rows;
};

// A field with each pattern at its place.
std::unique_ptr<TCellGrid> fieldOf(const std::vector<Placed> &field)
{
    auto cells = std::make_unique<TCellGrid>();
    for (const Placed &placed : field) {
        for (int row = 0; row < placed.rows.size(); ++row) {
            // The bytes stay in a named variable because constData() points into them and has to
            // outlive the call below.
            const QByteArray text = placed.rows[row].toLatin1();
            // The pattern goes in one row at a time: a blinker of three rows at 5, 7 fills 5, 7,
            // then 6, 7 and 7, 7.
            placePattern(*cells, placed.top + row, placed.left, {text.constData()});
        }
    }
    return cells;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Placed>)

void TestFieldCensus::census_data()
{
    QTest::addColumn<std::vector<Placed>>("field");
    QTest::addColumn<bool>("environmentOn");
    QTest::addColumn<int>("limit");
    // The kind travels as an int, so each row casts the enum and the test casts it again before
    // comparing.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("ahead");
    QTest::addColumn<QString>("objects"); // censusText, or empty for none

    const std::vector<Placed> blockAndBlinker = {{2, 2, {"OO", "OO"}}, {5, 7, {"O", "O", "O"}}};
    QTest::newRow("block and blinker, settled") << blockAndBlinker << false << 100 << int(EndStateKind::Periodic)
                                                << 2 << 0 << "1 × Block, 1 × Blinker";
    // The empty corner has exactly three live neighbours and is born, while the other three have
    // two each and survive: a block after one generation.
    QTest::newRow("three cells become a block") << std::vector<Placed>{{2, 2, {"OO", "O."}}} << false << 100
                                                << int(EndStateKind::Stable) << 1 << 1 << "1 × Block";
    // Each cell has a single neighbour and dies, and no empty cell has three, so the next
    // generation is empty.
    QTest::newRow("two cells die out") << std::vector<Placed>{{2, 2, {"O.", ".O"}}} << false << 100
                                       << int(EndStateKind::Extinct) << 0 << 1 << "";
    QTest::newRow("empty") << std::vector<Placed>{} << false << 100 << int(EndStateKind::Extinct) << 0 << 0 << "";
    // With "Umwelt" on, an oil cell beside a block stays and the field is
    // settled; with it off, the oil goes in the next generation.
    const std::vector<Placed> blockBesideOil = {{2, 2, {"OO.2", "OO.."}}};
    QTest::newRow("oil kept with Umwelt") << blockBesideOil << true << 100 << int(EndStateKind::Stable) << 1 << 0
                                          << "1 × Block";
    QTest::newRow("oil gone without Umwelt") << blockBesideOil << false << 100 << int(EndStateKind::Stable) << 1
                                             << 1 << "1 × Block";
    // The limit ends the look ahead before an end state is found; period and generations ahead are
    // then 0 and there are no objects.
    QTest::newRow("R-pentomino not within 50") << std::vector<Placed>{{9, 9, {".OO", "OO.", ".O."}}} << false
                                               << 50 << int(EndStateKind::None) << 0 << 0 << "";
}

void TestFieldCensus::census()
{
    QFETCH(std::vector<Placed>, field);
    QFETCH(bool, environmentOn);
    QFETCH(int, limit);
    QFETCH(int, kind);
    QFETCH(int, period);
    QFETCH(int, ahead);
    QFETCH(QString, objects);
    const std::unique_ptr<TCellGrid> cells = fieldOf(field);
    const FieldCensus census =
        censusOfField(*cells, 20, StepSettings{LifeRule::conway(), false, environmentOn}, limit);
    QCOMPARE(int(census.endState.kind), kind);
    QCOMPARE(census.endState.period, period);
    QCOMPARE(census.generationsAhead, ahead);
    // Generations ahead of 0 is not enough to be settled: the row without an end state has 0 as
    // well, hence the check of the kind.
    QCOMPARE(census.isSettledNow(), kind != int(EndStateKind::None) && ahead == 0);
    // A field without a census counts as empty text, since QString() and "" compare equal.
    QCOMPARE(census.census ? censusText(census.census->tally()) : QString(), objects);
}

// Where the census finds its objects: a field in its end state as it
// stands (an oscillator in the phase it is shown in), one that gets there
// later in the generation the look ahead recognised it in.
void TestFieldCensus::objectsAreNamedWhere_data()
{
    QTest::addColumn<std::vector<Placed>>("field");
    QTest::addColumn<QString>("objects"); // kind, cells, first cell; one an object

    QTest::newRow("upright blinker settled, as it stands")
        << std::vector<Placed>{{5, 7, {"O", "O", "O"}}} << "Blinker 3 (5, 7)";
    // The block is complete after one generation, and by then the upright blinker in column 7 lies
    // flat in row 6, columns 6 to 8, so its first cell is 6, 6.
    QTest::newRow("pre-block and blinker, where recognised")
        << std::vector<Placed>{{2, 2, {"OO", "O."}}, {5, 7, {"O", "O", "O"}}} << "Block 4 (2, 2); Blinker 3 (6, 6)";
    // Four rows of six cells and six rows of four make 48. The other two phases of this oscillator
    // have 56 and 72 cells, so the number also tells which phase was counted. The first live cell
    // is two columns in, at 3, 5.
    QTest::newRow("period 3, as it stands")
        << std::vector<Placed>{{3, 3, {"..OOO...OOO..", ".............", "O....O.O....O", "O....O.O....O",
                                       "O....O.O....O", "..OOO...OOO..", ".............", "..OOO...OOO..",
                                       "O....O.O....O", "O....O.O....O", "O....O.O....O", ".............",
                                       "..OOO...OOO.."}}}
        << "sonstige 48 (3, 5)";
}

void TestFieldCensus::objectsAreNamedWhere()
{
    QFETCH(std::vector<Placed>, field);
    QFETCH(QString, objects);
    const std::unique_ptr<TCellGrid> cells = fieldOf(field);
    const FieldCensus census = censusOfField(*cells, 20, StepSettings{LifeRule::conway(), false, false}, 100);
    // Leaves the test when there is no census, before the loop reads through the optional.
    QVERIFY(census.census);
    QStringList named;
    for (const CensusObject &object : census.census->objects) {
        named << QStringLiteral("%1 %2 (%3, %4)")
                     .arg(censusKindName(object.kind))
                     .arg(object.cells.size())
                     .arg(object.cells.front().row)
                     .arg(object.cells.front().column);
    }
    QCOMPARE(named.join(QStringLiteral("; ")), objects);
}

void TestFieldCensus::fieldIsLeftAlone()
{
    auto cells = std::make_unique<TCellGrid>();
    placePattern(*cells, 9, 9, {".OO", "OO.", ".O."});
    const TCellGrid before = *cells;
    // The R-pentomino keeps changing for many generations, so stepping the caller's grid instead
    // of a copy would show in the text compared below.
    censusOfField(*cells, 20, StepSettings{LifeRule::conway(), true, true}, 2000, 7);
    QCOMPARE(gridText(*cells, -1, -1, 102, 102), gridText(before, -1, -1, 102, 102));
}

QTEST_MAIN(TestFieldCensus)
#include "tst_fieldcensus.moc"
