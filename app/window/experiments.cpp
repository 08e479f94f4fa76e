/*
 * Links the main window to the object census and to series of experiments. Each window is made and
 * connected by its accessor on first use. A census goes from the form's field into the census
 * window, whose marked object comes back as an outline over the field. A series goes from the
 * dialog to the results window, and a field chosen there is written into the form by takeField().
 */
#include "app/window/experiments.h"

#include "app/dialogs/errordisplay.h"
#include "app/series/censuswindow.h"
#include "app/series/seriesdialog.h"
#include "app/series/seriesresults.h"
#include "app/window/fieldlife.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "sim/census/fieldcensus.h"
#include "sim/field/population.h"
#include "sim/history/populationseries.h"
#include "view/objectoutline.h"
#include "view/paintbox.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>

#include <cstring>

namespace {

// The outline of a marked object: a warm yellow that none of the default
// state colours comes near.
const QColor MarkColour(255, 210, 0);

} // namespace

TExperiments::TExperiments(TForm1 &form)
    : QObject(&form), m_form(form)
{
    connect(form.PopupMenu1->CountObjects, &QAction::triggered, this,
            [this] { runGuarded(&m_form, [this] { countObjects(); }); });
    connect(form.PopupMenu1->RunSeries, &QAction::triggered, this,
            [this] { runGuarded(&m_form, [this] { openSeries(); }); });
}

TExperiments::~TExperiments() = default;

TCensusWindow *TExperiments::censusWindow()
{
    // The connections are made together with the window and so only once; made on every call, each
    // signal would run its slot several times.
    if (!m_census) {
        m_census = new TCensusWindow(&m_form);
        connect(m_census, &TCensusWindow::markChanged, m_form.PaintBox1, &TPaintBox::overlayChanged);
        // Every picture of the field is checked against the field counted.
        connect(m_form.PaintBox1, &TPaintBox::pictureReplaced, m_census,
                [this] { m_census->followField(m_form.Cells, m_form.CellsPerRow); });
        // A recount is guarded with the census window as its window, where the menu item uses the
        // main window.
        connect(m_census, &TCensusWindow::recountRequested, this,
                [this] { runGuarded(m_census, [this] { countObjects(); }); });
    }
    return m_census;
}

TSeriesDialog *TExperiments::seriesDialog()
{
    if (!m_dialog) {
        m_dialog = new TSeriesDialog(m_form.RecentRulesUsed, &m_form);
        connect(m_dialog, &TSeriesDialog::seriesFinished, this, &TExperiments::showSeriesResults);
    }
    return m_dialog;
}

TSeriesResults *TExperiments::seriesResults()
{
    if (!m_results) {
        m_results = std::make_unique<TSeriesResults>();
        connect(m_results.get(), &TSeriesResults::fieldChosen, this,
                [this](const SeriesSettings &settings, const SeriesFieldResult &result) {
                    runGuarded(m_results.get(), [&] { takeField(settings, result); });
                });
    }
    return m_results.get();
}

void TExperiments::countObjects()
{
    const int n = m_form.CellsPerRow > 0 ? m_form.CellsPerRow : 0;
    const StepSettings settings{m_form.Rule, m_form.TorusOn, m_form.EnvironmentOn};
    // The census is complete before the window is touched: if counting throws, an open census
    // window keeps its earlier result.
    const FieldCensus census = censusOfField(m_form.Cells, n, settings, TCensusWindow::LookAhead);
    TCensusWindow *window = censusWindow();
    window->showCensus(census, m_form.Cells, n);
    window->show();
    window->raise();
    window->activateWindow();
}

void TExperiments::paintMarks(QPainter &painter) const
{
    // Looks at the pointer instead of calling censusWindow(), since painting the field must not
    // create the window.
    if (!m_census)
        return;
    // The current field is passed along with the request; when no cells come back, nothing is
    // drawn.
    const std::vector<QPoint> cells = m_census->markedCells(m_form.Cells, m_form.CellsPerRow);
    if (!cells.empty())
        paintObjectOutline(painter, cells, int(m_form.CellSize), MarkColour);
}

void TExperiments::openSeries()
{
    seriesDialog()->openFor(m_form.CellsPerRow, m_form.Rule, m_form.TorusOn);
}

void TExperiments::showSeriesResults(const SeriesSettings &settings, const SharedFieldResults &results,
                                     bool cancelled)
{
    TSeriesResults *window = seriesResults();
    // Filled before it is shown, and raised without being activated, unlike the census window.
    window->showResults(settings, results, cancelled);
    window->show();
    window->raise();
}

void TExperiments::takeField(const SeriesSettings &settings, const SeriesFieldResult &result)
{
    TForm1 &form = m_form;
    // Must come first: currentState() reads the form, and everything below overwrites it. This
    // step is what "Rückgängig" returns to.
    form.FieldLife->record(form.FieldLife->currentState());
    form.setRule(settings.rule);
    // The flag is set before its menu item, so that whatever reacts to the item finds the new
    // value already in force; "Umwelt" below is handled alike.
    form.TorusOn = settings.torus;
    form.PopupMenu1->Torus->setChecked(settings.torus);
    form.EnvironmentOn = settings.environmentOn;
    form.CheckBox1->setChecked(settings.environmentOn);
    // Made anew from the settings, the fill index and the field number, straight into the form's
    // grid.
    seriesStartField(settings, result.fillIndex, result.fieldNumber, form.Cells);
    // The old counts belong to the field just replaced. The sizeof covers the whole grid only
    // because cell is an array, not a pointer.
    std::memset(form.NeighbourCounts.cell, 0, sizeof form.NeighbourCounts.cell);
    // The size enters by way of the edit, so its text must stand there before ReadFieldSize() is
    // called.
    form.Edit1->setText(QString::number(settings.cellsPerRow));
    form.ReadFieldSize();
    form.GenerationCount = 0;
    // Counted from the new cells; the gauge position is derived from this percentage and has to
    // follow it.
    form.PopulationPercent =
        populationPercent(countPopulation(form.Cells, settings.cellsPerRow).live, settings.cellsPerRow);
    form.GaugePosition = gaugePosition(form.PopulationPercent);
    form.DrawField();
    form.showReadOuts();
    form.showGenerationCaption();
    // Recognition and the chart restart from the form's cells, size and generation count, so all
    // three must be in place by now.
    form.FieldLife->fieldReplaced();
    // With seed 7, field 3 and a fill of 40 percent the text begins "Versuchsreihe (Startzahl 7):
    // Feld 3 bei 40 % Füllung".
    form.StatusBar1->setPanelText(0, QStringLiteral("Versuchsreihe (Startzahl %1): Feld %2 bei %3 % Füllung – "
                                                    "%4 in Generation %5")
                                         .arg(settings.seed)
                                         .arg(result.fieldNumber)
                                         .arg(result.fillPercent)
                                         .arg(seriesEndText(result.end, result.period))
                                         .arg(result.generation));
    form.raise();
    form.activateWindow();
    form.PaintBox1->setFocus(Qt::OtherFocusReason);
}
