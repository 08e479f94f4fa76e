/*
 * Feeds file contents, plain or packed with gzip, to readPatternFile and checks the format found,
 * the cells read and the wording of each refusal. The save side goes through formatForSave, which
 * picks a format from filter and file name, and patternFileContents, whose bytes are read back
 * with readPatternFile. The inputs are built in memory, the packed ones by gzipped(), so no file
 * on disk is needed. A field file comes back as a continent and the other formats as a pattern, so
 * the tests check the format before they use either.
 */
#include "continentfiles.h"
#include "gridtext.h"
#include "io/patternfile.h"
#include "io/safefile.h"
#include "patternfiles.h"
#include "sim/field/errors.h"

#include <QTest>

#include <zlib.h>

Q_DECLARE_METATYPE(PatternFormat)

namespace {

// The bytes packed as one gzip member, as gzip writes them.
QByteArray gzipped(const QByteArray &bytes)
{
    // Zeroed on purpose: deflateInit2 reads zalloc, zfree and opaque, and null there makes zlib
    // use its own allocation.
    z_stream stream{};
    // Adding 16 to the window bits makes zlib write a gzip header and trailer in place of its own
    // wrapper.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2 failed");
    // deflateBound gives the most bytes the packed data can take, so a single deflate call with
    // Z_FINISH must reach Z_STREAM_END and no loop for further output is needed. The buffer may
    // start uninitialised because it is cut to total_out afterwards.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(packed.data());
    stream.avail_out = uInt(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        qFatal("deflate failed");
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return packed;
}

const QByteArray GliderRle("#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");

} // namespace

// One entry for every pattern file: which format a file is read as, which
// one a save writes, and all three through that entry and back.
class TestPatternFile : public QObject
{
    Q_OBJECT

private slots:
    void recognisesTheFormat_data();
    void recognisesTheFormat();
    void readsAFieldFileUnderAnyNameAsTheLoaderDoes();
    void refusesABadFieldFileWithItsName();
    void refusesFilesOfNoKnownFormat_data();
    void refusesFilesOfNoKnownFormat();
    void choosesTheFormatToSave_data();
    void choosesTheFormatToSave();
    void savesAndReadsBackEveryFormat_data();
    void savesAndReadsBackEveryFormat();
    void namesTheOpenedFile();
};

void TestPatternFile::recognisesTheFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<PatternFormat>("format");
    QTest::addColumn<QStringList>("rows");

    const QStringList glider{".O.", "..O", "OOO"};
    QTest::newRow("RLE by extension") << "g.rle" << QByteArray("bo$2bo$3o!") << PatternFormat::Rle << glider;
    QTest::newRow("RLE by contents") << "g" << QByteArray("#N g\nx = 3, y = 3\nbo$2bo$3o!") << PatternFormat::Rle
                                     << glider;
    QTest::newRow("RLE body only") << "g.txt" << QByteArray("bo$2bo$3o!") << PatternFormat::Rle << glider;
    QTest::newRow("plaintext by extension") << "g.CELLS" << QByteArray(".O.\n..O\nOOO\n")
                                            << PatternFormat::Plaintext << glider;
    QTest::newRow("plaintext comment first") << "g" << QByteArray("!Name: g\n.O.\n..O\nOOO\n")
                                             << PatternFormat::Plaintext << glider;
    QTest::newRow("plaintext after a byte order mark") << "g" << QByteArray("\xef\xbb\xbf.O.\n..O\nOOO")
                                                       << PatternFormat::Plaintext << glider;
    QTest::newRow("plaintext rows only") << "g.dat" << QByteArray(".*.\n..*\n***\n") << PatternFormat::Plaintext
                                         << glider;
    // The extension wins over contents that look like plaintext. In RLE a line break does not end
    // a row, only $ does, so the nine cells .A. ..A AAA join into one row, with A as a live cell:
    // .O...OOOO.
    QTest::newRow("RLE extension over plaintext contents")
        << "g.rle" << QByteArray(".A.\n..A\nAAA!") << PatternFormat::Rle << QStringList{".O...OOOO"};

