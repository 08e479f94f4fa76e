/*
 * Paints the population chart into an image and checks single pixels. Each test fills the series
 * that the chart points to and calls picture, which paints the current state anew. rowFor works
 * out independently where a value belongs, and rowsIn lists where a colour was really drawn, so
 * both scale and line shape are tested. The newest sample is in the right column, and each column
 * also covers the step from the sample before it.
 */
#include "sim/history/populationseries.h"
#include "view/populationchart.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

// Blue is in the high byte and red in the low one: 0x00D76F11 is red 0x11, green 0x6F and blue
// 0xD7. Comparing with image pixels therefore needs toQRgb.
constexpr TColor Live = 0x00008000;
constexpr TColor Obstacles = 0x000000FF;
constexpr TColor Window = 0x00D76F11;

// The chart at the size the window gives it, painted into a picture.
struct Chart
{
    // The chart keeps a pointer to the series. Declared first, the series is destroyed last and
    // outlives the chart.
    PopulationSeries series;
    PopulationChart chart;

    Chart()
    {
        chart.resize(329, 80);
        chart.setColours(Live, Obstacles, Window);
        chart.setSeries(&series);
    }

    // grab paints the widget without showing it. The RGB32 format makes pixel return an alpha of
    // 0xFF, which the comparisons below rely on.
    QImage picture() { return chart.grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

// The row of the plot area that a value falls on, on a chart 80 pixels high.
int rowFor(int value, int scale)
{
    // Value 0 lies on the bottom row, 79, and a value equal to the scale on the first row below
    // the text band. Adding scale / 2 before dividing rounds to the nearest row instead of down.
    const int top = PopulationChart::TextBandHeight;
    const int bottom = 79;
    return bottom - (value * (bottom - top) + scale / 2) / scale;
}

// Rows of one column below the text band that hold the colour.
QList<int> rowsIn(const QImage &picture, int x, TColor colour)
{
    // The rows come out from top to bottom, the same order as in rowsBetween, so the two lists can
    // be compared directly.
    QList<int> rows;
    for (int y = PopulationChart::TextBandHeight; y < picture.height(); ++y) {
        if (picture.pixel(x, y) == (0xFF000000 | toQRgb(colour)))
            rows << y;
    }
    return rows;
}

QList<int> rowsBetween(int top, int bottom)
{
    QList<int> rows;
    // Both ends are included, and top must not be greater than bottom or the list is empty.
    for (int y = top; y <= bottom; ++y)
        rows << y;
    return rows;
}

bool anyPixel(const QImage &picture, const QRect &area, TColor colour)
{
    // bottom and right of a QRect are its last row and column, hence the <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (picture.pixel(x, y) == (0xFF000000 | toQRgb(colour)))
                return true;
        }
    }
    return false;
}

} // namespace

// The population chart on pixels.
class TestPopulationChart : public QObject
{
    Q_OBJECT

private slots:
    void scaleIsOneTwoOrFiveTimesAPowerOfTen_data();
    void scaleIsOneTwoOrFiveTimesAPowerOfTen();
    void withoutSamplesOnlyTheWindowColour();
    void newestAtTheRightOneColumnPerGeneration();
    void steepChangeStaysOneLine();
    void obstacleLineOnlyWithObstacles();
    void longSeriesShowsTheLatestGenerations();
    void writesTheCurrentNumberAndTheScale_data();
    void writesTheCurrentNumberAndTheScale();
};

// The scale is the smallest of 1, 2 or 5 times a power of ten that is not below the largest value:
// 20 stays 20, 21 needs 50, and 5001 needs 10000.
void TestPopulationChart::scaleIsOneTwoOrFiveTimesAPowerOfTen_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("scale");
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("three") << 3 << 5;
    QTest::newRow("exactly twenty") << 20 << 20;
    QTest::newRow("twenty-one") << 21 << 50;
    QTest::newRow("a full field") << 10000 << 10000;
    QTest::newRow("half a field and one") << 5001 << 10000;
    QTest::newRow("1250") << 1250 << 2000;
}

void TestPopulationChart::scaleIsOneTwoOrFiveTimesAPowerOfTen()
{
    QFETCH(int, largest);
    QFETCH(int, scale);
    QCOMPARE(PopulationChart::scaleFor(largest), scale);
}

void TestPopulationChart::withoutSamplesOnlyTheWindowColour()
{
    Chart chart;
    const QImage picture = chart.picture();
    QCOMPARE(picture.size(), QSize(329, 80));
    QVERIFY(!anyPixel(picture, picture.rect(), Live));
    QCOMPARE(picture.pixel(0, 0), 0xFF000000 | toQRgb(Window));
    QCOMPARE(picture.pixel(328, 79), 0xFF000000 | toQRgb(Window));
}

