#pragma once

#include "sim/census/experimentseries.h"

#include <QAbstractTableModel>

#include <vector>

// The per-field results of a series as a table: Füllung, Feld, Endzustand,
// Generation, Lebende Zellen, Objekte. It reads the results it is given
// (which must outlive it or the next setResults) and makes each cell's text
// only when a view asks for it, so that a million fields show at once. Its
// rows can be sorted by any column; equal rows keep their order.
class TSeriesFieldModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { Fill, Field, End, Generation, LiveCells, Objects, ColumnCount };

    explicit TSeriesFieldModel(QObject *parent = nullptr);

    // Shows `results` in their own order (by fill and field number).
    void setResults(const std::vector<SeriesFieldResult> *results);
    // The index into the results of the field that row `row` shows; -1 for
    // no such row.
    int resultOfRow(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QString text(const SeriesFieldResult &result, int column) const;

    const std::vector<SeriesFieldResult> *m_results = nullptr;
    std::vector<int> m_order; // row -> index into the results
    // What the rows are sorted by now; sorting by it again changes nothing.
    int m_sortColumn = Fill;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
