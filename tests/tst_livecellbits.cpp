#include "sim/field/randomsource.h"
#include "sim/step/generationkernels.h"
#include "sim/step/livecellbits.h"

#include <QTest>

#include <array>

namespace {

using Words = std::array<std::uint64_t, LiveCellRowsWords>;

// Cells in every state and now and then a byte beyond them, over the whole
// grid, ring and outer rows included, as runs and loaded files leave it.
TCellGrid randomCells(RandomSource &random, std::uint32_t obstacleShare)
{
    TCellGrid cells;
    for (int r = TCellGrid::First; r <= TCellGrid::Last; ++r) {
        for (int c = TCellGrid::First; c <= TCellGrid::Last; ++c) {
            const std::uint32_t draw = random.below(100);
            cells.at(r, c) = draw < obstacleShare ? std::uint8_t(2 + random.below(8))
                                                  : std::uint8_t(draw % 2 ? csAlive : csEmpty);
        }
    }
    return cells;
}

struct ByHand
{
    int live = 0;
    bool hasObstacles = false;
};

// The words, live cells and obstacles as the bit layout describes them, cell
// by cell.
ByHand packedByHand(const TCellGrid &cells, int n, Words &words)
{
    words.fill(0);
    ByHand tally;
    for (int r = 1; r <= n; ++r) {
        for (int c = 1; c <= n; ++c) {
            if (cells.at(r, c) == csAlive) {
                words[std::size_t(r - 1) * 2 + (c - 1) / 64] |= std::uint64_t{1} << ((c - 1) % 64);
                ++tally.live;
            } else if (cells.at(r, c) != csEmpty) {
                tally.hasObstacles = true;
            }
        }
    }
    return tally;
}

QString difference(const Words &actual, const Words &expected, int n)
{
    for (int word = 0; word < n * LiveCellWordsPerRow; ++word) {
        if (actual[word] != expected[word]) {
            return QStringLiteral("row %1, word %2: %3, expected %4")
                .arg(word / 2 + 1)
                .arg(word % 2)
                .arg(actual[word], 16, 16, QLatin1Char('0'))
                .arg(expected[word], 16, 16, QLatin1Char('0'));
        }
    }
    return {};
}

} // namespace

// The live cells of a field as bits, which end-state recognition keeps of
// every generation.
class TestLiveCellBits : public QObject
{
    Q_OBJECT

private slots:
    void everyKernelPacksAsTheLayoutSays_data();
    void everyKernelPacksAsTheLayoutSays();
    void everyCopyKeepsTheFieldColumnsOnly_data();
    void everyCopyKeepsTheFieldColumnsOnly();
    void obstaclesAreLookedForInTheFieldOnly_data();
    void obstaclesAreLookedForInTheFieldOnly();
    void fingerprintFollowsTheWords_data();
    void fingerprintFollowsTheWords();
};

void TestLiveCellBits::everyKernelPacksAsTheLayoutSays_data()
{
    QTest::addColumn<VectorKernel>("kernel");
    QTest::addColumn<std::uint32_t>("obstacleShare");
    for (const VectorKernel kernel : supportedKernels()) {
        for (const std::uint32_t share : {0u, 3u}) {
            QTest::addRow("%s, %u%% obstacles", kernelName(kernel), share) << kernel << share;
        }
    }
}

void TestLiveCellBits::everyKernelPacksAsTheLayoutSays()
{
    QFETCH(VectorKernel, kernel);
    QFETCH(std::uint32_t, obstacleShare);

    RandomSource random(obstacleShare + 5);
    for (int n = 0; n <= 100; ++n) {
        const TCellGrid cells = randomCells(random, obstacleShare);
        Words expected;
        const ByHand byHand = packedByHand(cells, n, expected);
        for (const bool lookForObstacles : {true, false}) {
            Words words;
            words.fill(0xA5A5A5A5A5A5A5A5u);
            const bool hasObstacles = packLiveCellsWith(kernel, cells, n, words.data(), lookForObstacles);
            QVERIFY2(difference(words, expected, n).isEmpty(),
                     qPrintable(QStringLiteral("n = %1: %2").arg(n).arg(difference(words, expected, n))));
            QCOMPARE(hasObstacles, lookForObstacles && byHand.hasObstacles);
            // Nothing is written beyond the field's words.
            if (n < 100)
                QCOMPARE(words[std::size_t(n) * 2], 0xA5A5A5A5A5A5A5A5u);
        }
    }
}

void TestLiveCellBits::everyCopyKeepsTheFieldColumnsOnly_data()
{
    QTest::addColumn<TallyKernel>("kernel");
    for (const TallyKernel kernel : supportedTallyKernels())
        QTest::newRow(kernel == TallyKernel::Avx512 ? "avx512" : "scalar") << kernel;
}

