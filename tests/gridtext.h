#pragma once

#include "sim/field/cellgrid.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

// Test grids written as text: '.' empty, 'O' alive, '2'..'4' the obstacle
// states. Row strings start at (top, left) and may differ in length.
inline void placePattern(TCellGrid &grid, int top, int left, std::initializer_list<const char *> rows)
{
    int r = top;
    for (const char *row : rows) {
        for (int c = 0; row[c] != '\0'; ++c) {
            const char ch = row[c];
            grid.at(r, left + c) = ch == '.' ? std::uint8_t(csEmpty)
                                   : ch == 'O' ? std::uint8_t(csAlive)
                                               : static_cast<std::uint8_t>(ch - '0');
        }
        ++r;
    }
}

// The grid's rows top..bottom and columns left..right in the same notation,
// one row per line, for comparisons whose failures read as pictures.
inline QString gridText(const TCellGrid &grid, int top, int left, int bottom, int right)
{
    QStringList lines;
    for (int r = top; r <= bottom; ++r) {
        QString line;
        for (int c = left; c <= right; ++c) {
            const std::uint8_t state = grid.at(r, c);
            line += state == csEmpty ? QLatin1Char('.') : state == csAlive ? QLatin1Char('O') : QLatin1Char(char('0' + state));
        }
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

inline QString patternText(std::initializer_list<const char *> rows)
{
    QStringList lines;
    for (const char *row : rows)
        lines << QString::fromLatin1(row);
    return lines.join(QLatin1Char('\n'));
}

inline int countState(const TCellGrid &grid, std::uint8_t state, int first, int last)
{
    int count = 0;
    for (int r = first; r <= last; ++r) {
        for (int c = first; c <= last; ++c)
            count += grid.at(r, c) == state;
    }
    return count;
}