    const QStringList acorn{".O.....", "...O...", "OO..OOO"};
    const QByteArray acornLife105("#Life 1.05\n#D Acorn\n#N\n#P -3 -1\n.*\n...*\n**..***\n");
    QTest::newRow("Life 1.05 by contents") << "acorn.lif" << acornLife105 << PatternFormat::Life << acorn;
    QTest::newRow("Life 1.05 under another name") << "acorn.rle" << acornLife105 << PatternFormat::Life << acorn;
    // Life 1.06 lists one x and y per live cell. The smallest x, -3, and the smallest y, -1,
    // become column 0 and row 0, so -2 -1 lands in row 0, column 1 and 0 0 in row 1, column 3, the
    // same acorn as in the 1.05 rows.
    QTest::newRow("Life 1.06 by contents")
        << "acorn.life" << QByteArray("#Life 1.06\n-2 -1\n0 0\n-3 1\n-2 1\n1 1\n2 1\n3 1\n") << PatternFormat::Life
        << acorn;
    QTest::newRow("gzip RLE") << "glider.rle.gz" << gzipped(GliderRle) << PatternFormat::Rle << glider;
    QTest::newRow("gzip RLE without a header, by the inner extension")
        << "glider.RLE.GZ" << gzipped("bo$2bo$3o!") << PatternFormat::Rle << glider;
    QTest::newRow("gzip plaintext") << "glider.cells.gz" << gzipped(".O.\n..O\nOOO\n") << PatternFormat::Plaintext
                                    << glider;
    QTest::newRow("gzip Life 1.05, any name") << "acorn" << gzipped(acornLife105) << PatternFormat::Life << acorn;
    // Line breaks in front fill the unpacked size up to MaxSmallFileBytes exactly, and blank lines
    // there do not change the pattern. The limit is inclusive: one byte more is refused in the row
    // for gzip unpacking to more than 1 MiB.
    QTest::newRow("gzip unpacking to exactly 1 MiB")
        << "glider.rle.gz" << gzipped(QByteArray(MaxSmallFileBytes - GliderRle.size(), '\n') + GliderRle)
        << PatternFormat::Rle << glider;
    // gzip files may be joined end to end. The pattern is split between the members, so a reader
    // that stopped after the first would lose the last row and the closing !.
    QTest::newRow("two gzip members") << "glider.rle.gz" << gzipped("#N Glider\nbo$2bo$") + gzipped("3o!\n")
                                      << PatternFormat::Rle << glider;
}

void TestPatternFile::recognisesTheFormat()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, file);
    QFETCH(QStringList, rows);

    const PatternFileContents contents = readPatternFile(file, fileName);
    QTEST(contents.format, "format");
    QCOMPARE(contents.pattern.pattern.rows(), rows);
    QVERIFY(!contents.continent);
}

void TestPatternFile::readsAFieldFileUnderAnyNameAsTheLoaderDoes()
{
    // The second name carries the extension of another format and the third has none: a field file
    // is known by its contents.
    for (const QString &name : {QStringLiteral("Kontinent.txt"), QStringLiteral("welt.rle"), QStringLiteral("x")}) {
        const PatternFileContents contents = readPatternFile(patternFile(" 42"), name);
        QCOMPARE(contents.format, PatternFormat::Continent);
        QVERIFY(contents.continent);
        QCOMPARE(contents.continent->cellsPerRow, 42);
        TCellGrid cells{};
        contents.continent->copyTo(cells);
        const TCellGrid expected = patternGrid();
        // The range from -1 to 102 reaches two cells beyond the field of 1 to 100 on each side, so
        // a stray write into the border shows as well.
        QCOMPARE(gridText(cells, -1, -1, 102, 102), gridText(expected, -1, -1, 102, 102));
    }
}

void TestPatternFile::refusesABadFieldFileWithItsName()
{
    // The index counts from 0 and the message from 1, so lines[11] is Zeile 12; with one character
    // cut off, 99 of the 100 are left.
    QList<QByteArray> lines = patternLines("50");
    lines[11].chop(1);
    try {
        readPatternFile(joinLines(lines), QStringLiteral("welt.cells"));
        QFAIL("a short row was accepted");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), QStringLiteral("welt.cells, Zeile 12: Die Zeile hat nur 99 statt 100 Zeichen"));
    }
    try {
        readPatternFile(patternFileWith(5, 7, 'x'), QStringLiteral("welt"));
        QFAIL("a letter was accepted");
    } catch (const CellwrightError &error) {
        QCOMPARE(error.message(), QStringLiteral("welt, Zeile 5, Spalte 7: 'x' ist kein gültiger Integerwert"));
    }
}

