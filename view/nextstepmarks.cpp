/*
 * Compares two generations of the field cell by cell and marks those where being alive changes.
 * Cells run from 1 to cellsPerRow both ways, and the grids are only read. The mark sizes are
 * worked out once from the cell size, then each mark is centred in its own cell.
 */
#include "view/nextstepmarks.h"

#include <QPainter>

#include <algorithm>

void paintNextStepMarks(QPainter &painter, const TCellGrid &current, const TCellGrid &next, int cellsPerRow,
                        int cellSize, TColor liveColour)
{
    const QColor colour = toQColor(liveColour);
    const int square = std::max(1, cellSize / 3);
    // An even size loses one pixel: cells of 8 give 4 and then 3, cells of 10 give 5 and keep it.
    const int cross = std::max(3, cellSize / 2) - (std::max(3, cellSize / 2) % 2 == 0 ? 1 : 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(colour);
    for (int row = 1; row <= cellsPerRow; ++row) {
        for (int column = 1; column <= cellsPerRow; ++column) {
            const bool aliveNow = current.at(row, column) == csAlive;
            const bool aliveNext = next.at(row, column) == csAlive;
            // Every state other than csAlive counts as not alive, so a change between two such
            // states gets no mark.
            if (aliveNow == aliveNext)
                continue;
            const int x = (column - 1) * cellSize;
            const int y = (row - 1) * cellSize;
            if (aliveNext) {
                const int offset = (cellSize - square) / 2;
                painter.fillRect(x + offset, y + offset, square, square, colour);
            } else {
                const int left = x + (cellSize - cross) / 2;
                const int topEdge = y + (cellSize - cross) / 2;
                // drawLine paints both end points, so the -1 makes the cross exactly `cross`
                // pixels wide.
                painter.drawLine(left, topEdge, left + cross - 1, topEdge + cross - 1);
                painter.drawLine(left, topEdge + cross - 1, left + cross - 1, topEdge);
            }
        }
    }
    painter.restore();
}
