/*
 * Turns pointer, keyboard and menu input into one optional selection and carries out commands on
 * its cells. Input changes m_selection and then calls showSelection, which passes the clipped
 * rectangle to the views, the menu items and the status bar. Commands that alter cells go through
 * changeCells, which takes a snapshot first and records it only after a real change. Commands read
 * the field size before they ask for the rectangle, because rect clips to the size in force.
 * Pasted patterns go to the objects panel, not straight into the field.
 */
#include "app/window/selectiontools.h"

#include "app/dialogs/errordisplay.h"
#include "app/dialogs/filedialogs.h"
#include "app/window/fieldlife.h"
#include "app/window/objectpanel.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "io/clipboardpattern.h"
#include "io/patternfile.h"
#include "io/safefile.h"
#include "io/systemerror.h"
#include "sim/field/errors.h"
#include "sim/field/numbers.h"
#include "sim/field/randomsource.h"
#include "sim/field/rectediting.h"
#include "view/largeview.h"
#include "view/paintbox.h"
#include "view/selectionframe.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

// The form owns this object as its QObject parent. Its popup menu, paint box and status bar must
// exist by now, since the constructor connects to them and ends with showSelection; the large view
// may still be missing.
TSelectionTools::TSelectionTools(TForm1 &form)
    : QObject(&form), m_form(form)
{
    const TPopupMenu &menu = *form.PopupMenu1;
    const std::pair<QAction *, void (TSelectionTools::*)()> commands[] = {
        {menu.Cut, &TSelectionTools::cut},
        {menu.Copy, &TSelectionTools::copy},
        {menu.Paste, &TSelectionTools::paste},
        {menu.DeleteSelection, &TSelectionTools::deleteCells},
        {menu.SelectAll, &TSelectionTools::selectAll},
        {menu.TurnSelection, &TSelectionTools::turn},
        {menu.MirrorSelection, &TSelectionTools::mirror},
        {menu.FillSelection, &TSelectionTools::fillAtRandom},
        {menu.ClearOutsideSelection, &TSelectionTools::clearOutsideOfSelection},
        {menu.SaveSelection, &TSelectionTools::saveAsPattern},
        {menu.TakeSelectionAsObject, &TSelectionTools::takeAsObject},
    };
    for (const auto &[action, command] : commands) {
        // The lambdas copy the member pointer, because the table is a local array that ends with
        // the constructor. Commands can throw, as fillAtRandom does, and therefore run inside
        // runGuarded.
        connect(action, &QAction::triggered, this,
                [this, command] { runGuarded(&m_form, [this, command] { (this->*command)(); }); });
    }

    TPaintBox *surface = form.PaintBox1;
    // Only pressAt sets m_dragging, so movements outside a selecting drag change nothing.
    connect(surface, &TPaintBox::mouseMoved, this, [this](Qt::KeyboardModifiers, QPoint position) {
        if (!m_dragging || !m_selection)
            return;
        m_selection->extendTo(cellOnField(position));
        showSelection();
    });
    connect(surface, &TPaintBox::mouseReleased, this, [this](Qt::MouseButton button, QPoint) {
        if (button == Qt::LeftButton)
            m_dragging = false;
    });
    // Repeated steps grow one selection: a step from column 3 to 4 starts it, and the next, from 4
    // to 5 in the same row, begins where it ends and extends it to 3 to 5.
    connect(surface, &TPaintBox::selectionExtended, this, [this](TCellAddress from, TCellAddress to) {
        // From the cursor's cell, unless the selection already ends there.
        if (m_selection && m_selection->corner() == from)
            m_selection->extendTo(to);
        else
            m_selection = FieldSelection(from, to);
        showSelection();
    });
    // A replaced picture may show other cells or another field size, and both enter into the
    // rectangle and the count of live cells.
    connect(surface, &TPaintBox::pictureReplaced, this, &TSelectionTools::showSelection);
    // Nothing is selected yet, so this first call disables the items that need a selection.
    showSelection();
}

std::optional<CellRect> TSelectionTools::rect() const
{
    // Clipping leaves m_selection itself as it is, so a selection outside a smaller field can show
    // again once the field has grown.
    return m_selection ? m_selection->rectOn(m_form.CellsPerRow) : std::nullopt;
}

