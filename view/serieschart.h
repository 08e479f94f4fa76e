#pragma once

#include "view/chartaxis.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

// One fill value of an experiment series as the chart shows it: the mean
// generation in which its fields reached their end state (none where no
// field reached one: the lifespan line breaks off there), and the share of
// each end state among its fields in percent.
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
// as a solid black line against the left axis (generations), the shares of
// the end states as dashed coloured lines against the right one (0 to
// 100 %), every point marked, with a legend below. Resting the pointer on a
// point shows its values in a tool tip and in hoverText(); assistive
// technology reads all values in description().
class SeriesChart : public QWidget
{
    Q_OBJECT

public:
    // The lines in the order of the legend.
    enum Line { Lifespan, Extinct, Stable, Periodic, Open, LineCount };

    explicit SeriesChart(QWidget *parent = nullptr);

    // The points in ascending fill; replaces those shown.
    void setPoints(const std::vector<SeriesChartPoint> &points);

    const ChartAxis &fillAxis() const { return m_fillAxis; }
    const ChartAxis &lifespanAxis() const { return m_lifespanAxis; }
    const ChartAxis &shareAxis() const { return m_shareAxis; }

    // What the legend calls a line, and its colour.
    static QString lineName(int line);
    static QColor lineColour(int line);
    // The legend's texts, in the order of the lines.
    static QStringList legendTexts();
    // The points a line shows, as (fill, value), in ascending fill.
    QList<QPointF> linePoints(int line) const;
    // The plot area inside the axes, and where the line's point at `index`
    // is drawn, in the widget's coordinates.
    QRectF plotArea() const;
    QPointF pointPosition(int line, int index) const;

    // What the tool tip says for a point of a line: "Füllung 35 %:
    // mittlere Lebensdauer 412,5 Generationen" or "Füllung 35 %: stabil
    // 40 %", numbers in the user's locale.
    static QString pointText(int line, const SeriesChartPoint &point);
    // The text shown for the point last hovered, empty when the pointer left it.
    QString hoverText() const { return m_hoverText; }
    // As when the pointer comes to rest on the line's point at `index`
    // (counted among the points the line shows).
    void hoverPoint(int line, int index);

    // Every fill with all its values, a line each, for assistive
    // technology: "Füllung 35 %: mittlere Lebensdauer 412,5 Generationen,
    // ausgestorben 0 %, stabil 40 %, periodisch 60 %, offen bis zur
    // Grenze 0 %"; "Noch keine Ergebnisse" without points.
    QString description() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // How near a drawn point the pointer must come to show its values.
    static constexpr double HoverRadius = 8;

    QFont legendFont() const;
    // The legend's entries (line sample and name), one per line, in rows
    // as wide as `width` allows, each row centred; from the legend's top left.
    std::vector<QRectF> legendEntries(double width) const;
    double legendHeight() const;
    void paintLegend(QPainter &painter, const QPointF &topLeft) const;
    void paintLine(QPainter &painter, const QRectF &plot, int line) const;
    const ChartAxis &axisOf(int line) const;
    // Where a (fill, value) of the line lies on the plot area.
    QPointF positionOf(int line, const QPointF &value, const QRectF &plot) const;
    void clearHover();

    ChartAxis m_fillAxis;
    ChartAxis m_lifespanAxis;
    ChartAxis m_shareAxis;
    std::vector<SeriesChartPoint> m_points;
    QString m_hoverText;
};
