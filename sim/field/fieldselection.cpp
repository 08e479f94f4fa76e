#include "sim/field/fieldselection.h"

#include "sim/field/numbers.h"

#include <algorithm>

FieldSelection FieldSelection::wholeField(int cellsPerRow)
{
    const auto n = static_cast<std::uint8_t>(std::max(cellsPerRow, 1));
    return {{1, 1}, {n, n}};
}

FieldSelection FieldSelection::of(const CellRect &rect)
{
    return {{static_cast<std::uint8_t>(rect.top), static_cast<std::uint8_t>(rect.left)},
            {static_cast<std::uint8_t>(rect.bottom), static_cast<std::uint8_t>(rect.right)}};
}

std::optional<CellRect> FieldSelection::rectOn(int cellsPerRow) const
{
    const CellRect spanned{std::min(m_anchor.row, m_corner.row), std::min(m_anchor.column, m_corner.column),
                           std::max(m_anchor.row, m_corner.row), std::max(m_anchor.column, m_corner.column)};
    const CellRect cut{std::max(spanned.top, 1), std::max(spanned.left, 1), std::min(spanned.bottom, cellsPerRow),
                       std::min(spanned.right, cellsPerRow)};
    if (cut.top > cut.bottom || cut.left > cut.right)
        return std::nullopt;
    return cut;
}

QString selectionStatusText(const CellRect &rect, int liveCells)
{
    return QStringLiteral("Auswahl %1 × %2, %3 Lebewesen")
        .arg(numbers::formatCount(rect.width()), numbers::formatCount(rect.height()), numbers::formatCount(liveCells));
}
