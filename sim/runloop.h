#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// What a run of generations needs from the window that hosts it. The loop
// itself knows no widgets, so its order of steps can be checked on its own.
struct RunSteps
{
    // Computes, paints and reports one generation.
    std::function<void()> nextGeneration;
    // Shows the generation number that has just been computed.
    std::function<void(std::int32_t generationCount)> showGeneration;
    // Lets the window handle every pending event once, without waiting.
    std::function<void()> dispatchPendingEvents;
    std::function<bool()> stopRequested;
    // The text of the generation-limit edit, read when the run starts and,
    // unless it is exactly "0", again after every generation.
    std::function<QString()> generationLimitText;
};

// Computes generations until a stop is requested or the running total
// `generationCount` has reached or passed the limit. Each generation: count,
// compute, show, dispatch events, test the stop request, then the limit.
// At least one generation is computed. A limit text that is no number throws
// ConversionError after the first generation has been shown.
void runGenerations(const RunSteps &steps, std::int32_t &generationCount);

// "momentan <count>. Generation"
QString generationCaption(std::int32_t generationCount);
