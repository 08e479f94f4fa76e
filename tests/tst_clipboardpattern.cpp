/*
 * Checks both directions of patterns as text. A pattern, a rule and an optional torus size go into
 * a copied text, which is compared literally and then read back; foreign texts go through the
 * paste reader and must give known rows or a known error message. A selection saved as file
 * contents is read back in the same manner. The tests share just the glider rows and the helper
 * that turns a FileError into its message, and depend on no order.
 */
#include "io/clipboardpattern.h"
#include "io/patternfile.h"
#include "io/rlefile.h"
#include "patternfiles.h"
#include "sim/field/errors.h"
#include "sim/field/rectediting.h"

#include <QTest>

#include <optional>

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(PatternFormat)

namespace {

// Serves both as input for copies and as the expected result of pastes; in RLE it is bo$2bo$3o!.
const QStringList glider{".O.", "..O", "OOO"};

// The message of the FileError that reading `text` throws; none when it reads.
std::optional<QString> refusal(const QString &text, int cellsPerRow)
{
    // Only FileError is turned into a message; an exception of another type leaves the helper and
    // fails the test.
    try {
        readPastedPattern(text, cellsPerRow, QStringLiteral("Zwischenablage"));
    } catch (const FileError &error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace

// Patterns as text between programs: what a copy writes, what a paste reads
// of the text web pages and other programs give, and what it refuses.
class TestClipboardPattern : public QObject
{
    Q_OBJECT

private slots:
    void copiesAsGolly_data();
    void copiesAsGolly();
    void copiesNothingWithoutLiveCells();
    void copiedTextReadsBackAsTheSameCells_data();
    void copiedTextReadsBackAsTheSameCells();
    void readsTextAsTheWebGivesIt_data();
    void readsTextAsTheWebGivesIt();
    void refuses_data();
    void refuses();
    void savedSelectionReadsBack_data();
    void savedSelectionReadsBack();
};

// The texts are compared to the last character, including the header's spacing and the final line
// break, so a change in how the writer groups runs shows here.
void TestClipboardPattern::copiesAsGolly_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<std::optional<int>>("torus");
    QTest::addColumn<QString>("text");

    QTest::newRow("glider") << glider << "B3/S23" << std::optional<int>() << "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
    // The live cells span columns 2 to 4 and rows 1 to 3, counted from 0, so the header says 3 x 3
    // for a field of 6 x 5. The 2 and the 3 lie outside that box and leave no trace.
    QTest::newRow("margins and obstacles left out")
        << QStringList{"2.....", "...O..", "....O.", "..OOO3", "......"} << "B3/S23" << std::optional<int>()
        << "x = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n";
    // The torus size is that of the field, 50, and goes into the rule; x and y remain the size of
    // the pattern.
    QTest::newRow("on a torus") << glider << "B3/S23" << std::optional<int>(50)
                                << "x = 3, y = 3, rule = B3/S23:T50,50\nbo$2bo$3o!\n";
    // Dead cells at a row's end are not written, and the empty middle row merges with the row end
    // before it: 2o, then 2$, then 2bo.
    QTest::newRow("another rule") << QStringList{"OO.", "...", "..O"} << "B36/S23" << std::optional<int>()
                                  << "x = 3, y = 3, rule = B36/S23\n2o2$2bo!\n";
    // The empty strings stand for dead rows. From row 0 to row 6 there are six row ends, written
    // as one 6$.
    QTest::newRow("12 x 7") << QStringList{"O...........", "", "", "", "", "", "...........O"} << "B3/S23"
                            << std::optional<int>() << "x = 12, y = 7, rule = B3/S23\no6$11bo!\n";
}

void TestClipboardPattern::copiesAsGolly()
{
    QFETCH(QStringList, cells);
    QFETCH(QString, rule);
    QFETCH(std::optional<int>, torus);
    QFETCH(QString, text);
    // The rule text must be valid, since the parsed optional is dereferenced unchecked. Wrapping
    // the expected text in an optional makes a copy without a result fail the comparison.
    QCOMPARE(copiedPatternText(Pattern::fromRows(cells), *parseRule(rule), torus), std::optional(text));
}

void TestClipboardPattern::copiesNothingWithoutLiveCells()
{
    // Obstacles alone do not count as something to copy. The result is an optional without a
    // value, which differs from an empty text.
    QCOMPARE(copiedPatternText(Pattern::fromRows({"..2", "3.."}), LifeRule::conway(), std::nullopt),
             std::optional<QString>());
}

void TestClipboardPattern::copiedTextReadsBackAsTheSameCells_data()
{
    QTest::addColumn<Pattern>("cells");
    QTest::addColumn<bool>("torus");

    // Fixed seeds make the fields the same on every run, so a failure can be repeated.
    QTest::newRow("random 40 x 40") << randomField(40, 11, false) << false;
    QTest::newRow("random 100 x 100 with obstacles") << randomField(100, 12, true) << false;
    QTest::newRow("random 17 x 17 on a torus") << randomField(17, 13, false) << true;
}

void TestClipboardPattern::copiedTextReadsBackAsTheSameCells()
{
    QFETCH(Pattern, cells);
    QFETCH(bool, torus);
    // The width stands for the field size, which works because the random fields are square.
    const std::optional<QString> text =
        copiedPatternText(cells, LifeRule::conway(), torus ? std::optional(cells.width()) : std::nullopt);
    QVERIFY(text);
    // The project's own reader, as "Muster öffnen…" reads a file.
    const RleContents read = readRle(text->toLatin1(), QStringLiteral("kopiert.rle"));
    // The copy was cut to the box of live cells, so the comparison is with that box; comparing
    // with the whole field would fail wherever an edge row or column has no live cell.
    QCOMPARE(read.pattern.rows(), liveCellsBox(cells).rows());
    QCOMPARE(read.rule, std::optional(LifeRule::conway()));
    // The text must name a topology exactly when a torus was asked for.
    QCOMPARE(read.topology.has_value(), torus);
    // And as a paste takes it.
    QCOMPARE(readPastedPattern(*text, 100, QStringLiteral("Zwischenablage")).rows(), liveCellsBox(cells).rows());
}

void TestClipboardPattern::readsTextAsTheWebGivesIt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("LifeWiki RLE, comment lines, wrapped lines")
        << QStringLiteral("#N Gosper glider gun\n#O Bill Gosper\n#C A true period 30 glider gun.\n"
                          "#C www.conwaylife.com/wiki/Gosper_glider_gun\n"
                          "x = 36, y = 9, rule = B3/S23\n"
                          "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$2o8b\n"
                          "o3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!\n")
        << QStringList{"........................O...........",
                       "......................O.O...........",
                       "............OO......OO............OO",
                       "...........O...O....OO............OO",
                       "OO........O.....O...OO..............",
                       "OO........O...O.OO....O.O...........",
                       "..........O.....O.......O...........",
                       "...........O...O....................",
                       "............OO......................"};
    // The breaks separate the count 2 from its b and the count 3 from its o. The reader has to
    // join them, or the second row would lose a dead cell and the third two live ones.
    QTest::newRow("RLE broken inside an item") << QStringLiteral("x = 3, y = 3\nbo$2\nbo$3\no!") << glider;
    // Without a header the size has to come from the cells themselves, here 3 x 3.
    QTest::newRow("RLE without a header") << QStringLiteral("bo$2bo$3o!") << glider;
    // A torus of 64 does not match the field of 50 used below, but the pattern fits, so the text
    // is accepted.
    QTest::newRow("RLE with the field of another program")
        << QStringLiteral("x = 3, y = 3, rule = B3/S23:T64,64\nbo$2bo$3o!") << glider;
    QTest::newRow("leading blanks and CR LF")
        << QStringLiteral("   \r\n    #N Glider\r\n    x = 3, y = 3, rule = B3/S23\r\n    bo$2bo$3o!\r\n\r\n") << glider;
    // The no-break spaces stand before the header and at its end, and a tab opens each cell line;
    // none of them may be taken for a cell or spoil the header.
    QTest::newRow("no-break spaces and tabs from a web page")
        << QStringLiteral("\u00a0\u00a0x = 3, y = 3, rule = B3/S23\u00a0\n\tbo$2bo$\n\t3o!") << glider;
    QTest::newRow("plaintext with ! comments")
        << QStringLiteral("!Name: Glider\n!The smallest spaceship.\n!\n.O.\n..O\nOOO\n") << glider;
    QTest::newRow("plaintext indented, CR LF, * for alive")
        << QStringLiteral("  !Name: Glider\r\n  .*.\r\n  ..*\r\n  ***  \r\n") << glider;
    // Each line gives x and y of one live cell, and negative values are allowed. The smallest x
    // and y, both -1, move to column 0 and row 0: 0 -1 becomes column 1 of the top row.
    QTest::newRow("Life 1.06") << QStringLiteral("#Life 1.06\n0 -1\n1 0\n-1 1\n0 1\n1 1\n") << glider;
    QTest::newRow("Life 1.06 with blanks") << QStringLiteral("  #Life 1.06\r\n   0 -1 \r\n 1 0\r\n-1 1\r\n0 1\r\n1 1") << glider;
    // The #P line puts the block's corner at -1 -1; the expected rows show that this offset adds
    // no margin.
    QTest::newRow("Life 1.05") << QStringLiteral("#Life 1.05\n#D Glider\n#N\n#P -1 -1\n.*.\n..*\n***\n") << glider;
}

void TestClipboardPattern::readsTextAsTheWebGivesIt()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QCOMPARE(readPastedPattern(text, 50, QStringLiteral("Zwischenablage")).rows(), rows);
}

