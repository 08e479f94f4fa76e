#include "view/serieschart.h"

#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QToolTip>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct LineKind
{
    const char *name;
    Qt::GlobalColor colour;
    double SeriesChartPoint::*share; // nullptr for the lifespan
};

// "Lebensdauer" on the left axis, the end states on the right one.
constexpr std::array<LineKind, 5> Kinds = {{
    {"mittlere Lebensdauer", Qt::black, nullptr},
    {"ausgestorben", Qt::darkRed, &SeriesChartPoint::extinctPercent},
    {"stabil", Qt::darkBlue, &SeriesChartPoint::stablePercent},
    {"periodisch", Qt::darkGreen, &SeriesChartPoint::periodicPercent},
    {"offen bis zur Grenze", Qt::darkYellow, &SeriesChartPoint::openPercent},
}};

// The value a line shows for a point, if it shows one.
std::optional<double> valueOf(const LineKind &kind, const SeriesChartPoint &point)
{
    if (kind.share)
        return point.*kind.share;
    return point.meanLifespan;
}

QString number(double value)
{
    return QLocale().toString(value, 'g', 6);
}

// The top of the lifespan axis: the smallest of 1, 2 or 5 times a power of
// ten at or above the largest mean, at least 10.
double lifespanTop(const std::vector<SeriesChartPoint> &points)
{
    double largest = 0;
    for (const SeriesChartPoint &point : points)
        largest = std::max(largest, point.meanLifespan.value_or(0));
    double top = 10;
    while (top < largest) {
        for (double step : {2.0, 2.5, 2.0}) {
            top *= step;
            if (top >= largest)
                break;
        }
    }
    return top;
}

} // namespace

SeriesChart::SeriesChart(QWidget *parent)
    : QWidget(parent), m_chart(new QChart)
{
    setObjectName(QStringLiteral("SeriesChart"));
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    QFont legendFont = m_chart->legend()->font();
    legendFont.setPointSizeF(legendFont.pointSizeF() * 0.85);
    m_chart->legend()->setFont(legendFont);
    m_chart->setMargins(QMargins(4, 4, 4, 4));

    m_fillAxis = new QValueAxis(m_chart);
    m_fillAxis->setTitleText(QStringLiteral("Füllung (in %)"));
    m_fillAxis->setLabelFormat(QStringLiteral("%g"));
    m_fillAxis->setTickType(QValueAxis::TicksDynamic);
    m_lifespanAxis = new QValueAxis(m_chart);
    m_lifespanAxis->setTitleText(QStringLiteral("Generationen"));
    m_lifespanAxis->setLabelFormat(QStringLiteral("%g"));
    m_shareAxis = new QValueAxis(m_chart);
    m_shareAxis->setTitleText(QStringLiteral("Anteil (in %)"));
    m_shareAxis->setRange(0, 100);
    m_shareAxis->setLabelFormat(QStringLiteral("%g"));
    m_chart->addAxis(m_fillAxis, Qt::AlignBottom);
    m_chart->addAxis(m_lifespanAxis, Qt::AlignLeft);
    m_chart->addAxis(m_shareAxis, Qt::AlignRight);

    for (int line = 0; line < int(Kinds.size()); ++line) {
        auto *series = new QLineSeries(m_chart);
        series->setName(QString::fromUtf8(Kinds[std::size_t(line)].name));
        QPen pen(QColor(Kinds[std::size_t(line)].colour));
        pen.setWidth(line == 0 ? 3 : 2);
        if (line > 0)
            pen.setStyle(Qt::DashLine);
        series->setPen(pen);
        series->setPointsVisible(true);
        m_chart->addSeries(series);
        series->attachAxis(m_fillAxis);
        series->attachAxis(line == 0 ? m_lifespanAxis : m_shareAxis);
        connect(series, &QXYSeries::hovered, this, [this, line, series](const QPointF &point, bool state) {
            if (!state) {
                m_hoverText.clear();
                QToolTip::hideText();
                return;
            }
            // The point nearest the pointer's fill.
            const QList<QPointF> shown = series->points();
            int nearest = -1;
            for (int index = 0; index < shown.size(); ++index) {
                if (nearest < 0 || std::abs(shown[index].x() - point.x()) < std::abs(shown[nearest].x() - point.x()))
                    nearest = index;
            }
            if (nearest >= 0)
                hoverPoint(line, nearest);
        });
        m_lines.push_back(series);
    }

    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setPoints({});
}

void SeriesChart::setPoints(const std::vector<SeriesChartPoint> &points)
{
    m_points = points;
    for (std::size_t line = 0; line < Kinds.size(); ++line) {
        QList<QPointF> shown;
        for (const SeriesChartPoint &point : points) {
            if (const std::optional<double> value = valueOf(Kinds[line], point))
                shown << QPointF(point.fillPercent, *value);
        }
        m_lines[line]->replace(shown);
    }
    double low = points.empty() ? 0 : points.front().fillPercent;
    double high = points.empty() ? 100 : points.back().fillPercent;
    // A single fill gets a little room on both sides.
    if (high - low < 1) {
        low = std::max(0.0, low - 5);
        high = std::min(100.0, high + 5);
    }
    m_fillAxis->setRange(low, high);
    // Ticks on whole steps of 1, 2, 5, 10, 20 or 25 %, five to ten of them.
    double interval = 1;
    for (double step : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0}) {
        interval = step;
        if ((high - low) / step <= 10)
            break;
    }
    m_fillAxis->setTickAnchor(0);
    m_fillAxis->setTickInterval(interval);
    m_lifespanAxis->setRange(0, lifespanTop(points));
    m_hoverText.clear();
}

QString SeriesChart::pointText(int line, const SeriesChartPoint &point)
{
    const LineKind &kind = Kinds[std::size_t(line)];
    const QString fill = QStringLiteral("Füllung %1 %").arg(number(point.fillPercent));
    const std::optional<double> value = valueOf(kind, point);
    if (!value)
        return QString();
    if (!kind.share)
        return QStringLiteral("%1: mittlere Lebensdauer %2 Generationen").arg(fill, number(*value));
    return QStringLiteral("%1: %2 %3 %").arg(fill, QString::fromUtf8(kind.name), number(*value));
}

void SeriesChart::hoverPoint(int line, int index)
{
    if (line < 0 || line >= int(m_lines.size()) || index < 0 || index >= m_lines[std::size_t(line)]->count())
        return;
    const double fill = m_lines[std::size_t(line)]->at(index).x();
    for (const SeriesChartPoint &point : m_points) {
        if (point.fillPercent == fill)
            m_hoverText = pointText(line, point);
    }
    QToolTip::showText(QCursor::pos(), m_hoverText, this);
}
