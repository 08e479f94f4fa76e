#include "sim/run/runloop.h"

#include "sim/field/errors.h"
#include "sim/field/numbers.h"
#include "sim/run/runpacer.h"
#include "sim/step/generation.h"

#include <QElapsedTimer>

#include <algorithm>

std::int64_t RunSteps::monotonicNanoseconds()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.nsecsElapsed();
}

void runGenerations(const RunSteps &steps, std::int32_t &generationCount)
{
    // A comparison of texts: "00" or " 0" are limits that are never reached.
    const bool noLimit = steps.generationLimitText() == QLatin1String("0");
    RunPacer pacer(steps.now(), steps.waitMs);
    for (;;) {
        generationCount = nextGenerationCount(generationCount);
        pacer.generationBegins(steps.tempo(), steps.now);
        steps.nextGeneration();
        const RunPacer::Turn turn = pacer.afterGeneration(steps.now());
        if (turn.show)
            steps.showGeneration(generationCount);
        if (turn.dispatch)
            steps.dispatchPendingEvents();
        const auto showUnlessShown = [&] {
            if (!turn.show)
                steps.showGeneration(generationCount);
        };
        if (steps.stopRequested()) {
            showUnlessShown();
            return;
        }
        const auto limitReached = [&] {
            if (noLimit)
                return false;
            try {
                // Reached or passed: a second run with the same limit
                // computes one generation instead of running for ever.
                return generationCount >= numbers::strToInt(steps.generationLimitText());
            } catch (const ConversionError &) {
                showUnlessShown();
                throw;
            }
        };
        if (limitReached()) {
            showUnlessShown();
            return;
        }
        while (pacer.waitsForTurn(steps.tempo())) {
            const std::int64_t left = pacer.pauseBeforeNextGeneration(steps.now(), steps.tempo());
            if (left <= 0)
                break;
            constexpr std::int64_t NsPerMs = 1'000'000;
            steps.sleep(static_cast<int>(std::min<std::int64_t>((left + NsPerMs - 1) / NsPerMs, WaitSliceMs)));
            steps.dispatchPendingEvents();
            if (steps.stopRequested()) {
                showUnlessShown();
                return;
            }
        }
    }
}

QString generationCaption(std::int32_t generationCount)
{
    return QStringLiteral("momentan %1. Generation").arg(generationCount);
}
