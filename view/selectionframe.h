#pragma once

#include "sim/field/cellrect.h"

#include <QPointF>

class QPainter;

// The selection over the painted field, on the main window's surface and in
// the large view alike: its cells tinted light blue, which leaves their
// states to be seen, inside a frame of a black dashed line over a white
// one, which shows on every cell colour. The field's cell (r, c) is the
// square of edge `cellSize` at origin + ((c - 1), (r - 1)) * cellSize.
void paintSelectionFrame(QPainter &painter, const CellRect &rect, QPointF origin, qreal cellSize);
