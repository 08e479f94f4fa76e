/*
 * Shows a vector of results it does not own through m_order, a permutation from table row to
 * result index. setResults() puts the permutation back to the given order, and sort() rearranges
 * only the permutation, so an index into the results stays valid over any sort. A cell goes from
 * its row through resultOfRow() to text(), which formats it on demand. Nothing of the results is
 * copied, so their vector must neither move nor change size while it is set.
 */
#include "app/series/seriesfieldmodel.h"

#include "sim/field/numbers.h"

#include <algorithm>
#include <numeric>

namespace {

// End and Objects hold text; the other columns are right-aligned and get no tooltip.
bool isNumberColumn(int column)
{
    return column != TSeriesFieldModel::End && column != TSeriesFieldModel::Objects;
}

// Sorts `order` stably by the key each result gets.
template <typename Key>
void sortBy(std::vector<int> &order, const std::vector<Key> &keys, Qt::SortOrder direction)
{
    // Descending swaps the operands instead of reversing an ascending order, which keeps equal
    // keys in their previous order both ways. Keys 5, 5, 7 of results 0, 1, 2 sort descending to
    // 2, 0, 1, not 2, 1, 0.
    if (direction == Qt::AscendingOrder)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(a)] < keys[std::size_t(b)]; });
    else
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[std::size_t(b)] < keys[std::size_t(a)]; });
}

} // namespace

TSeriesFieldModel::TSeriesFieldModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void TSeriesFieldModel::setResults(const std::vector<SeriesFieldResult> *results)
{
    beginResetModel();
    m_results = results;
    // Null gives an empty order, so there are no rows and data() returns before it would
    // dereference m_results.
    m_order.resize(results ? results->size() : 0);
    std::iota(m_order.begin(), m_order.end(), 0);
    // The given order is taken to be by fill ascending without a check; sort() by that column and
    // direction then returns at once.
    m_sortColumn = Fill;
    m_sortOrder = Qt::AscendingOrder;
    endResetModel();
}

int TSeriesFieldModel::resultOfRow(int row) const
{
    return row >= 0 && row < int(m_order.size()) ? m_order[std::size_t(row)] : -1;
}

int TSeriesFieldModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_order.size());
}

int TSeriesFieldModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString TSeriesFieldModel::text(const SeriesFieldResult &result, int column) const
{
    switch (column) {
    case Fill:
        return numbers::formatCount(result.fillPercent);
    case Field:
        return numbers::formatCount(result.fieldNumber);
    case End:
        return seriesEndText(result.end, result.period);
    case Generation:
        return numbers::formatCount(result.generation);
    case LiveCells:
        return numbers::formatCount(result.liveCells);
    case Objects:
        return result.settled() ? censusText(result.census) : QStringLiteral("–");
    }
    return {};
}

QVariant TSeriesFieldModel::data(const QModelIndex &index, int role) const
{
    // An invalid index has row -1, for which resultOfRow() gives -1, so it ends here too.
    const int result = resultOfRow(index.row());
    if (result < 0 || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text((*m_results)[std::size_t(result)], index.column());
    case Qt::ToolTipRole:
        return isNumberColumn(index.column()) ? QVariant() : text((*m_results)[std::size_t(result)], index.column());
    case Qt::TextAlignmentRole:
        return isNumberColumn(index.column()) ? QVariant(Qt::AlignRight | Qt::AlignVCenter) : QVariant();
    default:
        return {};
    }
}

QVariant TSeriesFieldModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // In the order of the Column enum, which indexes this array.
    static const char *const names[ColumnCount] = {"Füllung", "Feld", "Endzustand", "Generation", "Lebende Zellen",
                                                   "Objekte"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(names[section]) : QVariant();
}

void TSeriesFieldModel::sort(int column, Qt::SortOrder order)
{
    if (!m_results || column < 0 || column >= ColumnCount || (column == m_sortColumn && order == m_sortOrder))
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    const std::vector<SeriesFieldResult> &results = *m_results;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Persistent indexes, such as the view's selection, must follow their result to its new row.
    // They are read after layoutAboutToBeChanged, during which views may still create some, and
    // their results are noted before m_order changes, because the old rows lead elsewhere
    // afterwards.
    const QModelIndexList before = persistentIndexList();
    std::vector<int> resultsBefore;
    resultsBefore.reserve(std::size_t(before.size()));
    for (const QModelIndex &index : before)
        resultsBefore.push_back(resultOfRow(index.row()));

    // Each column sorts by what it means: numbers as numbers, the end states
    // in their order (periods ascending), the objects by their text.
    if (column == Objects) {
        // The texts are made once for each result, not again in every comparison.
        std::vector<QString> keys(results.size());
        for (std::size_t i = 0; i < results.size(); ++i)
            keys[i] = text(results[i], Objects);
        sortBy(m_order, keys, order);
    } else {
        std::vector<qint64> keys(results.size());
        for (std::size_t i = 0; i < results.size(); ++i) {
            const SeriesFieldResult &result = results[i];
            switch (column) {
            case Fill:
                keys[i] = result.fillPercent;
                break;
            case Field:
                keys[i] = result.fieldNumber;
                break;
            case End:
                // The end state fills the upper 32 bits and the period the lower ones, so the
                // period decides only between equal states: state 1 with period 2 gives
                // 4294967298, below state 2 with period 0 at 8589934592.
                keys[i] = qint64(result.end) * (qint64(1) << 32) + result.period;
                break;
            case Generation:
                keys[i] = result.generation;
                break;
            default:
                keys[i] = result.liveCells;
                break;
            }
        }
        sortBy(m_order, keys, order);
    }

    // The inverse of m_order: rows showing results 2, 0, 1 give result 0 row 1, result 1 row 2 and
    // result 2 row 0.
    std::vector<int> rowOfResult(results.size());
    for (std::size_t row = 0; row < m_order.size(); ++row)
        rowOfResult[std::size_t(m_order[row])] = int(row);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int result = resultsBefore[std::size_t(i)];
        // Both lists must match entry by entry, so an index that had no result gets an invalid one
        // instead of being left out.
        after.push_back(result < 0 ? QModelIndex() : index(rowOfResult[std::size_t(result)], before[i].column()));
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
