#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Qt's own file dialogs, in German with the program's translations and its
// default locale (sizes, dates, file types), the same on every desktop. Each returns the chosen path, or an empty text when
// the user cancels; `chosenFilter` (when given) names the filter in force.
QString chooseFileToOpen(QWidget *parent, const QString &caption, const QStringList &filters);
QString chooseFileToSave(QWidget *parent, const QString &caption, const QStringList &filters,
                         const QString &defaultSuffix, QString *chosenFilter = nullptr);
