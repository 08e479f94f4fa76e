#include "gridtext.h"
#include "io/populationcsv.h"
#include "sim/history/populationseries.h"

#include <QTest>

namespace {

PopulationCounts live(int cells)
{
    return {std::uint16_t(cells), 0, 0, 0};
}

// The series as "generation:live" items, oldest first.
QString seriesText(const PopulationSeries &series)
{
    QStringList items;
    for (std::size_t i = 0; i < series.size(); ++i) {
        const PopulationSample sample = series.at(i);
        items << QStringLiteral("%1:%2").arg(sample.generation).arg(sample.counts.live);
    }
    return items.join(QLatin1Char(' '));
}

} // namespace

// The population of the generations since the last new field, how it follows
// the history, and its table for spreadsheets.
class TestPopulationSeries : public QObject
{
    Q_OBJECT

private slots:
    void countsTheFieldOnly();
    void newFieldStartsAfresh();
    void followsTheHistoryBackAndForth();
    void oldestSamplesGoBeyondTheCapacity();
    void generationsWrapWithTheCount();
    void csvBytes();
    void csvOfAnEmptySeriesIsTheHeader();
    void csvSaysWhenTheOldestGenerationsAreGone();
};

void TestPopulationSeries::countsTheFieldOnly()
{
    TCellGrid cells{};
    placePattern(cells, 1, 1, {"O2.", "34O", "O.3"});
    // The ring and the storage beyond a 3-cell field do not count.
    placePattern(cells, 0, 0, {"OOOOO"});
    placePattern(cells, 4, 1, {"O234"});
    placePattern(cells, 1, 4, {"O", "2", "4"});
    QCOMPARE(countPopulation(cells, 3), (PopulationCounts{3, 1, 2, 1}));
    QCOMPARE(countPopulation(cells, 4), (PopulationCounts{5, 3, 3, 3}));

    TCellGrid full{};
    for (int r = 1; r <= 100; ++r) {
        for (int c = 1; c <= 100; ++c)
            full.at(r, c) = csAlive;
    }
    QCOMPARE(countPopulation(full, 100), (PopulationCounts{10000, 0, 0, 0}));
    QCOMPARE(countPopulation(full, 1), (PopulationCounts{1, 0, 0, 0}));
}

void TestPopulationSeries::newFieldStartsAfresh()
{
    PopulationSeries series;
    QVERIFY(series.isEmpty());
    series.startNew(10, live(50));
    series.append(live(48));
    series.append(live(47));
    QCOMPARE(seriesText(series), QStringLiteral("10:50 11:48 12:47"));

    series.startNew(12, live(200));
    series.append(live(190));
    QCOMPARE(seriesText(series), QStringLiteral("12:200 13:190"));
}

void TestPopulationSeries::followsTheHistoryBackAndForth()
{
    PopulationSeries series;
    series.startNew(0, live(5));
    series.append(live(6));
    const PopulationRange firstField = series.range();
    series.startNew(1, live(100));
    series.append(live(90));
    series.append(live(80));
    const PopulationRange secondField = series.range();

    // Back over two generations and the new field, then forward again.
    series.setRange({secondField.begin, secondField.end - 2, secondField.firstGeneration});
    QCOMPARE(seriesText(series), QStringLiteral("1:100"));
    series.setRange(firstField);
    QCOMPARE(seriesText(series), QStringLiteral("0:5 1:6"));
    series.setRange(secondField);
    QCOMPARE(seriesText(series), QStringLiteral("1:100 2:90 3:80"));

    // Back one generation and a different one: the old one is gone.
    series.setRange({secondField.begin, secondField.end - 1, secondField.firstGeneration});
    series.append(live(85));
    QCOMPARE(seriesText(series), QStringLiteral("1:100 2:90 3:85"));
    series.setRange(firstField);
    QCOMPARE(seriesText(series), QStringLiteral("0:5 1:6"));
}

