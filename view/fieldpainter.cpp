#include "view/fieldpainter.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cstring>

void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, FrameStyle frames)
{
    const int width = surface.width();
    const int height = surface.height();
    if (cellsPerRow <= 0 || cellSize <= 0 || width <= 0 || height <= 0)
        return;

    const std::array<QRgb, 256> colourOfState = stateColourTable(colours);
    const QRgb frame = toQRgb(clBlack);

    const int s = cellSize;
    // Columns of squares that start on the surface, and the pixels of a line
    // they cover up to the right edge.
    const int columns = std::min(cellsPerRow, (width - 1) / s + 1);
    const int lineWidth = std::min(columns * s, width);
    const std::size_t lineBytes = static_cast<std::size_t>(lineWidth) * sizeof(QRgb);
    uchar *const bits = surface.bits();
    const qsizetype bytesPerLine = surface.bytesPerLine();
    auto line = [&](int y) { return reinterpret_cast<QRgb *>(bits + y * bytesPerLine); };
    auto fillSpan = [&](QRgb *pixels, int c, QRgb colour) {
        const int left = c * s;
        std::fill(pixels + left, pixels + std::min(left + s, width), colour);
    };

    // A row of squares has at most two kinds of pixel rows: its top and bottom
    // rows, black across every framed square, and the rows between them,
    // black only at a framed square's left and right edges. Each kind is
    // painted once and copied to the other rows of the square row.
    for (int r = 0; r < cellsPerRow && r * s < height; ++r) {
        const std::uint8_t *states = &cells.cell[r + 1 - TCellGrid::First][1 - TCellGrid::First];
        const bool checkeredRow = frames == FrameStyle::Checkered && r % 2 == 0;
        auto framed = [&](int c) { return frames == FrameStyle::EveryCell || (checkeredRow && c % 2 == 0); };
        const bool anyFramed = frames == FrameStyle::EveryCell || checkeredRow;
        const int top = r * s;
        const int bottom = top + s - 1;
        const int end = std::min(top + s, height);

        QRgb *const edge = line(top);
        for (int c = 0; c < columns; ++c)
            fillSpan(edge, c, framed(c) ? frame : colourOfState[states[c]]);

        QRgb *inner = nullptr;
        for (int y = top + 1; y < end; ++y) {
            if (!anyFramed || y == bottom) {
                std::memcpy(line(y), edge, lineBytes);
            } else if (inner) {
                std::memcpy(line(y), inner, lineBytes);
            } else {
                inner = line(y);
                for (int c = 0; c < columns; ++c) {
                    fillSpan(inner, c, colourOfState[states[c]]);
                    if (framed(c)) {
                        const int left = c * s;
                        const int right = left + s - 1;
                        inner[left] = frame;
                        if (right < width)
                            inner[right] = frame;
                    }
                }
            }
        }
    }
}
