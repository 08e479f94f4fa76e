#include "app/dialogs/filedialogs.h"

#include "view/filedetailsmodel.h"

#include <QFileDialog>

namespace {

QString runDialog(QFileDialog &dialog, QString *chosenFilter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Sizes and dates in the program's German, not in the desktop's language.
    dialog.setProxyModel(new FileDetailsModel(QLocale(), &dialog));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (chosenFilter)
        *chosenFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().constFirst();
}

} // namespace

QString chooseFileToOpen(QWidget *parent, const QString &caption, const QStringList &filters)
{
    QFileDialog dialog(parent, caption);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    return runDialog(dialog, nullptr);
}

QString chooseFileToSave(QWidget *parent, const QString &caption, const QStringList &filters,
                         const QString &defaultSuffix, QString *chosenFilter)
{
    QFileDialog dialog(parent, caption);
    dialog.setObjectName(QStringLiteral("SaveDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(defaultSuffix);
    return runDialog(dialog, chosenFilter);
}
