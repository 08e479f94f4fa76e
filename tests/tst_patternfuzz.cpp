/*
 * Damages seed files at random and reads each result twice: with the program's reader and with a
 * plain second reading of the format written here. fuzz() joins the parts: Mutator changes a seed,
 * readPlainly says what it should hold, load() reads it and puts it on the grids, and the outcomes
 * must agree. If load() throws, the grids must equal their copies from before; if it succeeds,
 * cells, name, rule and topology must match. The two tests differ in their seeds, plain reading
 * and file name, whose ending picks the reader.
 */
#include "gridtext.h"
#include "io/plaintextfile.h"
#include "io/rlefile.h"
#include "patternfiles.h"
#include "sim/field/errors.h"
#include "sim/field/patternlibrary.h"
#include "sim/field/patternplacement.h"

#include <QRegularExpression>
#include <QTest>

#include <cstring>
#include <optional>
#include <random>

// Many thousands of damaged RLE and plaintext files: the readers must never
// crash or throw anything but FileError, must return exactly what a plain
// reading of the format's rules finds in every valid file and must refuse
// every other one; and a load through them either puts the whole pattern on
// the field or leaves the grids as they were.
class TestPatternFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedRleFiles();
    void mutatedPlaintextFiles();
};

namespace {

// What a plain reading finds: the cells, the rule as written and the field.
struct Expected
{
    QStringList rows;
    QString name;
    QString ruleText;
    std::optional<PatternTopology> topology;
};

// Latin-1 turns each byte into one character, so nothing is lost whatever the bytes, and
// toLatin1() gives them back where a name is decoded as UTF-8. \r\n stands first in the
// expression; after \r it would count as two line ends and add an empty line. A line end at the
// end of the file leaves an empty last string.
QStringList splitLines(const QByteArray &bytes)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = QString::fromLatin1(bytes).split(lineEnd);
    return lines;
}

// A box of cells drawn from runs; nothing when it is empty or larger than limit x limit.
struct Run
{
    qint64 row;
    qint64 column;
    qint64 count;
    char state;
};

// The given width and height are a lower bound that the runs can enlarge, empty cells included. A
// header x=6,y=3 followed by .A2B$CDbo$3$2o! has runs in rows 0, 1 and 5, so the box grows to 6 ×
// 6. The limit is tested before the rows are built, which keeps a run of 999999999 cells from
// being written out.
std::optional<QStringList> boxOf(const QList<Run> &runs, qint64 width, qint64 height, qint64 limit)
{
    for (const Run &run : runs) {
        width = std::max(width, run.column + run.count);
        height = std::max(height, run.row + 1);
    }
    if (width == 0 || height == 0 || width > limit || height > limit)
        return std::nullopt;
    QStringList rows(height, QString(width, QLatin1Char('.')));
    for (const Run &run : runs) {
        for (qint64 c = run.column; c < run.column + run.count; ++c)
            rows[run.row][c] = QLatin1Char(run.state);
    }
    return rows;
}