void TestPopulationChart::newestAtTheRightOneColumnPerGeneration()
{
    Chart chart;
    chart.series.startNew(0, {100, 0, 0, 0});
    chart.series.append({100, 0, 0, 0});
    chart.series.append({50, 0, 0, 0});
    chart.series.append({0, 0, 0, 0});
    const QImage picture = chart.picture();

    // Scale 100: the newest (0) in the right column, then 50, 100, 100;
    // each column reaches up or down to the point before it.
    QCOMPARE(rowsIn(picture, 328, Live), rowsBetween(rowFor(50, 100), rowFor(0, 100)));
    // The sample in this column is 50 and the one before it 100, so the line runs down from the
    // row of 100 to that of 50.
    QCOMPARE(rowsIn(picture, 327, Live), rowsBetween(rowFor(100, 100), rowFor(50, 100)));
    QCOMPARE(rowsIn(picture, 326, Live), QList<int>{rowFor(100, 100)});
    QCOMPARE(rowsIn(picture, 325, Live), QList<int>{rowFor(100, 100)});
    // Four samples fill columns 325 to 328; columns 0 to 324 must stay free of the line.
    QVERIFY(!anyPixel(picture, QRect(0, PopulationChart::TextBandHeight, 325, 80 - PopulationChart::TextBandHeight), Live));
}

void TestPopulationChart::steepChangeStaysOneLine()
{
    Chart chart;
    chart.series.startNew(0, {10, 0, 0, 0});
    chart.series.append({0, 0, 0, 0});
    const QImage picture = chart.picture();
    // The fall from 10 to 0 covers the full height within the newer column. The older column keeps
    // a single pixel.
    QCOMPARE(rowsIn(picture, 328, Live), rowsBetween(rowFor(10, 10), rowFor(0, 10)));
    QCOMPARE(rowsIn(picture, 327, Live), QList<int>{rowFor(10, 10)});
}

void TestPopulationChart::obstacleLineOnlyWithObstacles()
{
    Chart chart;
    chart.series.startNew(0, {40, 0, 0, 0});
    chart.series.append({40, 0, 0, 0});
    const QRect plot(0, PopulationChart::TextBandHeight, 329, 80 - PopulationChart::TextBandHeight);
    QVERIFY(!anyPixel(chart.picture(), plot, Obstacles));

    // Oil, a tornado and a meltdown together: 1 + 9 + 25 obstacle cells.
    chart.series.append({40, 1, 9, 25});
    const QImage picture = chart.picture();
    // The three obstacle counts are added up to one line, 35, and share the scale of 50 that the
    // 40 live cells require. The line rises from 0, the sum in the sample before.
    QCOMPARE(rowsIn(picture, 328, Obstacles), rowsBetween(rowFor(35, 50), rowFor(0, 50)));
    // As soon as one sample has obstacles, the earlier zeros are drawn too, here as a point on the
    // bottom row.
    QCOMPARE(rowsIn(picture, 327, Obstacles), QList<int>{rowFor(0, 50)});
    QCOMPARE(rowsIn(picture, 328, Live), QList<int>{rowFor(40, 50)});
}

void TestPopulationChart::longSeriesShowsTheLatestGenerations()
{
    Chart chart;
    chart.series.startNew(0, {1, 0, 0, 0});
    // With the first sample this makes 1000. Those up to 670 are large and the 329 from 671 to 999
    // are 2, exactly one for each column. The cast is there because braces do not allow an int to
    // be narrowed.
    for (int g = 1; g < 1000; ++g)
        chart.series.append({std::uint16_t(g < 1000 - 329 ? 5000 : 2), 0, 0, 0});
    const QImage picture = chart.picture();
    // Only the last 329 generations show, so the scale is theirs.
    for (const int x : {0, 164, 328})
        QCOMPARE(rowsIn(picture, x, Live), QList<int>{rowFor(2, 2)});
}

void TestPopulationChart::writesTheCurrentNumberAndTheScale_data()
{
    QTest::addColumn<TColor>("window");
    QTest::addColumn<TColor>("text");

    // White reads better on the window's medium blue, black on a light colour.
    QTest::newRow("medium blue window") << Window << TColor(0xFFFFFF);
    QTest::newRow("light window") << TColor(0xE0F0F8) << TColor(0x000000);
}

void TestPopulationChart::writesTheCurrentNumberAndTheScale()
{
    QFETCH(TColor, window);
    QFETCH(TColor, text);
    Chart chart;
    // Replaces the window colour set by the constructor before anything is painted.
    chart.chart.setColours(Live, Obstacles, window);
    chart.series.startNew(0, {1234, 0, 0, 0});
    const QImage picture = chart.picture();
    const int band = PopulationChart::TextBandHeight;
    // One pixel of the pure text colour is enough on each side, so the test does not depend on the
    // shape of the letters.
    QVERIFY(anyPixel(picture, QRect(0, 0, 100, band), text));
    QVERIFY(anyPixel(picture, QRect(229, 0, 100, band), text));
    // The line keeps the live colour; the text never takes it.
    QVERIFY(!anyPixel(picture, QRect(0, 0, 329, band), Live));
    QCOMPARE(rowsIn(picture, 328, Live), QList<int>{rowFor(1234, 2000)});

    // The text follows the series.
    chart.series.append({7, 0, 0, 0});
    // The largest value is still 1234 and the scale still 2000, so the difference in the text band
    // comes from the current number, now 7.
    const QImage narrower = chart.picture();
    QVERIFY(narrower.copy(0, 0, 329, band) != picture.copy(0, 0, 329, band));
}

// The chart is a widget and needs a QApplication, which this main function creates.
QTEST_MAIN(TestPopulationChart)
#include "tst_populationchart.moc"
