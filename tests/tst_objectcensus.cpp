#include "gridtext.h"
#include "sim/census/objectcensus.h"
#include "sim/field/pattern.h"
#include "sim/step/generation.h"

#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

Q_DECLARE_METATYPE(CensusKind)
Q_DECLARE_METATYPE(CensusTally)

namespace {

// A field of its own, run without environment events.
struct Field
{
    explicit Field(int cellsPerRow, bool onTorus = false)
        : n(cellsPerRow)
        , torus(onTorus)
    {
        std::memset(cells.cell, 0, sizeof cells.cell);
        std::memset(counts.cell, 0, sizeof counts.cell);
    }

    void place(const Pattern &pattern, int top, int left)
    {
        for (int r = 0; r < pattern.height(); ++r) {
            for (int c = 0; c < pattern.width(); ++c) {
                if (pattern.at(r, c) == csAlive)
                    cells.at(wrap(top + r), wrap(left + c)) = csAlive;
            }
        }
    }

    void run(int generations)
    {
        RandomSource random(1);
        for (int g = 0; g < generations; ++g) {
            computeGeneration(cells, counts, n, {LifeRule::conway(), torus, false}, random);
            clearBorderRing(cells, n);
        }
    }

    std::optional<ObjectCensus> census(int period, const LifeRule &rule = LifeRule::conway()) const
    {
        return takeCensus(cells, n, rule, torus, period);
    }

    std::vector<CensusCell> liveCells() const
    {
        std::vector<CensusCell> live;
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                if (cells.at(r, c) == csAlive)
                    live.push_back({r, c});
            }
        }
        return live;
    }

    // On the torus a pattern may reach over the edge and come in opposite.
    int wrap(int index) const { return torus ? (index - 1 + n) % n + 1 : index; }

    TCellGrid cells;
    TCellGrid counts;
    int n;
    bool torus;
};

Pattern rows(std::initializer_list<const char *> lines)
{
    QStringList list;
    for (const char *line : lines)
        list << QString::fromLatin1(line);
    return Pattern::fromRows(list);
}

// The eight orientations: four quarter turns, each also mirrored.
Pattern oriented(Pattern pattern, int orientation)
{
    if (orientation & 4)
        pattern = pattern.mirrored();
    for (int turn = 0; turn < (orientation & 3); ++turn)
        pattern = pattern.rotatedClockwise();
    return pattern;
}

CensusTally tally(std::initializer_list<std::pair<CensusKind, int>> counts, int otherCells = 0)
{
    CensusTally result;
    for (const auto &[kind, count] : counts)
        result.count[int(kind)] = count;
    result.otherCells = otherCells;
    return result;
}

} // namespace

// The objects of settled fields, grouped by what can act on what during a
// period, and named in every orientation and phase.
class TestObjectCensus : public QObject
{
    Q_OBJECT

private slots:
    void namesEveryObject_data();
    void namesEveryObject();
    void groups_data();
    void groups();
    void severalObjectsOnOneField();
    void edges_data();
    void edges();
    void emptyField();
    void fieldThatDoesNotRepeatHasNoCensus();
    void obstaclesAreNoObjects();
    void censusOnAWorkerKeepsNothingOfAnEarlierField();
    void text_data();
    void text();
};

void TestObjectCensus::namesEveryObject_data()
{
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<CensusKind>("kind");
    QTest::addColumn<int>("phases");
    QTest::addColumn<QString>("name");

    QTest::newRow("block") << rows({"OO", "OO"}) << CensusKind::Block << 1 << "Block";
    QTest::newRow("beehive") << rows({".OO.", "O..O", ".OO."}) << CensusKind::Beehive << 1 << "Bienenstock";
    QTest::newRow("loaf") << rows({".OO.", "O..O", ".O.O", "..O."}) << CensusKind::Loaf << 1 << "Laib";
    QTest::newRow("boat") << rows({"OO.", "O.O", ".O."}) << CensusKind::Boat << 1 << "Boot";
    QTest::newRow("ship") << rows({"OO.", "O.O", ".OO"}) << CensusKind::Ship << 1 << "Schiff";
    QTest::newRow("tub") << rows({".O.", "O.O", ".O."}) << CensusKind::Tub << 1 << "Wanne";
    QTest::newRow("pond") << rows({".OO.", "O..O", "O..O", ".OO."}) << CensusKind::Pond << 1 << "Teich";
    QTest::newRow("long boat") << rows({"OO..", "O.O.", ".O.O", "..O."}) << CensusKind::LongBoat << 1 << "Langboot";
    QTest::newRow("barge") << rows({".O..", "O.O.", ".O.O", "..O."}) << CensusKind::Barge << 1 << "Kahn";
    QTest::newRow("blinker") << rows({"OOO"}) << CensusKind::Blinker << 2 << "Blinker";
    QTest::newRow("toad") << rows({".OOO", "OOO."}) << CensusKind::Toad << 2 << "Kröte";
    QTest::newRow("beacon") << rows({"OO..", "O...", "...O", "..OO"}) << CensusKind::Beacon << 2 << "Leuchtfeuer";
    QTest::newRow("glider") << rows({".O.", "..O", "OOO"}) << CensusKind::Glider << 4 << "Gleiter";
}

