#pragma once

#include <QColor>
#include <QPoint>

#include <vector>

class QPainter;

// The outline of a group of cells over the painted field: a line along every
// side of a cell of the group whose neighbour across that side is not in the
// group, drawn inside the cell so that the cells beside it keep their own
// picture. The line is a sixth of the cell wide, at least one pixel. Cells
// are QPoint(column, row), 1-based, laid out as the field is painted: cell
// (r, c) at x = (c - 1) * cellSize, y = (r - 1) * cellSize.
void paintObjectOutline(QPainter &painter, const std::vector<QPoint> &cells, int cellSize, const QColor &colour);
