#pragma once

#include <QIdentityProxyModel>
#include <QLocale>

// The list of a file dialog (a QFileSystemModel) with the sizes and dates of
// the files in a given locale. Qt's own list shows them in the locale of the
// desktop, so an English desktop would show "58 bytes" and US dates inside a
// German dialog.
class FileDetailsModel : public QIdentityProxyModel
{
public:
    explicit FileDetailsModel(const QLocale &locale, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QLocale m_locale;
};
