/*
 * Plays a pattern in a loop on a private pair of grids, driven by a timer. showPattern() stores
 * the pattern, rule and field size, restart() lays the pattern out afresh, and each tick goes
 * through advance(), which computes a generation or counts down the pause before the next restart.
 * An m_cellsPerRow of 0 means that there is nothing to show; stepping, painting and the Space key
 * all check it.
 */
#include "view/patternpreview.h"

#include "sim/field/patternplacement.h"
#include "sim/field/randomsource.h"
#include "sim/step/generation.h"
#include "view/fieldpainter.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Ticks an ended run stays on the screen before the start again.
constexpr int PauseTicks = TPatternPreview::GenerationsPerSecond;

} // namespace

TPatternPreview::TPatternPreview(QWidget *parent)
    : QWidget(parent), m_grids(std::make_unique<Grids>()), m_detector(std::make_unique<EndStateDetector>())
{
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(160, 160);
    m_timer.setInterval(1000 / GenerationsPerSecond);
    connect(&m_timer, &QTimer::timeout, this, &TPatternPreview::advance);
}

void TPatternPreview::showPattern(const Pattern &pattern, const LifeRule &rule, int cellsPerRow)
{
    m_pattern = pattern;
    m_rule = rule;
    m_cellsPerRow = cellsPerRow;
    // restart() reads the three members set above, so they have to be stored first.
    restart();
    // Also resumes a preview that was paused with Space.
    m_timer.start();
}

void TPatternPreview::clear()
{
    m_timer.stop();
    m_pattern = Pattern();
    m_cellsPerRow = 0;
    *m_grids = Grids();
    update();
}

void TPatternPreview::setColours(const TStateColours &colours)
{
    m_colours = colours;
    update();
}

void TPatternPreview::restart()
{
    const PatternPlacement placement =
        placePatternField(m_pattern.width(), m_pattern.height(), m_cellsPerRow, QString());
    loadPatternIntoField(m_grids->cells, m_grids->counts, m_pattern, placement);
    m_generation = 0;
    m_pauseTicks = 0;
    // The detector must forget the previous run, or its old generations would count towards the
    // new one.
    m_detector->reset(m_grids->cells, m_cellsPerRow, 0);
    update();
}

void TPatternPreview::advance()
{
    if (m_cellsPerRow == 0)
        return;
    if (m_pauseTicks > 0) {
        // With 5 pause ticks of 200 ms each, the fifth tick restarts the run, one second after its
        // last generation.
        if (--m_pauseTicks == 0)
            restart();
        return;
    }
    // Without the environment no event is drawn: the source stays unused.
    RandomSource unused;
    computeGeneration(m_grids->cells, m_grids->counts, m_cellsPerRow, StepSettings{m_rule, false, false}, unused);
    clearBorderRing(m_grids->cells, m_cellsPerRow);
    ++m_generation;
    // Fed after the border ring is cleared, so the detector sees the same cells as the next step
    // and the painting.
    m_detector->feed(m_grids->cells, m_cellsPerRow, m_generation);
    // An oscillator or a still life is settled from its start; it runs on
    // until the run is long enough.
    const EndState &end = m_detector->state();
    // A still life has since 0 and plays on to generation 300, about a minute; a pattern that
    // settles later, at generation 12 say, ends as soon as the detector reports it. Extinction
    // ends the run in either case.
    const bool changedAndSettled =
        end.kind == EndStateKind::Extinct || (end.kind != EndStateKind::None && end.since > 0);
    if (changedAndSettled || m_generation >= RunLength)
        m_pauseTicks = PauseTicks;
    update();
}

void TPatternPreview::paintEvent(QPaintEvent *)
{
    if (m_cellsPerRow == 0)
        return;
    const int side = std::min(width(), height());
    // A side of 160 gives 20 cells 8 pixels each, with frames, and 30 cells 5 pixels each,
    // without. The remainder becomes the margin.
    const int cellSize = std::max(1, side / m_cellsPerRow);
    QImage picture(m_cellsPerRow * cellSize, m_cellsPerRow * cellSize, QImage::Format_ARGB32);
    paintField(picture, m_grids->cells, m_cellsPerRow, cellSize, m_colours,
               cellSize >= 6 ? FrameStyle::EveryCell : FrameStyle::None);
    QPainter painter(this);
    painter.drawImage((width() - picture.width()) / 2, (height() - picture.height()) / 2, picture);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 2));
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void TPatternPreview::keyPressEvent(QKeyEvent *event)
{
    // With nothing to show, Space goes on to the base class, so the timer can't be started on an
    // empty preview.
    if (event->key() == Qt::Key_Space && m_cellsPerRow > 0) {
        if (m_timer.isActive())
            m_timer.stop();
        else
            m_timer.start();
        return;
    }
    QWidget::keyPressEvent(event);
}
