#pragma once

#include <QWidget>

#include <optional>
#include <vector>

class QChart;
class QChartView;
class QLineSeries;
class QValueAxis;

// One fill value of an experiment series as the chart shows it: the mean
// generation in which its fields reached their end state (none where no
// field reached one: the lifespan line leaves that fill out), and the share
// of each end state among its fields in percent.
struct SeriesChartPoint
{
    double fillPercent = 0;
    std::optional<double> meanLifespan;
    double extinctPercent = 0;
    double stablePercent = 0;
    double periodicPercent = 0;
    double openPercent = 0;
};

// The results of an experiment series against the fill: the mean lifespan
// on the left axis (generations), the shares of the end states on the right
// (0 to 100 %), with a legend below. Resting the pointer on a point shows its
// values in a tool tip and in hoverText().
class SeriesChart : public QWidget
{
    Q_OBJECT

public:
    explicit SeriesChart(QWidget *parent = nullptr);

    // The points in ascending fill; replaces those shown.
    void setPoints(const std::vector<SeriesChartPoint> &points);

    QChart *chart() const { return m_chart; }
    // "Lebensdauer" first, then the four end states.
    const std::vector<QLineSeries *> &lines() const { return m_lines; }
    QValueAxis *fillAxis() const { return m_fillAxis; }
    QValueAxis *lifespanAxis() const { return m_lifespanAxis; }
    QValueAxis *shareAxis() const { return m_shareAxis; }

    // What the tool tip says for a point of a line: "Füllung 35 %:
    // mittlere Lebensdauer 412,5 Generationen" or "Füllung 35 %: stabil
    // 40 %", numbers in the user's locale.
    static QString pointText(int line, const SeriesChartPoint &point);
    // The text shown for the point last hovered, empty when the pointer left it.
    QString hoverText() const { return m_hoverText; }
    // As when the pointer comes to rest on the line's point at `index`
    // (counted among the points the line shows).
    void hoverPoint(int line, int index);

private:
    QChartView *m_view;
    QChart *m_chart;
    QValueAxis *m_fillAxis;
    QValueAxis *m_lifespanAxis;
    QValueAxis *m_shareAxis;
    std::vector<QLineSeries *> m_lines;
    std::vector<SeriesChartPoint> m_points;
    QString m_hoverText;
};
