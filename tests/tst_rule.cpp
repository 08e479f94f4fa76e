/*
 * Checks Life rules from their text to their effect on the field. Rule texts are parsed into two
 * bit masks and formatted back, or turned down with an exact message; the named and the recent
 * rules are compared as formatted text. For the step itself, nextBoard works as a second,
 * independent calculation: the same random field goes through it and through computeGeneration,
 * and the two must agree after each generation. The program's grid counts rows and columns from 1
 * and keeps a ring of border cells at 0 and n + 1, which the tests clear after each
 * computeGeneration before stepping again.
 */
#include "gridtext.h"
#include "sim/field/randomsource.h"
#include "sim/step/generation.h"
#include "sim/step/recentrules.h"
#include "sim/step/rule.h"

#include <QTest>

#include <algorithm>
#include <vector>

namespace {

// An n x n board, row by row, nonzero where a cell is alive.
using Board = std::vector<char>;

// One generation of a Life-like rule written from scratch, with the rule as
// its two digit strings: beyond the edges every cell is dead, or on the
// torus the opposite edge lies there. It shares no code with the program.
Board nextBoard(const Board &board, int n, const QString &birth, const QString &survival, bool torus)
{
    // The new generation goes into a board of its own, since writing into the old one would change
    // the neighbours of cells still to be counted.
    Board next(board.size());
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            int live = 0;
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dc = -1; dc <= 1; ++dc) {
                    // What is skipped is the offset (0, 0), not the cell it leads to. On a torus
                    // of n = 1 the other eight offsets all lead back to the cell itself, so a live
                    // cell there has eight live neighbours.
                    if (dr == 0 && dc == 0)
                        continue;
                    int rr = r + dr;
                    int cc = c + dc;
                    if (torus) {
                        // Adding n first keeps the left side of % from being negative, as -1 % n
                        // would stay -1 in C++. With n = 5, row -1 becomes 4 and row 5 becomes 0.
                        rr = (rr + n) % n;
                        cc = (cc + n) % n;
                    } else if (rr < 0 || rr >= n || cc < 0 || cc >= n) {
                        continue;
                    }
                    live += board[rr * n + cc] != 0;
                }
            }
            // The count is at most 8 and so always a single digit: with survival "23" and three
            // live neighbours, '3' is found and the cell lives on. An empty string contains no
            // digit, so under "2" and "" every live cell dies. The result is stored as 0 or 1,
            // which lets the caller add up the board to get the population.
            const QString &digits = board[r * n + c] ? survival : birth;
            next[r * n + c] = digits.contains(QChar(u'0' + live));
        }
    }
    return next;
}

// A glider heading down and to the right, with its top left at (1, 1).
void placeGlider(TCellGrid &cells)
{
    placePattern(cells, 1, 1, {".O.", "..O", "OOO"});
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with a partner ending in _data once for
// each row that partner adds. The two are tied by name alone, so they must be renamed together;
// column names and types must also match those in QFETCH.
class TestRule : public QObject
{
    Q_OBJECT

private slots:
    void recentRules_data();
    void recentRules();
    void parsesAndFormats_data();
    void parsesAndFormats();
    void rejectsWithReason_data();
    void rejectsWithReason();
    void namedRules_data();
    void namedRules();
    void stepFollowsTheRule_data();
    void stepFollowsTheRule();
    void obstaclesUnderOtherRules_data();
    void obstaclesUnderOtherRules();
    void gliderCrossesTheTorusEdges();
};

void TestRule::parsesAndFormats_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("formatted");
    QTest::addColumn<int>("birth");
    QTest::addColumn<int>("survival");

    // In the masks bit k stands for k live neighbours: birth with 3 is 1 << 3 = 0x008, survival
    // with 2 or 3 is 0x004 + 0x008 = 0x00C.
    QTest::newRow("Conway") << QStringLiteral("B3/S23") << QStringLiteral("B3/S23") << 0x008 << 0x00C;
    QTest::newRow("HighLife") << QStringLiteral("B36/S23") << QStringLiteral("B36/S23") << 0x048 << 0x00C;
    QTest::newRow("lower case") << QStringLiteral("b36/s23") << QStringLiteral("B36/S23") << 0x048 << 0x00C;
    QTest::newRow("blanks around the parts") << QStringLiteral("  B3 / S23 ") << QStringLiteral("B3/S23") << 0x008
                                             << 0x00C;
    QTest::newRow("blanks after the letters") << QStringLiteral("B 3/S 23") << QStringLiteral("B3/S23") << 0x008
                                              << 0x00C;
    // With letters the parts may come in either order; without them, as in the next row, survival
    // stands before birth. The formatted text puts birth first in both cases.
    QTest::newRow("survival first with letters") << QStringLiteral("S23/B3") << QStringLiteral("B3/S23") << 0x008
                                                 << 0x00C;
    QTest::newRow("older notation, survival first") << QStringLiteral("23/3") << QStringLiteral("B3/S23") << 0x008
                                                    << 0x00C;
    QTest::newRow("no survival") << QStringLiteral("B2/S") << QStringLiteral("B2/S") << 0x004 << 0;
    QTest::newRow("older notation, no survival") << QStringLiteral("/2") << QStringLiteral("B2/S") << 0x004 << 0;
    QTest::newRow("nothing at all") << QStringLiteral("B/S") << QStringLiteral("B/S") << 0 << 0;
    QTest::newRow("digits sorted, repeats merged") << QStringLiteral("B633/S32") << QStringLiteral("B36/S23") << 0x048
                                                   << 0x00C;
    // The two ends of the range: count 0 is bit 0, count 8 is bit 8. The masks therefore need nine
    // bits, and 0x1FF in the next row has them all set.
    QTest::newRow("B0 and S8") << QStringLiteral("B0/S8") << QStringLiteral("B0/S8") << 0x001 << 0x100;
    QTest::newRow("every count") << QStringLiteral("B012345678/S012345678")
                                 << QStringLiteral("B012345678/S012345678") << 0x1FF << 0x1FF;
}

