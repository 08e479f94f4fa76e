#pragma once

#include <QtGlobal>

#include <cstdint>
#include <functional>

// What a wait between two generations needs from the window that hosts it.
struct WaitSteps
{
    // Lets the window handle every pending event once, without waiting.
    std::function<void()> dispatchPendingEvents;
    std::function<bool()> stopRequested;
    // Blocks the thread; QThread::msleep unless a test replaces it.
    std::function<void(int milliseconds)> sleep = &sleepMilliseconds;
    // A monotonic clock in milliseconds; QElapsedTimer's unless replaced.
    std::function<qint64()> now = &monotonicMilliseconds;

    static void sleepMilliseconds(int milliseconds);
    static qint64 monotonicMilliseconds();
};

// The longest the window goes without handling its events during a wait.
inline constexpr int WaitSliceMs = 10;

// Waits `milliseconds` (nothing for 0 or less) in slices of at most
// WaitSliceMs, after each of which the window handles its pending events, so
// that "Stop", closing the window and presses on the field work during the
// wait. Returns early once a stop is requested, tested before every slice.
void waitInSlices(std::int32_t milliseconds, const WaitSteps &steps);