void TestClipboardPattern::refuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("message");

    // Shared by the texts in which no format is recognised: prose, nothing, blanks, and comments
    // without cells.
    const QString noPattern =
        QStringLiteral("Zwischenablage: Der Text ist kein Muster, das Cellwright lesen kann (RLE, Plaintext, Life 1.05/1.06).");
    // One live cell, 58 dead ones and another live one make a row of 60, too wide for 50. The
    // message compares the pattern with the field in use and names no line or column.
    QTest::newRow("larger than the field") << QStringLiteral("x = 60, y = 2\no58bo$o!") << 50
                                           << "Zwischenablage: Das Muster ist 60 × 2 Zellen groß; das Feld hat nur 50 × 50 Zellen";
    QTest::newRow("higher than a small field") << QStringLiteral(".O.\n..O\nOOO") << 2
                                               << "Zwischenablage: Das Muster ist 3 × 3 Zellen groß; das Feld hat nur 2 × 2 Zellen";
    // 120 is more than the largest field holds, so the message points into the text: column 5 is
    // where the number after "x = " begins.
    QTest::newRow("larger than any field") << QStringLiteral("x = 120, y = 3\n119bo!") << 100
                                           << "Zwischenablage, Zeile 1, Spalte 5: Das Muster ist 120 × 3 Zellen groß; "
                                              "das Feld fasst höchstens 100 × 100 Zellen";
    QTest::newRow("prose") << QStringLiteral("Hallo Welt, hier ist ein Gleiter.") << 50 << noPattern;
    QTest::newRow("empty") << QString() << 50 << noPattern;
    QTest::newRow("blanks only") << QStringLiteral(" \r\n\t\u00a0\n") << 50 << noPattern;
    QTest::newRow("comments only") << QStringLiteral("#C nur ein Kommentar\n#N Name") << 50 << noPattern;
    // Column 22 is the first character of the rule, just after "rule = ", so the user is led to
    // the rule and not to the cells.
    QTest::newRow("Generations rule") << QStringLiteral("x = 3, y = 3, rule = B2/S/C3\nbo$2bo$3o!") << 50
                                      << "Zwischenablage, Zeile 1, Spalte 22: Regeln der Art 'Generations' kann "
                                         "Cellwright nicht rechnen";
    QTest::newRow("Larger than Life rule") << QStringLiteral("x = 3, y = 3, rule = R2,C0,M1,S2..3,B3..3\nbo$2bo$3o!")
                                           << 50
                                           << "Zwischenablage, Zeile 1, Spalte 22: Regeln der Art 'Larger than Life' "
                                              "kann Cellwright nicht rechnen";
}

