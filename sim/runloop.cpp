#include "sim/runloop.h"

#include "sim/generation.h"
#include "sim/numbers.h"

void runGenerations(const RunSteps &steps, std::int32_t &generationCount)
{
    // A comparison of texts: "00" or " 0" are limits that are never reached.
    const bool noLimit = steps.generationLimitText() == QLatin1String("0");
    for (;;) {
        generationCount = nextGenerationCount(generationCount);
        steps.nextGeneration();
        steps.showGeneration(generationCount);
        steps.dispatchPendingEvents();
        if (steps.stopRequested())
            return;
        // Reached or passed: a second run with the same limit computes one
        // generation instead of running for ever.
        if (!noLimit && generationCount >= numbers::strToInt(steps.generationLimitText()))
            return;
    }
}

QString generationCaption(std::int32_t generationCount)
{
    return QStringLiteral("momentan %1. Generation").arg(generationCount);
}
