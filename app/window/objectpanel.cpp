/*
 * Decides what a left press on the field does: cycle a cell, place a blinker, mark a selection or
 * stamp an object. The form's BlinkerMode, m_selecting and m_selected hold that choice; the click
 * handlers change them and finish in showSelection, which carries the state to the buttons and the
 * paint box. m_buttons and m_objects run in step, so one index finds both a button and its
 * pattern. pointerAt remembers the cell under the pointer, from which paintPreview draws the
 * outline, while stamp writes the pattern into the form's cells. The form must have made Button5,
 * Panel4 and PaintBox1 before the panel is constructed.
 */
#include "app/window/objectpanel.h"

#include "app/dialogs/errordisplay.h"
#include "app/window/shortcutlist.h"
#include "app/window/tform1.h"
#include "io/patterncollection.h"
#include "sim/field/patternlibrary.h"
#include "sim/field/patternplacement.h"
#include "view/objectoutline.h"
#include "view/paintbox.h"

#include <QAction>
#include <QEvent>
#include <QFrame>
#include <QPushButton>

#include <algorithm>

namespace {

// Buttons in three rows of four under the panel's line of text: the
// blinker, "Auswählen", the library's objects, the taken ones.
QRect buttonPlace(std::size_t position)
{
    // Position 5, for example, is column 1 of row 1, so its button stands at x = 8 + 80 = 88 and y
    // = 22 + 19 = 41.
    const int column = static_cast<int>(position % 4);
    const int row = static_cast<int>(position / 4);
    return {8 + column * 80, 22 + row * 19, 75, 18};
}

// Places 0 and 1 belong to Button5 and SelectButton, so an index into m_buttons is always two less
// than the place in the grid.
constexpr std::size_t FirstLibraryPlace = 2;

// What the object is, in the words of the pattern collection, and what a
// click and the keys R and F do with it.
QString objectTip(const LibraryObject &object)
{
    // An object the collection has no entry for gets a tip with its name alone.
    const CollectionEntry *entry = PatternCollection::builtIn().findByName(object.name);
    const QString what = entry ? object.name + QStringLiteral(": ") + entry->description : object.name;
    return what
           + QStringLiteral(" Ein Klick setzt das Objekt mit seiner Mitte auf die Zelle unter dem "
                            "Mauszeiger; R dreht es um eine Vierteldrehung nach rechts, F spiegelt es.");
}

} // namespace

TObjectPanel::TObjectPanel(TForm1 &form)
    : QObject(&form), m_form(form)
{
    form.Button5->setCheckable(true);
    form.Button5->setGeometry(buttonPlace(0));
    SelectButton = new QPushButton(QStringLiteral("Auswählen"), form.Panel4);
    SelectButton->setObjectName(QStringLiteral("SelectButton"));
    SelectButton->setGeometry(buttonPlace(1));
    SelectButton->setCheckable(true);
    SelectButton->setStatusTip(QStringLiteral("Ziehen mit der linken Maustaste markiert ein Rechteck des Feldes; "
                                              "Strg+C kopiert es, Strg+X schneidet es aus, die rechte Maustaste "
                                              "zeigt, was sich sonst damit tun lässt."));
    connect(SelectButton, &QPushButton::clicked, this, [this] { runGuarded(&m_form, [this] { selectClicked(); }); });
    // S switches the mode while the field has the focus: elsewhere the
    // letter belongs to what has the focus.
    SelectMode = new QAction(QStringLiteral("Auswählen"), &form);
    SelectMode->setObjectName(QStringLiteral("SelectMode"));
    SelectMode->setShortcutContext(Qt::WidgetShortcut);
    bindShortcut(SelectMode);
    // The key clicks the button instead of calling selectClicked itself, so both ways run through
    // the same guarded handler.
    connect(SelectMode, &QAction::triggered, SelectButton, &QPushButton::click);
    form.addAction(SelectMode);
    // With Qt::WidgetShortcut a key works only while a widget that holds the action has the focus;
    // the form's own copy would not serve the paint box.
    form.PaintBox1->addAction(SelectMode);

    const std::vector<LibraryObject> &library = patternLibrary();
    // addObjectButton appends to m_buttons, and the pattern is appended to m_objects in the same
    // pass. This keeps the two lists in step; the taken objects rely on the library filling the
    // first places of both.
    for (std::size_t index = 0; index < library.size(); ++index) {
        QPushButton *button = addObjectButton(FirstLibraryPlace + index, library[index].caption);
        button->setObjectName(QStringLiteral("ObjectButton%1").arg(index + 1));
        button->installEventFilter(this);
        m_objects.push_back(library[index].pattern);
        ObjectButtons.push_back(button);
    }

    // Keys of the window, for the selected object only.
    TurnObject = new QAction(QStringLiteral("Objekt drehen"), &form);
    TurnObject->setObjectName(QStringLiteral("TurnObject"));
    bindShortcut(TurnObject);
    connect(TurnObject, &QAction::triggered, this, [this] {
        runGuarded(&m_form, [this] { changeSelected(&Pattern::rotatedClockwise); });
    });
    MirrorObject = new QAction(QStringLiteral("Objekt spiegeln"), &form);
    MirrorObject->setObjectName(QStringLiteral("MirrorObject"));
    bindShortcut(MirrorObject);
    connect(MirrorObject, &QAction::triggered, this, [this] {
        runGuarded(&m_form, [this] { changeSelected(&Pattern::mirrored); });
    });
    // An action's shortcut works only once a widget holds the action. These two keep the default
    // window context, so they also answer while a button of the panel has the focus.
    form.addAction(TurnObject);
    form.addAction(MirrorObject);
    // The keyboard's cell cursor shows where the object lands, as the pointer does.
    connect(form.PaintBox1, &TPaintBox::cursorMoved, this, [this](TCellAddress cell) { pointerAt(cell); });
}

