/*
 * Feeds small pattern files, written out as byte strings, to the Life reader and checks either the
 * pattern that comes back or the exact error message. Good files are compared by their rows,
 * cropped to the live cells, and by their rule and comments. Bad files must raise a FileError
 * whose text names the line and column of the trouble. Both tables serve as a description of what
 * the reader accepts, so a change to the reader should come with a row here.
 */
#include "io/lifefile.h"
#include "patternfiles.h"
#include "sim/field/errors.h"

#include <QTest>

// Reading Life 1.05 and Life 1.06 pattern files.
class TestLifeFile : public QObject
{
    Q_OBJECT

private slots:
    void recognisesTheVersion();
    void readsGoodFiles_data();
    void readsGoodFiles();
    void refusesBadFiles_data();
    void refusesBadFiles();
};

namespace {

// Golly's acorn.lif and rabbits.lif as its collection has them: comments,
// #N for Conway's rule and a bare #P before the rows, which end at their
// last live cell.
constexpr char GollyAcorn[] = "#Life 1.05\n"
                              "#D Acorn\n"
                              "#D A methuselah that takes 5206 generations to settle.\n"
                              "#N\n"
                              "#P\n"
                              ".*\n"
                              "...*\n"
                              "**..***\n";
// Differs from the first sample in its line ends, CR LF, and in the blank after #P, which must
// still count as a #P without numbers.
constexpr char GollyRabbits[] = "#Life 1.05\r\n"
                                "#D Rabbits\r\n"
                                "#D A methuselah found by Andrew Trevorrow.\r\n"
                                "#N\r\n"
                                "#P \r\n"
                                "*...***\r\n"
                                "***..*\r\n"
                                ".*\r\n";
// The same with their block placed by #P x y.
const QByteArray AcornLife105 = QByteArray(GollyAcorn).replace("#P\n", "#P -3 -1\n");
// The search text must match the sample exactly, blank and CR LF included. Otherwise replace
// changes nothing, and the row with a placed block silently repeats the one with a bare #P.
const QByteArray RabbitsLife105 = QByteArray(GollyRabbits).replace("#P \r\n", "#P -3 -1\r\n");
// Expected rows use O for a live cell and are filled up with dots to the full width, so the file's
// ".*" becomes ".O.....".
const QStringList Acorn{".O.....", "...O...", "OO..OOO"};
const QStringList Rabbits{"O...OOO", "OOO..O.", ".O....."};
const QStringList AcornComments{"Acorn", "A methuselah that takes 5206 generations to settle."};
const QStringList RabbitsComments{"Rabbits", "A methuselah found by Andrew Trevorrow."};

} // namespace

void TestLifeFile::recognisesTheVersion()
{
    QVERIFY(isLife105(AcornLife105));
    QVERIFY(!isLife106(AcornLife105));
    // A byte order mark, an empty line before the header and a blank after it are all accepted.
    QVERIFY(isLife106("\xef\xbb\xbf\n#Life 1.06 \n0 0\n"));
    QVERIFY(!isLife105("#Life 1.06\n0 0\n"));
    QVERIFY(!isLife105("#Life 1.04\n") && !isLife106("#Life 1.04\n"));
    // The header has to begin its line, so one inside a comment does not count, and a file in RLE
    // form is neither version.
    QVERIFY(!isLife105("#D #Life 1.05\n") && !isLife106("x = 1, y = 1\no!"));
}

