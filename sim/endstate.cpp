#include "sim/endstate.h"

#include <cstring>

namespace {

// A fingerprint of the packed field, eight bytes at a time in four
// independent chains so that the multiplications overlap. Each step is
// one-to-one in its chain's value, so two fields that differ in one word
// always differ in their fingerprints; other collisions are rare, and a
// match is confirmed byte by byte anyway.
std::uint64_t fingerprintOf(const std::uint8_t *bytes, std::size_t size)
{
    constexpr std::uint64_t Odd = 0x9E3779B97F4A7C15u;
    std::uint64_t chain[4] = {1, 2, 3, 4};
    std::size_t at = 0;
    for (; at + 32 <= size; at += 32) {
        for (int i = 0; i < 4; ++i) {
            std::uint64_t word;
            std::memcpy(&word, bytes + at + 8 * i, sizeof word);
            chain[i] = (chain[i] ^ word) * Odd;
        }
    }
    for (; at < size; ++at)
        chain[0] = (chain[0] ^ bytes[at]) * Odd;
    std::uint64_t mixed = size;
    for (const std::uint64_t value : chain)
        mixed = (mixed ^ value ^ (value >> 29)) * Odd;
    return mixed ^ (mixed >> 32);
}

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
    m_fingerprints[m_newest] = fingerprintOf(packed, size);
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
