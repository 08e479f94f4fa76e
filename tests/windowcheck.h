#pragma once

#include <QApplication>
#include <QStringList>
#include <QWidget>

// The names of the top-level windows still shown; a test leaves none open.
inline QStringList visibleTopLevelWindows()
{
    QStringList open;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            open << (widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                    : widget->objectName());
    }
    return open;
}
