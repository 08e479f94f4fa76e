/*
 * Checks SeriesChart from the outside: points go in through setPoints(), and the tests read back
 * lines, axes, hover text, painted pixels and the text for screen readers. Every test builds a
 * chart of its own, so the accessibility factory that initTestCase() installs is the one thing
 * they share. The pixel tests paint into an image with render() and look up colours where
 * pointPosition() says a point lies, which holds painting and positions to the same geometry. Only
 * the hover test shows a window, because it sends mouse moves.
 */
#include "view/accessibleviews.h"
#include "view/serieschart.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QTest>

class TestSeriesChart : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void linesFollowThePoints();
    void axesHoldEveryPoint_data();
    void axesHoldEveryPoint();
    void hoverNamesTheValues_data();
    void hoverNamesTheValues();
    void drawnSharpAtTheScaleFactor_data();
    void drawnSharpAtTheScaleFactor();
    void lifespanBreaksWhereNoFieldEnded();
    void screenReadersHearEveryValue();
};

namespace {

// The values stand in the order fill, mean lifespan, then the shares extinct, stable, periodic and
// open. Here the shares of each point add up to 100, such as 10 + 50 + 30 + 10.
const std::vector<SeriesChartPoint> ThreeFills = {
    {20, 150.5, 10, 50, 30, 10},
    {35, 412.5, 0, 40, 60, 0},
    {50, 90, 25, 25, 25, 25},
};

// Values well inside the plot, none on an axis, no two points of
// different lines in one place.
const std::vector<SeriesChartPoint> InsideThePlot = {
    {20, 300, 10, 50, 30, 70},
    {40, 212.5, 15, 45, 35, 65},
    {60, 250, 20, 40, 33, 60},
};

// The chart at a size the results window gives it, painted as on a screen
// with the scale factor `ratio`.
QImage render(SeriesChart &chart, double ratio)
{
    QImage picture(chart.size() * ratio, QImage::Format_RGB32);
    // Has to come before painting: the painter then works in the chart's own coordinates but draws
    // at the finer pixels. Without it the chart would cover only the top left quarter at a factor
    // of 2.
    picture.setDevicePixelRatio(ratio);
    // Red is neither black nor white, so a spot left unpainted cannot pass for the background or
    // an axis.
    picture.fill(Qt::red);
    chart.render(&picture);
    return picture;
}

// Positions are in the chart's coordinates, while QImage::pixel() counts real pixels. At a factor
// of 2, (100.2, 50.4) becomes (200.4, 100.8) and reads pixel (200, 101).
QRgb pixelAt(const QImage &picture, const QPointF &position, double ratio)
{
    return picture.pixel((position * ratio).toPoint());
}

} // namespace

void TestSeriesChart::initTestCase()
{
    // Runs once before the first test, so the factory is in place when
    // screenReadersHearEveryValue() asks for the chart's interface.
    QAccessible::installFactory(accessibleView);
}

