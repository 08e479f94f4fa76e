#include "app/dialogs/problemlabel.h"

#include <QLabel>
#include <QPalette>

QLabel *newProblemLabel(QWidget *dialog)
{
    auto *label = new QLabel(dialog);
    label->setObjectName(QStringLiteral("Problem"));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::darkRed);
    label->setPalette(palette);
    return label;
}