void TestPatternFile::refusesFilesOfNoKnownFormat_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");

    const auto notAFormat = [](const char *name) {
        return QStringLiteral("%1 ist kein Musterformat, das Cellwright lesen kann (RLE, Plaintext, Life 1.05/1.06).")
            .arg(QLatin1String(name));
    };
    QTest::newRow("Life 1.05 rows without their header")
        << "acorn.lif" << QByteArray("#P -3 -1\n.*\n...*\n**..***\n") << notAFormat("acorn.lif");
    QTest::newRow("another Life version") << "acorn.lif" << QByteArray("#Life 1.04\n0 0\n") << notAFormat("acorn.lif");
    QTest::newRow("macrocell") << "gun.mc" << QByteArray("[M2] (golly 4.2)\n#R B3/S23\n$$$$*$.*$\n")
                               << notAFormat("gun.mc");
    // The length 16 is given because the bytes contain zeros, and without it the array would end
    // at the first one.
    QTest::newRow("a picture") << "bild" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << notAFormat("bild");
    QTest::newRow("a letter") << "brief" << QByteArray("Liebe Grüße\n") << notAFormat("brief");
    QTest::newRow("gzip of no pattern") << "text.gz" << gzipped("Hallo\n") << notAFormat("text.gz");

    // Known formats keep their own messages.
    QTest::newRow("RLE with a fault")
        << "glider.rle" << QByteArray("x = 3, y = 3\nbo$2bq$3o!")
        << QStringLiteral("glider.rle, Zeile 2, Spalte 6: Unbekanntes Zeichen 'q'");
    // The position counts in the unpacked text, while the name stays that of the packed file. In
    // the second line b, o, $, 2 and b take columns 1 to 5, so q stands in column 6.
    QTest::newRow("gzip RLE with a fault")
        << "glider.rle.gz" << gzipped("x = 3, y = 3\nbo$2bq$3o!")
        << QStringLiteral("glider.rle.gz, Zeile 2, Spalte 6: Unbekanntes Zeichen 'q'");
    QTest::newRow("Life 1.05 with a fault")
        << "acorn.lif" << QByteArray("#Life 1.05\n#P 0 0\n.*\n.O\n")
        << QStringLiteral("acorn.lif, Zeile 4, Spalte 2: Unbekanntes Zeichen 'O'");

    const QByteArray packed = gzipped(GliderRle);
    // A gzip member ends in an 8-byte trailer. Cutting 12 bytes takes the whole trailer and 4
    // bytes of the packed data before it.
    QTest::newRow("gzip cut short") << "glider.rle.gz" << packed.left(packed.size() - 12)
                                    << "glider.rle.gz ist unvollständig: Die gzip-Daten brechen vorzeitig ab";
    // The trailer holds 4 bytes of check sum and then 4 of length, so the fifth byte from the end
    // is the last of the check sum. XOR with a value other than 0 is sure to change it, while the
    // packed data stays whole.
    QByteArray damaged = packed;
    damaged[damaged.size() - 5] = char(damaged[damaged.size() - 5] ^ 0x55); // the check sum in the trailer
    QTest::newRow("gzip with a wrong trailer")
        << "glider.rle.gz" << damaged << "glider.rle.gz ist beschädigt: Die gzip-Daten lassen sich nicht entpacken";
    QTest::newRow("gzip header only") << "glider.rle.gz" << QByteArray("\x1f\x8b")
                                      << "glider.rle.gz ist unvollständig: Die gzip-Daten brechen vorzeitig ab";
    // A kilobyte that unpacks to a gigabyte would be read only to the limit.
    QTest::newRow("gzip unpacking to more than 1 MiB")
        << "bombe.rle.gz" << gzipped(QByteArray(MaxSmallFileBytes + 1, 'b'))
        << "bombe.rle.gz ist entpackt zu groß: Erlaubt sind höchstens 1 MiB";
}