void TestSeriesChart::linesFollowThePoints()
{
    SeriesChart chart;
    chart.setPoints(ThreeFills);
    QCOMPARE(SeriesChart::legendTexts(),
             QStringList({"mittlere Lebensdauer", "ausgestorben", "stabil", "periodisch", "offen bis zur Grenze"}));
    QCOMPARE(chart.linePoints(SeriesChart::Lifespan), (QList<QPointF>{{20, 150.5}, {35, 412.5}, {50, 90}}));
    QCOMPARE(chart.linePoints(SeriesChart::Stable), (QList<QPointF>{{20, 50}, {35, 40}, {50, 25}}));
    QCOMPARE(chart.linePoints(SeriesChart::Open), (QList<QPointF>{{20, 10}, {35, 0}, {50, 25}}));
    // The lifespan against the left axis, the shares against the right one:
    // 412.5 of 500 generations lies higher than 40 of 100 %.
    QVERIFY(chart.pointPosition(SeriesChart::Lifespan, 1).y() < chart.pointPosition(SeriesChart::Stable, 1).y());
    QCOMPARE(chart.pointPosition(SeriesChart::Lifespan, 1).x(), chart.pointPosition(SeriesChart::Stable, 1).x());

    // New points replace the old ones; a fill where no field settled has no
    // lifespan.
    chart.setPoints({{10, 5, 100, 0, 0, 0}, {20, std::nullopt, 0, 0, 0, 100}});
    // The fill without a lifespan is left out of this line, not entered as zero; the share lines
    // keep both points.
    QCOMPARE(chart.linePoints(SeriesChart::Lifespan), (QList<QPointF>{{10, 5}}));
    QCOMPARE(chart.linePoints(SeriesChart::Extinct), (QList<QPointF>{{10, 100}, {20, 0}}));
    QCOMPARE(chart.linePoints(SeriesChart::Open), (QList<QPointF>{{10, 0}, {20, 100}}));
    chart.hoverPoint(SeriesChart::Open, 1);
    QCOMPARE(chart.hoverText(), QStringLiteral("Füllung 20 %: offen bis zur Grenze 100 %"));
    // A point the line does not have changes nothing.
    chart.hoverPoint(SeriesChart::Lifespan, 1);
    // The lifespan line has one point left, at index 0, so index 1 leaves the text of the open
    // line standing.
    QCOMPARE(chart.hoverText(), QStringLiteral("Füllung 20 %: offen bis zur Grenze 100 %"));
}

void TestSeriesChart::axesHoldEveryPoint_data()
{
    QTest::addColumn<std::vector<SeriesChartPoint>>("points");
    QTest::addColumn<double>("fillLow");
    QTest::addColumn<double>("fillHigh");
    QTest::addColumn<double>("fillStep");
    QTest::addColumn<QStringList>("lifespanLabels");

    // In these rows the fill axis runs from the smallest to the largest fill. The lifespan axis
    // starts at 0 and ends at the next 1, 2 or 5 times a power of ten: 412.5 gives 500, 1000 stays
    // 1000, 1001 gives 2000.
    QTest::newRow("three fills") << ThreeFills << 20.0 << 50.0 << 5.0
                                 << QStringList{"0", "100", "200", "300", "400", "500"};
    // A single fill would make an axis of no length, so it gets 5 on each side: 37 gives 32 to 42.
    QTest::newRow("one fill gets room") << std::vector<SeriesChartPoint>{{37, 1000, 0, 100, 0, 0}} << 32.0 << 42.0
                                        << 1.0 << QStringList{"0", "200", "400", "600", "800", "1000"};
    // The room ends at 100 %, so only the low side is widened.
    QTest::newRow("one fill at the edge") << std::vector<SeriesChartPoint>{{100, 1001, 100, 0, 0, 0}} << 95.0
                                          << 100.0 << 1.0
                                          << QStringList{"0", "500", "1000", "1500", "2000"};
    QTest::newRow("short lives") << std::vector<SeriesChartPoint>{{0, 0, 100, 0, 0, 0}, {5, 3, 100, 0, 0, 0}}
                                 << 0.0 << 5.0 << 1.0 << QStringList{"0", "2", "4", "6", "8", "10"};
    QTest::newRow("none") << std::vector<SeriesChartPoint>{} << 0.0 << 100.0 << 10.0
                          << QStringList{"0", "2", "4", "6", "8", "10"};
    // The axis ends at the largest fill, 55, although the step is 10; the last tick therefore
    // stands at 50.
    QTest::newRow("wide") << std::vector<SeriesChartPoint>{{0, 1, 0, 0, 0, 0}, {55, 1, 0, 0, 0, 0}} << 0.0 << 55.0
                          << 10.0 << QStringList{"0", "2", "4", "6", "8", "10"};
    QTest::newRow("long lives") << std::vector<SeriesChartPoint>{{10, 24999, 0, 100, 0, 0}, {20, 12000.5, 0, 0, 0, 100}}
                                << 10.0 << 20.0 << 1.0
                                << QStringList{"0", "10000", "20000", "30000", "40000", "50000"};
}