void TSelectionTools::select(std::optional<FieldSelection> selection)
{
    m_selection = selection;
    // Ends a drag in progress, so that the next mouse movement does not stretch the selection just
    // set.
    m_dragging = false;
    showSelection();
}

TCellAddress TSelectionTools::cellOnField(QPoint position) const
{
    const int s = static_cast<int>(m_form.CellSize);
    // With 50 cells of 10 pixels the last pixel is 499, so x = 620 becomes 499 and x = -5 becomes
    // 0. The lower limit of 0 keeps the bounds in the order std::clamp requires.
    const int last = std::max(m_form.CellsPerRow * s - 1, 0);
    return *cellUnderPointer(std::clamp(position.x(), 0, last), std::clamp(position.y(), 0, last), m_form.CellSize);
}

void TSelectionTools::pressAt(int x, int y)
{
    m_form.ReadFieldSize();
    // Without a cell size no pixel belongs to a cell, and cellOnField would have nothing to
    // dereference.
    if (m_form.CellSize == 0)
        return;
    const TCellAddress cell = cellOnField(QPoint(x, y));
    // Shift with the arrows then goes on from the pressed cell.
    m_form.PaintBox1->placeCursor(cell);
    // A press without a movement leaves this one cell selected.
    m_selection = FieldSelection(cell, cell);
    m_dragging = true;
    showSelection();
}

// The result lets one Escape do one thing: without a chosen object, PaintBox1Escape calls deselect
// on the objects panel only when there was no selection to remove.
bool TSelectionTools::remove()
{
    if (!m_selection)
        return false;
    select(std::nullopt);
    return true;
}

void TSelectionTools::showSelection()
{
    const std::optional<CellRect> shown = rect();
    m_form.PaintBox1->overlayChanged();
    m_form.PaintBox1->descriptionChanged();
    if (m_form.LargeView)
        m_form.LargeView->setSelection(shown);
    const TPopupMenu &menu = *m_form.PopupMenu1;
    // Cut, copy, paste and "select all" are left out, because they also work without a selection.
    for (QAction *command : {menu.DeleteSelection, menu.TurnSelection, menu.MirrorSelection, menu.FillSelection,
                             menu.ClearOutsideSelection, menu.SaveSelection, menu.TakeSelectionAsObject})
        command->setEnabled(shown.has_value());

    // The status bar follows the selection, and the field under it, without
    // writing the same text again with every generation of a run.
    const QString status = shown ? selectionStatusText(*shown, liveCellsIn(m_form.Cells, *shown)) : QString();
    if (status == m_statusShown)
        return;
    // Panel 0 is shared with other messages. It is emptied only while it still holds the
    // selection's last text, so a message written since then stays.
    if (!status.isEmpty())
        m_form.StatusBar1->setPanelText(0, status);
    else if (m_form.StatusBar1->panelText(0) == m_statusShown)
        m_form.StatusBar1->setPanelText(0, QString());
    m_statusShown = status;
}

void TSelectionTools::paintFrame(QPainter &painter) const
{
    if (const std::optional<CellRect> shown = rect(); shown && m_form.CellSize > 0)
        paintSelectionFrame(painter, *shown, QPointF(0, 0), m_form.CellSize);
}

QString TSelectionTools::description() const
{
    const std::optional<CellRect> shown = rect();
    if (!shown)
        return {};
    return QStringLiteral("Auswahl: Zeilen %1 bis %2, Spalten %3 bis %4, %5 × %6 Kästchen, %7 Lebewesen")
        .arg(shown->top)
        .arg(shown->bottom)
        .arg(shown->left)
        .arg(shown->right)
        .arg(shown->width())
        .arg(shown->height())
        .arg(liveCellsIn(m_form.Cells, *shown));
}

