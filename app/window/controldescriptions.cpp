/*
 * Gives the main window's controls and the large view's field the texts that a screen reader
 * speaks. Most are fixed and set once by describeControls(). The field's description is handed
 * over as a callback instead, and a colour box's name is set by nameColourBox(), since both depend
 * on what is shown at the time.
 */
#include "app/window/controldescriptions.h"

#include "app/window/colourbox.h"
#include "app/window/fieldlife.h"
#include "app/window/selectiontools.h"
#include "app/window/tform1.h"
#include "sim/field/population.h"
#include "view/accessibleviews.h"
#include "view/colournames.h"
#include "view/gauge.h"
#include "view/largeview.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAccessible>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace {

// The label's text and the edit's status tip are copied, so both must be set before this runs; a
// later change of either does not reach the accessible texts.
void nameEdit(QLineEdit *edit, QLabel *label)
{
    label->setBuddy(edit);
    edit->setAccessibleName(label->text());
    edit->setAccessibleDescription(edit->statusTip());
}

// The label beside each colour box, by the box's Tag.
QLabel *labelOfColourBox(const TForm1 &form, int tag)
{
    QLabel *const labels[] = {form.Label15, form.Label10, form.Label9, form.Label11, form.Label12, form.Label13};
    // Tags run from 1 to 6 and are not checked: tag 1 gives index 0, Label15, and tag 6 gives
    // index 5, Label13. A new box needs an entry here at its tag's place.
    return labels[tag - 1];
}

// What a cell holds, as the cursor's read-out says it.
QString cellStateText(std::uint8_t state)
{
    switch (state) {
    case csAlive:
        return QStringLiteral("lebt");
    case csOil:
        return QStringLiteral("Ölvorkommen");
    case csTornado:
        return QStringLiteral("Tornado");
    case csMeltdown:
        return QStringLiteral("GAU");
    default:
        return QStringLiteral("leer");
    }
}

// The field shown on `surface` as a screen reader describes it: while the
// surface shows its cursor, the cursor's cell first ("Zeile 12, Spalte 30:
// lebt"), so that every move of it is announced.
QString fieldDescription(const TForm1 &form, const TPaintBox &surface)
{
    const int n = form.CellsPerRow;
    // Before the first field there is neither a population to count nor a cell for the cursor.
    if (n == 0)
        return QStringLiteral("Noch kein Feld");
    // One arg(n) fills both %1 markers, and the next calls take the lowest marker left: n 60,
    // generation 12 and 340 live cells give "60 × 60 Kästchen, 12. Generation, 340 Lebewesen".
    QString field = QStringLiteral("%1 × %1 Kästchen, %2. Generation, %3 Lebewesen")
                        .arg(n)
                        .arg(form.GenerationCount)
                        .arg(countPopulation(form.Cells, n).live);
    if (const QString selection = form.Selection->description(); !selection.isEmpty())
        field += QStringLiteral(" – ") + selection;
    if (!surface.cursorShown())
        return field;
    const TCellAddress cell = surface.cursorCell(n);
    // Row and column fill %1 and %2; the last call puts both texts in together, so that a percent
    // sign in the field's text could not be taken for a marker.
    return QStringLiteral("Zeile %1, Spalte %2: %3 – %4")
        .arg(cell.row)
        .arg(cell.column)
        .arg(cellStateText(form.Cells.at(cell.row, cell.column)), field);
}

} // namespace

void installAccessibleInterfaces()
{
    // The initialiser of a function's static variable runs on the first call only, which is what
    // keeps the factories from being installed twice.
    static const bool installed = [] {
        QAccessible::installFactory(accessibleColourBox);
        QAccessible::installFactory(accessibleView);
        return true;
    }();
    Q_UNUSED(installed);
}

void nameColourBox(const TForm1 &form, TColourBox *box, TColor colour)
{
    // The colour is part of the name as text, so this has to be called again whenever the box's
    // colour changes.
    box->setAccessibleName(QStringLiteral("%1: %2").arg(labelOfColourBox(form, box->Tag)->text(), colourName(colour)));
}

void describeControls(TForm1 &form)
{
    // The panels, by what their first lines ask for.
    form.Panel1->setAccessibleName(QStringLiteral("Anfangswerte"));
    form.Panel2->setAccessibleName(QStringLiteral("Optionen"));
    form.Panel3->setAccessibleName(QStringLiteral("Farben"));
    form.Panel4->setAccessibleName(QStringLiteral("Objekte"));
    nameEdit(form.Edit1, form.Label3);
    nameEdit(form.Edit2, form.Label1);
    nameEdit(form.Edit3, form.Label5);
    nameEdit(form.Edit4, form.Label7);
    // Only the buddy and the description are set here; the box's name waits for nameColourBox(),
    // which knows the colour.
    for (TColourBox *box : {form.EditFarbe1, form.EditFarbe2, form.EditFarbe3, form.EditFarbe4, form.EditFarbe5,
                            form.EditFarbe6}) {
        labelOfColourBox(form, box->Tag)->setBuddy(box);
        box->setAccessibleDescription(QStringLiteral("Öffnet die Farbauswahl."));
    }
    form.Label2->setAccessibleDescription(QStringLiteral("Generationen seit dem letzten neuen Feld"));
    form.Label6->setAccessibleDescription(QStringLiteral("Anteil der Lebewesen an den Kästchen des Feldes"));
    form.Gauge1->setAccessibleName(QStringLiteral("Bevölkerung"));
    form.Gauge1->setAccessibleDescription(QStringLiteral("Anteil der Lebewesen in Prozent"));
    // FieldLife is followed without a check here, so it must exist before the controls are
    // described.
    form.FieldLife->EndStateLabel->setAccessibleDescription(QStringLiteral("Endzustand des Feldes, sobald er erkannt ist"));
    form.FieldLife->Chart->setAccessibleName(QStringLiteral("Bevölkerungsverlauf"));
    form.FieldLife->Chart->setAccessibleDescription(
        QStringLiteral("Lebewesen und Hindernisse der letzten Generationen"));
    form.PaintBox1->setAccessibleName(QStringLiteral("Spielfeld"));
    form.PaintBox1->setDescription([&form] { return fieldDescription(form, *form.PaintBox1); });
}

void describeLargeView(const TForm1 &form, TLargeView &view)
{
    view.Field->setAccessibleName(QStringLiteral("Spielfeld der Großansicht"));
    view.Field->setDescription([&form, &view] { return fieldDescription(form, *view.Field); });
}
