/*
 * Draws the newest samples of a population series as lines, one pixel column per sample, with the
 * current count and the scale written above them. The series belongs to the caller and is read
 * anew at each painting, so it must outlive its use here or be replaced through setSeries().
 * shown() picks the samples that fit the width and finds their largest value, from which both the
 * painting and scale() get the same scale. hasSamples() guards every access to the series.
 */
#include "view/populationchart.h"

#include "sim/history/populationseries.h"
#include "view/chartaxis.h"
#include "view/contrast.h"

#include <QAccessible>
#include <QPainter>

#include <algorithm>

namespace {

int obstacleCells(const PopulationCounts &counts)
{
    return counts.oil + counts.tornado + counts.meltdown;
}

} // namespace

PopulationChart::PopulationChart(QWidget *parent)
    : QWidget(parent)
{
    // Qt then doesn't clear the background first, so paintEvent() has to cover the whole widget,
    // and does so in both of its branches.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PopulationChart::setSeries(const PopulationSeries *series)
{
    m_series = series;
    update();
}

void PopulationChart::setColours(TColor live, TColor obstacles, TColor window)
{
    m_live = live;
    m_obstacles = obstacles;
    m_window = window;
    update();
}

void PopulationChart::seriesChanged()
{
    update();
    QAccessibleValueChangeEvent event(this, liveCells());
    QAccessible::updateAccessibility(&event);
}

bool PopulationChart::hasSamples() const
{
    // A width of 0 counts as no samples, because no column could show one.
    return m_series != nullptr && !m_series->isEmpty() && width() > 0;
}

PopulationChart::Shown PopulationChart::shown() const
{
    Shown shown;
    const std::size_t count = std::min<std::size_t>(m_series->size(), std::size_t(width()));
    // With 500 samples and a width of 200, the first one shown is number 300; a shorter series
    // starts at 0.
    shown.first = m_series->size() - count;
    for (std::size_t i = shown.first; i < m_series->size(); ++i) {
        const PopulationCounts counts = m_series->at(i).counts;
        // Obstacles count towards the largest value too, so that both lines fit the same scale.
        shown.largest = std::max({shown.largest, int(counts.live), obstacleCells(counts)});
        shown.anyObstacles = shown.anyObstacles || obstacleCells(counts) > 0;
    }
    return shown;
}

int PopulationChart::liveCells() const
{
    return hasSamples() ? int(m_series->at(m_series->size() - 1).counts.live) : 0;
}

int PopulationChart::scale() const
{
    return hasSamples() ? scaleFor(std::max(shown().largest, 1)) : 0;
}

QString PopulationChart::summary() const
{
    if (!hasSamples())
        return QStringLiteral("Noch keine Generation");
    return QStringLiteral("%1 Lebewesen, Skala 0 bis %2").arg(liveCells()).arg(scale());
}

int PopulationChart::scaleFor(int largest)
{
    return int(ChartAxis::roundUp(largest));
}

void PopulationChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!hasSamples()) {
        painter.fillRect(rect(), toQColor(m_window));
        return;
    }

    const Shown inView = shown();
    const std::size_t first = inView.first;
    const int largest = inView.largest;
    const bool anyObstacles = inView.anyObstacles;
    // At least 1, so that a field without live or obstacle cells doesn't lead to a division by
    // zero in yFor.
    const int scale = scaleFor(std::max(largest, 1));
    const int top = TextBandHeight;
    const int bottom = height() - 1;
    // Half the scale is added to round to the nearest row. With height 51 the rows run from 50 up
    // to 11: at scale 20, a value of 12 gives (468 + 10) / 20 = 23 and so row 27, and 20 lands on
    // row 11.
    auto yFor = [&](int value) { return bottom - (value * (bottom - top) + scale / 2) / scale; };

    // A run repaints the chart with every frame, so the lines go straight
    // into the pixels of a picture, which is then drawn at once. Each column
    // joins its point to the one of the column before, so that steep
    // changes stay one line.
    if (m_plot.size() != size())
        m_plot = QImage(size(), QImage::Format_RGB32);
    m_plot.fill(toQRgb(m_window));
    auto drawLine = [&](TColor colour, int (*valueOf)(const PopulationCounts &)) {
        const QRgb pixel = toQRgb(colour);
        // -1 marks the first column, which has no point before it and gets a single pixel.
        int previous = -1;
        for (std::size_t i = first; i < m_series->size(); ++i) {
            // The newest sample lands on the last column, width() - 1, so a short series leaves
            // the left side empty.
            const int x = width() - int(m_series->size() - i);
            const int y = yFor(valueOf(m_series->at(i).counts));
            const int from = previous < 0 ? y : std::min(previous, y);
            const int to = previous < 0 ? y : std::max(previous, y);
            // The limits matter when the widget is lower than the text band: yFor can then give
            // rows below the image, where scanLine() must not be called.
            for (int row = std::max(from, 0); row <= std::min(to, bottom); ++row)
                reinterpret_cast<QRgb *>(m_plot.scanLine(row))[x] = pixel;
            previous = y;
        }
    };
    if (anyObstacles)
        drawLine(m_obstacles, [](const PopulationCounts &counts) { return obstacleCells(counts); });
    // Drawn last, so the live line covers the obstacle line where they meet.
    drawLine(m_live, [](const PopulationCounts &counts) { return int(counts.live); });
    painter.drawImage(0, 0, m_plot);

    QFont small = font();
    small.setPixelSize(TextBandHeight - 2);
    // Smoothing would blend the small letters into the window colour.
    small.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(small);
    painter.setPen(toQColor(readableTextColour(m_window)));
    const QRect band(2, 0, width() - 4, TextBandHeight);
    const PopulationSample newest = m_series->at(m_series->size() - 1);
    painter.drawText(band, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("%1 Lebewesen").arg(newest.counts.live));
    painter.drawText(band, Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Skala 0 bis %1").arg(scale));
}
