#pragma once

#include "sim/field/cellgrid.h"
#include "view/colours.h"
#include "view/fieldpainter.h"

class QImage;

// The field painted one pixel row at a time, every square's share of the row
// filled and framed on its own, as the painting rules read. It is the
// yardstick for ::paintField, which must leave every pixel of the surface
// the same.
namespace reference {

// Same contract as ::paintField.
void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, FrameStyle frames);

} // namespace reference
