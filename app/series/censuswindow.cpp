/*
 * Turns a census into German sentences and a list of objects, and tells which cells of the marked
 * object are to be outlined on the field. showCensus() stores the census with a copy of the field
 * and its size; followField() and markedCells() compare later fields with that copy. A change of
 * the list's current row, whether by a click, the buttons or mark(), runs through one connection
 * that refreshes the position line and emits markChanged(). Recounting is only requested by
 * signal: the receiver has to count and call showCensus() again.
 */
#include "app/series/censuswindow.h"

#include "sim/field/numbers.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstring>

namespace {

// "stabil", "periodisch mit Periode 2".
QString endText(const EndState &state)
{
    if (state.kind == EndStateKind::Periodic)
        return QStringLiteral("periodisch mit Periode %1").arg(state.period);
    // Whatever is not Periodic ends up here, so summaryText() deals with None and Extinct before
    // it calls this.
    return QStringLiteral("stabil");
}

// The order of the tests matters: None has no end state to describe and leaves first, then comes a
// state still ahead, and only what remains is described as the field is now.
QString summaryText(const FieldCensus &census)
{
    const QString objects = census.census ? censusText(census.census->tally()) : QString();
    if (census.endState.kind == EndStateKind::None)
        return QStringLiteral("Das Feld hat noch keinen Endzustand erreicht, auch nicht in %1 weiteren "
                              "Generationen.")
            .arg(numbers::formatCount(TCensusWindow::LookAhead));
    if (census.generationsAhead > 0) {
        const QString generations = census.generationsAhead == 1
                                        ? QStringLiteral("1 Generation")
                                        : QStringLiteral("%1 Generationen").arg(numbers::formatCount(census.generationsAhead));
        // The texts go into one arg() call, which fills all places in a single pass; a percent
        // sign inside an inserted text is not taken for another place.
        const QString ahead = census.endState.kind == EndStateKind::Extinct
                                  ? QStringLiteral("stirbt es nach %1 aus.").arg(generations)
                                  : QStringLiteral("ist es nach %1 %2: %3.")
                                        .arg(generations, endText(census.endState), objects);
        return QStringLiteral("Das Feld hat noch keinen Endzustand erreicht. Läuft es weiter, ") + ahead;
    }
    if (census.endState.kind == EndStateKind::Extinct)
        return QStringLiteral("Auf dem Feld lebt nichts: keine Objekte.");
    return QStringLiteral("Das Feld ist %1: %2.").arg(endText(census.endState), objects);
}

// Needs an object with at least one cell, since front() is not defined for an empty list. The
// position given is that of the first cell stored, not a corner or centre worked out from all
// cells.
QString objectText(const CensusObject &object)
{
    const CensusCell &first = object.cells.front();
    return QStringLiteral("%1 (%2 Zellen), Zeile %3, Spalte %4")
        .arg(censusKindName(object.kind))
        .arg(object.cells.size())
        .arg(first.row)
        .arg(first.column);
}

} // namespace

TCensusWindow::TCensusWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("CensusWindow"));
    setWindowTitle(QStringLiteral("Objekte zählen"));
    // F1 here opens the help on this page.
    setProperty("helpPage", QStringLiteral("objekte-zaehlen.html"));
    resize(380, 360);

    auto *layout = new QVBoxLayout(this);
    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setWordWrap(true);
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(Summary);

    EarlierField = new QLabel(QStringLiteral("Diese Zählung gilt einem früheren Feld: Das Feld hat sich seither "
                                             "geändert. „Neu zählen“ zählt das Feld, wie es jetzt ist."),
                              this);
    EarlierField->setObjectName(QStringLiteral("EarlierField"));
    EarlierField->setWordWrap(true);
    EarlierField->setFrameStyle(QFrame::Box);
    EarlierField->hide();
    layout->addWidget(EarlierField);

    Objects = new QListWidget(this);
    Objects->setObjectName(QStringLiteral("Objects"));
    Objects->setAccessibleName(QStringLiteral("Objekte des Feldes"));
    Objects->setAccessibleDescription(QStringLiteral("Das gewählte Objekt ist auf dem Feld umrandet."));
    layout->addWidget(Objects, 1);

    Position = new QLabel(this);
    Position->setObjectName(QStringLiteral("Position"));
    Position->setWordWrap(true);
    layout->addWidget(Position);

    Previous = new QPushButton(QStringLiteral("&Vorheriges"), this);
    Previous->setObjectName(QStringLiteral("Previous"));
    Next = new QPushButton(QStringLiteral("&Nächstes Objekt"), this);
    Next->setObjectName(QStringLiteral("Next"));
    Recount = new QPushButton(QStringLiteral("Neu &zählen"), this);
    Recount->setObjectName(QStringLiteral("Recount"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Previous);
    buttons->addWidget(Next);
    buttons->addStretch();
    buttons->addWidget(Recount);
    layout->addLayout(buttons);

    connect(Previous, &QPushButton::clicked, this, [this] { mark(markedIndex() - 1); });
    connect(Next, &QPushButton::clicked, this, [this] { mark(markedIndex() + 1); });
    connect(Recount, &QPushButton::clicked, this, &TCensusWindow::recountRequested);
    connect(Objects, &QListWidget::currentRowChanged, this, [this] {
        showPosition();
        emit markChanged();
    });
    // With no rows yet the index is -1 and the count 0, so this disables both „Vorheriges“ and
    // „Nächstes Objekt“ until a census is shown.
    showPosition();
}

