#pragma once

#include "sim/field/randomsource.h"
#include "sim/step/generation.h"

#include <cstdint>

// A seed whose first environment draw at field size n is an event of the
// given kind, for tests that need an event to happen now.
inline std::uint64_t seedForEvent(EnvironmentEventKind kind, int n)
{
    for (std::uint64_t seed = 0;; ++seed) {
        RandomSource random(seed);
        const auto event = drawEnvironmentEvent(random, n);
        if (event && event->kind == kind)
            return seed;
    }
}