// The RLE rules read plainly, line by line and with regular expressions.
std::optional<Expected> readRlePlainly(const QByteArray &bytes)
{
    Expected expected;
    QStringList lines = splitLines(bytes);
    qsizetype line = 0;
    for (; line < lines.size(); ++line) {
        const QString text = lines[line];
        qsizetype start = 0;
        while (start < text.size() && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
            ++start;
        if (start == text.size())
            continue;
        if (text[start] != QLatin1Char('#'))
            break;
        if (text.mid(start, 2) == QLatin1String("#N"))
            expected.name = QString::fromUtf8(text.mid(start + 2).toLatin1()).trimmed();
    }

    qint64 width = 0;
    qint64 height = 0;
    qint64 limit = 100;
    QString body;
    // A header is a line whose first character after spaces and tabs is x. trimmed() drops further
    // white space such as form feeds, so the second condition makes sure that only spaces and tabs
    // come before the x.
    if (line < lines.size() && lines[line].trimmed().startsWith(QLatin1Char('x'))
        && lines[line].indexOf(QLatin1Char('x')) == lines[line].indexOf(QRegularExpression(QStringLiteral("[^ \t]")))) {
        static const QRegularExpression header(QStringLiteral(
            "^[ \t]*x[ \t]*=[ \t]*(\\d+)[ \t]*,[ \t]*y[ \t]*=[ \t]*(\\d+)[ \t]*(?:,[ \t]*rule[ \t]*=[ \t]*(.*))?$"));
        const QRegularExpressionMatch match = header.match(lines[line]);
        if (!match.hasMatch() || match.captured(1).size() > 9 || match.captured(2).size() > 9)
            return std::nullopt;
        width = match.captured(1).toLongLong();
        height = match.captured(2).toLongLong();
        if (match.hasCaptured(3)) {
            const QString rule = match.captured(3).trimmed();
            // The colon splits rule and field: 23/3:P10,10 gives the rule 23/3 and the suffix
            // P10,10, whose two numbers must be equal and from 1 to 100. That size then replaces
            // 100 as the limit for the box.
            const qsizetype colon = rule.indexOf(QLatin1Char(':'));
            expected.ruleText = (colon < 0 ? rule : rule.left(colon)).trimmed();
            if (!parseRule(expected.ruleText))
                return std::nullopt;
            if (colon >= 0) {
                static const QRegularExpression suffix(QStringLiteral("^([PpTt])(\\d+),(\\d+)$"));
                const QRegularExpressionMatch field = suffix.match(rule.mid(colon + 1));
                if (!field.hasMatch() || field.captured(2).size() > 9 || field.captured(3).size() > 9
                    || field.captured(2).toInt() != field.captured(3).toInt())
                    return std::nullopt;
                limit = field.captured(2).toInt();
                if (limit < 1 || limit > 100)
                    return std::nullopt;
                expected.topology = PatternTopology{field.captured(1).toUpper() == QLatin1String("T"), int(limit)};
            }
        }
        ++line;
    }
    // Lines that start with # are comments among the cells too, up to the !.
    QStringList bodyLines;
    // Here # counts only in the first column, not after blanks as at the head. The loop stops with
    // the line that holds the !, so a #N after it does not change the name.
    for (const QString &text : lines.mid(line)) {
        if (!text.startsWith(QLatin1Char('#'))) {
            bodyLines << text;
            if (text.contains(QLatin1Char('!')))
                break;
        } else if (text.startsWith(QLatin1String("#N"))) {
            expected.name = QString::fromUtf8(text.mid(2).toLatin1()).trimmed();
        }
    }
    body = bodyLines.join(QLatin1Char('\n'));
    const qsizetype bang = body.indexOf(QLatin1Char('!'));
    if (bang >= 0)
        body.truncate(bang);

    // \G ties the match to the offset, so an unknown character gives no match instead of being
    // passed over. A count must be followed directly by its letter: a 3 at the end of one line
    // with its o on the next matches nothing, and the file is refused.
    static const QRegularExpression item(QStringLiteral("\\G(?:[ \t\n]+|(\\d*)([bo$.ABCD]))"));
    QList<Run> runs;
    qint64 row = 0;
    qint64 column = 0;
    qsizetype at = 0;
    while (at < body.size()) {
        const QRegularExpressionMatch match = item.match(body, at);
        if (!match.hasMatch())
            return std::nullopt;
        at = match.capturedEnd();
        if (!match.hasCaptured(2))
            continue;
        const QString digits = match.captured(1);
        // More than nine digits are fine if the extra ones are leading zeros. A number too large
        // for qint64 makes toLongLong() return 0, which this check lets through and the one for 0
        // below refuses.
        if (digits.size() > 9 && digits.toLongLong() > 999999999)
            return std::nullopt;
        const qint64 count = digits.isEmpty() ? 1 : digits.toLongLong();
        if (count == 0 || count > 999999999)
            return std::nullopt;
        const char c = match.captured(2).at(0).toLatin1();
        // $ adds no run, so row ends after the last cells do not make the box higher; 3$ goes down
        // three rows and back to column 0.
        if (c == '$') {
            row += count;
            column = 0;
            continue;
        }
        // b and . are empty, o and A live; B, C and D become 2, 3 and 4, as '2' + ('C' - 'B')
        // gives '3'.
        const char state = c == 'b' || c == '.' ? '.' : c == 'o' || c == 'A' ? 'O' : char('2' + (c - 'B'));
        runs << Run{row, column, count, state};
        column += count;
    }
    const std::optional<QStringList> rows = boxOf(runs, width, height, limit);
    if (!rows)
        return std::nullopt;
    expected.rows = *rows;
    return expected;
}

// The plaintext rules read plainly.
std::optional<Expected> readPlaintextPlainly(const QByteArray &bytes)
{
    Expected expected;
    QStringList lines = splitLines(bytes);
    // split() gives at least one string, so last() is valid even for an empty file. Only one empty
    // string goes, the one after the final line end; a further blank line stays as an empty row,
    // so three rows and a blank line are 4 high.
    if (lines.last().isEmpty())
        lines.removeLast();
    QList<Run> runs;
    qint64 height = 0;
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('!'))) {
            if (line.startsWith(QLatin1String("!Name:")))
                expected.name = QString::fromUtf8(line.mid(6).toLatin1()).trimmed();
            continue;
        }
        // Dots become runs as well, because they count for the width. A file of blank rows has a
        // height but width 0, which boxOf refuses.
        for (qsizetype c = 0; c < line.size(); ++c) {
            const QChar ch = line[c];
            if (ch != QLatin1Char('.') && ch != QLatin1Char('O') && ch != QLatin1Char('*'))
                return std::nullopt;
            runs << Run{height, c, 1, ch == QLatin1Char('.') ? '.' : 'O'};
        }
        ++height;
    }
    const std::optional<QStringList> rows = boxOf(runs, 0, height, 100);
    if (!rows)
        return std::nullopt;
    expected.rows = *rows;
    return expected;
}