// Makes a checkable button and appends it to m_buttons. The caller must put the matching pattern
// at the same index of m_objects, since the click handler passes that index to objectClicked. The
// index is captured by value, and it stays valid because buttons are never removed.
QPushButton *TObjectPanel::addObjectButton(std::size_t position, const QString &caption)
{
    auto *button = new QPushButton(caption, m_form.Panel4);
    button->setGeometry(buttonPlace(position));
    button->setCheckable(true);
    const std::size_t index = m_buttons.size();
    connect(button, &QPushButton::clicked, this,
            [this, index] { runGuarded(&m_form, [this, index] { objectClicked(index); }); });
    m_buttons.push_back(button);
    return button;
}

QString TObjectPanel::addTakenObject(const Pattern &pattern)
{
    // The slots are used in rotation. With three slots, the first three calls fill slots 0, 1 and
    // 2; at the fourth, m_takenCount is 3, so slot 0 is reused and its button now reads "Objekt
    // 4".
    const std::size_t slot = m_takenCount % MaxTakenObjects;
    ++m_takenCount;
    const QString caption = QStringLiteral("Objekt %1").arg(m_takenCount);
    const QString tip = QStringLiteral("%1: aus einer Auswahl übernommen, %2 × %3 Zellen, %4 Lebewesen. Ein Klick "
                                       "setzt das Objekt mit seiner Mitte auf die Zelle unter dem Mauszeiger; R "
                                       "dreht es um eine Vierteldrehung nach rechts, F spiegelt es.")
                            .arg(caption)
                            .arg(pattern.width())
                            .arg(pattern.height())
                            .arg(pattern.liveCells());
    // Taken objects follow the library's in m_buttons and m_objects, so a slot is offset by the
    // number of library buttons.
    std::size_t index = ObjectButtons.size() + slot;
    // A reused slot keeps its button, place and click handler; only the caption, tips and pattern
    // change.
    if (slot < TakenObjectButtons.size()) {
        TakenObjectButtons[slot]->setText(caption);
        m_objects[index] = pattern;
    } else {
        QPushButton *button = addObjectButton(FirstLibraryPlace + index, caption);
        button->setObjectName(QStringLiteral("TakenObjectButton%1").arg(slot + 1));
        // In the tab order after the buttons before it.
        QWidget::setTabOrder(m_buttons[index - 1], button);
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        button->show();
        TakenObjectButtons.push_back(button);
        m_objects.push_back(pattern);
    }
    TakenObjectButtons[slot]->setStatusTip(tip);
    TakenObjectButtons[slot]->setAccessibleDescription(tip);
    // If the reused slot was the selected one, objectClicked would take this for a second click on
    // it and deselect. Clearing the index first makes sure the new pattern is selected.
    m_selectedIndex.reset();
    objectClicked(index);
    return caption;
}

