#pragma once

#include "app/window/tform1.h"
#include "sim/run/runpacer.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// The main window as the suites drive it: runs go as fast as possible, as
// after "cellwright --tempo max", so that a run to a limit takes only as
// long as its generations. The suites of the tempo itself set theirs.
inline std::unique_ptr<TForm1> makeFormAtFullSpeed()
{
    auto form = std::make_unique<TForm1>();
    form->setTempo(RunTempo::AsFastAsPossible);
    return form;
}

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

// Calls `action` once, as soon as `when` holds, from the event loop or from
// a run's turns at it; the returned timer must live until then.
inline std::unique_ptr<QTimer> onceWhen(std::function<bool()> when, std::function<void()> action)
{
    auto trigger = std::make_unique<QTimer>();
    QTimer *timer = trigger.get();
    QObject::connect(timer, &QTimer::timeout, [timer, when = std::move(when), action = std::move(action)] {
        if (!when())
            return;
        timer->stop();
        action();
    });
    timer->start(0);
    return trigger;
}

// A left click on the middle of field cell (row, column) of the surface,
// with the cell size in force.
inline void pressCell(QWidget *surface, unsigned cellSize, int row, int column)
{
    const int s = static_cast<int>(cellSize);
    QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint((column - 1) * s + s / 2, (row - 1) * s + s / 2));
}
