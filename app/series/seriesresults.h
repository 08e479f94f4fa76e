#pragma once

#include "sim/census/experimentseries.h"
#include "sim/census/seriessummary.h"

#include <QWidget>

#include <vector>

class QLabel;
class QPushButton;
class QTableView;
class QTableWidget;
class SeriesChart;
class TSeriesFieldModel;

// The results of an experiment series in a window of their own: a table per
// fill value (fields, shares of the end states, mean and median generation
// of the end state, mean final population, the objects), the chart against
// the fill, and a table per field. "Ergebnisse speichern…" writes the
// tables of the fields and of the fill values as two CSV files; a double
// click on a field's row asks for that field in the main window.
class TSeriesResults : public QWidget
{
    Q_OBJECT

public:
    explicit TSeriesResults(QWidget *parent = nullptr);

    // Replaces what the window shows with the results of a series.
    void showResults(const SeriesSettings &settings, SharedFieldResults results, bool cancelled);

    const SeriesSettings &settings() const { return m_settings; }
    const std::vector<SeriesFieldResult> &results() const { return *m_results; }
    const std::vector<SeriesFillSummary> &summaries() const { return m_summaries; }

    QLabel *Heading;
    QTableWidget *FillTable;
    SeriesChart *Chart;
    QTableView *FieldTable;
    QPushButton *SaveButton;
    QLabel *Saved;

    // "Ergebnisse speichern…": the per-field table into the file the user
    // chooses, the per-fill table beside it with "-zusammenfassung" before
    // the suffix; each written whole or not at all. Throws FileError.
    void save();

    // The index into results() of the field a row of FieldTable shows.
    int resultOfRow(int row) const;

signals:
    // A double click on a field's row, or Return on it.
    void fieldChosen(const SeriesSettings &settings, const SeriesFieldResult &result);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Asks for the field of FieldTable's row `row`, if it shows one.
    void chooseField(int row);
    void fillFillTable();

    SeriesSettings m_settings;
    SharedFieldResults m_results = std::make_shared<const std::vector<SeriesFieldResult>>();
    std::vector<SeriesFillSummary> m_summaries;
    TSeriesFieldModel *m_fieldModel;
};

// Where the per-fill table goes beside the per-field one: "reihe.csv" gives
// "reihe-zusammenfassung.csv", "reihe" gives "reihe-zusammenfassung".
QString seriesSummaryPath(const QString &fieldsPath);