// Sets m_selected while m_selectedIndex stays empty, so showSelection leaves each object button up
// although there is an object to place.
void TObjectPanel::takePasted(const Pattern &pattern)
{
    m_form.BlinkerMode = false;
    m_selecting = false;
    m_selectedIndex.reset();
    m_selected = pattern;
    showSelection();
}

// Replaces only m_selected, which is a copy. The pattern in m_objects keeps its orientation, so
// choosing the button afresh starts again from the unturned object.
void TObjectPanel::changeSelected(Pattern (Pattern::*change)() const)
{
    if (!m_selected)
        return;
    m_selected = ((*m_selected).*change)();
    m_form.PaintBox1->overlayChanged();
}

bool TObjectPanel::eventFilter(QObject *watched, QEvent *event)
{
    // The tip comes from the pattern collection, which is read at the first
    // pointer over an object button rather than at start, where reading all
    // its files would cost every start time and memory. The filter runs
    // before the button shows its status tip on entering.
    if (event->type() == QEvent::Enter) {
        // The constructor installs this filter on the library's buttons only, so the cast holds
        // and the search below finds the button. Taken objects get their tip in addTakenObject.
        auto *button = static_cast<QPushButton *>(watched);
        if (button->statusTip().isEmpty()) {
            const auto found = std::find(ObjectButtons.begin(), ObjectButtons.end(), button);
            button->setStatusTip(objectTip(patternLibrary()[std::size_t(found - ObjectButtons.begin())]));
        }
    }
    // The event must go on to the button, which needs it to show the tip just set.
    return false;
}

void TObjectPanel::objectClicked(std::size_t index)
{
    // An empty m_selectedIndex equals no index, so after a paste a click on any object button
    // selects.
    if (m_selectedIndex == index) {
        deselect();
        return;
    }
    m_form.BlinkerMode = false;
    m_selecting = false;
    m_selectedIndex = index;
    m_selected = m_objects[index];
    showSelection();
}

void TObjectPanel::blinkerClicked()
{
    // Read before deselect, which clears BlinkerMode; afterwards the old mode would be lost and a
    // second click could not switch it off. The same holds for m_selecting in selectClicked.
    const bool blinker = !m_form.BlinkerMode;
    deselect();
    m_form.BlinkerMode = blinker;
    showSelection();
}

void TObjectPanel::selectClicked()
{
    const bool selecting = !m_selecting;
    deselect();
    m_selecting = selecting;
    showSelection();
}

// Leaves m_pointer alone: where the pointer is does not depend on the mode.
void TObjectPanel::deselect()
{
    m_form.BlinkerMode = false;
    m_selecting = false;
    m_selectedIndex.reset();
    m_selected.reset();
    showSelection();
}

// A checkable button toggles itself when clicked, so the check marks are set again here from the
// actual state. setChecked does not emit clicked, so the handlers are not entered again.
void TObjectPanel::showSelection()
{
    m_form.Button5->setChecked(m_form.BlinkerMode);
    SelectButton->setChecked(m_selecting);
    m_form.PaintBox1->setShiftExtendsSelection(m_selecting);
    for (std::size_t index = 0; index < m_buttons.size(); ++index)
        m_buttons[index]->setChecked(m_selectedIndex == index);
    m_form.PaintBox1->overlayChanged();
}

bool TObjectPanel::stamp(TCellAddress cell)
{
    return m_selected && stampPattern(m_form.Cells, *m_selected, cell, m_form.CellsPerRow) > 0;
}

void TObjectPanel::pointerAt(std::optional<TCellAddress> cell)
{
    // Movement within one cell changes nothing in the preview and causes no repaint.
    if (cell == m_pointer)
        return;
    m_pointer = cell;
    // The cell is remembered even with no object selected, so the outline can appear as soon as
    // one is chosen, before the pointer moves again.
    if (m_selected)
        m_form.PaintBox1->overlayChanged();
}

void TObjectPanel::paintPreview(QPainter &painter) const
{
    if (!m_selected || !m_pointer || m_selected->isEmpty() || m_form.CellSize == 0)
        return;
    // QPoint takes x first, hence the column before the row.
    paintPlacementOutline(painter, *m_selected, QPoint(m_pointer->column, m_pointer->row), int(m_form.CellSize));
}