void TestLifeFile::readsGoodFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("rule"); // formatted, empty for none
    QTest::addColumn<QStringList>("comments");

    QTest::newRow("Golly's acorn.lif, a bare #P") << QByteArray(GollyAcorn) << Acorn << "B3/S23" << AcornComments;
    QTest::newRow("Golly's rabbits.lif, a bare #P with a blank, CR LF")
        << QByteArray(GollyRabbits) << Rabbits << "B3/S23" << RabbitsComments;
    QTest::newRow("acorn.lif, Life 1.05") << AcornLife105 << Acorn << "B3/S23" << AcornComments;
    QTest::newRow("rabbits.lif, Life 1.05 with CR LF") << RabbitsLife105 << Rabbits << "B3/S23" << RabbitsComments;
    // Coordinates are shifted so that the smallest x and y become 0. Here those are -3 and -1, so
    // the cell -2 -1 lands in column 1 of row 0. The file names no rule, hence the empty string.
    QTest::newRow("acorn, Life 1.06")
        << QByteArray("#Life 1.06\n-2 -1\n0 0\n-3 1\n-2 1\n1 1\n2 1\n3 1\n") << Acorn << "" << QStringList();
    // Lines ending in a lone CR, leading and repeated blanks and a plus sign must all be read.
    QTest::newRow("rabbits, Life 1.06, blanks, signs and CR")
        << QByteArray("#Life 1.06\r 0 0\r+4 0\r5 0\r6   0\r0 1\r1 1\r2 1\r5 1\r1 2 \r") << Rabbits << ""
        << QStringList();
    // The cell 2 2 is listed twice and still gives one live cell.
    QTest::newRow("Life 1.06 with a comment and cells twice")
        << QByteArray("#Life 1.06\n#D Gleiter\n1 0\n2 1\n0 2\n1 2\n2 2\n2 2\n") << QStringList{".O.", "..O", "OOO"}
        << "" << QStringList{"Gleiter"};
    // The blocks cover x from -4 to 1 and y from 0 to 2, which makes 6 x 3 cells. The first block
    // thus moves to columns 4 and 5, and the row between the blocks is dead.
    QTest::newRow("several blocks, one left of the origin")
        << QByteArray("#Life 1.05\n#P 0 0\n**\n#P -4 2\n*..*\n") << QStringList{"....OO", "......", "O..O.."}
        << "" << QStringList();
    // In #R the numbers for survival come first and those for birth second, so 23/36 reads as
    // B36/S23.
    QTest::newRow("rows before any #P start at 0 0, a rule, other # lines skipped")
        << QByteArray("#Life 1.05\n#R 23/36\n#X anything\n*.*\n\n#P 1 1\n*\n") << QStringList{"O.O", ".O."}
        << "B36/S23" << QStringList();
    // As in Golly, a bare #P keeps the place where the next row would go.
    QTest::newRow("a bare #P after a block: its rows go on below it")
        << QByteArray("#Life 1.05\n#P 2 5\n*\n#P\n.*\n") << QStringList{"O.", ".O"} << "" << QStringList();
    QTest::newRow("the rule of #R is its first word, #C and an empty #D are comments")
        << QByteArray("#Life 1.05\n#R 23/36 HighLife\n#C aus Golly\n#D\n*\n") << QStringList{"O"} << "B36/S23"
        << QStringList{"aus Golly", ""};
    QTest::newRow("dead cells around the live ones do not count")
        << QByteArray("#Life 1.05\n#P 0 0\n.....\n..*..\n.....\n") << QStringList{"O"} << "" << QStringList();
    // The largest pattern allowed: -50 to 49 is exactly 100 cells each way, with one live cell in
    // each of two opposite corners.
    QTest::newRow("a 100 x 100 box")
        << QByteArray("#Life 1.06\n-50 -50\n49 49\n")
        << (QStringList{QLatin1Char('O') + QString(99, QLatin1Char('.'))}
            + QStringList(98, QString(100, QLatin1Char('.'))) + QStringList{QString(99, QLatin1Char('.')) + QLatin1Char('O')})
        << "" << QStringList();
}

void TestLifeFile::readsGoodFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, rule);

    const RleContents contents = readLife(file, QStringLiteral("muster.lif"));
    QTEST(contents.pattern.rows(), "rows");
    // The rule is optional; none is shown as an empty string to match the table.
    QCOMPARE(contents.rule ? formatRule(*contents.rule) : QString(), rule);
    QVERIFY(!contents.topology);
    QTEST(contents.pattern.comments, "comments");
}