void TestRule::parsesAndFormats()
{
    QFETCH(QString, text);
    QFETCH(QString, formatted);
    QFETCH(int, birth);
    QFETCH(int, survival);

    QString error = QStringLiteral("untouched");
    const std::optional<LifeRule> rule = parseRule(text, &error);
    // A failed QVERIFY leaves the test function, so the lines below can rely on the rule being
    // there.
    QVERIFY(rule.has_value());
    QCOMPARE(int(rule->birth), birth);
    QCOMPARE(int(rule->survival), survival);
    QCOMPARE(formatRule(*rule), formatted);
    // The formatted text reads back as the same rule.
    QCOMPARE(parseRule(formatted), rule);
}

void TestRule::rejectsWithReason_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString nine = QStringLiteral("Die Ziffer 9 ist keine Nachbarzahl (0 bis 8)");
    const QString slash =
        QStringLiteral("Eine Regel hat genau einen Schrägstrich zwischen Geburt und Überleben, etwa B3/S23");
    const QString letters = QStringLiteral("Eine Regel nennt Geburt (B) und Überleben (S), etwa B3/S23");
    // Builds the message for a character that has no place in a rule. It is quoted as typed, so
    // 'x' and 'A' must come back in their own case.
    auto foreign = [](const char *character) {
        return QStringLiteral("Das Zeichen '%1' gehört nicht in eine Regel; erlaubt sind B, S, die Ziffern 0 bis 8 "
                              "und ein Schrägstrich")
            .arg(QLatin1String(character));
    };
    QTest::newRow("nine in birth") << QStringLiteral("B39/S23") << nine;
    QTest::newRow("nine in survival, older notation") << QStringLiteral("239/3") << nine;
    QTest::newRow("empty") << QString() << QStringLiteral("Es ist keine Regel angegeben");
    QTest::newRow("only blanks") << QStringLiteral("   ") << QStringLiteral("Es ist keine Regel angegeben");
    QTest::newRow("no slash") << QStringLiteral("B3S23") << slash;
    // An empty third part is taken for one slash too many, while a third part with a number, as in
    // "B2/S/3" below, names a Generations rule.
    QTest::newRow("two slashes") << QStringLiteral("B3/S23/") << slash;
    QTest::newRow("one letter missing") << QStringLiteral("B3/23") << letters;
    QTest::newRow("birth twice") << QStringLiteral("B3/B23") << letters;
    QTest::newRow("other letter, as typed") << QStringLiteral("x3/S23") << foreign("x");
    QTest::newRow("letter among digits") << QStringLiteral("B3x/S23") << foreign("x");
    QTest::newRow("letter among digits, upper case") << QStringLiteral("B3A/S23") << foreign("A");

    // Rules of other kinds are named as such.
    auto family = [](const char *name) {
        return QStringLiteral("Regeln der Art '%1' kann Cellwright nicht rechnen").arg(QLatin1String(name));
    };
    QTest::newRow("Generations, B/S/n") << QStringLiteral("B2/S/3") << family("Generations");
    QTest::newRow("Generations, older notation") << QStringLiteral("345/2/4") << family("Generations");
    QTest::newRow("Generations, B/S/C") << QStringLiteral("b34/s12/C3") << family("Generations");
    QTest::newRow("WireWorld") << QStringLiteral("WireWorld") << family("WireWorld");
    QTest::newRow("WireWorld, any case") << QStringLiteral(" wireworld ") << family("WireWorld");
    QTest::newRow("Larger than Life") << QStringLiteral("R2,C0,M1,S2..3,B3..3") << family("Larger than Life");
    QTest::newRow("Larger than Life, neighbourhood")
        << QStringLiteral("R5,C0,M1,S34..58,B34..45,NM") << family("Larger than Life");
    // A minus or certain lower-case letters after a digit mark a non-totalistic rule. Other
    // letters, such as the 'x' and the upper-case 'A' above, are reported as foreign characters
    // instead.
    QTest::newRow("non-totalistic, minus") << QStringLiteral("B2-a/S12") << family("nicht-totalistisch");
    QTest::newRow("non-totalistic, letters on both sides")
        << QStringLiteral("B2ae3aeijr/S23-a4itz") << family("nicht-totalistisch");
    QTest::newRow("non-totalistic, older notation") << QStringLiteral("23/3a") << family("nicht-totalistisch");
    // Blanks are accepted around the parts and after the letters, but not between two digits.
    QTest::newRow("blank among digits") << QStringLiteral("B3/S2 3") << foreign(" ");
}