void TestSeriesChart::axesHoldEveryPoint()
{
    QFETCH(std::vector<SeriesChartPoint>, points);
    QFETCH(double, fillLow);
    QFETCH(double, fillHigh);
    QFETCH(double, fillStep);
    QFETCH(QStringList, lifespanLabels);
    SeriesChart chart;
    chart.setPoints(points);
    QCOMPARE(chart.fillAxis().low(), fillLow);
    QCOMPARE(chart.fillAxis().high(), fillHigh);
    QCOMPARE(chart.fillAxis().step(), fillStep);
    // Ticks on the multiples of the step, from the first at or above the
    // low end to the last at or below the high end.
    const QList<double> fillTicks = chart.fillAxis().ticks();
    QVERIFY(fillTicks.first() >= fillLow && fillTicks.first() < fillLow + fillStep);
    QVERIFY(fillTicks.last() <= fillHigh && fillTicks.last() > fillHigh - fillStep);
    for (qsizetype i = 0; i < fillTicks.size(); ++i)
        QCOMPARE(std::fmod(fillTicks[i], fillStep), 0.0);
    // With the ends and multiples checked above, the count catches a tick left out or given twice.
    // The row "wide" needs (50 - 0) / 10 + 1 = 6 ticks.
    QCOMPARE(fillTicks.size(), qsizetype(std::round((fillTicks.last() - fillTicks.first()) / fillStep)) + 1);

    QStringList labels;
    for (const double tick : chart.lifespanAxis().ticks())
        labels << ChartAxis::label(tick);
    QCOMPARE(labels, lifespanLabels);
    QCOMPARE(chart.lifespanAxis().title(), QStringLiteral("Generationen"));
    QCOMPARE(chart.fillAxis().title(), QStringLiteral("Füllung (in %)"));

    QCOMPARE(chart.shareAxis().low(), 0.0);
    QCOMPARE(chart.shareAxis().high(), 100.0);
    QCOMPARE(chart.shareAxis().ticks(), (QList<double>{0, 20, 40, 60, 80, 100}));
    QCOMPARE(chart.shareAxis().title(), QStringLiteral("Anteil (in %)"));
}

void TestSeriesChart::hoverNamesTheValues_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    // Qt Test wants the exact type of the column, so the enumerators are cast to int. The expected
    // text has a decimal comma.
    QTest::newRow("lifespan") << int(SeriesChart::Lifespan) << 1
                              << "Füllung 40 %: mittlere Lebensdauer 212,5 Generationen";
    QTest::newRow("extinct") << int(SeriesChart::Extinct) << 2 << "Füllung 60 %: ausgestorben 20 %";
    QTest::newRow("periodic") << int(SeriesChart::Periodic) << 1 << "Füllung 40 %: periodisch 35 %";
    QTest::newRow("open") << int(SeriesChart::Open) << 0 << "Füllung 20 %: offen bis zur Grenze 70 %";
}

void TestSeriesChart::hoverNamesTheValues()
{
    QFETCH(int, line);
    QFETCH(int, index);
    QFETCH(QString, text);
    SeriesChart chart;
    chart.resize(600, 400);
    chart.setPoints(InsideThePlot);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.hoverPoint(line, index);
    QCOMPARE(chart.hoverText(), text);

    // Away from every point the pointer shows nothing; resting near the
    // drawn point it shows what hoverPoint() does. (A move to where the
    // pointer already is comes to no widget: each row has its own place.)
    const QPoint away = chart.plotArea().topLeft().toPoint() + QPoint(1 + line, 1);
    QTest::mouseMove(&chart, away);
    QCOMPARE(chart.hoverText(), QString());
    // This is about 3.6 pixels off the point, so the pointer need not hit it exactly.
    QTest::mouseMove(&chart, chart.pointPosition(line, index).toPoint() + QPoint(3, -2));
    QCOMPARE(chart.hoverText(), text);
    QTest::mouseMove(&chart, away + QPoint(0, 1));
    QCOMPARE(chart.hoverText(), QString());
}

void TestSeriesChart::drawnSharpAtTheScaleFactor_data()
{
    QTest::addColumn<double>("ratio");

    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
}

