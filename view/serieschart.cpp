#include "view/serieschart.h"

#include "sim/field/numbers.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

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
constexpr std::array<LineKind, SeriesChart::LineCount> Kinds = {{
    {"mittlere Lebensdauer", Qt::black, nullptr},
    {"ausgestorben", Qt::darkRed, &SeriesChartPoint::extinctPercent},
    {"stabil", Qt::darkBlue, &SeriesChartPoint::stablePercent},
    {"periodisch", Qt::darkGreen, &SeriesChartPoint::periodicPercent},
    {"offen bis zur Grenze", Qt::darkYellow, &SeriesChartPoint::openPercent},
}};

constexpr double Margin = 6;
constexpr double MarkerRadius = 3;
constexpr double LegendSampleWidth = 24;
constexpr double LegendTextGap = 5;
constexpr double LegendSpacing = 14;

// The value a line shows for a point, if it shows one.
std::optional<double> valueOf(const LineKind &kind, const SeriesChartPoint &point)
{
    if (kind.share)
        return point.*kind.share;
    return point.meanLifespan;
}

// To one decimal, as the results' tables show shares and means.
QString number(double value)
{
    return numbers::formatRounded(value, 1);
}

// "mittlere Lebensdauer 412,5 Generationen" or "stabil 40 %".
QString valueText(const LineKind &kind, double value)
{
    if (!kind.share)
        return QStringLiteral("mittlere Lebensdauer %1 Generationen").arg(number(value));
    return QStringLiteral("%1 %2 %").arg(QString::fromUtf8(kind.name), number(value));
}

QString fillText(const SeriesChartPoint &point)
{
    return QStringLiteral("Füllung %1 %").arg(number(point.fillPercent));
}

// The pen a line is drawn with: the lifespan solid and wider, the shares dashed.
QPen linePen(const QPainter &painter, int line)
{
    QPen pen = ChartAxis::cosmeticPen(painter, SeriesChart::lineColour(line), line == SeriesChart::Lifespan ? 3 : 2);
    if (line != SeriesChart::Lifespan)
        pen.setStyle(Qt::DashLine);
    return pen;
}

void paintMarker(QPainter &painter, const QPointF &centre, int line)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(SeriesChart::lineColour(line));
    painter.drawEllipse(centre, MarkerRadius, MarkerRadius);
}

} // namespace