void TestClipboardPattern::refuses()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(QString, message);
    // A text that reads without an error gives no message and fails here too.
    QCOMPARE(refusal(text, n), std::optional(message));
}

void TestClipboardPattern::savedSelectionReadsBack_data()
{
    QTest::addColumn<PatternFormat>("format");
    QTest::addColumn<bool>("torus");
    QTest::addColumn<QStringList>("read");

    // "Auswahl als Muster speichern…": the selection's box, margins and all.
    QTest::newRow("RLE keeps obstacles") << PatternFormat::Rle << false << QStringList{"2O..", "..O3", "4...", "...."};
    QTest::newRow("RLE on a torus") << PatternFormat::Rle << true << QStringList{"2O..", "..O3", "4...", "...."};
    // Plaintext tells only dead from alive, so 2, 3 and 4 come back as empty cells while the 4 x 4
    // size stays.
    QTest::newRow("plaintext empties obstacles") << PatternFormat::Plaintext << false
                                                 << QStringList{".O..", "..O.", "....", "...."};
}

void TestClipboardPattern::savedSelectionReadsBack()
{
    QFETCH(PatternFormat, format);
    QFETCH(bool, torus);
    QFETCH(QStringList, read);
    // The two live cells alone would fit a 2 x 2 box; the wider selection shows that saving does
    // not cut margins as copying does.
    const Pattern selection = Pattern::fromRows({"2O..", "..O3", "4...", "...."});
    const PatternSaveDetails details{QStringLiteral("auswahl"), QStringLiteral("40"), 17, *parseRule(QStringLiteral("B36/S23")),
                                     torus};
    // 40 is the field size, which returns below as the size of the torus; the selection itself is
    // just 4 cells wide.
    const QByteArray bytes = selectionFileContents(format, selection, 40, details);
    const PatternFileContents contents =
        readPatternFile(bytes, format == PatternFormat::Rle ? QStringLiteral("auswahl.rle") : QStringLiteral("auswahl.cells"));
    QCOMPARE(contents.pattern.pattern.rows(), read);
    QCOMPARE(contents.pattern.pattern.name, QStringLiteral("auswahl"));
    // The rule and the torus are checked for RLE alone; for plaintext the cells and the name are
    // what is compared.
    if (format == PatternFormat::Rle) {
        QCOMPARE(contents.pattern.rule, parseRule(QStringLiteral("B36/S23")));
        // Without a torus the file must name no topology at all, not one with the flag off.
        QCOMPARE(contents.pattern.topology, torus ? std::optional(PatternTopology{true, 40}) : std::nullopt);
    }
    // A field file holds whole fields only.
    QVERIFY_THROWS_EXCEPTION(FileError, selectionFileContents(PatternFormat::Continent, selection, 40, details));
}

QTEST_APPLESS_MAIN(TestClipboardPattern)
#include "tst_clipboardpattern.moc"