class Mutator
{
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    int below(int k) { return std::uniform_int_distribution<int>(0, k - 1)(m_random); }

    QByteArray somePiece()
    {
        static const char *const Pieces[] = {"0", "1", "9", "2", "b", "o", "$", "!", ".", "A", "B", "C", "D",
                                             "E", "O", "*", "#", "#N ", "#C", "x", "y", "=", ",", ":", "P", "T",
                                             " ", "\t", "\r", "\n", "\r\n", "q", "\xc3\xa4", "\x80", "\0",
                                             "99999", "100", "101", "rule", ":P10,10", ":T100,100", "B36/S23",
                                             "/", "S", "x = 100, y = 100", "!Name: "};
        if (below(6) == 0)
            return QByteArray(1, char(below(256)));
        const char *piece = Pieces[below(int(std::size(Pieces)))];
        // strlen() is 0 for the piece that is a zero byte; the lower bound of 1 still takes that
        // byte along.
        return QByteArray(piece, std::max<qsizetype>(1, qsizetype(std::strlen(piece))));
    }

    // Makes one random change: replace, insert (twice as likely as the others), remove, repeat a
    // stretch or cut off. The position can equal the size, meaning the end of the file: inserting
    // appends there, while the replacement is left out and removing or cutting changes nothing.
    void mutate(QByteArray &file)
    {
        const int size = int(file.size());
        const int at = below(size + 1);
        switch (below(6)) {
        case 0:
            if (at < size)
                file.replace(at, 1, somePiece());
            break;
        case 1:
        case 2:
            file.insert(at, somePiece());
            break;
        case 3:
            file.remove(at, 1 + below(below(4) == 0 ? 200 : 3));
            break;
        case 4:
            file.insert(at, file.mid(below(size + 1), 1 + below(100)));
            break;
        case 5:
            file.truncate(at);
            break;
        }
    }

private:
    std::mt19937 m_random;
};

// The reader under test: RLE, or plaintext for a .cells file.
RleContents readFile(const QByteArray &bytes, const QString &fileName)
{
    if (fileName.endsWith(QLatin1String(".cells")))
        return RleContents{readPlaintext(bytes, fileName), std::nullopt, QString(), std::nullopt};
    return readRle(bytes, fileName);
}

// A load as the window makes it: read, choose the field, replace the grids;
// on any fault nothing is written.
void load(TCellGrid &cells, TCellGrid &counts, const QByteArray &bytes, const QString &fileName)
{
    // The grids are handed over only in the last call, so an exception from reading or placing
    // leaves both untouched.
    const RleContents read = readFile(bytes, fileName);
    const std::optional<int> fieldSize = read.topology ? std::optional<int>(read.topology->cellsPerRow) : std::nullopt;
    const PatternPlacement placement
        = placePatternField(read.pattern.width(), read.pattern.height(), fieldSize, QStringLiteral("50"));
    loadPatternIntoField(cells, counts, read.pattern, placement);
}

