#pragma once

#include "sim/field/cellgrid.h"
#include "sim/field/pattern.h"
#include "sim/history/endstate.h"
#include "sim/step/rule.h"
#include "view/colours.h"

#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

// A small field that runs one pattern by itself, a few generations a
// second, for choosing a pattern before it goes into the main field. The
// pattern starts centred on a bounded field of its own size and runs
// without the environment under its own rule; once it has settled into
// something other than its start, has died out or has run for a while, it
// starts again after a short pause. Painted by paintField, as the main field
// is, in square cells as large as the widget allows, centred.
class TPatternPreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int GenerationsPerSecond = 5;
    // A run longer than this starts again.
    static constexpr std::int32_t RunLength = 300;

    explicit TPatternPreview(QWidget *parent = nullptr);

    // Starts `pattern` (at most cellsPerRow cells each way) on a field of
    // cellsPerRow x cellsPerRow cells (1..100), from generation 0.
    void showPattern(const Pattern &pattern, const LifeRule &rule, int cellsPerRow);
    // Shows nothing and stops.
    void clear();
    void setColours(const TStateColours &colours);

    // What the preview shows now.
    const TCellGrid &cells() const { return m_grids->cells; }
    int cellsPerRow() const { return m_cellsPerRow; }
    std::int32_t generation() const { return m_generation; }
    bool isRunning() const { return m_timer.isActive(); }

    // One tick of the timer: the next generation, or the start again.
    void advance();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Space pauses and resumes.
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Grids
    {
        TCellGrid cells{};
        TCellGrid counts{};
    };

    void restart();

    std::unique_ptr<Grids> m_grids;
    std::unique_ptr<EndStateDetector> m_detector;
    Pattern m_pattern;
    LifeRule m_rule;
    int m_cellsPerRow = 0;
    std::int32_t m_generation = 0;
    // Ticks left before the start again, while the run has ended.
    int m_pauseTicks = 0;
    TStateColours m_colours = DefaultStateColours;
    QTimer m_timer;
};
