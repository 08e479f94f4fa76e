#pragma once

#include "sim/run/runpacer.h"
#include "sim/run/slicedwait.h"

#include <QString>

#include <cstdint>
#include <functional>

// What a run of generations needs from the window that hosts it. The loop
// itself knows no widgets, so its order of steps can be checked on its own.
struct RunSteps
{
    // Computes one generation (event, step, wait, clean-up) without showing it.
    std::function<void()> nextGeneration;
    // Paints the generation just computed and shows its read-outs and its number.
    std::function<void(std::int32_t generationCount)> showGeneration;
    // Lets the window handle every pending event once, without waiting.
    std::function<void()> dispatchPendingEvents;
    std::function<bool()> stopRequested;
    // The text of the generation-limit edit, read when the run starts and,
    // unless it is exactly "0", again after every generation.
    std::function<QString()> generationLimitText;
    // The wait between generations in milliseconds; read once, when the run
    // starts, for the pace at which generations are shown.
    std::int32_t waitMs = 0;
    // A monotonic clock in nanoseconds; QElapsedTimer's unless a test
    // replaces it.
    std::function<std::int64_t()> now = &monotonicNanoseconds;
    // The tempo in force; read before every generation and, while the run
    // waits for the next one, after every turn of the window's events, so
    // that a new tempo takes effect at once.
    std::function<RunTempo()> tempo = [] { return RunTempo::AsFastAsPossible; };
    // Blocks the thread while the run waits for the next generation;
    // QThread::msleep unless a test replaces it.
    std::function<void(int milliseconds)> sleep = &WaitSteps::sleepMilliseconds;

    static std::int64_t monotonicNanoseconds();
};

// Computes generations until a stop is requested or the running total
// `generationCount` has reached or passed the limit. Each generation: count,
// compute, then, when the pace (RunPacer) asks for it, show and dispatch
// events; then test the stop request and the limit; then, at a tempo with a
// count, wait for the next generation's turn in slices of at most
// WaitSliceMs, handling events and testing the stop request after each. The
// generation a run ends with is always shown. At least one generation is computed. A limit
// text that is no number throws ConversionError after the first generation
// has been shown.
void runGenerations(const RunSteps &steps, std::int32_t &generationCount);

// "momentan <count>. Generation"
QString generationCaption(std::int32_t generationCount);
