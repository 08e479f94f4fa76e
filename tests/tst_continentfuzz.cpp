/*
 * Compares the program's field reader with a second, simpler reading of the same bytes. Each
 * iteration damages a copy of a seed file, lets readPlainly decide whether it is valid and what it
 * holds, then gives the same bytes to the reader, either in memory in pieces or through a real
 * file. Both must agree on acceptance and, for an accepted file, on the row size and all states.
 * One Mutator supplies every random choice, so adding or removing a draw changes all files after
 * it.
 */
#include "continentfiles.h"
#include "io/continentfile.h"
#include "io/textlinereader.h"
#include "piecewisesource.h"
#include "sim/field/errors.h"
#include "sim/field/numbers.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <optional>
#include <random>

// Many thousands of damaged field files: the reader must never crash or throw
// anything but the program's errors, and it must hand back exactly the whole
// field of every file that a plain reading of the file rules finds valid and
// refuse every other file.
class TestContinentFuzz : public QObject
{
    Q_OBJECT

private slots:
    void mutatedFilesAreReadWholeOrRefused();
};

namespace {

// The file rules read plainly, all of the file at once: the text ends at the
// first Ctrl-Z; lines end at CR, at LF or at CR LF; 100 characters of a
// line count; line 1 is a number 1..100 and 100 rows of at least 100 digits
// 0..4 follow.
std::optional<TContinent> readPlainly(const QByteArray &bytes)
{
    const qsizetype ctrlZ = bytes.indexOf('\x1a');
    const QByteArray text = ctrlZ < 0 ? bytes : bytes.left(ctrlZ);
    QList<QByteArray> lines;
    qsizetype start = 0;
    // Lines after the 101st are not looked at. A line end closing the text adds no empty line, but
    // two line ends in a row do, and that empty line counts as a row.
    while (start < text.size() && lines.size() < 101) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines << text.mid(start, end - start).left(100);
        start = end + 1;
        // Only CR followed by LF is one line end; LF followed by CR gives an empty line between
        // them.
        if (end < text.size() && text[end] == '\r' && start < text.size() && text[start] == '\n')
            ++start;
    }
    if (lines.size() < 101)
        return std::nullopt;

    TContinent expected;
    try {
        // The program's own strToInt decides what counts as a number, so the two readings are not
        // independent here.
        expected.cellsPerRow = numbers::strToInt(QString::fromLatin1(lines[0]));
    } catch (const ConversionError &) {
        return std::nullopt;
    }
    if (expected.cellsPerRow < 1 || expected.cellsPerRow > 100)
        return std::nullopt;
    // All 100 rows must be valid, even when cellsPerRow is smaller.
    for (int r = 0; r < 100; ++r) {
        // Longer lines were cut to 100 above, so this refuses only short ones.
        if (lines[r + 1].size() != 100)
            return std::nullopt;
        const char *const row = lines[r + 1].constData();
        for (int c = 0; c < 100; ++c) {
            if (row[c] < '0' || row[c] > '4')
                return std::nullopt;
            expected.states[r][c] = std::uint8_t(row[c] - '0');
        }
    }
    return expected;
}

class Mutator
{
public:
    explicit Mutator(std::uint32_t seed) : m_random(seed) {}

    // Gives 0..k-1; k must be at least 1, as the distribution needs a range that is not empty.
    int below(int k) { return std::uniform_int_distribution<int>(0, k - 1)(m_random); }

    char someByte()
    {
        static constexpr char Interesting[] = {'0', '1', '2', '3', '4', '5', '9', ' ', 'a', '\r',
                                               '\n', '\x1a', '\0', '-', '+', '$', 'x'};
        if (below(4) == 0)
            return char(below(256));
        return Interesting[below(int(sizeof Interesting))];
    }

