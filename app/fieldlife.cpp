#include "app/fieldlife.h"

#include "app/filedialogs.h"
#include "app/popupmenu.h"
#include "app/tform1.h"
#include "io/populationcsv.h"
#include "io/safefile.h"
#include "sim/generation.h"
#include "view/nextstepmarks.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace {

// The free area under the objects panel, above the copyright line.
constexpr int AreaLeft = 8;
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
    Chart->setSeries(&m_series);

    TPopupMenu *menu = form.PopupMenu1;
    connect(menu->ShowNextStep, &QAction::toggled, form.PaintBox1, &TPaintBox::overlayChanged);
    updateActions(false);
}

FieldSnapshot TFieldLife::currentState() const
{
    FieldSnapshot state;
    state.cells = m_form.Cells;
    state.neighbourCounts = m_form.NeighbourCounts;
    state.cellsPerRow = m_form.CellsPerRow;
    state.generationCount = m_form.GenerationCount;
    state.readOuts = {m_form.PopulationPercent, m_form.GaugePosition, m_series.range()};
    return state;
}

void TFieldLife::record(const FieldSnapshot &before)
{
    m_history.record(before.cells, before.neighbourCounts, before.cellsPerRow, before.generationCount,
                     before.readOuts);
    if (!m_running)
        updateActions(false);
}

void TFieldLife::recordBeforeGeneration()
{
    m_history.record(m_form.Cells, m_form.NeighbourCounts, m_form.CellsPerRow,
                     static_cast<std::int32_t>(static_cast<std::uint32_t>(m_form.GenerationCount) - 1u),
                     {m_form.PopulationPercent, m_form.GaugePosition, m_series.range()});
    if (!m_running)
        updateActions(false);
}

void TFieldLife::fieldReplaced()
{
    m_series.startNew(m_form.GenerationCount, countPopulation(m_form.Cells, m_form.CellsPerRow));
    m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
    show();
}

void TFieldLife::fieldEdited()
{
    m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
    showEndState();
}

bool TFieldLife::generationComputed()
{
    m_series.append(countPopulation(m_form.Cells, m_form.CellsPerRow));
    return m_detector.feed(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
}

void TFieldLife::show()
{
    showEndState();
    Chart->setColours(m_form.StateColours[csAlive], m_form.StateColours[csOil],
                      fromQColor(m_form.palette().color(QPalette::Window)));
    Chart->seriesChanged();
}

void TFieldLife::showEndState()
{
    const QString text = endStateText(m_detector.state());
    if (EndStateLabel->text() != text)
        EndStateLabel->setText(text);
}

void TFieldLife::undo()
{
    FieldSnapshot state = currentState();
    if (m_history.undo(state))
        restore(state);
}

void TFieldLife::redo()
{
    FieldSnapshot state = currentState();
    if (m_history.redo(state))
        restore(state);
}

void TFieldLife::restore(const FieldSnapshot &state)
{
    m_form.Cells = state.cells;
    m_form.NeighbourCounts = state.neighbourCounts;
    m_form.GenerationCount = state.generationCount;
    m_form.PopulationPercent = state.readOuts.populationPercent;
    m_form.GaugePosition = state.readOuts.gaugePosition;
    m_form.showFieldSize(state.cellsPerRow);
    m_series.setRange(state.readOuts.population);
    m_detector.reset(m_form.Cells, m_form.CellsPerRow, m_form.GenerationCount);
    // Nothing of the field left before stays beside a smaller one, and before
    // the first field nothing was shown at all.
    m_form.PaintBox1->canvas().fill(Qt::transparent);
    m_form.DrawField();
    m_form.showReadOuts();
    m_form.showGenerationCaption();
    show();
    updateActions(false);
}

void TFieldLife::saveSeries()
{
    const QString path = chooseFileToSave(&m_form, QStringLiteral("Verlauf speichern"),
                                          {QStringLiteral("CSV-Datei (*.csv)"), QStringLiteral("Alle Dateien (*)")},
                                          QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    writeFileAtomically(path, populationCsv(m_series));
}

void TFieldLife::updateActions(bool running)
{
    m_running = running;
    m_form.PopupMenu1->Undo->setEnabled(!running && m_history.canUndo());
    m_form.PopupMenu1->Redo->setEnabled(!running && m_history.canRedo());
}

void TFieldLife::paintNextStepMarks(QPainter &painter) const
{
    const int n = m_form.CellsPerRow;
    if (!m_form.PopupMenu1->ShowNextStep->isChecked() || n == 0 || m_form.CellSize == 0)
        return;
    // The step without its environment event, on copies of both grids.
    TCellGrid next = m_form.Cells;
    TCellGrid counts = m_form.NeighbourCounts;
    countNeighbours(next, counts, n, m_form.TorusOn);
    applyRules(next, counts, m_form.Rule, m_form.EnvironmentOn);
    ::paintNextStepMarks(painter, m_form.Cells, next, n, static_cast<int>(m_form.CellSize),
                         m_form.StateColours[csAlive]);
}