void TestRule::rejectsWithReason()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    QString error;
    QCOMPARE(parseRule(text, &error), std::nullopt);
    QCOMPARE(error, message);
    // Without a place for the message the answer is the same.
    QCOMPARE(parseRule(text), std::nullopt);
}

void TestRule::namedRules_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("notation");

    QTest::newRow("Conway") << QStringLiteral("Conway") << QStringLiteral("B3/S23");
    QTest::newRow("HighLife") << QStringLiteral("HighLife") << QStringLiteral("B36/S23");
    QTest::newRow("Seeds") << QStringLiteral("Seeds") << QStringLiteral("B2/S");
    QTest::newRow("Day & Night") << QStringLiteral("Day & Night") << QStringLiteral("B3678/S34678");
    QTest::newRow("Leben ohne Tod") << QStringLiteral("Leben ohne Tod") << QStringLiteral("B3/S012345678");
    QTest::newRow("2x2") << QStringLiteral("2x2") << QStringLiteral("B36/S125");
    QTest::newRow("Labyrinth") << QStringLiteral("Labyrinth") << QStringLiteral("B3/S12345");
    QTest::newRow("Replikator") << QStringLiteral("Replikator") << QStringLiteral("B1357/S1357");
    QTest::newRow("Morley") << QStringLiteral("Morley") << QStringLiteral("B368/S245");
}

void TestRule::namedRules()
{
    QFETCH(QString, name);
    QFETCH(QString, notation);

    // The leading :: is needed because the test slot of the same name hides the program's function
    // in here.
    const std::vector<NamedRule> &rules = ::namedRules();
    // One for each row of the data above, so that a rule added to the program needs a row there
    // and a new number here.
    QCOMPARE(rules.size(), std::size_t(9));
    QCOMPARE(rules.front().rule, LifeRule::conway());
    const auto named = std::find_if(rules.begin(), rules.end(), [&](const NamedRule &rule) { return rule.name == name; });
    QVERIFY(named != rules.end());
    QCOMPARE(formatRule(named->rule), notation);
    // The way back, from a rule to its name, goes by the masks of the parsed notation. A rule
    // outside the list, as in the next line, has an empty name.
    QCOMPARE(ruleName(*parseRule(notation)), name);
    QCOMPARE(ruleName(*parseRule(QStringLiteral("B0/S8"))), QString());
}

void TestRule::stepFollowsTheRule_data()
{
    QTest::addColumn<QString>("birth");
    QTest::addColumn<QString>("survival");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("torus");

    // The nine named rules, then three with B0, under which dead cells without any live neighbour
    // are born and empty areas fill up.
    const std::pair<const char *, const char *> rules[] = {
        {"3", "23"},        {"36", "23"},  {"2", ""},      {"3678", "34678"}, {"3", "012345678"}, {"36", "125"},
        {"3", "12345"},     {"1357", "1357"}, {"368", "245"}, {"0", "8"},      {"0", ""},          {"0123", "01234"},
    };
    for (const auto &[birth, survival] : rules) {
        // At 1 and 2 the neighbours on the torus fall on the same cells several times over, and
        // each time counts.
        for (const int n : {1, 2, 37, 100}) {
            for (const bool torus : {false, true}) {
                QTest::addRow("B%s/S%s n=%d %s", birth, survival, n, torus ? "torus" : "bounded")
                    << QString::fromLatin1(birth) << QString::fromLatin1(survival) << n << torus;
            }
        }
    }
}

