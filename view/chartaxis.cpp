#include "view/chartaxis.h"

#include "sim/field/numbers.h"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <QRectF>

#include <algorithm>
#include <cmath>

ChartAxis::ChartAxis(double low, double high, double step, const QString &title)
    : m_low(low), m_high(high), m_step(step), m_title(title)
{
}

ChartAxis ChartAxis::withSteps(double low, double high, int maxSteps, const QString &title)
{
    return ChartAxis(low, high, roundUp((high - low) / maxSteps), title);
}

double ChartAxis::roundUp(double value)
{
    // Whole powers of ten stay exact as doubles far beyond any count shown.
    for (double power = 1;; power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            if (factor * power >= value)
                return factor * power;
        }
    }
}

QList<double> ChartAxis::ticks() const
{
    QList<double> ticks;
    for (double multiple = std::ceil(m_low / m_step); multiple * m_step <= m_high; ++multiple)
        ticks << multiple * m_step;
    return ticks;
}

QString ChartAxis::label(double value)
{
    return numbers::formatCount(std::llround(value));
}

double ChartAxis::position(double value, const QRectF &plot, Side side) const
{
    const double fraction = (value - m_low) / (m_high - m_low);
    if (side == Side::Bottom)
        return plot.left() + fraction * plot.width();
    return plot.bottom() - fraction * plot.height();
}

double ChartAxis::extent(const QFontMetricsF &metrics, Side side) const
{
    const double title = m_title.isEmpty() ? 0 : Gap + metrics.height();
    if (side == Side::Bottom)
        return TickLength + Gap + metrics.height() + title;
    double widest = 0;
    for (const double tick : ticks())
        widest = std::max(widest, metrics.horizontalAdvance(label(tick)));
    return TickLength + Gap + widest + title;
}

QPen ChartAxis::cosmeticPen(const QPainter &painter, const QColor &colour, double width)
{
    // The engine's device is the one the pixels go to, also where a widget
    // is rendered into a picture of another scale factor than its screen's.
    const QPaintEngine *engine = painter.paintEngine();
    const double ratio = engine && engine->paintDevice() ? engine->paintDevice()->devicePixelRatio() : 1.0;
    QPen pen(colour, std::max(1.0, std::round(width * ratio)));
    pen.setCosmetic(true);
    return pen;
}

void ChartAxis::paint(QPainter &painter, const QRectF &plot, Side side) const
{
    painter.save();
    // Lines along the pixel grid: smoothing would blur them over two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor colour = painter.pen().color();
    painter.setPen(cosmeticPen(painter, colour, 1));
    const QFontMetricsF metrics(painter.font());
    const double labelHeight = metrics.height();
    const double beyondTicks = TickLength + Gap;

    if (side == Side::Bottom) {
        painter.drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
        for (const double tick : ticks()) {
            const double x = position(tick, plot, side);
            painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + TickLength));
            const QRectF box(x - 100, plot.bottom() + beyondTicks, 200, labelHeight);
            painter.drawText(box, Qt::AlignHCenter | Qt::AlignTop, label(tick));
        }
        const QRectF titleBox(plot.left(), plot.bottom() + beyondTicks + labelHeight + Gap, plot.width(),
                              labelHeight);
        painter.drawText(titleBox, Qt::AlignHCenter | Qt::AlignTop, m_title);
        painter.restore();
        return;
    }

    const bool left = side == Side::Left;
    const double edge = left ? plot.left() : plot.right();
    const double outwards = left ? -1 : 1;
    painter.drawLine(QPointF(edge, plot.top()), QPointF(edge, plot.bottom()));
    double widest = 0;
    for (const double tick : ticks()) {
        const double y = position(tick, plot, side);
        painter.drawLine(QPointF(edge, y), QPointF(edge + outwards * TickLength, y));
        const QString text = label(tick);
        widest = std::max(widest, metrics.horizontalAdvance(text));
        const QRectF box = left ? QRectF(edge - beyondTicks - 200, y - labelHeight / 2, 200, labelHeight)
                                : QRectF(edge + beyondTicks, y - labelHeight / 2, 200, labelHeight);
        painter.drawText(box, (left ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, text);
    }
    // The title reads upwards beside the labels.
    const double titleCentre = edge + outwards * (beyondTicks + widest + Gap + labelHeight / 2);
    painter.translate(titleCentre, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, -labelHeight / 2, plot.height(), labelHeight), Qt::AlignCenter,
                     m_title);
    painter.restore();
}