void TestLifeFile::refusesBadFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const auto at = [](int line, int column, const QString &reason) {
        return QStringLiteral("muster.lif, Zeile %1, Spalte %2: %3").arg(line).arg(column).arg(reason);
    };
    const QString number = QStringLiteral("Hier wird eine ganze Zahl erwartet");

    QTest::newRow("Life 1.05, O instead of *") << QByteArray("#Life 1.05\n#P 0 0\n.*\n.O\n")
                                               << at(4, 2, QStringLiteral("Unbekanntes Zeichen 'O'"));
    // "#P 3" has four characters, so column 5 is the place just past the end where y is missing.
    QTest::newRow("Life 1.05, #P without y") << QByteArray("#Life 1.05\n#P 3\n*\n") << at(2, 5, number);
    QTest::newRow("Life 1.05, #P with a letter") << QByteArray("#Life 1.05\n#P 3 y\n*\n") << at(2, 6, number);
    QTest::newRow("Life 1.05, a rule of another kind")
        << QByteArray("#Life 1.05\n#R 23/3/2\n*\n")
        << at(2, 4, QStringLiteral("Regeln der Art 'Generations' kann Cellwright nicht rechnen"));
    QTest::newRow("Life 1.05, no live cell") << QByteArray("#Life 1.05\n#P 0 0\n...\n")
                                             << at(4, 1, QStringLiteral("Die Datei enthält kein Muster"));
    // Rows 0 to 100 are 101 rows, one too many. The error names the row that goes over the limit,
    // not the #P line before it.
    QTest::newRow("Life 1.05, blocks too far apart")
        << QByteArray("#Life 1.05\n#P 0 0\n*\n#P 0 100\n*\n")
        << at(5, 1, QStringLiteral("Das Muster ist 1 × 101 Zellen groß; das Feld fasst höchstens 100 × 100 Zellen"));
    QTest::newRow("Life 1.06, one number") << QByteArray("#Life 1.06\n1 2\n3\n") << at(3, 2, number);
    const QString twoNumbers = QStringLiteral("Eine Zeile nennt genau zwei Zahlen, x und y einer lebenden Zelle");
    QTest::newRow("Life 1.06, three numbers") << QByteArray("#Life 1.06\n1 2 3\n") << at(2, 5, twoNumbers);
    QTest::newRow("Life 1.06, a negative third number") << QByteArray("#Life 1.06\n1 2 -3\n") << at(2, 5, twoNumbers);
    QTest::newRow("Life 1.06, a letter after the numbers")
        << QByteArray("#Life 1.06\n1 2 x\n") << at(2, 5, QStringLiteral("Unbekanntes Zeichen 'x'"));
    // The number ends at the point, so the error stands at column 2, where the 1 is followed by
    // something that is no number.
    QTest::newRow("Life 1.06, a decimal point") << QByteArray("#Life 1.06\n1.5 2\n")
                                                << at(2, 2, number);
    QTest::newRow("Life 1.06, rows of cells") << QByteArray("#Life 1.06\n.*.\n") << at(2, 1, number);
    const QString range = QStringLiteral("Die Zahl liegt nicht zwischen -999999999 und 999999999");
    // Column 3 is the minus sign: a number out of range is reported where its sign stands.
    QTest::newRow("Life 1.06, a negative number of ten digits")
        << QByteArray("#Life 1.06\n0 -1234567890\n") << at(2, 3, range);
    QTest::newRow("Life 1.06, a number of ten digits") << QByteArray("#Life 1.06\n1234567890 0\n") << at(2, 1, range);
    // Its magnitude does not fit into a signed 64-bit integer, so negating it would overflow. It
    // must get the same range message as the others.
    QTest::newRow("Life 1.06, the smallest 64-bit number")
        << QByteArray("#Life 1.06\n-9223372036854775808 0\n") << at(2, 1, range);
    // Both numbers are within range by themselves, but the width is 999999999 + 999999999 + 1 =
    // 1999999999.
    QTest::newRow("Life 1.06, cells too far apart")
        << QByteArray("#Life 1.06\n-999999999 0\n999999999 0\n")
        << at(3, 1, QStringLiteral("Das Muster ist 1999999999 × 1 Zellen groß; das Feld fasst höchstens 100 × 100 Zellen"));
    QTest::newRow("Life 1.06, header only") << QByteArray("#Life 1.06\n")
                                            << at(2, 1, QStringLiteral("Die Datei enthält kein Muster"));
}

void TestLifeFile::refusesBadFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    try {
        // Reading has to end in the exception; coming back from the call is the failure. An
        // exception of another type is not caught here.
        readLife(file, QStringLiteral("muster.lif"));
        QFAIL("the file was read");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), message);
    }
}

// Only bytes and strings are handled, so no application object is created.
QTEST_APPLESS_MAIN(TestLifeFile)
#include "tst_lifefile.moc"
