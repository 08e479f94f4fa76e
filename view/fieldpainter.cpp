#include "view/fieldpainter.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

FieldPixels::FieldPixels(int cellsPerRow, int cellSize, double devicePixelRatio)
    : frameWidth(std::max(1, static_cast<int>(std::lround(devicePixelRatio))))
{
    const int squares = std::clamp(cellsPerRow, 0, MaxSquares);
    for (int k = 0; k <= squares; ++k)
        edges[static_cast<std::size_t>(k)] = static_cast<int>(std::lround(k * cellSize * devicePixelRatio));
}

void paintField(QImage &surface, const TCellGrid &cells, int cellsPerRow, int cellSize,
                const TStateColours &colours, FrameStyle frames)
{
    const int width = surface.width();
    const int height = surface.height();
    if (cellsPerRow <= 0 || cellSize <= 0 || width <= 0 || height <= 0)
        return;

    const std::array<QRgb, 256> colourOfState = stateColourTable(colours);
    const QRgb frame = toQRgb(clBlack);

    const FieldPixels pixels(cellsPerRow, cellSize, surface.devicePixelRatio());
    const auto &edges = pixels.edges;
    const int f = pixels.frameWidth;
    const int n = std::min(cellsPerRow, FieldPixels::MaxSquares);
    // Columns of squares that start on the surface, and the pixels of a line
    // they cover up to the right edge.
    int columns = 0;
    while (columns < n && edges[columns] < width)
        ++columns;
    const int lineWidth = std::min(edges[columns], width);
    const std::size_t lineBytes = static_cast<std::size_t>(lineWidth) * sizeof(QRgb);
    uchar *const bits = surface.bits();
    const qsizetype bytesPerLine = surface.bytesPerLine();
    auto line = [&](int y) { return reinterpret_cast<QRgb *>(bits + y * bytesPerLine); };
    auto fill = [&](QRgb *pixelsOfLine, int from, int to, QRgb colour) {
        to = std::min(to, width);
        if (from < to)
            std::fill(pixelsOfLine + from, pixelsOfLine + to, colour);
    };
    auto fillSpan = [&](QRgb *pixelsOfLine, int c, QRgb colour) { fill(pixelsOfLine, edges[c], edges[c + 1], colour); };

    // A row of squares has at most two kinds of pixel rows: its top and bottom
    // rows, black across every framed square, and the rows between them,
    // black only at a framed square's left and right edges. Each kind is
    // painted once and copied to the other rows of the square row.
    for (int r = 0; r < n && edges[r] < height; ++r) {
        const std::uint8_t *states = &cells.cell[r + 1 - TCellGrid::First][1 - TCellGrid::First];
        const bool checkeredRow = frames == FrameStyle::Checkered && r % 2 == 0;
        auto framed = [&](int c) { return frames == FrameStyle::EveryCell || (checkeredRow && c % 2 == 0); };
        const bool anyFramed = frames == FrameStyle::EveryCell || checkeredRow;
        const int top = edges[r];
        const int bottom = edges[r + 1] - 1;
        const int end = std::min(bottom + 1, height);

        QRgb *const edge = line(top);
        for (int c = 0; c < columns; ++c)
            fillSpan(edge, c, framed(c) ? frame : colourOfState[states[c]]);

        QRgb *inner = nullptr;
        for (int y = top + 1; y < end; ++y) {
            if (!anyFramed || y < top + f || y > bottom - f) {
                std::memcpy(line(y), edge, lineBytes);
            } else if (inner) {
                std::memcpy(line(y), inner, lineBytes);
            } else {
                inner = line(y);
                for (int c = 0; c < columns; ++c) {
                    fillSpan(inner, c, colourOfState[states[c]]);
                    if (framed(c)) {
                        fill(inner, edges[c], edges[c] + f, frame);
                        fill(inner, edges[c + 1] - f, edges[c + 1], frame);
                    }
                }
            }
        }
    }
}

void clearOutsideField(QImage &surface, int cellsPerRow, int cellSize)
{
    const int width = surface.width();
    const int height = surface.height();
    const int n = std::clamp(cellsPerRow, 0, FieldPixels::MaxSquares);
    const int extent = cellSize > 0 ? FieldPixels(n, cellSize, surface.devicePixelRatio()).edges[n] : 0;
    constexpr QRgb transparent = 0;
    for (int y = 0; y < height; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(surface.scanLine(y));
        std::fill(line + (y < extent ? std::min(extent, width) : 0), line + width, transparent);
    }
}
