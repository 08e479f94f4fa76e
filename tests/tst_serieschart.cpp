#include "view/serieschart.h"

#include <QApplication>
#include <QChart>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QTest>
#include <QValueAxis>

class TestSeriesChart : public QObject
{
    Q_OBJECT

private slots:
    void linesFollowThePoints();
    void axesHoldEveryPoint_data();
    void axesHoldEveryPoint();
    void hoverNamesTheValues_data();
    void hoverNamesTheValues();
};

namespace {

const std::vector<SeriesChartPoint> ThreeFills = {
    {20, 150.5, 10, 50, 30, 10},
    {35, 412.5, 0, 40, 60, 0},
    {50, 90, 25, 25, 25, 25},
};

} // namespace

void TestSeriesChart::linesFollowThePoints()
{
    SeriesChart chart;
    chart.setPoints(ThreeFills);
    QCOMPARE(chart.lines().size(), 5u);
    const QStringList names = {"mittlere Lebensdauer", "ausgestorben", "stabil", "periodisch",
                               "offen bis zur Grenze"};
    const QList<QLegendMarker *> markers = chart.chart()->legend()->markers();
    QCOMPARE(markers.size(), 5);
    for (int line = 0; line < 5; ++line) {
        QCOMPARE(chart.lines()[std::size_t(line)]->name(), names[line]);
        QCOMPARE(markers[line]->label(), names[line]);
    }
    QCOMPARE(chart.lines()[0]->points(), (QList<QPointF>{{20, 150.5}, {35, 412.5}, {50, 90}}));
    QCOMPARE(chart.lines()[2]->points(), (QList<QPointF>{{20, 50}, {35, 40}, {50, 25}}));
    QCOMPARE(chart.lines()[4]->points(), (QList<QPointF>{{20, 10}, {35, 0}, {50, 25}}));
    // The lifespan against the left axis, the shares against the right one.
    QVERIFY(chart.lines()[0]->attachedAxes().contains(chart.lifespanAxis()));
    QVERIFY(chart.lines()[1]->attachedAxes().contains(chart.shareAxis()));

    // New points replace the old ones; a fill where no field settled has no
    // lifespan.
    chart.setPoints({{10, 5, 100, 0, 0, 0}, {20, std::nullopt, 0, 0, 0, 100}});
    QCOMPARE(chart.lines()[0]->points(), (QList<QPointF>{{10, 5}}));
    QCOMPARE(chart.lines()[1]->points(), (QList<QPointF>{{10, 100}, {20, 0}}));
    QCOMPARE(chart.lines()[4]->points(), (QList<QPointF>{{10, 0}, {20, 100}}));
    chart.hoverPoint(4, 1);
    QCOMPARE(chart.hoverText(), QStringLiteral("Füllung 20 %: offen bis zur Grenze 100 %"));
}

void TestSeriesChart::axesHoldEveryPoint_data()
{
    QTest::addColumn<std::vector<SeriesChartPoint>>("points");
    QTest::addColumn<double>("fillLow");
    QTest::addColumn<double>("fillHigh");
    QTest::addColumn<double>("lifespanTop");
    QTest::addColumn<double>("fillTicks");

    QTest::newRow("three fills") << ThreeFills << 20.0 << 50.0 << 500.0 << 5.0;
    QTest::newRow("one fill gets room") << std::vector<SeriesChartPoint>{{37, 1000, 0, 100, 0, 0}} << 32.0 << 42.0
                                        << 1000.0 << 1.0;
    QTest::newRow("one fill at the edge") << std::vector<SeriesChartPoint>{{100, 1001, 100, 0, 0, 0}} << 95.0
                                          << 100.0 << 2000.0 << 1.0;
    QTest::newRow("short lives") << std::vector<SeriesChartPoint>{{0, 0, 100, 0, 0, 0}, {5, 3, 100, 0, 0, 0}}
                                 << 0.0 << 5.0 << 10.0 << 1.0;
    QTest::newRow("none") << std::vector<SeriesChartPoint>{} << 0.0 << 100.0 << 10.0 << 10.0;
    QTest::newRow("wide") << std::vector<SeriesChartPoint>{{0, 1, 0, 0, 0, 0}, {55, 1, 0, 0, 0, 0}} << 0.0 << 55.0
                          << 10.0 << 10.0;
}

void TestSeriesChart::axesHoldEveryPoint()
{
    QFETCH(std::vector<SeriesChartPoint>, points);
    QFETCH(double, fillLow);
    QFETCH(double, fillHigh);
    QFETCH(double, lifespanTop);
    QFETCH(double, fillTicks);
    SeriesChart chart;
    chart.setPoints(points);
    QCOMPARE(chart.fillAxis()->min(), fillLow);
    QCOMPARE(chart.fillAxis()->max(), fillHigh);
    QCOMPARE(chart.fillAxis()->tickType(), QValueAxis::TicksDynamic);
    QCOMPARE(chart.fillAxis()->tickInterval(), fillTicks);
    QCOMPARE(chart.lifespanAxis()->min(), 0.0);
    QCOMPARE(chart.lifespanAxis()->max(), lifespanTop);
    QCOMPARE(chart.shareAxis()->min(), 0.0);
    QCOMPARE(chart.shareAxis()->max(), 100.0);
}

void TestSeriesChart::hoverNamesTheValues_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("lifespan") << 0 << 1 << "Füllung 35 %: mittlere Lebensdauer 412,5 Generationen";
    QTest::newRow("extinct") << 1 << 2 << "Füllung 50 %: ausgestorben 25 %";
    QTest::newRow("periodic") << 3 << 1 << "Füllung 35 %: periodisch 60 %";
    QTest::newRow("open") << 4 << 0 << "Füllung 20 %: offen bis zur Grenze 10 %";
}

void TestSeriesChart::hoverNamesTheValues()
{
    QFETCH(int, line);
    QFETCH(int, index);
    QFETCH(QString, text);
    SeriesChart chart;
    chart.setPoints(ThreeFills);
    chart.hoverPoint(line, index);
    QCOMPARE(chart.hoverText(), text);
    // The pointer resting on the line's drawn point does the same.
    QLineSeries *series = chart.lines()[std::size_t(line)];
    emit series->hovered(series->at(index) + QPointF(0.4, 0), false);
    QCOMPARE(chart.hoverText(), QString());
    emit series->hovered(series->at(index) + QPointF(0.4, 0), true);
    QCOMPARE(chart.hoverText(), text);
}

QTEST_MAIN(TestSeriesChart)
#include "tst_serieschart.moc"
