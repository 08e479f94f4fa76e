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

// The objects panel: "Blinker", "Auswählen", one button for each object of
// the library and, after them, the objects taken from selections. Choosing a
// button selects its object (or the mode) for the next presses on the field
// and keeps the button pressed in; choosing it again returns to cycling
// cells. While an object is selected, R turns it by a quarter turn
// clockwise, F mirrors it, and the pointer over the field, or the
// keyboard's cell cursor on it, shows where it would land. A pasted pattern
// is such an object too, without a button.
class TObjectPanel : public QObject
{
    Q_OBJECT

public:
    explicit TObjectPanel(TForm1 &form);

    // The library's buttons, in the order of the library.
    std::vector<QPushButton *> ObjectButtons;
    // "Auswählen": presses on the field mark the selection; S on the field.
    QPushButton *SelectButton;
    QAction *SelectMode;
    // The objects taken from selections, the oldest first.
    std::vector<QPushButton *> TakenObjectButtons;
    // At most this many; the next one takes the place of the oldest.
    static constexpr std::size_t MaxTakenObjects = 3;
    QAction *TurnObject;
    QAction *MirrorObject;

    // The object a press places, as turned and mirrored; none in cycle and
    // blinker mode.
    const std::optional<Pattern> &selectedObject() const { return m_selected; }

    // "Blinker": blinker mode on or off; it ends any object's selection.
    void blinkerClicked();
    // "Auswählen": selection mode on or off; it ends any object's selection
    // and the blinker mode.
    void selectClicked();
    bool selecting() const { return m_selecting; }
    // Cycle mode: no object, no blinker, no selection mode.
    void deselect();

    // A pasted pattern as the selected object, without a button.
    void takePasted(const Pattern &pattern);
    // "Als Objekt übernehmen": a button for `pattern` after the others,
    // until the program ends, and its object selected. Returns the button's
    // caption ("Objekt 1").
    QString addTakenObject(const Pattern &pattern);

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
    QPushButton *addObjectButton(std::size_t position, const QString &caption);
    // Turns or mirrors the selected object, if any.
    void changeSelected(Pattern (Pattern::*change)() const);
    void showSelection();

    TForm1 &m_form;
    // The objects of the buttons: the library's, then the taken ones, in
    // the order of m_buttons.
    std::vector<Pattern> m_objects;
    std::vector<QPushButton *> m_buttons;
    std::size_t m_takenCount = 0;
    bool m_selecting = false;
    std::optional<std::size_t> m_selectedIndex;
    std::optional<Pattern> m_selected;
    std::optional<TCellAddress> m_pointer;
};