SeriesChart::SeriesChart(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SeriesChart"));
    setAccessibleName(QStringLiteral("Diagramm der Versuchsreihe"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setPoints({});
}

void SeriesChart::setPoints(const std::vector<SeriesChartPoint> &points)
{
    m_points = points;
    double low = points.empty() ? 0 : points.front().fillPercent;
    double high = points.empty() ? 100 : points.back().fillPercent;
    // A single fill gets a little room on both sides.
    if (high - low < 1) {
        low = std::max(0.0, low - 5);
        high = std::min(100.0, high + 5);
    }
    m_fillAxis = ChartAxis::withSteps(low, high, 10, QStringLiteral("Füllung (in %)"));
    double longest = 0;
    for (const SeriesChartPoint &point : points)
        longest = std::max(longest, point.meanLifespan.value_or(0));
    m_lifespanAxis = ChartAxis::withSteps(0, std::max(10.0, ChartAxis::roundUp(longest)), 5,
                                          QStringLiteral("Generationen"));
    m_shareAxis = ChartAxis::withSteps(0, 100, 5, QStringLiteral("Anteil (in %)"));
    m_hoverText.clear();
    update();
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

QString SeriesChart::lineName(int line)
{
    return QString::fromUtf8(Kinds[std::size_t(line)].name);
}

QColor SeriesChart::lineColour(int line)
{
    return QColor(Kinds[std::size_t(line)].colour);
}

QStringList SeriesChart::legendTexts()
{
    QStringList texts;
    for (int line = 0; line < LineCount; ++line)
        texts << lineName(line);
    return texts;
}

QList<QPointF> SeriesChart::linePoints(int line) const
{
    QList<QPointF> shown;
    for (const SeriesChartPoint &point : m_points) {
        if (const std::optional<double> value = valueOf(Kinds[std::size_t(line)], point))
            shown << QPointF(point.fillPercent, *value);
    }
    return shown;
}

const ChartAxis &SeriesChart::axisOf(int line) const
{
    return line == Lifespan ? m_lifespanAxis : m_shareAxis;
}

QFont SeriesChart::legendFont() const
{
    QFont legend = font();
    legend.setPointSizeF(legend.pointSizeF() * 0.85);
    return legend;
}

std::vector<QRectF> SeriesChart::legendEntries(double width) const
{
    const QFontMetricsF metrics(legendFont());
    const double rowHeight = std::max(metrics.height(), 2 * MarkerRadius);
    std::vector<QRectF> entries;
    std::size_t rowStart = 0;
    double x = 0;
    double y = 0;
    // Moves the entries of the row just completed to its middle.
    auto centreRow = [&] {
        const double slack = std::max(0.0, width - (x - LegendSpacing));
        for (std::size_t i = rowStart; i < entries.size(); ++i)
            entries[i].translate(slack / 2, 0);
        rowStart = entries.size();
    };
    for (int line = 0; line < LineCount; ++line) {
        const double entryWidth = LegendSampleWidth + LegendTextGap + metrics.horizontalAdvance(lineName(line));
        if (x > 0 && x + entryWidth > width) {
            centreRow();
            x = 0;
            y += rowHeight;
        }
        entries.emplace_back(x, y, entryWidth, rowHeight);
        x += entryWidth + LegendSpacing;
    }
    centreRow();
    return entries;
}

double SeriesChart::legendHeight() const
{
    return legendEntries(width() - 2 * Margin).back().bottom();
}

QRectF SeriesChart::plotArea() const
{
    const QFontMetricsF metrics(font());
    // Whole pixels, so that the axis lines fall on the pixel grid.
    const double left = std::ceil(Margin + m_lifespanAxis.extent(metrics, ChartAxis::Side::Left));
    const double right = std::floor(width() - Margin - m_shareAxis.extent(metrics, ChartAxis::Side::Right));
    // Room for half the top label above the plot.
    const double top = std::ceil(Margin + metrics.height() / 2);
    const double bottom = std::floor(height() - Margin - legendHeight() - Margin
                                     - m_fillAxis.extent(metrics, ChartAxis::Side::Bottom));
    return QRectF(QPointF(left, top), QPointF(std::max(left + 1, right), std::max(top + 1, bottom)));
}

QPointF SeriesChart::positionOf(int line, const QPointF &value, const QRectF &plot) const
{
    return QPointF(m_fillAxis.position(value.x(), plot, ChartAxis::Side::Bottom),
                   axisOf(line).position(value.y(), plot, ChartAxis::Side::Left));
}

QPointF SeriesChart::pointPosition(int line, int index) const
{
    return positionOf(line, linePoints(line).at(index), plotArea());
}

QString SeriesChart::pointText(int line, const SeriesChartPoint &point)
{
    const std::optional<double> value = valueOf(Kinds[std::size_t(line)], point);
    if (!value)
        return QString();
    return QStringLiteral("%1: %2").arg(fillText(point), valueText(Kinds[std::size_t(line)], *value));
}

void SeriesChart::hoverPoint(int line, int index)
{
    if (line < 0 || line >= LineCount || index < 0 || index >= linePoints(line).size())
        return;
    int shown = -1;
    for (const SeriesChartPoint &point : m_points) {
        if (valueOf(Kinds[std::size_t(line)], point) && ++shown == index) {
            m_hoverText = pointText(line, point);
            break;
        }
    }
    QToolTip::showText(mapToGlobal(pointPosition(line, index).toPoint()), m_hoverText, this);
}

void SeriesChart::clearHover()
{
    if (m_hoverText.isEmpty())
        return;
    m_hoverText.clear();
    QToolTip::hideText();
}

QString SeriesChart::description() const
{
    if (m_points.empty())
        return QStringLiteral("Noch keine Ergebnisse");
    QStringList fills;
    for (const SeriesChartPoint &point : m_points) {
        QStringList values;
        for (const LineKind &kind : Kinds) {
            if (const std::optional<double> value = valueOf(kind, point))
                values << valueText(kind, *value);
        }
        fills << QStringLiteral("%1: %2").arg(fillText(point), values.join(QStringLiteral(", ")));
    }
    return fills.join(QLatin1Char('\n'));
}

void SeriesChart::mouseMoveEvent(QMouseEvent *event)
{
    // The drawn point nearest the pointer, if it is near enough.
    const QRectF plot = plotArea();
    int nearestLine = -1;
    int nearestIndex = -1;
    double nearestDistance = HoverRadius;
    for (int line = 0; line < LineCount; ++line) {
        const QList<QPointF> shown = linePoints(line);
        for (int index = 0; index < shown.size(); ++index) {
            const QPointF offset = positionOf(line, shown[index], plot) - event->position();
            const double distance = std::hypot(offset.x(), offset.y());
            if (distance <= nearestDistance) {
                nearestDistance = distance;
                nearestLine = line;
                nearestIndex = index;
            }
        }
    }
    if (nearestLine >= 0)
        hoverPoint(nearestLine, nearestIndex);
    else
        clearHover();
    QWidget::mouseMoveEvent(event);
}

void SeriesChart::leaveEvent(QEvent *event)
{
    clearHover();
    QWidget::leaveEvent(event);
}

void SeriesChart::paintLine(QPainter &painter, const QRectF &plot, int line) const
{
    // A fill without a value (no lifespan where no field ended) breaks the
    // line rather than joining its neighbours across it.
    std::vector<QPolygonF> runs(1);
    std::vector<QPointF> markers;
    for (const SeriesChartPoint &point : m_points) {
        const std::optional<double> value = valueOf(Kinds[std::size_t(line)], point);
        if (!value) {
            if (!runs.back().isEmpty())
                runs.emplace_back();
            continue;
        }
        const QPointF at = positionOf(line, QPointF(point.fillPercent, *value), plot);
        runs.back() << at;
        markers.push_back(at);
    }
    painter.setPen(linePen(painter, line));
    painter.setBrush(Qt::NoBrush);
    for (const QPolygonF &run : runs)
        painter.drawPolyline(run);
    for (const QPointF &marker : markers)
        paintMarker(painter, marker, line);
}

void SeriesChart::paintLegend(QPainter &painter, const QPointF &topLeft) const
{
    painter.setFont(legendFont());
    const std::vector<QRectF> entries = legendEntries(width() - 2 * Margin);
    for (int line = 0; line < LineCount; ++line) {
        const QRectF entry = entries[std::size_t(line)].translated(topLeft);
        const double middle = entry.center().y();
        painter.setPen(linePen(painter, line));
        painter.drawLine(QPointF(entry.left(), middle), QPointF(entry.left() + LegendSampleWidth, middle));
        paintMarker(painter, QPointF(entry.left() + LegendSampleWidth / 2, middle), line);
        painter.setPen(Qt::black);
        painter.drawText(entry.adjusted(LegendSampleWidth + LegendTextGap, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         lineName(line));
    }
}

void SeriesChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QRectF plot = plotArea();

    // The grid at the ticks of the fill and of the lifespan.
    painter.setPen(ChartAxis::cosmeticPen(painter, QColor(0xDD, 0xDD, 0xDD), 1));
    for (const double tick : m_fillAxis.ticks()) {
        const double x = m_fillAxis.position(tick, plot, ChartAxis::Side::Bottom);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (const double tick : m_lifespanAxis.ticks()) {
        const double y = m_lifespanAxis.position(tick, plot, ChartAxis::Side::Left);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    painter.setPen(Qt::black);
    m_fillAxis.paint(painter, plot, ChartAxis::Side::Bottom);
    m_lifespanAxis.paint(painter, plot, ChartAxis::Side::Left);
    m_shareAxis.paint(painter, plot, ChartAxis::Side::Right);

    painter.setRenderHint(QPainter::Antialiasing);
    // The lifespan last, on top of the shares.
    for (int line = LineCount - 1; line >= 0; --line)
        paintLine(painter, plot, line);
    paintLegend(painter, QPointF(Margin, height() - Margin - legendHeight()));
}
