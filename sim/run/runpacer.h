#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

// How fast a run goes: a number of generations a second, each of them shown;
// every generation shown as fast as they come; or as fast as possible, with
// at most one picture a frame. The wait between generations ("Wartezeit")
// adds to each generation at every tempo.
enum class RunTempo {
    PerSecond1,
    PerSecond2,
    PerSecond5,
    PerSecond10,
    PerSecond20,
    PerSecond50,
    EveryGeneration,
    AsFastAsPossible,
};

// Every tempo, from the slowest to the fastest.
inline constexpr std::array<RunTempo, 8> AllTempos{
    RunTempo::PerSecond1,  RunTempo::PerSecond2,  RunTempo::PerSecond5,      RunTempo::PerSecond10,
    RunTempo::PerSecond20, RunTempo::PerSecond50, RunTempo::EveryGeneration, RunTempo::AsFastAsPossible,
};

// The tempo of runs at start and after "Standard": 20 generations a second.
// Each generation stays on screen for 50 ms, long enough to see a glider's
// four phases one by one and to follow a field cell by cell, and a field
// still changes briskly; at 50 a second single generations blur into
// motion. "So schnell wie möglich" is one key away (Shortcut "TempoFastest").
inline constexpr RunTempo DefaultTempo = RunTempo::PerSecond20;

// The tempo a name of the command line gives: "1", "2", "5", "10", "20" and
// "50" generations a second, "jede" (every generation shown) and "max" (as
// fast as possible); none for any other text.
std::optional<RunTempo> tempoFromName(const QString &name);

// The next tempo up or down; the fastest and the slowest stay.
RunTempo fasterTempo(RunTempo tempo);
RunTempo slowerTempo(RunTempo tempo);
// Generations a second, or 0 for the two tempos without a count.
int generationsPerSecond(RunTempo tempo);
// "10 Generationen pro Sekunde", "jede Generation zeigen", "so schnell wie möglich".
QString tempoCaption(RunTempo tempo);
// The short form shown beside the rule: "10/s", "jede Generation", and
// nothing for "so schnell wie möglich".
QString tempoShortCaption(RunTempo tempo);

// How often a run shows its generations and lets the window handle events,
// and at a tempo with a count, when the next generation may begin.
// No screen shows more than about 60 pictures a second, so a run as fast as
// possible paints at most one generation per frame and computes the others
// unseen; it hands the event loop a turn every few milliseconds, so that
// "Stop", presses on the field and the popup menu act within a frame. A run
// whose wait between generations is a frame or longer, or whose tempo is not
// "as fast as possible", shows every generation.
class RunPacer
{
public:
    static constexpr std::int64_t FrameNs = 16'666'667;
    static constexpr std::int64_t DispatchIntervalNs = 2'000'000;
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

    // A generation begins at `tempo`. The clock `now` is read only at the
    // tempos with a count, so that a run as fast as possible spends no time
    // on it.
    void generationBegins(RunTempo tempo, const std::function<std::int64_t()> &now);
    // Whether generations at `tempo` wait for their turn (the tempos with a
    // count).
    bool waitsForTurn(RunTempo tempo) const { return spacingNs(tempo) > 0; }
    // What to do after a generation that was computed by `nowNs`. A shown
    // generation is always followed by a dispatch, which puts it on screen.
    Turn afterGeneration(std::int64_t nowNs);
    // How long from `nowNs` the next generation has to wait at `tempo`, the
    // tempo in force now: at n generations a second, a generation begins
    // 1/n second plus the wait after the one before, or at once when that
    // one took longer. 0 at the tempos without a count.
    std::int64_t pauseBeforeNextGeneration(std::int64_t nowNs, RunTempo tempo) const;

private:
    std::int64_t spacingNs(RunTempo tempo) const;

    std::int64_t m_waitNs;
    RunTempo m_tempo = RunTempo::AsFastAsPossible;
    // When the last generation begun was due to begin (not later than it
    // began), so that a run at n a second does not fall behind by the time
    // it takes to wake up; none before the first.
    std::optional<std::int64_t> m_dueNs;
    std::int64_t m_lastShownNs;
    std::int64_t m_lastDispatchNs;
};
