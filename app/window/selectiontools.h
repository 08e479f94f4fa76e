#pragma once

#include "sim/field/cellrect.h"
#include "sim/field/fieldselection.h"

#include <QObject>

#include <functional>
#include <optional>

class QPainter;
class QPoint;
class TForm1;

// The selection on the main window's field and the clipboard, wired to the
// window: a left drag in the mode "Auswählen", Ctrl+A, and Shift with the
// arrows on the field (from the cell cursor) mark it; it is framed on the
// field and in the large view, the status bar gives its size and live cells
// ("Auswahl 12 × 7, 23 Lebewesen"), and Escape on the field removes it.
//
// Ctrl+C copies it (without one, the whole field) as RLE to the clipboard,
// Ctrl+X copies and empties it, Entf empties it; Ctrl+V, and text dropped on
// the window, make the pattern of the text the object under the pointer and
// the cell cursor, as an object of the objects panel is. The popup menu's
// "Auswahl" turns, mirrors, fills at random, empties around, saves it as a
// pattern file or takes it as an object of the panel. Each change of the
// field is one step of the history.
class TSelectionTools : public QObject
{
    Q_OBJECT

public:
    // Binds the popup menu's items of the selection and the clipboard.
    explicit TSelectionTools(TForm1 &form);

    const std::optional<FieldSelection> &selection() const { return m_selection; }
    // The selection's rectangle on the field in force; none without one or
    // when it lies wholly outside a smaller field.
    std::optional<CellRect> rect() const;
    void select(std::optional<FieldSelection> selection);

    // A left press in the mode "Auswählen" at (x, y) pixels of the surface:
    // the start of a drag that marks the selection until the button is let
    // go. Reads the field size first.
    void pressAt(int x, int y);
    // Escape on the field: removes the selection; false when there was none.
    bool remove();

    // "Einfügen" and text dropped on the window: the pattern of `text` as the
    // object under the pointer and the cell cursor. `sourceName` leads the
    // messages of a refusal, which changes nothing.
    void pasteText(const QString &text, const QString &sourceName);

    // The frame over the field; the window's overlay calls this.
    void paintFrame(QPainter &painter) const;
    // What a screen reader is told of the selection after the field's own
    // description; empty without one.
    QString description() const;

private:
    void copy();
    void cut();
    void deleteCells();
    void selectAll();
    void paste();
    void turn();
    void mirror();
    void fillAtRandom();
    void clearOutsideOfSelection();
    void saveAsPattern();
    void takeAsObject();

    // The cell under (x, y) pixels, moved onto the field where the pointer
    // has left it, so that a drag beyond an edge selects up to that edge.
    TCellAddress cellOnField(QPoint position) const;
    // Puts the text of a copy of `rect` on the clipboard and says so in the
    // status bar. False when it holds no live cell.
    bool copyToClipboard(const CellRect &rect, const QString &what);
    // Reads the field size and runs `change` on the cells of the selection's
    // rectangle as one step of the history, kept only when it changed a
    // cell, and repaints. Without a selection on the field it does nothing,
    // or takes the whole field with `wholeFieldWithout`.
    void changeCells(const std::function<bool(const CellRect &)> &change, bool wholeFieldWithout = false);
    // The frame, the status bar, the large view and the items that need a
    // selection, after it or the field changed.
    void showSelection();

    TForm1 &m_form;
    std::optional<FieldSelection> m_selection;
    bool m_dragging = false;
    QString m_statusShown;
};
