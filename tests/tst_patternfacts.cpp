/*
 * Runs small patterns through computePatternFacts and compares behaviour, period and the German
 * text made from the facts, row by row. A separate test does this for a glider in the corner of a
 * 100 × 100 box, and another feeds displacements straight to spaceshipSpeedText. Patterns come
 * from the library by caption or are written as rows, with O for a live cell. The tests share no
 * state, so they can run in any order.
 */
#include "sim/census/patternfacts.h"
#include "sim/field/patternlibrary.h"

#include <QTest>

Q_DECLARE_METATYPE(PatternBehaviour)
Q_DECLARE_METATYPE(Pattern)

// What a pattern does when it runs alone, as the pattern library tells it.
class TestPatternFacts : public QObject
{
    Q_OBJECT

private slots:
    void recognisesWhatAPatternDoes_data();
    void recognisesWhatAPatternDoes();
    void aSpaceshipIsKnownOnlyBeforeItReachesTheEdge();
    void speedIsWrittenAsLifeWritesIt_data();
    void speedIsWrittenAsLifeWritesIt();
};

namespace {

// Looks an object up by its caption, not its name, and returns a reference into the library. A
// caption that is not there ends the test program through qFatal, which does not return, so no
// value is needed after it.
const Pattern &libraryPattern(const char *caption)
{
    for (const LibraryObject &object : patternLibrary()) {
        if (object.caption == QLatin1String(caption))
            return object.pattern;
    }
    qFatal("no library object %s", caption);
}

// A 100 x 100 box with a glider in its top-left corner.
Pattern gliderInTheCorner(const QStringList &rows)
{
    Pattern field(100, 100);
    const Pattern glider = Pattern::fromRows(rows);
    for (int row = 0; row < glider.height(); ++row) {
        for (int column = 0; column < glider.width(); ++column)
            field.set(row, column, glider.at(row, column));
    }
    return field;
}

} // namespace

void TestPatternFacts::recognisesWhatAPatternDoes_data()
{
    QTest::addColumn<Pattern>("pattern");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("limit");
    QTest::addColumn<PatternBehaviour>("behaviour");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("text");

    const QString conway = QStringLiteral("B3/S23");
    QTest::newRow("block") << Pattern::fromRows({"OO", "OO"}) << conway << 2000 << PatternBehaviour::Still << 1
                           << "4 Zellen, 2 × 2; still (Periode 1)";
    QTest::newRow("pulsar") << libraryPattern("Pulsar") << conway << 2000 << PatternBehaviour::Oscillator << 3
                            << "48 Zellen, 13 × 13; Oszillator, Periode 3";
    QTest::newRow("glider") << libraryPattern("Gleiter") << conway << 2000 << PatternBehaviour::Spaceship << 4
                            << "5 Zellen, 3 × 3; bewegt sich alle 4 Generationen um (1, 1): c/4 diagonal";
    // This is the glider .O., ..O, OOO turned by 180 degrees: it moves by (-1, -1), while the
    // speed, which takes no sign, stays c/4 diagonal.
    QTest::newRow("glider turned twice") << Pattern::fromRows({"OOO", "O..", ".O."}) << conway << 2000
                                         << PatternBehaviour::Spaceship << 4
                                         << "5 Zellen, 3 × 3; bewegt sich alle 4 Generationen um (-1, -1): c/4 diagonal";
    QTest::newRow("lightweight spaceship")
        << libraryPattern("Segler") << conway << 2000 << PatternBehaviour::Spaceship << 4
        << "9 Zellen, 5 × 4; bewegt sich alle 4 Generationen um (-2, 0): c/2 orthogonal";
    QTest::newRow("Gosper glider gun") << libraryPattern("Gleiterkanone") << conway << 2000 << PatternBehaviour::Gun
                                       << 30 << "36 Zellen, 36 × 9; Kanone, Periode 30: alle 30 Generationen 5 Zellen mehr";
    // Under Seeds two cells on a diagonal give way to the other two of their square.
    QTest::newRow("domino under Seeds") << Pattern::fromRows({"O.", ".O"}) << QStringLiteral("B2/S") << 2000
                                        << PatternBehaviour::Oscillator << 2 << "2 Zellen, 2 × 2; Oszillator, Periode 2";
    // Each of the three live cells has two live neighbours and survives, and the empty fourth cell
    // has three and is born, so the block stands in generation 1. The pattern as given is not yet
    // a block, hence Settles and not Still, with the period 1 of its end state.
    QTest::newRow("block made in one generation")
        << Pattern::fromRows({"OO", "O."}) << conway << 2000 << PatternBehaviour::Settles << 1
        << "3 Zellen, 2 × 2; Endzustand: Stabil seit Generation 1 – 1 × Block";
    QTest::newRow("diehard") << libraryPattern("Diehard") << conway << 2000 << PatternBehaviour::Settles << 0
                             << "7 Zellen, 8 × 3; Endzustand: Ausgestorben in Generation 130";
    // The limit is what this row is about: the R-pentomino is known to settle only at generation
    // 1103, so a run of 100 ends without an end state and with period 0.
    QTest::newRow("R-pentomino within 100 generations")
        << libraryPattern("R-Pentomino") << conway << 100 << PatternBehaviour::Unsettled << 0
        << "5 Zellen, 3 × 3; kein Endzustand in 100 Generationen";
    // Width comes first: Pattern(3, 2) reads 3 × 2 in the text. With no live cell the pattern
    // counts as died out in generation 0.
    QTest::newRow("empty box") << Pattern(3, 2) << conway << 2000 << PatternBehaviour::Settles << 0
                               << "0 Zellen, 3 × 2; Endzustand: Ausgestorben in Generation 0";
}

