#include "view/fieldpainter_reference.h"

#include <QImage>

#include <algorithm>
#include <array>

namespace reference {

void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, FrameStyle frames)
{
    if (cellsPerRow <= 0 || cellSize <= 0)
        return;

    const std::array<QRgb, 256> colourOfState = stateColourTable(colours);
    const QRgb frame = toQRgb(clBlack);

    const int width = surface.width();
    const int height = surface.height();
    const int s = cellSize;
    for (int r = 0; r < cellsPerRow && r * s < height; ++r) {
        const int top = r * s;
        const int bottom = (r + 1) * s - 1; // last pixel row of the square
        for (int y = top; y <= bottom && y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(surface.scanLine(y));
            const bool frameRow = y == top || y == bottom;
            for (int c = 0; c < cellsPerRow && c * s < width; ++c) {
                const int left = c * s;
                const int right = (c + 1) * s - 1;
                const bool framed = frames == FrameStyle::EveryCell
                                    || (frames == FrameStyle::Checkered && r % 2 == 0 && c % 2 == 0);
                const QRgb fill = (framed && frameRow) ? frame : colourOfState[cells.at(r + 1, c + 1)];
                QRgb *const first = line + left;
                QRgb *const end = line + std::min(right + 1, width);
                std::fill(first, end, fill);
                if (framed) {
                    *first = frame;
                    if (right < width)
                        line[right] = frame;
                }
            }
        }
    }
}

} // namespace reference
