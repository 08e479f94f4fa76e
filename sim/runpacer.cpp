#include "sim/runpacer.h"

RunPacer::RunPacer(std::int64_t startNs, std::int32_t waitMs)
    : m_showEveryGeneration(waitMs >= FrameWaitMs)
    // The first generation of a run is shown at once.
    , m_lastShownNs(startNs - FrameNs)
    , m_lastDispatchNs(startNs)
{
}

RunPacer::Turn RunPacer::afterGeneration(std::int64_t nowNs)
{
    Turn turn;
    turn.show = m_showEveryGeneration || nowNs - m_lastShownNs >= FrameNs;
    turn.dispatch = turn.show || nowNs - m_lastDispatchNs >= DispatchIntervalNs;
    if (turn.show)
        m_lastShownNs = nowNs;
    if (turn.dispatch)
        m_lastDispatchNs = nowNs;
    return turn;
}