void TestRule::stepFollowsTheRule()
{
    QFETCH(QString, birth);
    QFETCH(QString, survival);
    QFETCH(int, n);
    QFETCH(bool, torus);

    const StepSettings settings{*parseRule(QStringLiteral("B%1/S%2").arg(birth, survival)), torus, false};
    // The seed depends on the size and the kind of edge only, for example 37 * 7 + 1 = 260 for the
    // torus of 37. All rules at one size and edge thus start from the same field, and a failing
    // row can be repeated.
    RandomSource random(std::uint64_t(n) * 7 + torus);
    TCellGrid cells{};
    TCellGrid counts{};
    Board board(std::size_t(n) * n);
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            const bool alive = random.below(2) != 0;
            // The board counts from 0 and the grid from 1, hence the shift by one in both
            // directions.
            board[(r - 1) * n + (c - 1)] = alive;
            cells.at(r, c) = alive ? csAlive : csEmpty;
        }
    }

    for (int generation = 1; generation <= 60; ++generation) {
        board = nextBoard(board, n, birth, survival, torus);
        int living = 0;
        for (const char alive : board)
            living += alive;
        // The population is compared before the ring is cleared, so it has to cover the n x n
        // field alone, whatever the ring holds at that moment.
        QCOMPARE(computeGeneration(cells, counts, n, settings, random).population, living);
        clearBorderRing(cells, n);
        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= n; ++c) {
                // A plain comparison, since a row at n = 100 makes 600,000 of them. QFAIL names
                // the first cell that differs and ends the row; later generations would only carry
                // the difference on.
                if (cells.at(r, c) != (board[(r - 1) * n + (c - 1)] ? csAlive : csEmpty)) {
                    QFAIL(qPrintable(QStringLiteral("generation %1, cell %2, %3 differs")
                                         .arg(generation).arg(r).arg(c)));
                }
            }
        }
        // Running from 0 to n + 1 takes in the four corners as well as the four sides of the ring.
        for (int i = 0; i <= n + 1; ++i) {
            QCOMPARE(cells.at(0, i), std::uint8_t(csEmpty));
            QCOMPARE(cells.at(n + 1, i), std::uint8_t(csEmpty));
            QCOMPARE(cells.at(i, 0), std::uint8_t(csEmpty));
            QCOMPARE(cells.at(i, n + 1), std::uint8_t(csEmpty));
        }
    }
}

void TestRule::obstaclesUnderOtherRules_data()
{
    // A 5 x 5 patch at the middle of a 20-cell field, one step.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("environmentOn");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    // Digits stand for the obstacle with that state number. The oil in the middle has three live
    // cells above, two beside and one below, six in all, which is a birth under B36 once it counts
    // as a dead cell.
    const QString sixAroundOil = QStringLiteral(".....\n.OOO.\n.O2O.\n.O...\n.....");
    QTest::newRow("HighLife, environment on: the oil stays and counts for nothing")
        << QStringLiteral("B36/S23") << true << sixAroundOil << QStringLiteral("..O..\n.O.O.\nOO2O.\n..O..\n.....");
    QTest::newRow("HighLife, environment off: the oil is a dead cell born with six")
        << QStringLiteral("B36/S23") << false << sixAroundOil << QStringLiteral("..O..\n.O.O.\nOOOO.\n..O..\n.....");
    // The two live cells are both neighbours of the 3, of the 4 and of the empty cell above the 3,
    // so these have the count two. The 2 further down touches neither and has none, which is why
    // it empties when the environment is off.
    const QString obstaclesBetween = QStringLiteral(".....\n.O3O.\n..4..\n..2..\n.....");
    QTest::newRow("Seeds, environment off: obstacles with two are born, the rest empties")
        << QStringLiteral("B2/S") << false << obstaclesBetween << QStringLiteral("..O..\n..O..\n..O..\n.....\n.....");
    QTest::newRow("Seeds, environment on: obstacles stay, live cells die")
        << QStringLiteral("B2/S") << true << obstaclesBetween << QStringLiteral("..O..\n..3..\n..4..\n..2..\n.....");
}

