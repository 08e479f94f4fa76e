/*
 * Reads the pattern files built into the program a second time, apart from the collection,
 * computes what each pattern does and holds that against the folder it lies in. Further tests
 * check the order of the kinds and compare patterns found by name with known facts and with the
 * objects of the pattern library. The tests share PatternCollection::builtIn(), which initTestCase
 * asks for first, so a fault in loading stops the run with its message. The folder name chooses
 * the behaviour to expect.
 */
#include "io/patterncollection.h"
#include "io/rlefile.h"
#include "sim/census/patternfacts.h"
#include "sim/field/errors.h"
#include "sim/field/patternlibrary.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(PatternBehaviour)

// The pattern collection the program carries: every file reads and does what
// its kind promises, and the well-known patterns have their well-known facts.
class TestPatternCollection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyFileReadsAndBehavesAsItsKind_data();
    void everyFileReadsAndBehavesAsItsKind();
    void kindsComeInTheirOrderWithTheirTitles();
    void wellKnownPatternsHaveTheirFacts_data();
    void wellKnownPatternsHaveTheirFacts();
    void objectsOfThePanelAreInTheCollection_data();
    void objectsOfThePanelAreInTheCollection();
};

namespace {

// Walks the kinds in turn and returns the first entry with both folder and file name equal, or
// nullptr when there is none, so the result must be checked before it is used.
const CollectionEntry *entryOf(const QString &folder, const QString &fileName)
{
    for (const CollectionKind &kind : PatternCollection::builtIn().kinds()) {
        for (const CollectionEntry &entry : kind.entries) {
            if (entry.folder == folder && entry.fileName == fileName)
                return &entry;
        }
    }
    return nullptr;
}

} // namespace

// QTest runs this before the other tests and skips them when it fails. Caught here, a FileError
// from loading becomes a failure with the error's own text instead of an unexpected exception in
// whichever test asks first.
void TestPatternCollection::initTestCase()
{
    try {
        QVERIFY(PatternCollection::builtIn().entryCount() > 0);
    } catch (const FileError &error) {
        QFAIL(qPrintable(error.message()));
    }
}

void TestPatternCollection::everyFileReadsAndBehavesAsItsKind_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("fileName");

    // The resources themselves, not what the collection made of them, so
    // that a file the collection leaves out is a row too.
    QDirIterator files(PatternCollection::builtInRoot(), QDir::Files, QDirIterator::Subdirectories);
    int rows = 0;
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        const QString folder = file.dir().dirName();
        QTest::newRow(qPrintable(folder + QLatin1Char('/') + file.fileName())) << folder << file.fileName();
        ++rows;
    }
    // A wrong or empty resource root would give few rows or none, and the files would go unchecked
    // without a failure; the lower bound catches that. Files may be added freely, but fewer than
    // 70 fail here.
    QVERIFY(rows >= 70);
}

