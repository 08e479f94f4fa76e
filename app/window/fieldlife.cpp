/*
 * Follows the form's field through generations, edits and replacements, and feeds the history, the
 * end-state recognition, the population chart and the next-step marks. Other changes call record()
 * with the old state first and fieldReplaced() or fieldEdited() afterwards. A generation passes
 * through recordBeforeGeneration(), generationComputed() and generationFinished() in that order;
 * what the last one notes is used by the next generation. Undo, redo and the return to the start
 * all write the form through restore().
 */
#include "app/window/fieldlife.h"

#include "app/dialogs/errordisplay.h"
#include "app/dialogs/filedialogs.h"
#include "app/window/backgroundsave.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "io/populationcsv.h"
#include "sim/step/generation.h"
#include "view/contrast.h"
#include "view/nextstepmarks.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// The free area under the objects panel, above the copyright line.
constexpr int AreaLeft = 8;
// The two controls are stacked: the end-state line covers 437 to 452, the chart starts two pixels
// below at 454 and ends at 516.
constexpr int AreaWidth = 329;
constexpr int EndStateTop = 437;
constexpr int ChartTop = 454;
constexpr int ChartHeight = 62;

} // namespace

TFieldLife::TFieldLife(TForm1 &form)
    : QObject(&form), m_form(form)
{
    EndStateLabel = new QLabel(&form);
    EndStateLabel->setObjectName(QStringLiteral("EndStateLabel"));
    EndStateLabel->setTextFormat(Qt::PlainText);
    EndStateLabel->setGeometry(AreaLeft, EndStateTop, AreaWidth, 15);

    Chart = new PopulationChart(&form);
    Chart->setObjectName(QStringLiteral("PopulationChart"));
    Chart->setGeometry(AreaLeft, ChartTop, AreaWidth, ChartHeight);
    // The chart gets the address of the series, so later samples need no second call;
    // seriesChanged() tells it that they are there.
    Chart->setSeries(&m_series);

    m_seriesSave = new TBackgroundSave(this);
    connect(m_seriesSave, &TBackgroundSave::progress, this, [this](int percent) {
        m_form.StatusBar1->setPanelText(0, QStringLiteral("Verlauf wird gespeichert: %1 %").arg(percent));
    });
    connect(m_seriesSave, &TBackgroundSave::finished, this, [this](const QString &path, const QString &error) {
        const QString name = QFileInfo(path).fileName();
        // Without a gap the status bar reports the plain success; otherwise it names the file and
        // what is missing from it.
        if (error.isEmpty())
            m_form.StatusBar1->setPanelText(0, m_savedSeriesGap.isEmpty()
                                                   ? QStringLiteral("Verlauf gespeichert: %1").arg(name)
                                                   : name + QStringLiteral(": ") + m_savedSeriesGap + QLatin1Char('.'));
        else
            showErrorBox(&m_form, error);
        emit seriesSaved();
    });

    TPopupMenu *menu = form.PopupMenu1;
    connect(menu->ShowNextStep, &QAction::toggled, this,
            [this] { runGuarded(&m_form, [this] { updateNextStepMarks(); }); });
    updateActions(false);
}

FieldSnapshot TFieldLife::currentState() const
{
    FieldSnapshot state;
    state.cells = m_form.Cells;
    state.neighbourCounts = m_form.NeighbourCounts;
    state.cellsPerRow = m_form.CellsPerRow;
    state.generationCount = m_form.GenerationCount;
    state.readOuts = readOuts();
    return state;
}

FieldReadOuts TFieldLife::readOuts() const
{
    // The values are matched by position, so their order has to stay that of FieldReadOuts.
    return {m_form.PopulationPercent, m_form.GaugePosition, m_series.range(), m_form.FieldSizeTextInForce,
            m_form.CellSize, m_detector.state()};
}

void TFieldLife::record(const FieldSnapshot &before)
{
    m_history.record(before.cells, before.neighbourCounts, before.cellsPerRow, before.generationCount,
                     before.readOuts);
    // The change about to follow need not be a generation, so the next step may not be kept as
    // one.
    forgetLastGeneration();
    // During a run the items are disabled anyway, so they need no update with each step.
    if (!m_running)
        updateActions(false);
}