bool TSelectionTools::copyToClipboard(const CellRect &rect, const QString &what)
{
    // The pattern is narrowed to the box around its live cells, so the size reported below can be
    // smaller than the selection's.
    const Pattern live = liveCellsBox(cellsIn(m_form.Cells, rect));
    const std::optional<QString> text = copiedPatternText(
        live, m_form.Rule, m_form.TorusOn ? std::optional(int(m_form.CellsPerRow)) : std::nullopt);
    // Without a live cell the clipboard keeps what it held before.
    if (!text) {
        m_form.StatusBar1->setPanelText(0, QStringLiteral("Nichts kopiert: %1 enthält keine Lebewesen").arg(what));
        return false;
    }
    QGuiApplication::clipboard()->setText(*text);
    m_form.StatusBar1->setPanelText(0, QStringLiteral("In der Zwischenablage: %1 × %2 Zellen mit %3 Lebewesen als RLE")
                                           .arg(live.width())
                                           .arg(live.height())
                                           .arg(live.liveCells()));
    return true;
}

void TSelectionTools::copy()
{
    m_form.ReadFieldSize();
    // Rows and columns count from 1 and both ends belong to the rectangle: 50 cells per row give 1
    // to 50.
    const CellRect whole{1, 1, m_form.CellsPerRow, m_form.CellsPerRow};
    const std::optional<CellRect> selected = rect();
    copyToClipboard(selected.value_or(whole), selected ? QStringLiteral("Die Auswahl") : QStringLiteral("Das Feld"));
}

void TSelectionTools::changeCells(const std::function<bool(const CellRect &)> &change, bool wholeFieldWithout)
{
    // Taken before ReadFieldSize, which can put another size in force, so that the snapshot holds
    // the state from before the whole command.
    const FieldSnapshot before = m_form.FieldLife->currentState();
    m_form.ReadFieldSize();
    std::optional<CellRect> selected = rect();
    if (!selected && wholeFieldWithout)
        selected = CellRect{1, 1, m_form.CellsPerRow, m_form.CellsPerRow};
    if (!selected)
        return;
    // The result of `change` decides about the history: a command that leaves every cell as it was
    // adds no step.
    if (change(*selected)) {
        m_form.FieldLife->record(before);
        m_form.FieldLife->fieldEdited();
    }
    // Repaints even when no cell changed, because the field size just read may differ from the one
    // on the screen.
    m_form.DrawField();
}

void TSelectionTools::cut()
{
    // Without a selection the whole field, as a copy takes it.
    changeCells(
        [this](const CellRect &selected) {
            // The copy has to come first, since clearInside empties the cells it reads. The
            // rectangle may be the whole field here, so rect() is asked again to name the right
            // source in the message.
            copyToClipboard(selected, rect() ? QStringLiteral("Die Auswahl") : QStringLiteral("Das Feld"));
            return clearInside(m_form.Cells, selected);
        },
        true);
}

void TSelectionTools::deleteCells()
{
    changeCells([this](const CellRect &selected) { return clearInside(m_form.Cells, selected); });
}

void TSelectionTools::selectAll()
{
    m_form.ReadFieldSize();
    select(FieldSelection::wholeField(m_form.CellsPerRow));
}

void TSelectionTools::turn()
{
    changeCells([this](const CellRect &selected) {
        const TurnedRect turned = turnInside(m_form.Cells, selected, m_form.CellsPerRow);
        // Unless it is square, the turned rectangle has other edges: 12 × 7 becomes 7 × 12. The
        // selection follows it, so that a second turn takes the same cells. `selected` refers to a
        // copy held by changeCells and is not affected.
        m_selection = FieldSelection::of(turned.rect);
        return turned.changed;
    });
}

void TSelectionTools::mirror()
{
    changeCells([this](const CellRect &selected) { return mirrorInside(m_form.Cells, selected); });
}

void TSelectionTools::fillAtRandom()
{
    // A text that is no number is refused as one out of range is.
    std::optional<std::int32_t> rate;
    // A failed conversion leaves `rate` empty, which the check below treats like a number out of
    // range.
    try {
        rate = numbers::strToInt(m_form.Edit2->text());
    } catch (const ConversionError &) {
    }
    // Checked before changeCells, so a refused rate alters neither the cells nor the field size; 0
    // and 100 are both accepted.
    if (!rate || *rate < 0 || *rate > 100)
        throw CellwrightError(QStringLiteral("Zufällig füllen: Im 2. Edit (Bevölkerungsrate) muss eine "
                                             "Prozentangabe von 0 bis 100 stehen"));
    changeCells([this, percent = *rate](const CellRect &selected) {
        // The fill's outcome is compared with the cells from before, so that a fill that happens
        // to give the same cells adds no step to the history.
        const Pattern before = cellsIn(m_form.Cells, selected);
        fillInsideAtRandom(m_form.Cells, selected, percent, RandomSource::program());
        return !(cellsIn(m_form.Cells, selected) == before);
    });
}