// Runs the mutated files through the loader and compares with the plain
// reading; many of them must load and many be refused.
void fuzz(const QList<QByteArray> &seeds, const QString &fileName,
          std::optional<Expected> (*readPlainly)(const QByteArray &), std::uint32_t seed)
{
    int applied = 0;
    int refused = 0;
    constexpr int Iterations = 15000;
    Mutator mutator(seed);
    // Each file starts from fresh copies of these two grids, so the files do not influence each
    // other and a refused load can be compared with them byte for byte.
    const TCellGrid before = filledGrid(1);
    const TCellGrid countsBefore = filledGrid(2);
    for (int i = 0; i < Iterations; ++i) {
        QByteArray file = seeds[mutator.below(int(seeds.size()))];
        for (int m = 1 + mutator.below(4); m > 0; --m)
            mutator.mutate(file);
        const std::optional<Expected> expected = readPlainly(file);

        TCellGrid cells = before;
        TCellGrid counts = countsBefore;
        bool loaded = false;
        try {
            load(cells, counts, file, fileName);
            loaded = true;
        } catch (const FileError &error) {
            if (expected) {
                QFAIL(qPrintable(QStringLiteral("valid file refused: %1\n%2")
                                     .arg(error.message(), QString::fromLatin1(file.toPercentEncoding(" \n!$#=,:/")))));
            }
            if (!error.message().startsWith(fileName + QLatin1String(", Zeile ")))
                QFAIL(qPrintable(error.message()));
            QVERIFY(std::memcmp(&cells, &before, sizeof cells) == 0);
            QVERIFY(std::memcmp(&counts, &countsBefore, sizeof counts) == 0);
            ++refused;
        }
        if (!loaded)
            continue;
        if (!expected)
            QFAIL(qPrintable(QStringLiteral("bad file read: %1").arg(QString::fromLatin1(file.toPercentEncoding(" \n!$#=,:/")))));
        const RleContents read = readFile(file, fileName);
        QCOMPARE(read.pattern.rows(), expected->rows);
        QCOMPARE(read.pattern.name, expected->name);
        QCOMPARE(read.ruleText, expected->ruleText);
        QCOMPARE(read.topology, expected->topology);
        // The whole grid holds the pattern and nothing else, the counts are 0.
        const PatternPlacement placement = placePatternField(
            read.pattern.width(), read.pattern.height(),
            read.topology ? std::optional<int>(read.topology->cellsPerRow) : std::nullopt, QStringLiteral("50"));
        QCOMPARE(gridText(cells, placement.top, placement.left, placement.top + read.pattern.height() - 1,
                          placement.left + read.pattern.width() - 1),
                 expected->rows.join(QLatin1Char('\n')).replace(QLatin1Char('*'), QLatin1Char('O')));
        // The pattern's box has just been compared; if the whole grid holds no more non-empty
        // cells than the box, none lies outside it. For a glider both sides are 5.
        int nonEmpty = 0;
        for (const QString &row : expected->rows)
            nonEmpty += int(row.size() - row.count(QLatin1Char('.')));
        QCOMPARE(TCellGrid::Stride * TCellGrid::Stride - countState(cells, csEmpty, TCellGrid::First, TCellGrid::Last),
                 nonEmpty);
        QCOMPARE(countState(counts, 0, TCellGrid::First, TCellGrid::Last), TCellGrid::Stride * TCellGrid::Stride);
        ++applied;
    }
    qInfo("%s: %d files loaded, %d refused", qPrintable(fileName), applied, refused);
    // Of the 15000 files more than 1000 must go each way; seeds or changes that let hardly any
    // file load, or hardly any fail, would leave one half of the checks nearly unused.
    QVERIFY(applied > 1000);
    QVERIFY(refused > 1000);
}

} // namespace

void TestPatternFuzz::mutatedRleFiles()
{
    QList<QByteArray> seeds = {
        "#N Glider\n#C a comment\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n",
        "x = 5, y = 4, rule = 23/3:P10,10\r\nbo2bo$o4b$o3bo$4o!\r\n",
        "x=6,y=3,rule=B36/S23:T8,8\r.A2B$CDbo$3$2o!",
        "2o3$b2o\n!",
    };
    for (const LibraryObject &object : patternLibrary())
        seeds << writeRle(fieldAround(object.pattern), object.caption, 3, LifeRule::conway(), false);
    seeds << writeRle(randomField(30, 5, true), QStringLiteral("zufall"), 0, LifeRule::conway(), true);

    fuzz(seeds, QStringLiteral("muster.rle"), readRlePlainly, 0xA11CE);
}

void TestPatternFuzz::mutatedPlaintextFiles()
{
    // In the last of these a lone \r ends each line and the doubled one leaves an empty row, so it
    // reads as 3 rows of width 4.
    QList<QByteArray> seeds = {
        "!Name: Glider\n!\n.O.\n..O\nOOO\n",
        ".*.\r\n..*\r\n***\r\n\r\n",
        "O\r\rO..O\r",
    };
    for (const LibraryObject &object : patternLibrary())
        seeds << writePlaintext(object.pattern, object.caption, 3);
    seeds << writePlaintext(randomField(100, 8, false), QStringLiteral("zufall"), 1);

    // The name must end in .cells, or readFile would take the RLE reader. The fixed number seeds
    // the random generator, so a failing run can be repeated.
    fuzz(seeds, QStringLiteral("muster.cells"), readPlaintextPlainly, 0xB0B);
}

QTEST_GUILESS_MAIN(TestPatternFuzz)
#include "tst_patternfuzz.moc"