void TFieldLife::forgetLastGeneration()
{
    ++m_changes;
    m_lastGeneration.reset();
    m_cleanUpOfFieldRing = false;
}

void TFieldLife::holdStateBeforeGenerations()
{
    // A full copy, grids included, made once for a run or single step; recordBeforeGeneration()
    // uses it up at the first generation.
    m_heldBeforeGenerations = currentState();
}

void TFieldLife::recordBeforeGeneration()
{
    if (!m_following)
        return;
    // The count has gone up already, so 5 stands for a state at 4. Unsigned arithmetic keeps the
    // lowest value from overflowing: -2147483648 becomes 2147483647.
    const auto generationBefore =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_form.GenerationCount) - 1u);
    // The start is kept before generationBegins() is told, and from the held state if there is
    // one, as reading the size may have changed the form since.
    if (m_start.awaitsStart()) {
        if (m_heldBeforeGenerations) {
            m_start.keep(*m_heldBeforeGenerations);
        } else {
            FieldSnapshot before = currentState();
            before.generationCount = generationBefore;
            m_start.keep(before);
        }
    }
    m_start.generationBegins();
    if (m_heldBeforeGenerations) {
        // The held state may differ from the form in size, so it goes in as a full step. It is
        // then dropped, and the run's further generations take the other branch.
        record(*m_heldBeforeGenerations);
        m_heldBeforeGenerations.reset();
    } else {
        // Straight from the window's grids: a run records one step a generation.
        if (m_lastGeneration) {
            // The present field came from the step recorded last by this very generation, so the
            // history is given how it was made. Without that knowledge the plain record() below is
            // used.
            m_history.recordGeneration(m_form.Cells, m_form.NeighbourCounts, m_form.CellsPerRow, generationBefore,
                                       readOuts(), *m_lastGeneration);
        } else {
            m_history.record(m_form.Cells, m_form.NeighbourCounts, m_form.CellsPerRow, generationBefore,
                             readOuts());
        }
        if (!m_running)
            updateActions(false);
    }
    m_lastGeneration.reset();
    // Noted after the record() above, which itself counts a change: from 4 it goes to 5, and 5 is
    // kept here. An edit during the generation makes it 6, and generationFinished() sees the
    // difference.
    m_changesBeforeGeneration = m_changes;
}

void TFieldLife::generationFinished(const GenerationStep &step)
{
    // Only an undisturbed generation may describe the next step; after any other change
    // m_lastGeneration stays empty.
    if (m_following && m_changes == m_changesBeforeGeneration)
        m_lastGeneration = step;
    // A clean-up for a size below n (Edit1 changed, or a field loaded during
    // the run) empties cells inside the field, obstacles among them, after
    // recognition took the field.
    m_cleanUpInsideField = step.clearedRingSize < step.cellsPerRow;
    // With 40 cells a row, a ring of 30 lies inside the field, a ring of 40 is its border, and a
    // ring of 50 sets neither flag.
    m_cleanUpOfFieldRing = step.clearedRingSize == step.cellsPerRow && m_changes == m_changesBeforeGeneration;
}

void TFieldLife::setFollowing(bool on)
{
    // Switching on what is already on must not reset anything, or the chart would lose its
    // samples.
    if (on && !m_following) {
        // Whatever happened meanwhile was not followed: start afresh.
        forgetLastGeneration();
        // The detector goes first, because the series starts with the population that it has
        // counted.
        m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
        m_series.startNew(m_form.GenerationCount, m_detector.population());
    }
    m_following = on;
}

void TFieldLife::fieldReplaced()
{
    forgetLastGeneration();
    m_start.fieldChanged();
    // Passes the present running state on, so that a field replaced during a run does not enable
    // the items.
    updateActions(m_running);
    m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
    m_series.startNew(m_form.GenerationCount, m_detector.population());
    show();
}

