#include "sim/run/slicedwait.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

void WaitSteps::sleepMilliseconds(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

qint64 WaitSteps::monotonicMilliseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

void waitInSlices(std::int32_t milliseconds, const WaitSteps &steps)
{
    if (milliseconds <= 0)
        return;
    // Time spent handling events counts as waiting time.
    const qint64 end = steps.now() + milliseconds;
    for (qint64 left = milliseconds; left > 0 && !steps.stopRequested(); left = end - steps.now()) {
        steps.sleep(static_cast<int>(std::min<qint64>(left, WaitSliceMs)));
        steps.dispatchPendingEvents();
    }
}
