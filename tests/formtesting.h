#pragma once

#include <QApplication>
#include <QEventLoop>
#include <QStringList>
#include <QTimer>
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

// Runs the event loop for a while the way the program's main loop does: it
// waits when nothing is pending, so whatever happens when the loop is idle
// happens. (QTest::qWait never waits in the loop and is never idle.)
inline void runIdle(int ms = 30)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
