#include "continentfiles.h"
#include "gridtext.h"
#include "io/patternfile.h"
#include "patternfiles.h"
#include "sim/errors.h"

#include <QTest>

Q_DECLARE_METATYPE(PatternFormat)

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
    QTest::newRow("RLE extension over plaintext contents")
        << "g.rle" << QByteArray(".A.\n..A\nAAA!") << PatternFormat::Rle << QStringList{".O...OOOO"};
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
    for (const QString &name : {QStringLiteral("Kontinent.txt"), QStringLiteral("welt.rle"), QStringLiteral("x")}) {
        const PatternFileContents contents = readPatternFile(patternFile(" 42"), name);
        QCOMPARE(contents.format, PatternFormat::Continent);
        QVERIFY(contents.continent);
        QCOMPARE(contents.continent->cellsPerRow, 42);
        TCellGrid cells{};
        contents.continent->copyTo(cells);
        const TCellGrid expected = patternGrid();
        QCOMPARE(gridText(cells, -1, -1, 102, 102), gridText(expected, -1, -1, 102, 102));
    }
}

void TestPatternFile::refusesABadFieldFileWithItsName()
{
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
    placePattern(cells, 60, 60, {"O2", "34"});
    const PatternSaveDetails details{QStringLiteral("welt"), QStringLiteral("37"), 12,
                                     *parseRule(QStringLiteral("B3678/S34678")), true};
    const QByteArray bytes = patternFileContents(format, cells, 37, details);
    const PatternFileContents read = readPatternFile(bytes, QStringLiteral("welt"));
    QCOMPARE(read.format, format);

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