// The members are set before the list is touched, because mark() below leads to showPosition() and
// markChanged(), whose receivers may ask for markedCells() at once.
void TCensusWindow::showCensus(const FieldCensus &census, const TCellGrid &field, int cellsPerRow)
{
    m_census = census;
    m_field = field;
    m_cellsPerRow = cellsPerRow;
    m_countsTheField = true;
    EarlierField->hide();
    Summary->setText(summaryText(census));
    {
        // Clearing a list with a current row would signal a change while the old rows no longer
        // belong to the new census.
        const QSignalBlocker quiet(Objects);
        Objects->clear();
        // Rows are added in the order of the census's objects, so a row number is also an index
        // into them; markedCells() relies on this.
        if (census.isSettledNow() && census.census) {
            for (const CensusObject &object : census.census->objects)
                Objects->addItem(objectText(object));
        }
    }
    Objects->setEnabled(Objects->count() > 0);
    mark(Objects->count() > 0 ? 0 : -1);
    // If the current row is -1 before and after, mark() changes nothing and no signal comes. The
    // refresh and markChanged() are therefore done here in any case.
    showPosition();
    emit markChanged();
}

// Works in both directions: a field that becomes equal to the counted one again brings the marking
// back, on the row still current. Calls that change nothing return early, so it can be called
// often without extra signals.
void TCensusWindow::followField(const TCellGrid &field, int cellsPerRow)
{
    // Compares the whole grid object byte by byte, and the size on its own, as the same bytes may
    // belong to a field of another size.
    const bool counted = cellsPerRow == m_cellsPerRow && std::memcmp(&field, &m_field, sizeof field) == 0;
    if (counted == m_countsTheField)
        return;
    m_countsTheField = counted;
    EarlierField->setVisible(!counted);
    Objects->setEnabled(counted && Objects->count() > 0);
    showPosition();
    emit markChanged();
}

int TCensusWindow::markedIndex() const
{
    return Objects->currentRow();
}

// Takes -1 for no object; other values outside the list are ignored. With 5 objects, 4 is the last
// index accepted and 5 leaves the marking as it is.
void TCensusWindow::mark(int index)
{
    if (index < -1 || index >= Objects->count())
        return;
    Objects->setCurrentRow(index);
}

void TCensusWindow::showPosition()
{
    const int count = Objects->count();
    const int index = markedIndex();
    Previous->setEnabled(m_countsTheField && index > 0);
    // With 3 objects, index 2 gives 3 < 3 and disables the button; with none marked, -1 + 1 = 0
    // leads to the first object.
    Next->setEnabled(m_countsTheField && index + 1 < count);
    if (!m_countsTheField)
        Position->setText(count > 0 ? QStringLiteral("Kein Objekt ist umrandet.") : QString());
    else if (count == 0)
        Position->setText(m_census.census && !m_census.isSettledNow()
                              ? QStringLiteral("Markieren lassen sich die Objekte, sobald das Feld seinen "
                                               "Endzustand erreicht hat.")
                              : QString());
    else if (index < 0)
        Position->setText(QStringLiteral("%1 Objekte").arg(count));
    else
        Position->setText(QStringLiteral("Objekt %1 von %2 ist auf dem Feld umrandet.").arg(index + 1).arg(count));
}

// Checks the field passed in again instead of relying on followField() having seen it, so a caller
// ahead of that call gets no cells of an outdated census. A hidden window marks nothing either.
std::vector<QPoint> TCensusWindow::markedCells(const TCellGrid &field, int cellsPerRow) const
{
    const int index = markedIndex();
    if (index < 0 || !m_census.census || !isVisible() || !m_countsTheField || cellsPerRow != m_cellsPerRow
        || std::memcmp(&field, &m_field, sizeof field) != 0)
        return {};
    std::vector<QPoint> cells;
    for (const CensusCell &cell : m_census.census->objects[std::size_t(index)].cells)
        cells.emplace_back(cell.column, cell.row);
    return cells;
}
