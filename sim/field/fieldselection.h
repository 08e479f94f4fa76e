#pragma once

#include "sim/field/cellediting.h"
#include "sim/field/cellrect.h"

#include <QString>

#include <optional>

// The selection on the field: the rectangle between the cell where it
// began (the anchor: where a drag was pressed, or where the cell cursor
// stood when Shift and an arrow key first extended it) and the cell it
// reaches now (the corner), in either order. It keeps its cells when the
// field shrinks and shows as much of itself as lies in the field.
class FieldSelection
{
public:
    FieldSelection(TCellAddress anchor, TCellAddress corner) : m_anchor(anchor), m_corner(corner) {}
    // Every cell of a field of n x n cells ("Alles auswählen").
    static FieldSelection wholeField(int cellsPerRow);
    // Exactly the cells of `rect`, with its top-left cell as the anchor.
    static FieldSelection of(const CellRect &rect);

    TCellAddress anchor() const { return m_anchor; }
    TCellAddress corner() const { return m_corner; }
    // The corner moves to `cell`; the anchor stays.
    void extendTo(TCellAddress cell) { m_corner = cell; }

    // The rectangle on a field of n x n cells, cut to rows and columns
    // 1..n; none when no cell of it lies in the field.
    std::optional<CellRect> rectOn(int cellsPerRow) const;

    friend bool operator==(const FieldSelection &, const FieldSelection &) = default;

private:
    TCellAddress m_anchor;
    TCellAddress m_corner;
};

// What the status bar says of a selection: "Auswahl 12 × 7, 23 Lebewesen".
QString selectionStatusText(const CellRect &rect, int liveCells);
