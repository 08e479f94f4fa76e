#include "io/patternbox.h"

#include "sim/field/cellgrid.h"

#include <algorithm>
#include <cassert>

PatternBox::PatternBox(int limit) : m_limit(limit)
{
    assert(limit >= 1 && limit <= MaxCellsPerRow);
}

void PatternBox::grow(std::int64_t width, std::int64_t height, TextCursor::Position at)
{
    m_width = std::max(m_width, width);
    m_height = std::max(m_height, height);
    if (!m_firstBeyond && (m_width > m_limit || m_height > m_limit))
        m_firstBeyond = at;
}

void PatternBox::include(std::int64_t width, std::int64_t height, TextCursor::Position at)
{
    grow(width, height, at);
}

void PatternBox::place(std::int64_t row, std::int64_t column, std::int64_t count, std::uint8_t state,
                       TextCursor::Position at)
{
    grow(column + count, row + 1, at);
    if (m_firstBeyond || state == csEmpty)
        return;
    // Inside the limit: at most MaxCellsPerRow cells, so each run costs at
    // most what its place in the file allows.
    for (std::int64_t c = column; c < column + count; ++c)
        m_cells[row][c] = state;
}

Pattern PatternBox::finish(const TextCursor &cursor, TextCursor::Position end) const
{
    if (m_firstBeyond) {
        cursor.fail(*m_firstBeyond,
                    QStringLiteral("Das Muster ist %1 × %2 Zellen groß; das Feld fasst höchstens %3 × %3 Zellen")
                        .arg(m_width)
                        .arg(m_height)
                        .arg(m_limit));
    }
    if (m_width == 0 || m_height == 0)
        cursor.fail(end, QStringLiteral("Die Datei enthält kein Muster"));
    Pattern pattern{int(m_width), int(m_height)};
    for (int r = 0; r < pattern.height(); ++r) {
        for (int c = 0; c < pattern.width(); ++c)
            pattern.set(r, c, m_cells[r][c]);
    }
    return pattern;
}