void TFieldLife::fieldEdited()
{
    forgetLastGeneration();
    m_start.fieldChanged();
    updateActions(m_running);
    // Recognition starts again but the series is left alone: after an edit the chart goes on,
    // unlike after fieldReplaced().
    m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
    showEndState();
}

bool TFieldLife::generationComputed(const GenerationResult &result, const StepSettings &settings)
{
    if (!m_following)
        return false;
    // Both clean-up flags still describe the previous generation here, as generationFinished()
    // comes later. If cells inside the field were emptied then, obstacles may be gone that this
    // generation's result does not report.
    const ObstacleChange obstacles = m_cleanUpInsideField ? ObstacleChange::MayHaveChanged : result.obstacles;
    // The detector gets the settings only if the rules alone made this field: no possible change
    // of obstacles, and a clean-up that touched just the border ring.
    const bool byRulesAlone = obstacles != ObstacleChange::MayHaveChanged && m_cleanUpOfFieldRing;
    // The rows are those handed out by aliveRowsOfNextGeneration(), so the rules pass must have
    // filled them before this call.
    const bool recognised = m_detector.feed(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount, obstacles,
                                            m_detector.nextFieldRows(), byRulesAlone ? &settings : nullptr);
    // Follows feed(), so that the sample is the new field's population.
    m_series.append(m_detector.population());
    return recognised;
}

void TFieldLife::show()
{
    if (!m_following)
        return;
    showEndState();
    const TColor window = fromQColor(m_form.palette().color(QPalette::Window));
    // The end-state line in black or white, whichever reads better on the
    // window colour.
    const QColor text = toQColor(readableTextColour(window));
    // A run comes here with every generation it shows, so the palette is replaced only when the
    // colour differs.
    if (EndStateLabel->palette().color(QPalette::WindowText) != text) {
        QPalette palette = EndStateLabel->palette();
        palette.setColor(QPalette::WindowText, text);
        EndStateLabel->setPalette(palette);
    }
    Chart->setColours(m_form.StateColours[csAlive], m_form.StateColours[csOil], window);
    Chart->seriesChanged();
}

void TFieldLife::showEndState()
{
    const QString text = endStateText(m_detector.state());
    // Most calls find the same text; the label is left alone then.
    if (EndStateLabel->text() != text)
        EndStateLabel->setText(text);
}

void TFieldLife::undo()
{
    // Goes in as the present field and comes back as the one to show; if there is no step, nothing
    // is restored.
    FieldSnapshot state = currentState();
    if (m_history.undo(state)) {
        // Before restore(), which ends by setting the menu items from m_start.
        m_start.fieldChanged();
        restore(state);
    }
}

void TFieldLife::redo()
{
    FieldSnapshot state = currentState();
    if (m_history.redo(state)) {
        m_start.fieldChanged();
        restore(state);
    }
}

void TFieldLife::goToStart()
{
    const FieldSnapshot *start = m_start.startToGoBackTo();
    if (m_running || !start)
        return;
    // Recorded while the form still holds the present field, so that going back to the start can
    // itself be undone.
    record(currentState());
    m_start.wentBack();
    // The pointer is still read here, so record() and wentBack() must leave the kept start in
    // place.
    restore(*start);
    // After more than a series holds, the start's samples are gone: its
    // chart begins afresh with it.
    if (m_series.isEmpty()) {
        m_series.startNewAfterAll(m_form.GenerationCount, m_detector.population());
        show();
    }
}