void TestObjectCensus::namesEveryObject()
{
    QFETCH(Pattern, pattern);
    QFETCH(CensusKind, kind);
    QFETCH(int, phases);
    QFETCH(QString, name);

    QCOMPARE(censusKindName(kind), name);
    // The glider travels: on a torus of 12 cells it is back after 48
    // generations, and the census sees it anywhere, across the edges too.
    const bool glider = kind == CensusKind::Glider;
    const int n = glider ? 12 : 16;
    const int period = glider ? 4 * n : phases;
    for (int orientation = 0; orientation < 8; ++orientation) {
        for (int phase = 0; phase < (glider ? 4 * n : phases); phase += glider ? 3 : 1) {
            Field field(n, glider);
            field.place(oriented(pattern, orientation), 7, 7);
            field.run(phase);
            const std::optional<ObjectCensus> census = field.census(period);
            const QByteArray where = QByteArray("orientation ") + QByteArray::number(orientation) + " phase "
                                     + QByteArray::number(phase);
            QVERIFY2(census, where);
            QVERIFY2(census->objects.size() == 1, where);
            QVERIFY2(census->objects.front().kind == kind, where);
            QVERIFY2(census->objects.front().cells == field.liveCells(), where);
        }
    }
}

void TestObjectCensus::groups_data()
{
    QTest::addColumn<QStringList>("field"); // '2'..'4' obstacles
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("period");
    QTest::addColumn<CensusTally>("expected");

    const QString conway = QStringLiteral("B3/S23");
    // Blocks one cell apart can act on one another (the cell between them has
    // both among its neighbours); two cells apart they cannot.
    QTest::newRow("two blocks one cell apart") << QStringList{"OO.OO", "OO.OO"} << conway << 1
                                               << tally({{CensusKind::Other, 1}}, 8);
    QTest::newRow("two blocks two cells apart")
        << QStringList{"OO..OO", "OO..OO"} << conway << 1 << tally({{CensusKind::Block, 2}});
    // The cell between them is the lower block's upper right neighbour and
    // the upper block's lower left one.
    QTest::newRow("two blocks one cell apart on the rising diagonal")
        << QStringList{"...OO", "...OO", ".....", "OO...", "OO..."} << conway << 1
        << tally({{CensusKind::Other, 1}}, 8);
    // In its horizontal phase the blinker comes within two cells of the
    // block; in its vertical one it does not.
    QTest::newRow("block and blinker touching in one phase")
        << QStringList{"OO....", "OO....", "......", "...OOO"} << conway << 2 << tally({{CensusKind::Other, 1}}, 7);
    QTest::newRow("block and blinker apart")
        << QStringList{"OO.....", "OO.....", ".......", "....OOO"} << conway << 2
        << tally({{CensusKind::Block, 1}, {CensusKind::Blinker, 1}});
    // Each stays three cells from the other in both phases; only a cell of
    // one phase against one of the other phase comes within two.
    QTest::newRow("two blinkers in antiphase")
        << QStringList{"O.....", "O..OOO", "O....."} << conway << 2 << tally({{CensusKind::Blinker, 2}});
    QTest::newRow("beacon in its phase of two blocks")
        << QStringList{"OO..", "OO..", "..OO", "..OO"} << conway << 2 << tally({{CensusKind::Beacon, 1}});
    QTest::newRow("two beehives sharing no neighbour")
        << QStringList{".OO....OO.", "O..O..O..O", ".OO....OO."} << conway << 1 << tally({{CensusKind::Beehive, 2}});
    // Kok's galaxy three generations on: four spark cells stand alone, more
    // than two cells from any other; they came from the generation before,
    // the last of the period, and belong to the galaxy.
    QTest::newRow("period 8 with lone spark cells")
        << QStringList{"...O..O......", ".......O.....", "........OO...", "..O.OO......O", "..O..O...O...",
                       ".O...O.OOO...", "O...........O", "...OOO.O...O.", "...O...O..O..", "O......OO.O..",
                       "...OO........", ".....O.......", "......O..O..."}
        << conway << 8 << tally({{CensusKind::Other, 1}}, 36);
    // The field's own rule: under Life without death a lone cell stands.
    QTest::newRow("a lone cell under B3/S012345678")
        << QStringList{"O"} << "B3/S012345678" << 1 << tally({{CensusKind::Other, 1}}, 1);
    // The oil cell stays, and no cell is born in its place.
    QTest::newRow("three cells beside an obstacle")
        << QStringList{"OO", "O2"} << conway << 1 << tally({{CensusKind::Other, 1}}, 3);
}

