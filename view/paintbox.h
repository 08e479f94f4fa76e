#pragma once

#include "view/fieldcursor.h"

#include <QImage>
#include <QWidget>

#include <functional>

// The drawing surface of the field. Painting goes into an off-screen picture
// of the surface's size, in the screen's pixels at its device pixel ratio,
// that every repaint shows, so a window that covered
// the surface takes nothing of the field with it. Pixels never painted are
// transparent and show the window colour behind the surface.
//
// The surface takes the keyboard focus by a click and by Tab. While it has
// it from the keyboard, it shows a cell cursor: the arrow keys, Home and End
// move it (see TFieldCursor); Space, Return and Escape are reported as
// signals and go no further, so that Return never reaches the window's
// default button. A press of the pointer puts the cursor on the pressed cell
// without showing it, so that the field looks the same to the mouse as
// ever; the next key shows it.
class TPaintBox : public QWidget
{
    Q_OBJECT

public:
    explicit TPaintBox(QWidget *parent = nullptr);

    // The picture to paint into; call pictureChanged() after painting.
    QImage &canvas();
    const QImage &picture() const { return m_picture; }

    // Shows the picture painted and reports it as pictureReplaced().
    void pictureChanged();

    // Painted over the picture at every repaint and never into it: marks
    // that come and go without touching the field's picture. The window
    // sets one function that paints all of its marks; an empty one paints
    // nothing. Call overlayChanged() when what it paints has changed.
    void setOverlay(std::function<void(QPainter &)> overlay);
    void overlayChanged();

    // The squares of the field as last painted into the picture: n cells of
    // edge s. The cursor moves and is painted on them.
    void setCellGeometry(int cellsPerRow, int cellSize);
    // The cursor's cell on a field of n x n cells.
    TCellAddress cursorCell(int cellsPerRow) const { return m_cursor.cellOn(cellsPerRow); }
    void placeCursor(TCellAddress cell);
    // Whether the cursor is shown: the surface has the focus and the
    // keyboard has used it since the last press of the pointer.
    bool cursorShown() const;
    // What assistive technology reads as the field's description, worked
    // out only when it asks. Call descriptionChanged() when it has changed;
    // the surface calls it itself when the cursor moves or is shown, so
    // that a screen reader announces the cursor's cell.
    void setDescription(std::function<QString()> description);
    QString description() const;
    void descriptionChanged();

    // While on, Shift with an arrow key, Home or End moves the cursor as
    // the key does without Shift and reports selectionExtended() besides
    // cursorMoved(); while off (at first), Shift moves it by ten cells.
    void setShiftExtendsSelection(bool on) { m_shiftExtendsSelection = on; }

signals:
    // The field has been painted anew, whether or not it changed.
    void pictureReplaced();
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseReleased(Qt::MouseButton button, QPoint position);
    // The pointer has left the surface.
    void pointerLeft();
    // The cursor has moved to another cell, or stayed at an edge, or is
    // shown on its cell as the surface takes the focus from the keyboard.
    void cursorMoved(TCellAddress cell);
    // The cursor has moved from `from` to `to` with Shift held, while Shift
    // extends the selection.
    void selectionExtended(TCellAddress from, TCellAddress to);
    // Space with the focus on the surface: a press on the cursor's cell.
    void cursorPressed();
    // Return or Enter with the focus on the surface: the selected object
    // stamped on the cursor's cell.
    void cursorStamped();
    // Escape with the focus on the surface.
    void escapePressed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showCursor();

    QImage m_picture;
    std::function<void(QPainter &)> m_overlay;
    TFieldCursor m_cursor;
    int m_cellsPerRow = 0;
    int m_cellSize = 0;
    bool m_cursorShown = false;
    bool m_shiftExtendsSelection = false;
    std::function<QString()> m_description;
};
