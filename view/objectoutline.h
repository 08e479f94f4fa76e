#pragma once

#include <QColor>
#include <QPoint>

#include <vector>

class Pattern;
class QPainter;

// The outline of a group of cells over the painted field: a line along every
// side of a cell of the group whose neighbour across that side is not in the
// group, drawn inside the cell so that the cells beside it keep their own
// picture. The line is a sixth of the cell wide, at least one pixel. Cells
// are QPoint(column, row), 1-based, laid out as the field is painted: cell
// (r, c) at x = (c - 1) * cellSize, y = (r - 1) * cellSize.
void paintObjectOutline(QPainter &painter, const std::vector<QPoint> &cells, int cellSize, const QColor &colour);

// Where a library object would go with its middle cell (row height div 2,
// column width div 2, counted from 0) on `middle`, laid out as above: its
// box as a black dashed line over a white one, which shows on every cell
// colour, and a white square inside each of its live cells. Nothing of the
// field beneath is painted over but those lines.
void paintPlacementOutline(QPainter &painter, const Pattern &object, QPoint middle, int cellSize);
