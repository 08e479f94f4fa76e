#include "sim/field/pattern.h"

#include "sim/field/cellgrid.h"

#include <algorithm>
#include <cassert>

Pattern::Pattern(int width, int height)
    : m_width(width), m_height(height), m_cells(std::size_t(width) * std::size_t(height), csEmpty)
{
    assert(width >= 0 && height >= 0 && (width == 0) == (height == 0));
}

Pattern Pattern::fromRows(const QStringList &rows)
{
    qsizetype width = 0;
    for (const QString &row : rows)
        width = std::max(width, row.size());
    if (width == 0)
        return {};
    Pattern pattern(int(width), int(rows.size()));
    for (int r = 0; r < pattern.m_height; ++r) {
        const QString &row = rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const char16_t ch = row[c].unicode();
            assert(ch == u'.' || ch == u'O' || (ch >= u'2' && ch <= u'4'));
            const std::uint8_t state = ch == u'.'  ? std::uint8_t(csEmpty)
                                       : ch == u'O' ? std::uint8_t(csAlive)
                                                    : std::uint8_t(ch - u'0');
            pattern.set(r, c, state);
        }
    }
    return pattern;
}

std::size_t Pattern::index(int row, int column) const
{
    assert(row >= 0 && row < m_height && column >= 0 && column < m_width);
    return std::size_t(row) * std::size_t(m_width) + std::size_t(column);
}

int Pattern::liveCells() const
{
    return int(std::count(m_cells.begin(), m_cells.end(), std::uint8_t(csAlive)));
}

bool Pattern::hasObstacles() const
{
    return std::any_of(m_cells.begin(), m_cells.end(), [](std::uint8_t s) { return s > csAlive; });
}

Pattern Pattern::rotatedClockwise() const
{
    Pattern turned = isEmpty() ? Pattern() : Pattern(m_height, m_width);
    turned.name = name;
    turned.author = author;
    turned.comments = comments;
    // Cell (r, c) moves to row c, counted from the top, and column
    // height - 1 - r, so the bottom-left corner becomes the top-left one.
    for (int r = 0; r < m_height; ++r) {
        for (int c = 0; c < m_width; ++c)
            turned.set(c, m_height - 1 - r, at(r, c));
    }
    return turned;
}

Pattern Pattern::mirrored() const
{
    Pattern mirror = *this;
    for (int r = 0; r < m_height; ++r) {
        for (int c = 0; c < m_width; ++c)
            mirror.set(r, m_width - 1 - c, at(r, c));
    }
    return mirror;
}

QStringList Pattern::rows() const
{
    QStringList lines;
    for (int r = 0; r < m_height; ++r) {
        QString line;
        for (int c = 0; c < m_width; ++c) {
            const std::uint8_t state = at(r, c);
            line += state == csEmpty ? QLatin1Char('.') : state == csAlive ? QLatin1Char('O')
                                                                           : QLatin1Char(char('0' + state));
        }
        lines << line;
    }
    return lines;
}
