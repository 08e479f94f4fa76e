#pragma once

#include <cstdint>

// How often a run shows its generations and lets the window handle events.
// No screen shows more than about 60 pictures a second, so a fast run paints
// at most one generation per frame and computes the others unseen; it hands
// the event loop a turn every few milliseconds, so that "Stop", presses on
// the field and the popup menu act within a frame. A run whose wait between
// generations is a frame or longer shows every generation.
class RunPacer
{
public:
    static constexpr std::int64_t FrameNs = 16'666'667;
    static constexpr std::int64_t DispatchIntervalNs = 4'000'000;
    // The wait, in milliseconds, from which every generation is shown.
    static constexpr std::int32_t FrameWaitMs = 16;

    struct Turn
    {
        bool show = false;     // paint this generation and its read-outs
        bool dispatch = false; // let the window handle its pending events
    };

    // A run that starts at `startNs` on a monotonic clock, waiting `waitMs`
    // between generations.
    RunPacer(std::int64_t startNs, std::int32_t waitMs);

    // What to do after a generation that was computed by `nowNs`. A shown
    // generation is always followed by a dispatch, which puts it on screen.
    Turn afterGeneration(std::int64_t nowNs);

private:
    bool m_showEveryGeneration;
    std::int64_t m_lastShownNs;
    std::int64_t m_lastDispatchNs;
};
