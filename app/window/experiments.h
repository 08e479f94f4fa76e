#pragma once

#include "sim/census/experimentseries.h"

#include <QObject>

#include <memory>
#include <vector>

class QPainter;
class TCensusWindow;
class TForm1;
class TSeriesDialog;
class TSeriesResults;

// "Objekte zählen" and "Versuchsreihe…" for the main window: the census
// window with its marks on the field, the series dialog, the results
// window, and a field of a series taken into the window. The windows are
// made the first time they are needed, as children of the main window but
// the results window, a window of its own that this object deletes.
class TExperiments : public QObject
{
    Q_OBJECT

public:
    // Binds the two items of the window's popup menu.
    explicit TExperiments(TForm1 &form);
    ~TExperiments() override;

    // "Objekte zählen": the census of the field as it stands, with the
    // window's rule, edges and "Umwelt", shown in the census window.
    void countObjects();
    // "Versuchsreihe…": the dialog, preset with the window's field size,
    // rule and edges and a new seed.
    void openSeries();
    // A field of a series as the new field of the window, at generation 0,
    // with the series' rule, edges and "Umwelt": kept in the history like a
    // loaded field, ready to start. The main window comes to the front with
    // the focus on its field.
    void takeField(const SeriesSettings &settings, const SeriesFieldResult &result);

    // The outline of the object marked in the census window; the window's
    // overlay calls this.
    void paintMarks(QPainter &painter) const;

    TCensusWindow *censusWindow();
    TSeriesDialog *seriesDialog();
    TSeriesResults *seriesResults();

private:
    void showSeriesResults(const SeriesSettings &settings, const SharedFieldResults &results, bool cancelled);

    TForm1 &m_form;
    TCensusWindow *m_census = nullptr;
    TSeriesDialog *m_dialog = nullptr;
    std::unique_ptr<TSeriesResults> m_results;
};
