#pragma once

#include "view/colours.h"

#include <QImage>
#include <QWidget>

#include <cstddef>

class PopulationSeries;

// The population of the last generations as a chart: one pixel column per
// generation, the newest at the right, the live cells as a line in the live
// colour on the window colour and, when the shown generations have any,
// the obstacle cells (oil, tornado and meltdown together) as a second line
// in the obstacle colour. A band of small text at the top, black or white,
// whichever reads better on the window colour, gives the current
// number of live cells on the left and the top of the scale on the right;
// the scale runs from 0 at the bottom row to the smallest of 1, 2 or 5
// times a power of ten that holds every shown number.
class PopulationChart : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TextBandHeight = 11;

    explicit PopulationChart(QWidget *parent = nullptr);

    // The series to show, owned by the caller; nullptr shows none.
    void setSeries(const PopulationSeries *series);
    void setColours(TColor live, TColor obstacles, TColor window);

    // Repaints the chart, and nothing else, after the series changed.
    void seriesChanged();

    // The top of the scale for the largest number shown.
    static int scaleFor(int largest);

    // The number of live cells of the newest generation (0 without one) and
    // the top of the scale the chart shows, and both in words as the text
    // band gives them ("12 Lebewesen, Skala 0 bis 20"), for assistive
    // technology, which seriesChanged() tells of a new number.
    int liveCells() const;
    int scale() const;
    QString summary() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The generations that fit the chart's width: the first one's index in
    // the series, the largest number among them and whether they have any
    // obstacle cells.
    struct Shown
    {
        std::size_t first = 0;
        int largest = 0;
        bool anyObstacles = false;
    };
    Shown shown() const;
    bool hasSamples() const;

    const PopulationSeries *m_series = nullptr;
    TColor m_live = DefaultStateColours[1];
    TColor m_obstacles = DefaultStateColours[2];
    TColor m_window = DefaultWindowColour;
    QImage m_plot; // the lines, kept between paintings
};
