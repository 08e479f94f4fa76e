#pragma once

#include "sim/field/cellediting.h"
#include "sim/field/pattern.h"

#include <QObject>

#include <optional>
#include <vector>

class QAction;
class QPainter;
class QPushButton;
class TForm1;

// The object library in the objects panel: beside "Blinker" one button for
// each object of the library. Choosing a button selects its object for the
// next presses on the field and keeps the button pressed in; choosing it
// again returns to cycling cells. While an object is selected, R turns it by
// a quarter turn clockwise, F mirrors it, and the pointer over the field, or
// the keyboard's cell cursor on it, shows where it would land.
class TObjectPanel : public QObject
{
    Q_OBJECT

public:
    explicit TObjectPanel(TForm1 &form);

    // The library's buttons, in the order of the library.
    std::vector<QPushButton *> ObjectButtons;
    QAction *TurnObject;
    QAction *MirrorObject;

    // The object a press places, as turned and mirrored; none in cycle and
    // blinker mode.
    const std::optional<Pattern> &selectedObject() const { return m_selected; }

    // "Blinker": blinker mode on or off; it ends any object's selection.
    void blinkerClicked();
    // Cycle mode: no object, no blinker.
    void deselect();

    // A left press on `cell` with an object selected: stamps it there.
    // True when it wrote a cell of the field (whatever the cell held).
    bool stamp(TCellAddress cell);

    // The pointer over the field at `cell`, or away from it; the cell cursor
    // on `cell`.
    void pointerAt(std::optional<TCellAddress> cell);

    // The outline of the selected object under the pointer, over the field.
    void paintPreview(QPainter &painter) const;

protected:
    // Gives an object button its status tip when the pointer first enters it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void objectClicked(std::size_t index);
    // Turns or mirrors the selected object, if any.
    void changeSelected(Pattern (Pattern::*change)() const);
    void showSelection();

    TForm1 &m_form;
    std::optional<std::size_t> m_selectedIndex;
    std::optional<Pattern> m_selected;
    std::optional<TCellAddress> m_pointer;
};