    void mutate(QByteArray &file)
    {
        const int size = int(file.size());
        // May equal size, so that insertions can append and an empty file still has a position.
        const int at = below(size + 1);
        switch (below(10)) {
        case 0:
            if (at < size)
                file[at] = someByte();
            break;
        case 1:
            file.insert(at, someByte());
            break;
        case 2:
            file.remove(at, 1);
            break;
        case 3:
            file.remove(at, 1 + below(300));
            break;
        case 4:
            file.insert(at, file.mid(below(size + 1), 1 + below(300)));
            break;
        case 5:
            file.truncate(at);
            break;
        case 6: {
            static const char *const FirstLines[] = {"0", "1", "-3", "100", "101", "150", "$64", " 50",
                                                     "50 ", "x10", "", "0x1F", "2147483648", "-2147483648"};
            // Without a line end this is the file's size, and the whole file is replaced.
            const qsizetype lineEnd = std::find_if(file.begin(), file.end(), [](char c) {
                                          return c == '\r' || c == '\n';
                                      }) - file.begin();
            file.replace(0, lineEnd, FirstLines[below(int(std::size(FirstLines)))]);
            break;
        }
        case 7: {
            // Another state for one cell: the file stays valid.
            const qsizetype lineStart = file.indexOf('\n', at);
            const qsizetype cell = lineStart + 1 + below(100);
            // After a shortened row the offset can reach a line end or another row; only a digit
            // 0..4 is overwritten. A file without LF stays as it is.
            if (lineStart >= 0 && cell < file.size() && file[cell] >= '0' && file[cell] <= '4')
                file[cell] = char('0' + below(5));
            break;
        }
        case 8: {
            // Characters beyond the 100th of a line are skipped.
            const qsizetype cr = file.indexOf('\r', at);
            if (cr >= 0) {
                QByteArray extra;
                for (int i = below(200); i > 0; --i)
                    extra += someByte();
                // A CR or LF in the extra text would split the line, and a Ctrl-Z would end the
                // text.
                extra.replace('\r', 'z').replace('\n', 'z').replace('\x1a', 'z');
                file.insert(cr, extra);
            }
            break;
        }
        case 9: {
            // A CR alone or an LF alone ends the line as CR LF does.
            const qsizetype crlf = file.indexOf("\r\n", at);
            if (crlf >= 0)
                file.remove(below(2) == 0 ? crlf + 1 : crlf, 1);
            break;
        }
        }
    }

private:
    std::mt19937 m_random;
};

TContinent parseInPieces(const QByteArray &bytes, qsizetype pieceSize)
{
    TextLineReader lines(piecewiseSource(bytes, pieceSize));
    return parseContinent(lines, QStringLiteral("Kontinent.txt"));
}

TContinent loadFromFile(const QByteArray &bytes)
{
    // Stops at once, since a comparison means nothing unless these very bytes were written.
    if (!writeContinentFileIn(QDir::currentPath(), bytes))
        qFatal("cannot write the test file");
    return loadContinent();
}

} // namespace

void TestContinentFuzz::mutatedFilesAreReadWholeOrRefused()
{
    QTemporaryDir directory;
    QVERIFY(directory.isValid());
    WorkingDirectory workingDirectory(directory.path());
    QVERIFY(workingDirectory.entered());

    QList<QByteArray> longRows = patternLines("7");
    longRows[40] += "123456789 abc";
    const QList<QByteArray> seeds = {
        patternFile("50"),
        joinLines(patternLines("50"), "\r"),
        joinLines(patternLines("50"), "\n"),
        joinLines(longRows),
        joinLines(QList<QByteArray>{"100"} + QList<QByteArray>(100, QByteArray(100, '0'))),
    };

    constexpr int Iterations = 20000;
    constexpr int ThroughTheFileEvery = 40;
    // The fixed seed makes a failing iteration repeatable with the same compiler and standard
    // library; the distribution's results may differ between libraries.
    Mutator mutator(0xC0FFEE);
    int applied = 0;
    int refused = 0;
    for (int i = 0; i < Iterations; ++i) {
        QByteArray file = seeds[mutator.below(int(seeds.size()))];
        // One to three mutations, each working on the result of the one before.
        for (int m = 1 + mutator.below(3); m > 0; --m)
            mutator.mutate(file);
        const std::optional<TContinent> expected = readPlainly(file);

        std::optional<TContinent> loaded;
        // A refusal leaves loaded empty. Any other exception is not caught here and so fails the
        // test.
        try {
            // Every 40th file, 500 in all, goes through the disk. Of the others, about one in
            // eight is read in pieces of 1 to 8 bytes, the rest in pieces of 1 to 5000.
            loaded = i % ThroughTheFileEvery == 0
                ? loadFromFile(file)
                : parseInPieces(file, 1 + mutator.below(mutator.below(8) == 0 ? 8 : 5000));
        } catch (const CellwrightError &) {
        }

        if (loaded.has_value() != expected.has_value()) {
            // Percent encoding keeps control characters and NUL readable, so the file can be
            // rebuilt from the message.
            QFAIL(qPrintable(QStringLiteral("iteration %1: the reader %2 a file that read plainly is %3: %4")
                                 .arg(i)
                                 .arg(loaded ? "took" : "refused", expected ? "valid" : "invalid",
                                      QString::fromLatin1(file.toPercentEncoding()))));
        }
        // Past the check above both results are empty or both are set, so expected may be
        // dereferenced below.
        if (!loaded) {
            ++refused;
            continue;
        }
        ++applied;
        QCOMPARE(loaded->cellsPerRow, expected->cellsPerRow);
        // Compares the whole array, including cells outside cellsPerRow.
        QVERIFY2(std::memcmp(loaded->states, expected->states, sizeof loaded->states) == 0,
                 qPrintable(QStringLiteral("iteration %1: other states than in the file").arg(i)));
    }
    // Both outcomes must be common, or the test explores too little.
    QVERIFY2(applied > Iterations / 10, qPrintable(QString::number(applied)));
    QVERIFY2(refused > Iterations / 10, qPrintable(QString::number(refused)));
}

QTEST_APPLESS_MAIN(TestContinentFuzz)
#include "tst_continentfuzz.moc"