void TestObjectCensus::groups()
{
    QFETCH(QStringList, field);
    QFETCH(QString, rule);
    QFETCH(int, period);
    QFETCH(CensusTally, expected);

    Field grid(20);
    for (int row = 0; row < field.size(); ++row) {
        const QByteArray text = field[row].toLatin1();
        placePattern(grid.cells, 5 + row, 5, {text.constData()});
    }
    const std::optional<ObjectCensus> census = grid.census(period, *parseRule(rule));
    QVERIFY(census);
    QCOMPARE(censusText(census->tally()), censusText(expected));
    QCOMPARE(census->tally(), expected);
}

void TestObjectCensus::severalObjectsOnOneField()
{
    // Each kind at least once, in other orientations, all at least three
    // cells apart in every phase; the glider travels the torus' diagonal
    // without coming near any of them.
    Field field(64, true);
    field.place(rows({"OO", "OO"}), 3, 2);
    field.place(rows({"OO", "OO"}), 3, 8);
    field.place(oriented(rows({".OO.", "O..O", ".OO."}), 1), 3, 14);
    field.place(oriented(rows({".OO.", "O..O", ".O.O", "..O."}), 6), 3, 20);
    field.place(oriented(rows({".OOO", "OOO."}), 5), 3, 28);
    field.place(oriented(rows({"OO.", "O.O", ".O."}), 3), 9, 2);
    field.place(rows({"OOO"}), 10, 8);
    field.place(oriented(rows({"OOO"}), 1), 9, 15);
    field.place(oriented(rows({"OO..", "O...", "...O", "..OO"}), 2), 9, 20);
    field.place(rows({".O..", "O.O.", ".O.O", "..O."}), 9, 26);
    field.place(rows({"OO.", "O.O", ".OO"}), 15, 2);
    field.place(rows({".O.", "O.O", ".O."}), 15, 8);
    field.place(rows({".OO.", "O..O", "O..O", ".OO."}), 15, 14);
    field.place(rows({"OO..", "O.O.", ".O.O", "..O."}), 15, 20);
    field.place(rows({".O.", "..O", "OOO"}), 40, 12);

    // 256 generations: the glider's return; the oscillators have period 2.
    const std::optional<ObjectCensus> census = field.census(256);
    QVERIFY(census);
    QCOMPARE(censusText(census->tally()),
             QStringLiteral("2 × Block, 2 × Blinker, 1 × Bienenstock, 1 × Laib, 1 × Boot, 1 × Schiff, 1 × Wanne, "
                            "1 × Teich, 1 × Langboot, 1 × Kahn, 1 × Kröte, 1 × Leuchtfeuer, 1 × Gleiter"));
    // Row by row from the top-left, each with its own cells.
    QCOMPARE(census->objects.front().cells, (std::vector<CensusCell>{{3, 2}, {3, 3}, {4, 2}, {4, 3}}));
    int cells = 0;
    for (const CensusObject &object : census->objects)
        cells += int(object.cells.size());
    QCOMPARE(cells, int(field.liveCells().size()));
}

void TestObjectCensus::edges_data()
{
    QTest::addColumn<bool>("torus");
    QTest::addColumn<QStringList>("pattern");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("period");
    QTest::addColumn<CensusTally>("expected");

    QTest::newRow("block in the bounded corner")
        << false << QStringList{"OO", "OO"} << 1 << 1 << 1 << tally({{CensusKind::Block, 1}});
    QTest::newRow("block in the far bounded corner")
        << false << QStringList{"OO", "OO"} << 9 << 9 << 1 << tally({{CensusKind::Block, 1}});
    QTest::newRow("blinker along the bounded edge")
        << false << QStringList{".O", ".O", ".O"} << 1 << 1 << 2 << tally({{CensusKind::Blinker, 1}});
    QTest::newRow("beehive across the torus' edge")
        << true << QStringList{".OO.", "O..O", ".OO."} << 1 << 9 << 1 << tally({{CensusKind::Beehive, 1}});
    QTest::newRow("boat across the torus' corner")
        << true << QStringList{"OO.", "O.O", ".O."} << 9 << 9 << 1 << tally({{CensusKind::Boat, 1}});
    QTest::newRow("blinker across the torus' edge")
        << true << QStringList{"O", "O", "O"} << 10 << 4 << 2 << tally({{CensusKind::Blinker, 1}});
    // Opposite edges of a torus are neighbours: these blocks touch.
    QTest::newRow("blocks at opposite torus edges")
        << true << QStringList{"OO.....OO", "OO.....OO"} << 4 << 1 << 1 << tally({{CensusKind::Other, 1}}, 8);
    // Rows 4-5, columns 1-2 and rows 7-8, columns 8-9: one cell apart
    // diagonally, across the seam of columns 10 and 1.
    QTest::newRow("blocks one cell apart across the torus' seam")
        << true << QStringList{"...OO", "...OO", ".....", "OO...", "OO..."} << 4 << 8 << 1
        << tally({{CensusKind::Other, 1}}, 8);
    QTest::newRow("blocks at opposite bounded edges")
        << false << QStringList{"OO.....OO", "OO.....OO"} << 4 << 1 << 1 << tally({{CensusKind::Block, 2}});
}