void TestPatternFacts::recognisesWhatAPatternDoes()
{
    QFETCH(Pattern, pattern);
    QFETCH(QString, rule);
    QFETCH(int, limit);
    QFETCH(PatternBehaviour, behaviour);
    QFETCH(int, period);
    QFETCH(QString, text);

    const PatternFacts facts = computePatternFacts(pattern, parseRule(rule).value(), limit);
    QCOMPARE(facts.behaviour, behaviour);
    QCOMPARE(facts.period, period);
    QCOMPARE(patternFactsText(facts), text);
}

void TestPatternFacts::aSpaceshipIsKnownOnlyBeforeItReachesTheEdge()
{
    // Leaving the corner, the glider is clear of the edge after a period;
    // flying into it, the edge breaks it up before it has its shape again.
    const PatternFacts leaving = computePatternFacts(gliderInTheCorner({".O.", "..O", "OOO"}), LifeRule::conway());
    QCOMPARE(leaving.behaviour, PatternBehaviour::Spaceship);
    // dx counts to the right and dy downwards, so (1, 1) leads away from the top-left corner into
    // the box.
    QCOMPARE(leaving.dx, 1);
    QCOMPARE(leaving.dy, 1);
    const PatternFacts crashing = computePatternFacts(gliderInTheCorner({"OOO", "O..", ".O."}), LifeRule::conway());
    QCOMPARE(crashing.behaviour, PatternBehaviour::Settles);
}

void TestPatternFacts::speedIsWrittenAsLifeWritesIt_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("text");

    QTest::newRow("glider") << 1 << 1 << 4 << "c/4 diagonal";
    QTest::newRow("lightweight spaceship") << -2 << 0 << 4 << "c/2 orthogonal";
    QTest::newRow("copperhead, upwards") << 0 << -1 << 10 << "c/10 orthogonal";
    QTest::newRow("one cell a generation") << 0 << 1 << 1 << "c orthogonal";
    QTest::newRow("reduced fraction") << 2 << 0 << 6 << "c/3 orthogonal";
    QTest::newRow("two cells in five") << 0 << 2 << 5 << "2c/5 orthogonal";
    // Neither straight nor diagonal: the larger of the two distances counts, here 2, over the
    // period 6, and 2/6 is reduced to c/3. The signs of the distances play no part.
    QTest::newRow("knight's move") << 2 << -1 << 6 << "c/3 schräg";
    QTest::newRow("oblique, not reduced") << -2 << 1 << 5 << "2c/5 schräg";
}

void TestPatternFacts::speedIsWrittenAsLifeWritesIt()
{
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, period);
    QFETCH(QString, text);
    QCOMPARE(spaceshipSpeedText(dx, dy, period), text);
}

QTEST_MAIN(TestPatternFacts)
#include "tst_patternfacts.moc"
