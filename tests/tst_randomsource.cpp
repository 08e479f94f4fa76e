/*
 * Checks the random number source for what its users rely on: a seed fixes the sequence, draws
 * stay below the limit, and the values are spread evenly. Fixed seeds make each run give the same
 * result.
 */
#include "sim/field/randomsource.h"

#include <QTest>

#include <vector>

class TestRandomSource : public QObject
{
    Q_OBJECT

private slots:
    void sameSeedSameSequence();
    void drawsStayBelowTheLimit_data();
    void drawsStayBelowTheLimit();
    void drawsAreUniform();
};

void TestRandomSource::sameSeedSameSequence()
{
    RandomSource a(42);
    RandomSource b(42);
    RandomSource c(43);
    bool differsFromOtherSeed = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint32_t value = a.below(1000);
        QCOMPARE(b.below(1000), value);
        // Collected over all draws, because two seeds may well give the same value now and then.
        differsFromOtherSeed |= c.below(1000) != value;
    }
    QVERIFY(differsFromOtherSeed);
}

void TestRandomSource::drawsStayBelowTheLimit_data()
{
    QTest::addColumn<quint32>("limit");
    QTest::newRow("zero gives zero") << 0u;
    QTest::newRow("one") << 1u;
    QTest::newRow("kinds") << 6u;
    QTest::newRow("field") << 100u;
    // Above 2^31, so that a limit handled as a signed 32-bit number would show up as negative.
    QTest::newRow("odd large") << 3000000019u;
}

void TestRandomSource::drawsStayBelowTheLimit()
{
    QFETCH(quint32, limit);
    RandomSource random(7);
    for (int i = 0; i < 10000; ++i) {
        const std::uint32_t value = random.below(limit);
        QVERIFY2(limit == 0 ? value == 0 : value < limit, qPrintable(QString::number(value)));
    }
}

void TestRandomSource::drawsAreUniform()
{
    // With a fixed seed this is deterministic. 21.67 is the 99 % quantile of
    // the chi-square distribution with 9 degrees of freedom.
    RandomSource random(2024);
    // The bound 21.67 belongs to 10 buckets, which leave 9 degrees of freedom; another number of
    // buckets needs another bound. With 10000 draws expected in each, a bucket holding 10100 adds
    // 100 * 100 / 10000 = 1 to the sum.
    const int buckets = 10;
    const int draws = 100000;
    std::vector<int> counts(buckets);
    for (int i = 0; i < draws; ++i)
        ++counts[random.below(buckets)];
    double chiSquare = 0;
    const double expected = double(draws) / buckets;
    for (int count : counts)
        chiSquare += (count - expected) * (count - expected) / expected;
    QVERIFY2(chiSquare < 21.67, qPrintable(QString::number(chiSquare)));
}

QTEST_GUILESS_MAIN(TestRandomSource)
#include "tst_randomsource.moc"
