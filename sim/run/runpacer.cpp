#include "sim/run/runpacer.h"

#include <algorithm>
#include <iterator>

namespace {

std::size_t indexOf(RunTempo tempo)
{
    return static_cast<std::size_t>(std::distance(AllTempos.begin(), std::find(AllTempos.begin(), AllTempos.end(), tempo)));
}

} // namespace

std::optional<RunTempo> tempoFromName(const QString &name)
{
    if (name == QLatin1String("jede"))
        return RunTempo::EveryGeneration;
    if (name == QLatin1String("max"))
        return RunTempo::AsFastAsPossible;
    for (const RunTempo tempo : AllTempos) {
        const int count = generationsPerSecond(tempo);
        if (count > 0 && name == QString::number(count))
            return tempo;
    }
    return std::nullopt;
}

RunTempo fasterTempo(RunTempo tempo)
{
    return AllTempos[std::min(indexOf(tempo) + 1, AllTempos.size() - 1)];
}

RunTempo slowerTempo(RunTempo tempo)
{
    const std::size_t index = indexOf(tempo);
    return AllTempos[index == 0 ? 0 : index - 1];
}

int generationsPerSecond(RunTempo tempo)
{
    switch (tempo) {
    case RunTempo::PerSecond1:
        return 1;
    case RunTempo::PerSecond2:
        return 2;
    case RunTempo::PerSecond5:
        return 5;
    case RunTempo::PerSecond10:
        return 10;
    case RunTempo::PerSecond20:
        return 20;
    case RunTempo::PerSecond50:
        return 50;
    case RunTempo::EveryGeneration:
    case RunTempo::AsFastAsPossible:
        break;
    }
    return 0;
}

QString tempoCaption(RunTempo tempo)
{
    switch (tempo) {
    case RunTempo::EveryGeneration:
        return QStringLiteral("jede Generation zeigen");
    case RunTempo::AsFastAsPossible:
        return QStringLiteral("so schnell wie möglich");
    default:
        break;
    }
    const int count = generationsPerSecond(tempo);
    return count == 1 ? QStringLiteral("1 Generation pro Sekunde")
                      : QStringLiteral("%1 Generationen pro Sekunde").arg(count);
}

QString tempoShortCaption(RunTempo tempo)
{
    switch (tempo) {
    case RunTempo::EveryGeneration:
        return QStringLiteral("jede Generation");
    case RunTempo::AsFastAsPossible:
        return {};
    default:
        return QStringLiteral("%1/s").arg(generationsPerSecond(tempo));
    }
}

RunPacer::RunPacer(std::int64_t startNs, std::int32_t waitMs)
    : m_waitNs(std::max<std::int64_t>(waitMs, 0) * 1'000'000)
    // The first generation of a run is shown at once.
    , m_lastShownNs(startNs - FrameNs)
    , m_lastDispatchNs(startNs)
{
}

std::int64_t RunPacer::spacingNs(RunTempo tempo) const
{
    const int count = generationsPerSecond(tempo);
    return count == 0 ? 0 : 1'000'000'000 / count + m_waitNs;
}

void RunPacer::generationBegins(RunTempo tempo, const std::function<std::int64_t()> &now)
{
    m_tempo = tempo;
    const std::int64_t spacing = spacingNs(tempo);
    if (spacing == 0) {
        // Nothing to wait for; a tempo with a count chosen later counts from
        // the generation it begins with.
        m_dueNs.reset();
        return;
    }
    const std::int64_t nowNs = now();
    const std::int64_t due = m_dueNs ? *m_dueNs + spacing : nowNs;
    // Late by a whole spacing or more (a slow generation, a modal dialog, a
    // slower tempo before): the count starts again from now instead of
    // catching up in a burst.
    m_dueNs = nowNs - due >= spacing ? nowNs : due;
}

RunPacer::Turn RunPacer::afterGeneration(std::int64_t nowNs)
{
    const bool showEveryGeneration = m_tempo != RunTempo::AsFastAsPossible || m_waitNs >= FrameWaitMs * 1'000'000;
    Turn turn;
    turn.show = showEveryGeneration || nowNs - m_lastShownNs >= FrameNs;
    turn.dispatch = turn.show || nowNs - m_lastDispatchNs >= DispatchIntervalNs;
    if (turn.show)
        m_lastShownNs = nowNs;
    if (turn.dispatch)
        m_lastDispatchNs = nowNs;
    return turn;
}

std::int64_t RunPacer::pauseBeforeNextGeneration(std::int64_t nowNs, RunTempo tempo) const
{
    const std::int64_t spacing = spacingNs(tempo);
    if (spacing == 0 || !m_dueNs)
        return 0;
    return std::max<std::int64_t>(*m_dueNs + spacing - nowNs, 0);
}
