#include "view/selectionframe.h"

#include <QPainter>

void paintSelectionFrame(QPainter &painter, const CellRect &rect, QPointF origin, qreal cellSize)
{
    const QRectF area(origin.x() + (rect.left - 1) * cellSize, origin.y() + (rect.top - 1) * cellSize,
                      rect.width() * cellSize, rect.height() * cellSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(area, QColor(60, 160, 255, 70));
    // The lines lie on the rectangle's edge, half over the cells beside it.
    const QRectF line = area.adjusted(0, 0, -1, -1);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawRect(line);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawRect(line);
    painter.restore();
}
