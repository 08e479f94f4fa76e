#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A rectangle of cell states, as a pattern file or the object library holds
// it: `width` x `height` cells (either may be 0 only when both are), row by
// row from the top-left, each a TCellState 0..4. Dead margins belong to the
// box: a pattern keeps its size even where its outer rows or columns are empty.
class Pattern
{
public:
    Pattern() = default;
    // An empty box of the given size; both sizes 0 or both positive.
    Pattern(int width, int height);

    // Rows written as text: '.' empty, 'O' alive, '2'..'4' the obstacle
    // states. The width is that of the longest row; shorter rows end in
    // empty cells. Any other character is a fault of the caller.
    static Pattern fromRows(const QStringList &rows);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool isEmpty() const { return m_width == 0; }

    // Row and column count from 0.
    std::uint8_t at(int row, int column) const { return m_cells[index(row, column)]; }
    void set(int row, int column, std::uint8_t state) { m_cells[index(row, column)] = state; }

    int liveCells() const;
    // Whether any cell holds oil, tornado or meltdown.
    bool hasObstacles() const;

    // The box turned by a quarter turn clockwise: the left column becomes the
    // top row, so a W x H box becomes H x W.
    Pattern rotatedClockwise() const;
    // The box mirrored left to right.
    Pattern mirrored() const;

    // The rows in the notation of fromRows.
    QStringList rows() const;

    // What the file said about the pattern; the library's objects leave
    // these empty.
    QString name;
    QString author;
    QStringList comments;

    // Equal sizes and cells; name, author and comments do not count.
    friend bool operator==(const Pattern &a, const Pattern &b)
    {
        return a.m_width == b.m_width && a.m_height == b.m_height && a.m_cells == b.m_cells;
    }

private:
    std::size_t index(int row, int column) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint8_t> m_cells;
};
