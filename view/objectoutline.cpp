#include "view/objectoutline.h"

#include <QPainter>

#include <algorithm>
#include <set>

void paintObjectOutline(QPainter &painter, const std::vector<QPoint> &cells, int cellSize, const QColor &colour)
{
    const auto before = [](const QPoint &a, const QPoint &b) { return std::pair(a.y(), a.x()) < std::pair(b.y(), b.x()); };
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
