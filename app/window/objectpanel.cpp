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

// Buttons of the blinker's size in two rows of four, the blinker first.
QRect buttonPlace(std::size_t position)
{
    const int column = static_cast<int>(position % 4);
    const int row = static_cast<int>(position / 4);
    return {8 + column * 80, 24 + row * 28, 75, 25};
}

// What the object is, in the words of the pattern collection, and what a
// click and the keys R and F do with it.
QString objectTip(const LibraryObject &object)
{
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
    const std::vector<LibraryObject> &library = patternLibrary();
    for (std::size_t index = 0; index < library.size(); ++index) {
        auto *button = new QPushButton(library[index].caption, form.Panel4);
        button->setObjectName(QStringLiteral("ObjectButton%1").arg(index + 1));
        button->setGeometry(buttonPlace(index + 1));
        button->setCheckable(true);
        button->installEventFilter(this);
        connect(button, &QPushButton::clicked, this,
                [this, index] { runGuarded(&m_form, [this, index] { objectClicked(index); }); });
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
    form.addAction(TurnObject);
    form.addAction(MirrorObject);
    // The keyboard's cell cursor shows where the object lands, as the pointer does.
    connect(form.PaintBox1, &TPaintBox::cursorMoved, this, [this](TCellAddress cell) { pointerAt(cell); });
}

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
        auto *button = static_cast<QPushButton *>(watched);
        if (button->statusTip().isEmpty()) {
            const auto found = std::find(ObjectButtons.begin(), ObjectButtons.end(), button);
            button->setStatusTip(objectTip(patternLibrary()[std::size_t(found - ObjectButtons.begin())]));
        }
    }
    return false;
}

void TObjectPanel::objectClicked(std::size_t index)
{
    if (m_selectedIndex == index) {
        deselect();
        return;
    }
    m_form.BlinkerMode = false;
    m_selectedIndex = index;
    m_selected = patternLibrary()[index].pattern;
    showSelection();
}

void TObjectPanel::blinkerClicked()
{
    const bool blinker = !m_form.BlinkerMode;
    deselect();
    m_form.BlinkerMode = blinker;
    showSelection();
}

void TObjectPanel::deselect()
{
    m_form.BlinkerMode = false;
    m_selectedIndex.reset();
    m_selected.reset();
    showSelection();
}

void TObjectPanel::showSelection()
{
    m_form.Button5->setChecked(m_form.BlinkerMode);
    for (std::size_t index = 0; index < ObjectButtons.size(); ++index)
        ObjectButtons[index]->setChecked(m_selectedIndex == index);
    m_form.PaintBox1->overlayChanged();
}

bool TObjectPanel::stamp(TCellAddress cell)
{
    return m_selected && stampPattern(m_form.Cells, *m_selected, cell, m_form.CellsPerRow) > 0;
}

void TObjectPanel::pointerAt(std::optional<TCellAddress> cell)
{
    if (cell == m_pointer)
        return;
    m_pointer = cell;
    if (m_selected)
        m_form.PaintBox1->overlayChanged();
}

void TObjectPanel::paintPreview(QPainter &painter) const
{
    if (!m_selected || !m_pointer || m_selected->isEmpty() || m_form.CellSize == 0)
        return;
    paintPlacementOutline(painter, *m_selected, QPoint(m_pointer->column, m_pointer->row), int(m_form.CellSize));
}
