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
    const FieldPixels pixels(cellsPerRow, cellSize, surface.devicePixelRatio());
    const int f = pixels.frameWidth;
    const int n = std::min(cellsPerRow, FieldPixels::MaxSquares);
    for (int r = 0; r < n && pixels.edges[r] < height; ++r) {
        const int top = pixels.edges[r];
        const int bottom = pixels.edges[r + 1] - 1; // last pixel row of the square
        for (int y = top; y <= bottom && y < height; ++y) {
            auto *line = reinterpret_cast<QRgb *>(surface.scanLine(y));
            const bool frameRow = y < top + f || y > bottom - f;
            for (int c = 0; c < n && pixels.edges[c] < width; ++c) {
                const int left = pixels.edges[c];
                const int right = pixels.edges[c + 1] - 1;
                const bool framed = frames == FrameStyle::EveryCell
                                    || (frames == FrameStyle::Checkered && r % 2 == 0 && c % 2 == 0);
                for (int x = left; x <= right && x < width; ++x) {
                    const bool frameColumn = x < left + f || x > right - f;
                    line[x] = framed && (frameRow || frameColumn) ? frame : colourOfState[cells.at(r + 1, c + 1)];
                }
            }
        }
    }
}

} // namespace reference
