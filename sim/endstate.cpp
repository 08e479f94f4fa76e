#include "sim/endstate.h"

#include <QHashFunctions>

#include <cstring>

namespace {

std::int32_t generationsBefore(std::int32_t generation, int count)
{
    // The generation count wraps, so the difference does too.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(generation) - static_cast<std::uint32_t>(count));
}

} // namespace

QString endStateText(const EndState &state)
{
    switch (state.kind) {
    case EndStateKind::None:
        return {};
    case EndStateKind::Extinct:
        return QStringLiteral("Ausgestorben in Generation %1").arg(state.since);
    case EndStateKind::Stable:
        return QStringLiteral("Stabil seit Generation %1").arg(state.since);
    case EndStateKind::Periodic:
        return QStringLiteral("Periodisch (Periode %1) seit Generation %2").arg(state.period).arg(state.since);
    }
    return {};
}

EndStateDetector::EndStateDetector()
    : m_fields(std::make_unique_for_overwrite<std::uint8_t[]>(Kept * FieldBytes))
    , m_fingerprints(std::make_unique_for_overwrite<std::uint64_t[]>(Kept))
{
}

bool EndStateDetector::keep(const TCellGrid &cells, int cellsPerRow)
{
    m_newest = (m_newest + 1) % Kept;
    if (m_known < Kept)
        ++m_known;
    std::uint8_t *packed = &m_fields[m_newest * FieldBytes];
    for (int row = 1; row <= cellsPerRow; ++row)
        std::memcpy(packed + std::size_t(row - 1) * cellsPerRow, &cells.cell[row - TCellGrid::First][1 - TCellGrid::First],
                    cellsPerRow);
    const std::size_t size = std::size_t(cellsPerRow) * cellsPerRow;
    m_fingerprints[m_newest] = qHashBits(packed, size, 0);
    return std::memchr(packed, csAlive, size) != nullptr;
}

void EndStateDetector::reset(const TCellGrid &cells, int cellsPerRow, std::int32_t generation)
{
    m_known = 0;
    m_cellsPerRow = cellsPerRow;
    m_state = {};
    m_newestAlive = keep(cells, cellsPerRow);
    m_liveless = generation;
}

bool EndStateDetector::feed(const TCellGrid &cells, int cellsPerRow, std::int32_t generation)
{
    if (cellsPerRow != m_cellsPerRow || m_known == 0) {
        reset(cells, cellsPerRow, generation);
        return false;
    }

    const bool wasAlive = m_newestAlive;
    m_newestAlive = keep(cells, cellsPerRow);
    const EndState before = m_state;

    if (!m_newestAlive) {
        if (wasAlive)
            m_liveless = generation;
        m_state = {EndStateKind::Extinct, m_liveless, 0};
    } else {
        const std::size_t size = std::size_t(cellsPerRow) * cellsPerRow;
        const std::uint64_t fingerprint = m_fingerprints[m_newest];
        const std::uint8_t *newest = fieldAt(m_newest);
        int period = 0;
        for (std::size_t back = 1; back < m_known; ++back) {
            const std::size_t slot = (m_newest + Kept - back) % Kept;
            if (m_fingerprints[slot] == fingerprint && std::memcmp(fieldAt(slot), newest, size) == 0) {
                period = int(back);
                break;
            }
        }
        if (period == 0) {
            m_state = {};
        } else if (before.kind == EndStateKind::None || before.kind == EndStateKind::Extinct
                   || before.period != period) {
            m_state = {period == 1 ? EndStateKind::Stable : EndStateKind::Periodic,
                       generationsBefore(generation, period), period};
        }
    }
    return m_state.kind != EndStateKind::None
           && (m_state.kind != before.kind || m_state.period != before.period);
}