void TestRule::obstaclesUnderOtherRules()
{
    QFETCH(QString, rule);
    QFETCH(bool, environmentOn);
    QFETCH(QString, before);
    QFETCH(QString, after);

    TCellGrid cells{};
    TCellGrid counts{};
    const QStringList rows = before.split(QLatin1Char('\n'));
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QChar ch = rows[r][c];
            // Puts the patch at rows and columns 8 to 12, matching the corners given to gridText
            // below. A digit character becomes its number, '3' the state 3.
            cells.at(8 + r, 8 + c) =
                ch == u'.' ? std::uint8_t(csEmpty) : ch == u'O' ? std::uint8_t(csAlive) : std::uint8_t(ch.unicode() - u'0');
        }
    }
    const int n = 20;
    // The two halves of a step are called directly, counting first, because applyRules works from
    // the counts. No random source takes part, so the outcome follows from the patch, the rule and
    // the environment switch.
    countNeighbours(cells, counts, n, false);
    applyRules(cells, counts, n, *parseRule(rule), environmentOn);
    QCOMPARE(gridText(cells, 8, 8, 12, 12), after);
}

void TestRule::gliderCrossesTheTorusEdges()
{
    // A glider moves one cell down and one right every four generations: on
    // a torus of n it is back where it started after 4 n generations, at
    // every n where it has room; on the bounded field it runs into the edge.
    for (const int n : {5, 8, 37, 100}) {
        TCellGrid start{};
        placeGlider(start);
        for (const bool torus : {true, false}) {
            // Both runs begin from a copy, as start is needed unchanged for the comparison at the
            // end.
            TCellGrid cells = start;
            TCellGrid counts{};
            RandomSource random(1);
            const StepSettings settings{LifeRule::conway(), torus, false};
            for (int generation = 1; generation <= 4 * n; ++generation) {
                computeGeneration(cells, counts, n, settings, random);
                clearBorderRing(cells, n);
                // Checked while the glider is still clear of the edges: it then covers rows and
                // columns 2 to 4, which fits even at n = 5.
                if (generation == 4) {
                    // One cell down and right, on either field.
                    TCellGrid moved{};
                    placePattern(moved, 2, 2, {".O.", "..O", "OOO"});
                    QCOMPARE(gridText(cells, 1, 1, n, n), gridText(moved, 1, 1, n, n));
                }
            }
            const bool back = gridText(cells, 0, 0, n + 1, n + 1) == gridText(start, 0, 0, n + 1, n + 1);
            // Tested both ways: back at the start after 20 generations for n = 5 on the torus, and
            // not back on the bounded field. Without the second, a step that changed nothing would
            // pass this line. The texts compared include the ring, which must be empty again too.
            QVERIFY2(back == torus, qPrintable(QStringLiteral("n = %1, %2").arg(n).arg(torus ? "torus" : "bounded")));
        }
    }
}

void TestRule::recentRules_data()
{
    QTest::addColumn<QStringList>("inForce"); // the rules put in force one after the other, from Conway's
    QTest::addColumn<QStringList>("recent");

    QTest::newRow("nothing changed") << QStringList{} << QStringList{};
    QTest::newRow("the same rule again") << QStringList{"B3/S23"} << QStringList{};
    QTest::newRow("one change: both used") << QStringList{"B36/S23"} << QStringList{"B36/S23", "B3/S23"};
    // The list goes from {B36, B3} to {B3, B36} and back to {B36, B3}: a rule already listed moves
    // to the front instead of appearing twice.
    QTest::newRow("back and forth: each once")
        << QStringList{"B36/S23", "B3/S23", "B36/S23"} << QStringList{"B36/S23", "B3/S23"};
    // After the fifth change Conway's rule, the oldest of six, has dropped out. B2/S then returns
    // from fourth place to the front and pushes nothing out, so B1/S remains last.
    QTest::newRow("the newest five") << QStringList{"B1/S", "B2/S", "B36/S23", "B34/S34", "B3/S12345", "B2/S"}
                                     << QStringList{"B2/S", "B3/S12345", "B34/S34", "B36/S23", "B1/S"};
}

void TestRule::recentRules()
{
    QFETCH(QStringList, inForce);
    QFETCH(QStringList, recent);

    RecentRules rules;
    LifeRule current = LifeRule::conway();
    for (const QString &text : inForce) {
        const LifeRule next = *parseRule(text);
        // The rule being left is passed along with the new one. That is how Conway's gets into the
        // list at the first change, although no row starts by putting it in force. current must
        // follow afterwards, or the next call would name the wrong rule as left.
        rules.ruleChanged(current, next);
        current = next;
    }
    QStringList shown;
    for (const LifeRule &rule : rules.rules())
        shown << formatRule(rule);
    QCOMPARE(shown, recent);
}

// Runs the tests with a QCoreApplication, without a window system. The moc output is included
// below because the Q_OBJECT class is defined in a source file rather than a header.
QTEST_GUILESS_MAIN(TestRule)
#include "tst_rule.moc"