void TFieldLife::restore(const FieldSnapshot &state)
{
    forgetLastGeneration();
    m_form.Cells = state.cells;
    m_form.NeighbourCounts = state.neighbourCounts;
    m_form.GenerationCount = state.generationCount;
    m_form.PopulationPercent = state.readOuts.populationPercent;
    m_form.GaugePosition = state.readOuts.gaugePosition;
    // The narrowing loses nothing, as the size in a snapshot was read from this same member.
    m_form.CellsPerRow = static_cast<std::uint8_t>(state.cellsPerRow);
    m_form.CellSize = state.readOuts.cellSize;
    m_form.FieldSizeTextInForce = state.readOuts.fieldSizeText;
    // The text in force replaces whatever was typed since, so that the edit and the restored field
    // agree.
    m_form.Edit1->setText(state.readOuts.fieldSizeText);
    // The range kept with the state takes the chart back to the samples that belonged to it.
    m_series.setRange(state.readOuts.population);
    // The end state is handed over with the field, so the line can show it at once instead of
    // waiting for it to be recognised again.
    m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount, state.readOuts.endState);
    // Before the first field nothing was shown at all.
    if (m_form.CellsPerRow == 0)
        m_form.PaintBox1->canvas().fill(Qt::transparent);
    // Drawing and read-outs come after all the members above, since they show the form as it
    // stands.
    m_form.DrawField();
    m_form.showReadOuts();
    m_form.showGenerationCaption();
    show();
    updateActions(false);
}

void TFieldLife::saveSeries()
{
    // One save at a time: a second would overwrite m_savedSeriesGap, which the first still needs
    // for its message.
    if (m_seriesSave->isRunning()) {
        m_form.StatusBar1->setPanelText(0, QStringLiteral("Der Verlauf wird noch gespeichert."));
        return;
    }
    const QString path = chooseFileToSave(&m_form, QStringLiteral("Verlauf speichern"),
                                          {QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Alle Dateien (*)")},
                                          QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // The samples as they are now; the window goes on while they are written.
    // The file says what is gone in its header line too.
    const QString gap = populationCsvGap(m_series);
    // Kept for the message at the end; by then the series may have moved on and have another gap.
    m_savedSeriesGap = gap;
    // Samples and gap are captured by value, so the writing thread reads nothing of m_series while
    // a run appends to it.
    m_seriesSave->start(path, [samples = populationSamples(m_series), gap](const auto &progress) {
        return populationCsv(samples, gap, progress);
    });
}

bool TFieldLife::isSavingSeries() const
{
    return m_seriesSave->isRunning();
}

void TFieldLife::updateActions(bool running)
{
    // Stored as well as used, since record(), fieldReplaced() and goToStart() go by it later.
    m_running = running;
    m_form.PopupMenu1->Undo->setEnabled(!running && m_history.canUndo());
    m_form.PopupMenu1->Redo->setEnabled(!running && m_history.canRedo());
    m_form.PopupMenu1->BackToStart->setEnabled(!running && m_start.startToGoBackTo());
}

void TFieldLife::updateNextStepMarks()
{
    const int n = m_form.CellsPerRow;
    // Marks need the menu item checked, a field and a drawable cell size; if one is lacking, the
    // grids below stay as they were and are not painted.
    m_marksShown = m_form.PopupMenu1->ShowNextStep->isChecked() && n > 0 && m_form.CellSize > 0;
    if (m_marksShown) {
        // The step without its environment event, on copies of both grids.
        m_marksCurrent = m_form.Cells;
        // This copy is turned into the next generation in place, while m_marksCurrent keeps the
        // field to compare it with.
        m_marksNext = m_form.Cells;
        TCellGrid counts = m_form.NeighbourCounts;
        countNeighbours(m_marksNext, counts, n, m_form.TorusOn);
        applyRules(m_marksNext, counts, n, m_form.Rule, m_form.EnvironmentOn);
        m_marksCellsPerRow = n;
        m_marksCellSize = static_cast<int>(m_form.CellSize);
    }
    // Called with the marks off too, so that the old ones disappear from the picture.
    m_form.PaintBox1->overlayChanged();
}

void TFieldLife::paintNextStepMarks(QPainter &painter) const
{
    // Grids and sizes come from the last update, but the colours are read from the form now, so a
    // changed state colour needs no new calculation.
    if (m_marksShown) {
        ::paintNextStepMarks(painter, m_marksCurrent, m_marksNext, m_marksCellsPerRow, m_marksCellSize,
                             m_form.StateColours[csAlive], m_form.StateColours[csEmpty]);
    }
}
