/*
 * Draws two kinds of outline over a field whose cells are numbered from 1: the border of a loose
 * group of cells, and the box of a pattern about to be placed. Both turn cell numbers into pixels
 * by (n - 1) * cellSize and give the painter back with the state it came with.
 */
#include "view/objectoutline.h"

#include "sim/field/cellgrid.h"
#include "sim/field/pattern.h"

#include <QPainter>

#include <algorithm>
#include <set>

void paintObjectOutline(QPainter &painter, const std::vector<QPoint> &cells, int cellSize, const QColor &colour)
{
    const auto before = [](const QPoint &a, const QPoint &b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); };
    // QPoint has no order of its own, so the set sorts by row and then column. It drops duplicate
    // cells and makes the four neighbour lookups per cell cheap.
    const std::set<QPoint, decltype(before)> group(cells.begin(), cells.end(), before);
    const int width = std::max(1, cellSize / 6);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const QPoint &cell : group) {
        const int x = (cell.x() - 1) * cellSize;
        const int y = (cell.y() - 1) * cellSize;
        if (!group.contains(cell + QPoint(0, -1)))
            painter.fillRect(x, y, cellSize, width, colour);
        if (!group.contains(cell + QPoint(0, 1)))
            painter.fillRect(x, y + cellSize - width, cellSize, width, colour);
        if (!group.contains(cell + QPoint(-1, 0)))
            painter.fillRect(x, y, width, cellSize, colour);
        if (!group.contains(cell + QPoint(1, 0)))
            painter.fillRect(x + cellSize - width, y, width, cellSize, colour);
    }
    painter.restore();
}

void paintPlacementOutline(QPainter &painter, const Pattern &object, QPoint middle, int cellSize)
{
    const int s = cellSize;
    // The box's top-left cell, 1-based.
    const int top = middle.y() - object.height() / 2;
    // Integer division: around column 5, a width of 3 starts at column 4 and a width of 4 at
    // column 3. Near the field's edge the result can be 0 or less.
    const int left = middle.x() - object.width() / 2;
    auto square = [&](int row, int column) { return QRect((column - 1) * s, (row - 1) * s, s, s); };

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // A one-pixel pen covers one pixel more than the rectangle's width and height, so the -1 keeps
    // the line on the box's own cells.
    const QRect box((left - 1) * s, (top - 1) * s, object.width() * s - 1, object.height() * s - 1);
    painter.setPen(QPen(Qt::white, 1));
    painter.drawRect(box);
    // Drawn second, so that the white line shows through the gaps between the dashes.
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(box);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    for (int row = 0; row < object.height(); ++row) {
        for (int column = 0; column < object.width(); ++column) {
            // For a cell of 10 pixels the line runs from pixel 1 to pixel 8, leaving one pixel
            // free on each side.
            if (object.at(row, column) == csAlive)
                painter.drawRect(square(top + row, left + column).adjusted(1, 1, -2, -2));
        }
    }
    painter.restore();
}