void TestPatternCollection::everyFileReadsAndBehavesAsItsKind()
{
    QFETCH(QString, folder);
    QFETCH(QString, fileName);

    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    QFile file(PatternCollection::builtInRoot() + QLatin1Char('/') + folder + QLatin1Char('/') + fileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const RleContents read = readRle(file.readAll(), fileName);
    QVERIFY(read.pattern.liveCells() > 0);

    const CollectionEntry *entry = entryOf(folder, fileName);
    QVERIFY2(entry, "the collection has every file of the kinds' folders");
    QCOMPARE(entry->pattern, read.pattern);
    QVERIFY(entry->pattern.width() <= 100 && entry->pattern.height() <= 100);
    QVERIFY(!entry->name.isEmpty());
    QVERIFY(!entry->description.isEmpty());
    // Counts the entry itself too, so 1 means that the name is unique across the kinds. The tests
    // that use findByName rely on a name standing for one pattern.
    int sameName = 0;
    for (const CollectionKind &kind : PatternCollection::builtIn().kinds()) {
        sameName += int(std::count_if(kind.entries.begin(), kind.entries.end(),
                                      [&](const CollectionEntry &other) { return other.name == entry->name; }));
    }
    QCOMPARE(sameName, 1);

    const PatternFacts facts = computePatternFacts(entry->pattern, entry->rule);
    const QByteArray said = patternFactsText(facts).toUtf8();
    const bool conway = entry->rule == LifeRule::conway();
    // Patterns of this folder need only have a rule other than Conway's. The return comes before
    // the Conway check and the checks by behaviour, which hold for the remaining folders.
    if (folder == QLatin1String("andere-regeln")) {
        QVERIFY2(!conway, said.constData());
        return;
    }
    QVERIFY(conway);
    if (folder == QLatin1String("stillleben")) {
        QVERIFY2(facts.behaviour == PatternBehaviour::Still, said.constData());
    } else if (folder == QLatin1String("oszillatoren")) {
        QVERIFY2(facts.behaviour == PatternBehaviour::Oscillator && facts.period >= 2, said.constData());
    } else if (folder == QLatin1String("raumschiffe")) {
        QVERIFY2(facts.behaviour == PatternBehaviour::Spaceship && facts.since == 0, said.constData());
        QVERIFY(facts.dx != 0 || facts.dy != 0);
    } else if (folder == QLatin1String("kanonen")) {
        QVERIFY2(facts.behaviour == PatternBehaviour::Gun, said.constData());
    } else if (folder == QLatin1String("methusalems")) {
        QVERIFY2(facts.behaviour == PatternBehaviour::Settles && facts.endState.since >= 100, said.constData());
    } else if (folder == QLatin1String("reaktionen")) {
        // An empty census needs words of its own below, because contains() is true for an empty
        // string and the check would then pass with any description.
        QVERIFY2(facts.behaviour == PatternBehaviour::Settles, said.constData());
        // Each reaction names what is left as the census writes it.
        QVERIFY2(entry->description.contains(facts.census.isEmpty() ? QStringLiteral("keine Objekte") : facts.census),
                 said.constData());
    } else {
        QFAIL("a folder that is no kind of the collection");
    }
}

void TestPatternCollection::kindsComeInTheirOrderWithTheirTitles()
{
    QStringList titles;
    for (const CollectionKind &kind : PatternCollection::builtIn().kinds()) {
        titles << kind.kind.title;
        QVERIFY2(!kind.entries.empty(), qPrintable(kind.kind.folder));
        for (std::size_t i = 1; i < kind.entries.size(); ++i)
            QVERIFY(QString::localeAwareCompare(kind.entries[i - 1].name, kind.entries[i].name) <= 0);
    }
    QCOMPARE(titles, (QStringList{"Stillleben", "Oszillatoren", "Raumschiffe", "Kanonen", "Methusalems",
                                  "Reaktionen", "Andere Regeln"}));
}

void TestPatternCollection::wellKnownPatternsHaveTheirFacts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PatternBehaviour>("behaviour");
    QTest::addColumn<int>("period");
    QTest::addColumn<QString>("speed");

    QTest::newRow("glider") << "Gleiter" << PatternBehaviour::Spaceship << 4 << "c/4 diagonal";
    QTest::newRow("lightweight spaceship") << "Segler" << PatternBehaviour::Spaceship << 4 << "c/2 orthogonal";
    QTest::newRow("copperhead") << "Copperhead" << PatternBehaviour::Spaceship << 10 << "c/10 orthogonal";
    QTest::newRow("pulsar") << "Pulsar" << PatternBehaviour::Oscillator << 3 << "";
    QTest::newRow("pentadecathlon") << "Pentadecathlon" << PatternBehaviour::Oscillator << 15 << "";
    QTest::newRow("Gosper glider gun") << "Gosper-Gleiterkanone" << PatternBehaviour::Gun << 30 << "";
    QTest::newRow("Simkin glider gun") << "Simkin-Gleiterkanone" << PatternBehaviour::Gun << 120 << "";
}

void TestPatternCollection::wellKnownPatternsHaveTheirFacts()
{
    QFETCH(QString, name);
    QFETCH(PatternBehaviour, behaviour);
    QFETCH(int, period);
    QFETCH(QString, speed);

    const CollectionEntry *entry = PatternCollection::builtIn().findByName(name);
    QVERIFY(entry);
    const PatternFacts facts = computePatternFacts(entry->pattern, entry->rule);
    QCOMPARE(facts.behaviour, behaviour);
    QCOMPARE(facts.period, period);
    // Oscillators and guns have an empty speed in their rows, which leaves out the comparison. For
    // spaceships the text is made from the computed displacement and period, such as (1, 1) in 4
    // for c/4 diagonal.
    if (!speed.isEmpty())
        QCOMPARE(spaceshipSpeedText(facts.dx, facts.dy, facts.period), speed);
}

void TestPatternCollection::objectsOfThePanelAreInTheCollection_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("rows");

    // The blinker's button and the objects of the library.
    QTest::newRow("Blinker") << "Blinker" << QStringList{"OOO"};
    for (const LibraryObject &object : patternLibrary())
        QTest::newRow(qPrintable(object.caption)) << object.name << object.pattern.rows();
}

void TestPatternCollection::objectsOfThePanelAreInTheCollection()
{
    QFETCH(QString, name);
    QFETCH(QStringList, rows);

    const CollectionEntry *entry = PatternCollection::builtIn().findByName(name);
    QVERIFY2(entry, qPrintable(name));
    // The same cells, in any of the eight orientations.
    Pattern orientation = entry->pattern;
    // Each turn compares first and changes the pattern afterwards. Turns 0 to 3 see the four
    // rotations; after turn 3 the pattern is mirrored instead of turned a fourth time, which would
    // only bring back the start, and turns 4 to 7 see the rotations of the mirror image. A blinker
    // stored upright, as three rows of one cell, matches OOO at turn 1.
    bool same = false;
    for (int turn = 0; turn < 8 && !same; ++turn) {
        same = orientation.rows() == rows;
        orientation = turn == 3 ? orientation.mirrored() : orientation.rotatedClockwise();
    }
    QVERIFY2(same, qPrintable(entry->pattern.rows().join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestPatternCollection)
#include "tst_patterncollection.moc"