void TestLiveCellBits::everyCopyKeepsTheFieldColumnsOnly()
{
    // Rows as the rules pass writes them, all 100 columns full of live and
    // dead cells: at every n the copy keeps and counts columns 1..n only, in
    // rows 1..n only; it knows its candidate from any other field, and the
    // same words give the same fingerprint whether they come from the rows
    // or from packing.
    QFETCH(TallyKernel, kernel);
    RandomSource random(23);
    for (int n = 0; n <= 100; ++n) {
        const TCellGrid cells = randomCells(random, 0);
        Words rows;
        packLiveCells(cells, 100, rows.data(), false);
        Words expected;
        const ByHand byHand = packedByHand(cells, n, expected);

        Words words;
        words.fill(0xA5A5A5A5A5A5A5A5u);
        const LiveCellCopy copy = copyLiveCellsWith(kernel, rows.data(), n, words.data(), expected.data());
        QVERIFY2(difference(words, expected, n).isEmpty(),
                 qPrintable(QStringLiteral("n = %1: %2").arg(n).arg(difference(words, expected, n))));
        if (n < 100)
            QCOMPARE(words[std::size_t(n) * 2], 0xA5A5A5A5A5A5A5A5u);
        QCOMPARE(copy.live, byHand.live);
        QVERIFY(copy.sameAsCandidate);
        QVERIFY(!copyLiveCellsWith(kernel, rows.data(), n, words.data(), nullptr).sameAsCandidate);
        if (n > 0) {
            Words other = expected;
            other[std::size_t(n - 1) * 2] ^= 1; // row n, column 1
            QVERIFY(!copyLiveCellsWith(kernel, rows.data(), n, words.data(), other.data()).sameAsCandidate);
        }

        Words packed;
        packLiveCells(cells, n, packed.data(), false);
        QCOMPARE(copyLiveCellsWith(kernel, packed.data(), n, packed.data(), nullptr).live, copy.live);
        QCOMPARE(fingerprintOfLiveCellsWith(kernel, packed.data(), n), fingerprintOfLiveCellsWith(kernel, words.data(), n));
    }
}

void TestLiveCellBits::obstaclesAreLookedForInTheFieldOnly_data()
{
    QTest::addColumn<VectorKernel>("kernel");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("found");
    for (const VectorKernel kernel : supportedKernels()) {
        const char *name = kernelName(kernel);
        QTest::addRow("%s: last cell of 100", name) << kernel << 100 << 100 << 100 << true;
        QTest::addRow("%s: column 64 of 64", name) << kernel << 64 << 7 << 64 << true;
        QTest::addRow("%s: column 65 of 65", name) << kernel << 65 << 65 << 65 << true;
        QTest::addRow("%s: column 65 beside 64", name) << kernel << 64 << 7 << 65 << false;
        QTest::addRow("%s: row below 37", name) << kernel << 37 << 38 << 5 << false;
        QTest::addRow("%s: ring left of 1 x 1", name) << kernel << 1 << 1 << 0 << false;
        QTest::addRow("%s: outer column of 100", name) << kernel << 100 << 50 << 102 << false;
        QTest::addRow("%s: first cell of 1", name) << kernel << 1 << 1 << 1 << true;
    }
}

void TestLiveCellBits::obstaclesAreLookedForInTheFieldOnly()
{
    QFETCH(VectorKernel, kernel);
    QFETCH(int, n);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, found);

    TCellGrid cells{};
    cells.at(row, column) = csMeltdown;
    Words words;
    QCOMPARE(packLiveCellsWith(kernel, cells, n, words.data(), true), found);
}

void TestLiveCellBits::fingerprintFollowsTheWords_data()
{
    everyCopyKeepsTheFieldColumnsOnly_data();
}

void TestLiveCellBits::fingerprintFollowsTheWords()
{
    // A field with one live cell, at every place of 100 x 100 in turn: each
    // has its own fingerprint, and the same field gives the same one again.
    QFETCH(TallyKernel, kernel);
    Words words{};
    QSet<std::uint64_t> seen{fingerprintOfLiveCellsWith(kernel, words.data(), 100)};
    for (std::size_t word = 0; word < words.size(); ++word) {
        for (int bit = 0; bit < (word % 2 ? 36 : 64); ++bit) {
            words[word] = std::uint64_t{1} << bit;
            const std::uint64_t fingerprint = fingerprintOfLiveCellsWith(kernel, words.data(), 100);
            QCOMPARE(fingerprintOfLiveCellsWith(kernel, words.data(), 100), fingerprint);
            seen.insert(fingerprint);
        }
        words[word] = 0;
    }
    QCOMPARE(seen.size(), qsizetype(1 + 100 * 100));
}

QTEST_APPLESS_MAIN(TestLiveCellBits)
#include "tst_livecellbits.moc"