void TestSeriesChart::drawnSharpAtTheScaleFactor()
{
    QFETCH(double, ratio);
    SeriesChart chart;
    chart.resize(600, 400);
    chart.setPoints(InsideThePlot);
    const QImage picture = render(chart, ratio);
    QCOMPARE(picture.size(), QSize(600, 400) * ratio);

    // Each line's colour where its points are.
    for (int line = 0; line < SeriesChart::LineCount; ++line) {
        // 3 is the number of points in InsideThePlot, and the two have to change together.
        for (int index = 0; index < 3; ++index) {
            QCOMPARE(QColor(pixelAt(picture, chart.pointPosition(line, index), ratio)),
                     SeriesChart::lineColour(line));
        }
    }

    // The left axis is a line as wide as the scale factor in pixels, in
    // black, without grey edges, where no tick, grid line or point is near.
    const QRectF plot = chart.plotArea();
    // A tenth of the way down is 90 on the share axis, halfway between its ticks at 100 and 80 and
    // above the highest share, 70.
    const int row = int((plot.top() + 0.1 * plot.height()) * ratio);
    const int axis = int(plot.left() * ratio);
    int black = 0;
    for (int x = axis - 3 * int(ratio); x <= axis + 3 * int(ratio); ++x) {
        const QRgb pixel = picture.pixel(x, row);
        // A smoothed axis would spill grey into the neighbouring pixels; the message names the
        // colour and column of the first one.
        QVERIFY2(pixel == qRgb(0, 0, 0) || pixel == qRgb(255, 255, 255),
                 qPrintable(QStringLiteral("%1 at %2").arg(QColor(pixel).name()).arg(x)));
        black += pixel == qRgb(0, 0, 0);
    }
    QCOMPARE(black, int(ratio));
}

void TestSeriesChart::lifespanBreaksWhereNoFieldEnded()
{
    SeriesChart chart;
    chart.resize(600, 400);
    // 70 generations of 100 lie on no grid line; the shares lie far below.
    chart.setPoints({{10, 70, 25, 25, 25, 25},
                     {20, std::nullopt, 0, 0, 0, 100},
                     {30, 70, 25, 25, 25, 25},
                     {40, 70, 25, 25, 25, 25}});
    const QImage picture = render(chart, 1);
    // The index counts the points of the lifespan line itself: 0, 1 and 2 are the fills 10, 30 and
    // 40 %, with 20 % skipped.
    const QPointF first = chart.pointPosition(SeriesChart::Lifespan, 0);
    const QPointF second = chart.pointPosition(SeriesChart::Lifespan, 1);
    const QPointF third = chart.pointPosition(SeriesChart::Lifespan, 2);
    QCOMPARE(QColor(pixelAt(picture, (second + third) / 2, 1)), QColor(Qt::black));
    // This midpoint lies at the fill of 20 %, at the height of 70 generations. A line drawn
    // straight across the gap would make it black.
    QCOMPARE(QColor(pixelAt(picture, (first + second) / 2, 1)), QColor(Qt::white));
}

void TestSeriesChart::screenReadersHearEveryValue()
{
    SeriesChart chart;
    // Qt owns the interface, so the test does not delete it. It is fetched once, before there are
    // points, so the second description below also shows that the text follows setPoints().
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&chart);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Chart);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Diagramm der Versuchsreihe"));
    QCOMPARE(accessible->text(QAccessible::Description), QStringLiteral("Noch keine Ergebnisse"));

    // A missing lifespan is left out of the text, whereas a share of 0 % is still read out.
    chart.setPoints({{35, 412.5, 0, 40, 60, 0}, {40, std::nullopt, 0, 0, 0, 100}});
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Füllung 35 %: mittlere Lebensdauer 412,5 Generationen, ausgestorben 0 %, stabil 40 %, "
                            "periodisch 60 %, offen bis zur Grenze 0 %\n"
                            "Füllung 40 %: ausgestorben 0 %, stabil 0 %, periodisch 0 %, offen bis zur Grenze 100 %"));
}

// Creates the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class stands in a .cpp file.
QTEST_MAIN(TestSeriesChart)
#include "tst_serieschart.moc"
