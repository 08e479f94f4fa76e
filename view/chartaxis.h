#pragma once

#include <QList>
#include <QString>

class QColor;
class QFontMetricsF;
class QPainter;
class QPen;
class QRectF;

// A value axis of the program's charts: a range from low to high with ticks
// on the multiples of a round step, 1, 2 or 5 times a power of ten, labelled
// in the program's locale ("1.000", "2.500"), and a title. It paints itself
// beside a plot area in device-independent coordinates, its line and ticks
// with cosmetic pens, so it stays sharp at any scale factor.
class ChartAxis
{
public:
    enum class Side { Bottom, Left, Right };

    ChartAxis() = default;
    // From low to high (high above low) in steps of `step` (above 0).
    ChartAxis(double low, double high, double step, const QString &title = QString());
    // From low to high in the smallest round step that makes at most
    // `maxSteps` steps of the range.
    static ChartAxis withSteps(double low, double high, int maxSteps, const QString &title = QString());

    // The smallest of 1, 2 or 5 times a power of ten that is at or above
    // `value`; 1 for every value up to 1.
    static double roundUp(double value);

    double low() const { return m_low; }
    double high() const { return m_high; }
    double step() const { return m_step; }
    const QString &title() const { return m_title; }

    // The multiples of step() from low() to high(), the ends among them
    // where they are multiples.
    QList<double> ticks() const;
    // A tick's label: the value as a whole number, as the program shows
    // numbers (sim/field/numbers.h).
    static QString label(double value);

    // Where a value lies along the plot area: the x coordinate for the
    // bottom axis, the y coordinate (low at the bottom) for the others.
    double position(double value, const QRectF &plot, Side side) const;
    // The room the ticks, labels and title need beside the plot area: a
    // height for the bottom axis, a width for the others.
    double extent(const QFontMetricsF &metrics, Side side) const;
    // The axis line along the plot area's side, its ticks with their labels
    // and the title beyond them, in the painter's pen colour and font.
    void paint(QPainter &painter, const QRectF &plot, Side side) const;

    // A cosmetic pen `width` device-independent pixels wide on the painter's
    // device: whole device pixels, so that a scale factor of 2 draws twice
    // as many, not a blur.
    static QPen cosmeticPen(const QPainter &painter, const QColor &colour, double width);

private:
    static constexpr double TickLength = 4;
    static constexpr double Gap = 3;

    double m_low = 0;
    double m_high = 1;
    double m_step = 1;
    QString m_title;
};