void TSelectionTools::clearOutsideOfSelection()
{
    changeCells([this](const CellRect &selected) { return clearOutside(m_form.Cells, selected, m_form.CellsPerRow); });
}

void TSelectionTools::saveAsPattern()
{
    m_form.ReadFieldSize();
    const std::optional<CellRect> selected = rect();
    if (!selected)
        return;
    QString filter;
    const QString path = chooseFileToSave(&m_form, QStringLiteral("Auswahl als Muster speichern"),
                                          {patternFileFilter(PatternFormat::Rle), patternFileFilter(PatternFormat::Plaintext)},
                                          QStringLiteral("rle"), &filter);
    // An empty path means that no file was chosen.
    if (path.isEmpty())
        return;
    // completeBaseName drops only the last suffix: "glider.v2.rle" gives the name "glider.v2".
    const PatternSaveDetails details{QFileInfo(path).completeBaseName(), m_form.Edit1->text(),
                                     m_form.GenerationCount, m_form.Rule, m_form.TorusOn};
    // The contents are complete before the file is touched, so an error while they are built
    // leaves an existing file as it was.
    const QByteArray contents = selectionFileContents(formatForSave(filter, path), cellsIn(m_form.Cells, *selected),
                                                      m_form.CellsPerRow, details);
    withFileNamedInErrors(path, [&] { writeFileAtomically(path, contents); });
}

void TSelectionTools::takeAsObject()
{
    m_form.ReadFieldSize();
    const std::optional<CellRect> selected = rect();
    if (!selected)
        return;
    const Pattern live = liveCellsBox(cellsIn(m_form.Cells, *selected));
    // Refused before the panel is asked to add anything, so no empty object appears there.
    if (live.isEmpty())
        throw CellwrightError(QStringLiteral("Die Auswahl enthält keine Lebewesen, die ein Objekt sein könnten"));
    const QString caption = m_form.ObjectPanel->addTakenObject(live);
    m_form.StatusBar1->setPanelText(0, QStringLiteral("Als „%1“ übernommen: %2 × %3 Zellen – ein Klick setzt es, "
                                                      "R dreht, F spiegelt, Esc beendet")
                                           .arg(caption)
                                           .arg(live.width())
                                           .arg(live.height()));
}

void TSelectionTools::paste()
{
    pasteText(QGuiApplication::clipboard()->text(), QStringLiteral("Zwischenablage"));
}

void TSelectionTools::pasteText(const QString &text, const QString &sourceName)
{
    m_form.ReadFieldSize();
    // Read before the panel is touched: text that is refused throws here, and the object chosen so
    // far stays.
    const Pattern pattern = readPastedPattern(text, m_form.CellsPerRow, sourceName);
    m_form.ObjectPanel->takePasted(pattern);
    // Under the pointer when it is over the field, else at the cell cursor.
    const QPoint pointer = m_form.PaintBox1->mapFromGlobal(QCursor::pos());
    std::optional<TCellAddress> cell;
    // This rect() is the paint box's own area in pixels, not the selection's rectangle.
    if (m_form.PaintBox1->rect().contains(pointer) && m_form.CellSize > 0)
        cell = cellUnderPointer(pointer.x(), pointer.y(), m_form.CellSize);
    m_form.ObjectPanel->pointerAt(cell.value_or(m_form.PaintBox1->cursorCell(m_form.CellsPerRow)));
    m_form.StatusBar1->setPanelText(0, openedPatternMessage(sourceName, pattern.name, pattern.width(), pattern.height())
                                           + QStringLiteral(" – Klick oder Return setzt es, R dreht, F spiegelt, "
                                                            "Esc beendet"));
}
