#include "view/filedetailsmodel.h"

#include <QFileSystemModel>

namespace {

// QFileSystemModel's columns: name, size, type, date modified.
constexpr int SizeColumn = 1;
constexpr int DateColumn = 3;

} // namespace

FileDetailsModel::FileDetailsModel(const QLocale &locale, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_locale(locale)
{
}

QVariant FileDetailsModel::data(const QModelIndex &index, int role) const
{
    const auto *files = qobject_cast<const QFileSystemModel *>(sourceModel());
    if (files && role == Qt::DisplayRole && index.isValid()) {
        const QModelIndex file = mapToSource(index);
        // A folder has no size in the list.
        if (index.column() == SizeColumn && !files->isDir(file))
            return m_locale.formattedDataSize(files->size(file));
        if (index.column() == DateColumn)
            return m_locale.toString(files->lastModified(file), QLocale::ShortFormat);
    }
    return QIdentityProxyModel::data(index, role);
}