void TestObjectCensus::edges()
{
    QFETCH(bool, torus);
    QFETCH(QStringList, pattern);
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(int, period);
    QFETCH(CensusTally, expected);

    Field field(10, torus);
    field.place(Pattern::fromRows(pattern), top, left);
    const std::optional<ObjectCensus> census = field.census(period);
    QVERIFY(census);
    QCOMPARE(censusText(census->tally()), censusText(expected));
}

void TestObjectCensus::emptyField()
{
    for (const bool torus : {false, true}) {
        const Field field(7, torus);
        const std::optional<ObjectCensus> census = field.census(1);
        QVERIFY(census);
        QVERIFY(census->objects.empty());
        QCOMPARE(censusText(census->tally()), QStringLiteral("keine Objekte"));
    }
}

void TestObjectCensus::fieldThatDoesNotRepeatHasNoCensus()
{
    // A blinker is not stable, and a glider on a bounded field never comes
    // back.
    Field blinker(10);
    blinker.place(rows({"OOO"}), 5, 4);
    QVERIFY(!blinker.census(1));
    QVERIFY(blinker.census(2));
    Field glider(10);
    glider.place(rows({".O.", "..O", "OOO"}), 2, 2);
    QVERIFY(!glider.census(4));
    QVERIFY(!glider.census(0));
}

void TestObjectCensus::obstaclesAreNoObjects()
{
    // Oil beside a block changes nothing: no object, no cell counted.
    Field field(10);
    placePattern(field.cells, 3, 3, {"OO2", "OO2", "333"});
    const std::optional<ObjectCensus> census = field.census(1);
    QVERIFY(census);
    QCOMPARE(censusText(census->tally()), QStringLiteral("1 × Block"));
    QCOMPARE(census->objects.front().cells.size(), std::size_t(4));
}

void TestObjectCensus::censusOnAWorkerKeepsNothingOfAnEarlierField()
{
    // A census keeps its memory on its thread for the next one. A block in
    // the corner of a field of 20 cells stands where, in a field of 10, the
    // upper blinker's cells are born: what the block's cells were must not
    // tie them to the lower blinker.
    QString later;
    std::thread worker([&later] {
        Field larger(20);
        placePattern(larger.cells, 1, 1, {"OO", "OO"});
        if (!larger.census(1))
            return;
        Field smaller(10);
        placePattern(smaller.cells, 2, 1, {"OOO"});
        placePattern(smaller.cells, 6, 8, {"O", "O", "O"});
        const std::optional<ObjectCensus> census = smaller.census(2);
        later = census ? censusText(census->tally()) : QStringLiteral("keine Wiederholung");
    });
    worker.join();
    QCOMPARE(later, QStringLiteral("2 × Blinker"));
}

void TestObjectCensus::text_data()
{
    QTest::addColumn<CensusTally>("tally");
    QTest::addColumn<QString>("text");

    QTest::newRow("most frequent first, others last")
        << tally({{CensusKind::Beehive, 3}, {CensusKind::Block, 12}, {CensusKind::Blinker, 7}, {CensusKind::Other, 1}},
                 14)
        << "12 × Block, 7 × Blinker, 3 × Bienenstock, 1 × sonstige (14 Zellen)";
    QTest::newRow("equal counts in the order of the kinds")
        << tally({{CensusKind::Glider, 2}, {CensusKind::Toad, 2}}) << "2 × Kröte, 2 × Gleiter";
    QTest::newRow("one other cell") << tally({{CensusKind::Other, 1}}, 1) << "1 × sonstige (1 Zelle)";
    QTest::newRow("nothing") << CensusTally() << "keine Objekte";
}

void TestObjectCensus::text()
{
    QFETCH(CensusTally, tally);
    QFETCH(QString, text);
    QCOMPARE(censusText(tally), text);
}

QTEST_GUILESS_MAIN(TestObjectCensus)
#include "tst_objectcensus.moc"
