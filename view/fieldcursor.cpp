#include "view/fieldcursor.h"

#include <QPainter>

#include <algorithm>

namespace {

constexpr int ShiftStep = 10;

int clampToField(int index, int cellsPerRow)
{
    return std::clamp(index, 1, std::max(cellsPerRow, 1));
}

} // namespace

TCellAddress TFieldCursor::cellOn(int cellsPerRow) const
{
    return {static_cast<std::uint8_t>(clampToField(m_row, cellsPerRow)),
            static_cast<std::uint8_t>(clampToField(m_column, cellsPerRow))};
}

void TFieldCursor::placeAt(TCellAddress cell)
{
    m_row = cell.row;
    m_column = cell.column;
}

bool TFieldCursor::moveByKey(int key, Qt::KeyboardModifiers modifiers, int cellsPerRow)
{
    const int n = std::max(cellsPerRow, 1);
    const int step = modifiers.testFlag(Qt::ShiftModifier) ? ShiftStep : 1;
    int row = clampToField(m_row, n);
    int column = clampToField(m_column, n);
    switch (key) {
    case Qt::Key_Left:
        column -= step;
        break;
    case Qt::Key_Right:
        column += step;
        break;
    case Qt::Key_Up:
        row -= step;
        break;
    case Qt::Key_Down:
        row += step;
        break;
    case Qt::Key_Home:
        column = 1;
        break;
    case Qt::Key_End:
        column = n;
        break;
    default:
        return false;
    }
    m_row = clampToField(row, n);
    m_column = clampToField(column, n);
    return true;
}

void TFieldCursor::paint(QPainter &painter, int cellsPerRow, int cellSize) const
{
    if (cellSize <= 0)
        return;
    const TCellAddress cell = cellOn(cellsPerRow);
    const int s = cellSize;
    // The pixels of the square, first and last included.
    const int left = (cell.column - 1) * s;
    const int top = (cell.row - 1) * s;
    const int right = left + s - 1;
    const int bottom = top + s - 1;
    // A ring `distance` pixels outside the square; a rectangle's outline of
    // width w x h covers w + 1 x h + 1 pixels.
    auto ring = [&](int distance) {
        return QRect(left - distance, top - distance, right - left + 2 * distance, bottom - top + 2 * distance);
    };
    // Cells of 8 pixels and more (fields up to 62 cells) get rings of two
    // pixels, so that the cursor is seen from afar.
    const int width = s >= 8 ? 2 : 1;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    for (int i = 0; i < width; ++i) {
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(ring(1 + i));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(ring(1 + width + i));
    }
    painter.restore();
}