void TestPopulationSeries::oldestSamplesGoBeyondTheCapacity()
{
    PopulationSeries series(4);
    series.startNew(0, live(0));
    for (int g = 1; g <= 5; ++g)
        series.append(live(g));
    QCOMPARE(seriesText(series), QStringLiteral("2:2 3:3 4:4 5:5"));

    // Going back keeps what is still there; the start is no more.
    series.setRange({0, 3, 0});
    QCOMPARE(seriesText(series), QStringLiteral("2:2"));
    series.setRange({0, 1, 0});
    QVERIFY(series.isEmpty());

    // Started afresh after all that was written: of the newest samples,
    // which a range handed out before shows, only the oldest gives way.
    series.startNewAfterAll(0, live(9));
    QCOMPARE(seriesText(series), QStringLiteral("0:9"));
    series.setRange({0, 6, 0});
    QCOMPARE(seriesText(series), QStringLiteral("3:3 4:4 5:5"));

    const PopulationSeries untouched;
    QCOMPARE(PopulationSeries::DefaultCapacity, std::size_t(1) << 20);
    QVERIFY(untouched.isEmpty());
}

void TestPopulationSeries::generationsWrapWithTheCount()
{
    PopulationSeries series;
    series.startNew(2147483646, live(1));
    series.append(live(2));
    series.append(live(3));
    QCOMPARE(seriesText(series), QStringLiteral("2147483646:1 2147483647:2 -2147483648:3"));
}

void TestPopulationSeries::csvBytes()
{
    PopulationSeries series;
    series.startNew(1, live(99));
    series.startNew(7, {1200, 0, 0, 0});
    series.append({1187, 1, 0, 0});
    series.append({1190, 1, 9, 25});
    series.append({10000, 0, 0, 0});
    QCOMPARE(populationCsv(series),
             QByteArray("\xEF\xBB\xBF"
                        "Generation;Lebewesen;\xC3\x96lvorkommen;Tornado;GAU\r\n"
                        "7;1200;0;0;0\r\n"
                        "8;1187;1;0;0\r\n"
                        "9;1190;1;9;25\r\n"
                        "10;10000;0;0;0\r\n"));
}

void TestPopulationSeries::csvOfAnEmptySeriesIsTheHeader()
{
    const PopulationSeries series;
    QCOMPARE(populationCsv(series), QByteArray("\xEF\xBB\xBFGeneration;Lebewesen;\xC3\x96lvorkommen;Tornado;GAU\r\n"));
    // Read as UTF-8, the mark is dropped and the umlaut is one character.
    QCOMPARE(QString::fromUtf8(populationCsv(series)), QStringLiteral("Generation;Lebewesen;Ölvorkommen;Tornado;GAU\r\n"));
}

void TestPopulationSeries::csvSaysWhenTheOldestGenerationsAreGone()
{
    PopulationSeries series(4);
    series.startNew(0, live(0));
    for (int g = 1; g <= 3; ++g)
        series.append(live(g));
    // Exactly full: complete, as before.
    QCOMPARE(series.dropped(), std::size_t(0));
    QCOMPARE(populationCsvGap(series), QString());
    QVERIFY(populationCsv(series).startsWith("\xEF\xBB\xBFGeneration;Lebewesen;\xC3\x96lvorkommen;Tornado;GAU\r\n0;0;"));

    series.append(live(4));
    series.append(live(5));
    QCOMPARE(series.dropped(), std::size_t(2));
    const QString gap = QStringLiteral("Die ältesten 2 Generationen fehlen (gespeichert werden nur die letzten 4)");
    QCOMPARE(populationCsvGap(series), gap);
    QCOMPARE(QString::fromUtf8(populationCsv(series)),
             QStringLiteral("Generation;Lebewesen;Ölvorkommen;Tornado;GAU;") + gap
                 + QStringLiteral("\r\n2;2;0;0;0\r\n3;3;0;0;0\r\n4;4;0;0;0\r\n5;5;0;0;0\r\n"));

    // Back in the history to a field whose samples are gone, then a new field.
    series.setRange({0, 2, 0});
    QCOMPARE(series.dropped(), std::size_t(2));
    series.startNew(9, live(7));
    QCOMPARE(series.dropped(), std::size_t(0));
    QCOMPARE(populationCsvGap(series), QString());
}

QTEST_APPLESS_MAIN(TestPopulationSeries)
#include "tst_populationseries.moc"