void TestPatternFile::refusesFilesOfNoKnownFormat()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    try {
        readPatternFile(file, fileName);
        QFAIL("the file was read");
    } catch (const FileError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TestPatternFile::choosesTheFormatToSave_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<PatternFormat>("format");

    const QStringList filters = savePatternFileFilters();
    QCOMPARE(filters, (QStringList{"RLE-Muster (*.rle)", "Plaintext-Muster (*.cells)", "Kontinent-Datei (*.txt)"}));
    QTest::newRow("RLE filter") << filters[0] << "/tmp/a" << PatternFormat::Rle;
    QTest::newRow("plaintext filter") << filters[1] << "/tmp/a" << PatternFormat::Plaintext;
    QTest::newRow("field file filter") << filters[2] << "/tmp/a.muster" << PatternFormat::Continent;
    QTest::newRow("extension over filter: rle") << filters[2] << "/tmp/a.RLE" << PatternFormat::Rle;
    QTest::newRow("extension over filter: cells") << filters[0] << "a.cells" << PatternFormat::Plaintext;
    QTest::newRow("extension over filter: txt") << filters[1] << "Kontinent.txt" << PatternFormat::Continent;
    QTest::newRow("no filter, no extension") << "" << "a" << PatternFormat::Rle;
    // .lif names no format that can be saved, so the filter decides, as it does for a name without
    // an extension.
    QTest::newRow("Life files are only read") << filters[1] << "a.lif" << PatternFormat::Plaintext;
}

void TestPatternFile::choosesTheFormatToSave()
{
    QFETCH(QString, filter);
    QFETCH(QString, fileName);
    QTEST(formatForSave(filter, fileName), "format");
}

void TestPatternFile::savesAndReadsBackEveryFormat_data()
{
    QTest::addColumn<PatternFormat>("format");
    QTest::newRow("RLE") << PatternFormat::Rle;
    QTest::newRow("plaintext") << PatternFormat::Plaintext;
    QTest::newRow("field file") << PatternFormat::Continent;
}

void TestPatternFile::savesAndReadsBackEveryFormat()
{
    QFETCH(PatternFormat, format);

    // A 37-cell field with obstacles, and cells outside it that only the
    // field file keeps.
    TCellGrid cells{};
    TCellGrid counts{};
    const Pattern field = randomField(37, 99, true);
    loadPatternIntoField(cells, counts, field, PatternPlacement{37, 1, 1});
    // Rows and columns from 60 lie outside the 37-cell field. A pattern format that saved more
    // than the field would show these cells as extra rows or width in the checks below.
    placePattern(cells, 60, 60, {"O2", "34"});
    const PatternSaveDetails details{QStringLiteral("welt"), QStringLiteral("37"), 12,
                                     *parseRule(QStringLiteral("B3678/S34678")), true};
    const QByteArray bytes = patternFileContents(format, cells, 37, details);
    const PatternFileContents read = readPatternFile(bytes, QStringLiteral("welt"));
    QCOMPARE(read.format, format);

    // The field file is checked through its continent and returns before the checks on
    // read.pattern. The whole 100 × 100 cells are compared, those outside the 37-cell field
    // included.
    if (format == PatternFormat::Continent) {
        QCOMPARE(read.continent->cellsPerRow, 37);
        TCellGrid loaded{};
        read.continent->copyTo(loaded);
        QCOMPARE(gridText(loaded, 1, 1, 100, 100), gridText(cells, 1, 1, 100, 100));
        return;
    }
    QCOMPARE(read.pattern.pattern.name, QStringLiteral("welt"));
    if (format == PatternFormat::Rle) {
        QCOMPARE(read.pattern.pattern.rows(), field.rows());
        QCOMPARE(read.pattern.ruleText, QStringLiteral("B3678/S34678"));
        QCOMPARE(read.pattern.topology, std::optional<PatternTopology>(PatternTopology{true, 37}));
    } else {
        // Obstacles do not survive in plaintext, so the rows can differ from the field's; the
        // number of live cells and the width are compared instead. Rule and topology are not kept
        // either, which the last check states.
        QCOMPARE(read.pattern.pattern.liveCells(), field.liveCells());
        QCOMPARE(read.pattern.pattern.width(), 37);
        QVERIFY(!read.pattern.pattern.hasObstacles());
        QVERIFY(!read.pattern.rule && !read.pattern.topology);
    }
}

void TestPatternFile::namesTheOpenedFile()
{
    QCOMPARE(openedPatternMessage(QStringLiteral("gun.rle"), QStringLiteral("Gosper glider gun"), 36, 9),
             QStringLiteral("gun.rle: Gosper glider gun, 36 × 9 Zellen"));
    QCOMPARE(openedPatternMessage(QStringLiteral("g.cells"), QString(), 3, 3), QStringLiteral("g.cells: 3 × 3 Zellen"));
}

QTEST_GUILESS_MAIN(TestPatternFile)
#include "tst_patternfile.moc"
