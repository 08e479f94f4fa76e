#pragma once

#include "io/textcursor.h"
#include "sim/field/fieldsize.h"
#include "sim/field/pattern.h"

#include <QString>

#include <cstdint>
#include <optional>

// The cells of a pattern as a reader finds them, for readers that learn the
// size of the box only while they read: it grows with every cell placed and
// never holds more than the field can. A cell beyond the largest field is
// not stored; the first such cell is remembered, and finish() reports the
// whole box's size at its place, so a file that is too large costs no more
// than reading it.
class PatternBox
{
public:
    // `limit` is the largest field the pattern may fill, limit x limit cells.
    explicit PatternBox(int limit);

    // Widens the box to at least width x height, as a header says. `at` is
    // where the file says so.
    void include(std::int64_t width, std::int64_t height, TextCursor::Position at);
    // Places `count` cells of one state in row `row` from column `column`
    // on (counted from 0); the box grows to hold them.
    void place(std::int64_t row, std::int64_t column, std::int64_t count, std::uint8_t state,
               TextCursor::Position at);

    // The pattern in its box; fails at the first cell beyond the field, or at
    // `end` when the box is empty.
    Pattern finish(const TextCursor &cursor, TextCursor::Position end) const;

    int limit() const { return m_limit; }

private:
    void grow(std::int64_t width, std::int64_t height, TextCursor::Position at);

    int m_limit;
    std::int64_t m_width = 0;
    std::int64_t m_height = 0;
    std::optional<TextCursor::Position> m_firstBeyond;
    std::uint8_t m_cells[MaxCellsPerRow][MaxCellsPerRow]{};
};
