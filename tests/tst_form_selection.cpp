/*
 * Checks in a real window that a rectangle of cells can be marked, copied, cut, changed, pasted,
 * dropped, kept as an object and saved without disturbing other cells. A new window and an empty
 * clipboard come before each test function and data row; field() then sets a known grid, and the
 * helpers key(), drag() and centre() act on the drawing surface. Results are read back from the
 * grid, the status bar, the clipboard or a written file and compared with literal patterns.
 * field() has to come first in a test, because it empties the grid and gives the surface the
 * focus. The last test compares a copied pattern's course with an external Life engine.
 */
#include "app/window/objectpanel.h"
#include "app/window/popupmenu.h"
#include "app/window/selectiontools.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "filedialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "io/patternfile.h"
#include "io/rlefile.h"
#include "modalboxanswerer.h"
#include "patternfiles.h"
#include "sim/field/rectediting.h"
#include "view/largeview.h"
#include "view/paintbox.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// QTest::addColumn and QFETCH carry values in a QVariant, so the types used as table columns have
// to be declared to the meta-type system.
Q_DECLARE_METATYPE(CellRect)
Q_DECLARE_METATYPE(PatternFormat)

namespace {

// Five live cells. The tests that stamp it twice count 10.
const QStringList glider{".O.", "..O", "OOO"};
// Four rows of five columns with nine live cells. No turn or mirroring maps it onto itself, so a
// missing or wrong transformation always shows in the comparison.
const QStringList spaceship{".O..O", "O....", "O...O", "OOOO."};

// Joins rows in the form gridText() returns, so that a pattern and a piece of the grid compare as
// text.
QString rowsText(const QStringList &rows)
{
    return rows.join(QLatin1Char('\n'));
}

} // namespace

// Selecting, copying and pasting in the main window, driven by its keys,
// the pointer and the popup menu's items, through Qt's own clipboard.
class TestFormSelection : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void selectingByPointerAndKeys();
    void clipboardRoundTrip_data();
    void clipboardRoundTrip();
    void copyWithoutSelectionTakesTheWholeField();
    void changesAreOneStepOfTheHistory_data();
    void changesAreOneStepOfTheHistory();
    void randomFillRefusesARateThatIsNoPercentage_data();
    void randomFillRefusesARateThatIsNoPercentage();
    void pasteOfWebTextStampsAsOftenAsWanted();
    void refusedPasteChangesNothing_data();
    void refusedPasteChangesNothing();
    void droppedTextBecomesTheObject();
    void takenObjectsGetButtons();
    void savesTheSelectionAsAPattern_data();
    void savesTheSelectionAsAPattern();
    void frameShowsOnTheFieldAndInTheLargeView();
    void editsKeepTheirOwnClipboardKeys();
    void copiedPatternRunsAsInGolly_data();
    void copiedPatternRunsAsInGolly();

private:
    // An empty n x n field without the environment, drawn, with `rows` at
    // (top, left), and the focus on the surface.
    void field(int n, const QStringList &rows = {}, int top = 1, int left = 1);
    // Sends the key to the surface itself, whichever widget has the focus. The test of the edits'
    // own keys therefore sends its keys to Edit1 directly.
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(form->PaintBox1, Qt::Key(key), modifiers); }
    // The middle of a cell in the surface's pixels. Rows and columns count from 1, and x comes
    // from the column: with cells of 100 pixels, row 5 and column 3 give (250, 450).
    QPoint centre(int row, int column) const
    {
        const int s = int(form->CellSize);
        return {(column - 1) * s + s / 2, (row - 1) * s + s / 2};
    }
    void drag(TCellAddress from, TCellAddress to);
    // Finds a menu item by its object name. The result is null when no action has that name, so
    // check it before use.
    QAction *action(const char *name) const { return form->findChild<QAction *>(QLatin1String(name)); }
    // Takes in rows and columns 0 and n + 1 as well, so a comparison also notices a change in the
    // ring around the field.
    QString fieldText() const { return gridText(form->Cells, 0, 0, form->CellsPerRow + 1, form->CellsPerRow + 1); }

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<ModalBoxAnswerer> watchdog;
};

void TestFormSelection::init()
{
    // The current directory moves into a temporary one, so files written with relative names land
    // there and not in the source or build tree.
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(directory->path()));
    // Stands by for a message box that the test did not expect, which would otherwise block the
    // run. cleanup() requires that its count is still 0.
    watchdog = std::make_unique<ModalBoxAnswerer>(Qt::Key_Escape, 3000);
    form = makeFormAtFullSpeed();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The clipboard outlives the window, so text copied by the test before would still be there
    // without this.
    QGuiApplication::clipboard()->clear();
}

void TestFormSelection::cleanup()
{
    // The window goes while the watchdog still exists, so a box opened on its destruction is
    // counted too. Only after both are gone must no top-level window be left.
    form.reset();
    QCOMPARE(watchdog->count, 0);
    watchdog.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormSelection::field(int n, const QStringList &rows, int top, int left)
{
    // A click toggles, so this expects the box to be checked as it is in a new window. A second
    // call in the same test would switch the environment on again and fail the check below.
    form->CheckBox1->click(); // "Umwelt" off
    QVERIFY(!form->EnvironmentOn);
    form->Edit1->setText(QString::number(n));
    // With a rate of 0 the generated field has no live cells. The 0 stays in the edit afterwards,
    // so a test that needs another rate sets it after this call.
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    // Row r of the list goes to grid row top + r, and an empty string leaves its row blank. With
    // top = 3 the seventh entry, index 6, lands in row 9.
    for (int r = 0; r < rows.size(); ++r)
        placePattern(form->Cells, top + r, left, {qPrintable(rows[r])});
    // The cells were written straight into the grid, so the picture has to be brought up to date
    // by hand.
    form->DrawField();
    form->PaintBox1->setFocus();
    QVERIFY(form->PaintBox1->hasFocus());
}

// Both ends are cells, in either order. The move between press and release is what stretches the
// rectangle to the second cell.
void TestFormSelection::drag(TCellAddress from, TCellAddress to)
{
    QTest::mousePress(form->PaintBox1, Qt::LeftButton, {}, centre(from.row, from.column));
    QTest::mouseMove(form->PaintBox1, centre(to.row, to.column));
    QTest::mouseRelease(form->PaintBox1, Qt::LeftButton, {}, centre(to.row, to.column));
}

void TestFormSelection::selectingByPointerAndKeys()
{
    // 12 live cells on row 3 and 11 on row 9, columns 4 to 15.
    field(30, {"OOOOOOOOOOOO", "", "", "", "", "", "OOOOOOOOOOO."}, 3, 4);
    key(Qt::Key_S);
    QVERIFY(form->ObjectPanel->SelectButton->isChecked());
    QVERIFY(form->ObjectPanel->selecting());

    // A drag up and left marks the same rectangle as down and right.
    drag({9, 15}, {3, 4});
    // The rectangle is written top, left, bottom, right, whichever corner the drag began in.
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{3, 4, 9, 15}));
    // The status bar names the width first: columns 4 to 15 make 12, rows 3 to 9 make 7, and 12 +
    // 11 cells are alive.
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Auswahl 12 × 7, 23 Lebewesen"));
    // The drag edits no cell.
    QCOMPARE(countState(form->Cells, csAlive, 1, 30), 23);
    QVERIFY(form->PaintBox1->description().contains(
        QStringLiteral("Auswahl: Zeilen 3 bis 9, Spalten 4 bis 15, 12 × 7 Kästchen, 23 Lebewesen")));

    // Escape removes the selection first, then ends the mode.
    key(Qt::Key_Escape);
    QCOMPARE(form->Selection->rect(), std::optional<CellRect>());
    QCOMPARE(form->StatusBar1->panelText(0), QString());
    QVERIFY(!form->PaintBox1->description().contains(QStringLiteral("Auswahl")));
    QVERIFY(form->ObjectPanel->selecting());
    key(Qt::Key_Escape);
    QVERIFY(!form->ObjectPanel->selecting());
    QVERIFY(!form->ObjectPanel->SelectButton->isChecked());

    // Ctrl+A: the whole field, in any mode.
    key(Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{1, 1, 30, 30}));
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Auswahl 30 × 30, 23 Lebewesen"));
    // The mode is already off here, so this Escape only removes the selection. The next check
    // relies on there being none.
    key(Qt::Key_Escape);

    // Outside the mode Shift moves the cursor by ten; in it, Shift extends
    // the selection from the cursor's cell by one.
    form->PaintBox1->placeCursor({5, 5});
    key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(form->PaintBox1->cursorCell(30), (TCellAddress{5, 15}));
    QCOMPARE(form->Selection->rect(), std::optional<CellRect>());
    form->PaintBox1->placeCursor({5, 5});
    key(Qt::Key_S);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    // The anchor stays at (5, 5) while two steps right and one down take the other corner to (6,
    // 7).
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{5, 5, 6, 7}));
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    // The moving corner goes from row 6 over 5 to 4 and so passes the anchor in row 5. Top and
    // bottom change places, and the rectangle stays in order.
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{4, 5, 5, 7}));

    // A drag beyond the field's edge selects up to the edge; a smaller
    // field shows what of the selection lies in it.
    const int s = int(form->CellSize);
    QTest::mousePress(form->PaintBox1, Qt::LeftButton, {}, centre(20, 20));
    // The point lies three pixels right of column 30 and ten rows below row 30. Both coordinates
    // are held to 30.
    QTest::mouseMove(form->PaintBox1, QPoint(30 * s + 3, 40 * s));
    QTest::mouseRelease(form->PaintBox1, Qt::LeftButton, {}, QPoint(30 * s + 3, 40 * s));
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{20, 20, 30, 30}));
    form->Edit1->setText(QStringLiteral("25"));
    form->Button4->click();
    // Rows and columns 26 to 30 no longer exist in the field of 25, so the lower right corner is
    // cut back to 25.
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{20, 20, 25, 25}));
}

void TestFormSelection::clipboardRoundTrip_data()
{
    QTest::addColumn<bool>("torus");
    QTest::addColumn<QStringList>("source");
    QTest::addColumn<int>("sourceTop");
    QTest::addColumn<int>("sourceLeft");
    // Often larger than the pattern in it. The header column gives the size of the live cells'
    // box, not of this rectangle: an 8 x 8 selection round a glider is copied as 3 x 3.
    QTest::addColumn<CellRect>("selection");
    // Pressed in this order after pasting. The order matters, since turning and then mirroring
    // differs from mirroring and then turning.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("targetTop");
    QTest::addColumn<int>("targetLeft");
    QTest::addColumn<QString>("header");

    const QList<int> none;
    QTest::newRow("glider elsewhere") << false << glider << 5 << 5 << CellRect{3, 3, 10, 10} << none << 20 << 18
                                      << "x = 3, y = 3, rule = B3/S23";
    QTest::newRow("turned") << false << spaceship << 5 << 5 << CellRect{5, 5, 8, 9} << QList<int>{Qt::Key_R} << 20
                            << 18 << "x = 5, y = 4, rule = B3/S23";
    QTest::newRow("mirrored") << false << spaceship << 5 << 5 << CellRect{4, 4, 9, 10} << QList<int>{Qt::Key_F}
                              << 12 << 20 << "x = 5, y = 4, rule = B3/S23";
    QTest::newRow("turned three times and mirrored")
        << false << spaceship << 5 << 5 << CellRect{5, 5, 8, 9} << QList<int>{Qt::Key_R, Qt::Key_R, Qt::Key_R, Qt::Key_F}
        << 2 << 22 << "x = 5, y = 4, rule = B3/S23";
    QTest::newRow("top-left corner to bottom-right corner")
        << false << spaceship << 1 << 1 << CellRect{1, 1, 4, 5} << none << 27 << 26 << "x = 5, y = 4, rule = B3/S23";
    QTest::newRow("bottom-right corner to top-left corner")
        << false << spaceship << 27 << 26 << CellRect{27, 26, 30, 30} << none << 1 << 1 << "x = 5, y = 4, rule = B3/S23";
    QTest::newRow("on a torus") << true << glider << 28 << 28 << CellRect{25, 25, 30, 30} << QList<int>{Qt::Key_R}
                                << 1 << 1 << "x = 3, y = 3, rule = B3/S23:T30,30";
}

void TestFormSelection::clipboardRoundTrip()
{
    QFETCH(bool, torus);
    QFETCH(QStringList, source);
    QFETCH(int, sourceTop);
    QFETCH(int, sourceLeft);
    QFETCH(CellRect, selection);
    QFETCH(QList<int>, keys);
    QFETCH(int, targetTop);
    QFETCH(int, targetLeft);
    QFETCH(QString, header);

    field(30, source, sourceTop, sourceLeft);
    if (torus)
        form->PopupMenu1->Torus->trigger();
    // Kept as it was before the copy, so that the later comparison shows that copying changes no
    // cell, the ring included.
    const TCellGrid before = form->Cells;
    key(Qt::Key_S);
    drag({std::uint8_t(selection.top), std::uint8_t(selection.left)},
         {std::uint8_t(selection.bottom), std::uint8_t(selection.right)});
    key(Qt::Key_C, Qt::ControlModifier);
    const QString text = QGuiApplication::clipboard()->text();
    // Only the first line is compared as text. The cells below it are checked by reading them
    // back, so the way the lines are broken does not matter.
    QCOMPARE(text.section(QLatin1Char('\n'), 0, 0), header);
    // The program's own reader gives the cells that were copied.
    QCOMPARE(readRle(text.toLatin1(), QStringLiteral("kopiert.rle")).pattern.rows(), source);
    QCOMPARE(fieldText(), gridText(before, 0, 0, 31, 31));

    key(Qt::Key_V, Qt::ControlModifier);
    // Pasting makes the clipboard's pattern the selected object and ends the selecting mode. The
    // press further down would otherwise start a new selection instead of stamping.
    QVERIFY(form->ObjectPanel->selectedObject());
    QVERIFY(!form->ObjectPanel->selecting());
    Pattern expected = Pattern::fromRows(source);
    for (const int k : keys) {
        key(k);
        // The expected cells come from the pattern's own operations, applied in step with the keys
        // sent to the window.
        expected = k == Qt::Key_R ? expected.rotatedClockwise() : expected.mirrored();
    }
    QCOMPARE(form->ObjectPanel->selectedObject()->rows(), expected.rows());
    // A press places the object's middle cell: the box lands at the target.
    pressCell(form->PaintBox1, form->CellSize, targetTop + expected.height() / 2, targetLeft + expected.width() / 2);
    // For the spaceship turned once, 5 rows by 4 columns with target (20, 18), the press goes to
    // (20 + 2, 18 + 2) = (22, 20), and the box fills rows 20 to 24 and columns 18 to 21.
    QCOMPARE(gridText(form->Cells, targetTop, targetLeft, targetTop + expected.height() - 1,
                      targetLeft + expected.width() - 1),
             rowsText(expected.rows()));
    // Counts the whole grid, not just the field. Twice the pattern's live cells means that the
    // source is still there and that nothing was stamped outside the target box; a glider gives
    // 10.
    QCOMPARE(countState(form->Cells, csAlive, TCellGrid::First, TCellGrid::Last),
             2 * Pattern::fromRows(source).liveCells());
}

void TestFormSelection::copyWithoutSelectionTakesTheWholeField()
{
    field(20, glider, 18, 2);
    placePattern(form->Cells, 1, 20, {"O"});
    key(Qt::Key_C, Qt::ControlModifier);
    // The box reaches from the single cell in row 1, column 20 to the glider in rows 18 to 20,
    // columns 2 to 4. That is 19 columns and 20 rows; 18b leads to the single cell, and 17$ jumps
    // from row 1 to row 18.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x = 19, y = 20, rule = B3/S23\n18bo17$bo$2bo$3o!\n"));
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("In der Zwischenablage: 19 × 20 Zellen mit 6 Lebewesen als RLE"));

    // An empty field leaves the clipboard as it was.
    form->Button1->click();
    // The rate edit still holds the 0 from field(), so the click above has emptied the field.
    key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x = 19, y = 20, rule = B3/S23\n18bo17$bo$2bo$3o!\n"));
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Nichts kopiert: Das Feld enthält keine Lebewesen"));
}

void TestFormSelection::changesAreOneStepOfTheHistory_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after");

    // The field: rows 1..6 of a 6 x 6 field; the selection rows and columns 2..4.
    QTest::newRow("Ctrl+X") << "Cut" << patternText({"O....O", "......", "......", "......", "......", "O....O"});
    QTest::newRow("Entf") << "DeleteSelection"
                          << patternText({"O....O", "......", "......", "......", "......", "O....O"});
    // Clockwise, the left column read from the bottom up becomes the top row: dead, alive, alive
    // gives .OO. The cell written as 2 is the middle one and stays in place with its state.
    QTest::newRow("Drehen") << "TurnSelection"
                            << patternText({"O....O", "..OO..", ".O2O..", "...O..", "......", "O....O"});
    // Left and right change places within columns 2 to 4. The 2 is in the middle column and does
    // not move.
    QTest::newRow("Spiegeln") << "MirrorSelection"
                              << patternText({"O....O", ".OOO..", "..2O..", "..O...", "......", "O....O"});
    QTest::newRow("Außen leeren") << "ClearOutsideSelection"
                                  << patternText({"......", ".OOO..", ".O2...", "..O...", "......", "......"});
    // Every cell in the rectangle becomes alive, the one written as 2 too, while the four corner
    // cells outside it stay.
    QTest::newRow("Zufällig füllen") << "FillSelection"
                                     << patternText({"O....O", ".OOO..", ".OOO..", ".OOO..", "......", "O....O"});
}

void TestFormSelection::changesAreOneStepOfTheHistory()
{
    QFETCH(QString, command);
    QFETCH(QString, after);

    field(6, {"O....O", ".OOO..", ".O2...", "..O...", "......", "O....O"});
    // Set only after field(), which writes 0 into the same edit. At 100 the random fill has a
    // single possible result, so it can be compared with a literal.
    form->Edit2->setText(QStringLiteral("100")); // the rate "Zufällig füllen" takes
    const QString start = gridText(form->Cells, 1, 1, 6, 6);
    form->Selection->select(FieldSelection::of(CellRect{2, 2, 4, 4}));

    // The table holds object names, so a renamed action fails at the check for null and is not
    // dereferenced.
    QAction *item = action(qPrintable(command));
    QVERIFY(item);
    QVERIFY(item->isEnabled());
    // Two commands go through their keys and the others through their menu items, so both ways in
    // are covered.
    if (command == QLatin1String("Cut"))
        key(Qt::Key_X, Qt::ControlModifier);
    else if (command == QLatin1String("DeleteSelection"))
        key(Qt::Key_Delete);
    else
        item->trigger();
    QCOMPARE(gridText(form->Cells, 1, 1, 6, 6), after);
    // The cell written as 2 is copied as dead, which is why the second row is a single o.
    if (command == QLatin1String("Cut"))
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("x = 3, y = 3, rule = B3/S23\n3o$o$bo!\n"));

    // A single Ctrl+Z has to bring back the whole start field and a single Ctrl+Y the whole
    // change. A command recorded cell by cell would fail here.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(gridText(form->Cells, 1, 1, 6, 6), start);
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(gridText(form->Cells, 1, 1, 6, 6), after);

    // Without a selection the selection's own commands are disabled.
    form->Selection->select(std::nullopt);
    if (command != QLatin1String("Cut"))
        QVERIFY(!item->isEnabled());
}

void TestFormSelection::randomFillRefusesARateThatIsNoPercentage_data()
{
    QTest::addColumn<QString>("rate");
    QTest::newRow("above 100") << "101";
    QTest::newRow("negative") << "-1";
    QTest::newRow("no number") << "neu"; // the edit holds three characters
}

void TestFormSelection::randomFillRefusesARateThatIsNoPercentage()
{
    QFETCH(QString, rate);
    field(10, glider, 2, 2);
    const TCellGrid before = form->Cells;
    // Comes after field(), which needs 0 in this edit to make its empty field.
    form->Edit2->setText(rate);
    form->Selection->select(FieldSelection::of(CellRect{1, 1, 5, 5}));
    // Has to exist before the command is triggered, because the message box keeps that call from
    // returning until it is answered.
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    form->PopupMenu1->FillSelection->trigger();
    QCOMPARE(answerer.count, 1);
    QVERIFY2(answerer.text.startsWith(QStringLiteral("Zufällig füllen: Im 2. Edit (Bevölkerungsrate) muss eine "
                                                     "Prozentangabe von 0 bis 100 stehen")),
             qPrintable(answerer.text));
    QCOMPARE(fieldText(), gridText(before, 0, 0, 11, 11));
    // The refused text stays in the edit as typed, so the user can correct it.
    QCOMPARE(form->Edit2->text(), rate);
}

void TestFormSelection::pasteOfWebTextStampsAsOftenAsWanted()
{
    field(30);
    // Indented lines, CRLF ends and comment lines, as text copied from a page may have them. The
    // line break also splits a run's neighbours: 2b ends one line and its o begins the next.
    QGuiApplication::clipboard()->setText(
        QStringLiteral("  #N Glider\r\n  #O Richard K. Guy\r\n  #C The smallest, most common spaceship.\r\n"
                       "  x = 3, y = 3, rule = B3/S23\r\n  bo$2b\r\n  o$3o!\r\n"));
    form->PaintBox1->placeCursor({10, 10});
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(form->ObjectPanel->selectedObject()->rows(), glider);
    QVERIFY(form->StatusBar1->panelText(0).startsWith(QStringLiteral("Zwischenablage: Glider, 3 × 3 Zellen")));
    // Return stamps the object round the cursor's cell and keeps it selected, so the second Return
    // needs no new paste. With the cursor at (10, 10) the 3 x 3 box covers 9 to 11.
    key(Qt::Key_Return);
    form->PaintBox1->placeCursor({20, 5});
    key(Qt::Key_Return);
    QCOMPARE(gridText(form->Cells, 9, 9, 11, 11), rowsText(glider));
    QCOMPARE(gridText(form->Cells, 19, 4, 21, 6), rowsText(glider));
    QCOMPARE(countState(form->Cells, csAlive, 1, 30), 10);
    key(Qt::Key_Escape);
    QVERIFY(!form->ObjectPanel->selectedObject());
}

void TestFormSelection::refusedPasteChangesNothing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    // The run o23bo is 1 + 23 + 1 = 25 cells wide, five more than the field.
    QTest::newRow("larger than the field") << QStringLiteral("x = 25, y = 1\no23bo!")
                                           << "Zwischenablage: Das Muster ist 25 × 1 Zellen groß; das Feld hat nur 20 × 20 "
                                              "Zellen";
    QTest::newRow("no pattern") << QStringLiteral("Hallo Welt")
                                << "Zwischenablage: Der Text ist kein Muster, das Cellwright lesen kann (RLE, "
                                   "Plaintext, Life 1.05/1.06).";
    // The column counts from 1 and points at the start of the rule's name: the text up to and
    // including "rule = " has 21 characters.
    QTest::newRow("unknown rule family") << QStringLiteral("x = 3, y = 3, rule = B3/S23/C4\nbo$2bo$3o!")
                                         << "Zwischenablage, Zeile 1, Spalte 22: Regeln der Art 'Generations' kann "
                                            "Cellwright nicht rechnen";
}

void TestFormSelection::refusedPasteChangesNothing()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    field(20, glider, 5, 5);
    const TCellGrid before = form->Cells;
    QGuiApplication::clipboard()->setText(text);
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(answerer.count, 1);
    // Only the beginning is compared; more text may follow it in the box.
    QVERIFY2(answerer.text.startsWith(message), qPrintable(answerer.text));
    QVERIFY(!form->ObjectPanel->selectedObject());
    QCOMPARE(fieldText(), gridText(before, 0, 0, 21, 21));
}

void TestFormSelection::droppedTextBecomesTheObject()
{
    field(30);
    // Drag events keep just a pointer to the data, so it has to outlive both of them.
    auto data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("!Name: Glider\n.O.\n..O\nOOO\n"));
    // The events are sent to the window, so the position is converted from the surface's
    // coordinates to the window's.
    const QPoint where = form->PaintBox1->mapTo(form.get(), centre(10, 10));
    QDragEnterEvent enter(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(form->ObjectPanel->selectedObject()->rows(), glider);
    // The drop only selects the object. No cell is set before a press or Return places it.
    QCOMPARE(countState(form->Cells, csAlive, 1, 30), 0);

    // A link's address is no pattern text: not taken.
    auto link = std::make_unique<QMimeData>();
    // QMimeData answers hasText() with true for URLs as well, so the presence of text alone does
    // not tell a pattern from a link.
    link->setUrls({QUrl(QStringLiteral("https://conwaylife.com/wiki/Glider"))});
    QDragEnterEvent linkEnter(where, Qt::CopyAction, link.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &linkEnter);
    QVERIFY(!linkEnter.isAccepted());
}

void TestFormSelection::takenObjectsGetButtons()
{
    field(30, glider, 5, 5);
    form->Selection->select(FieldSelection::of(CellRect{4, 4, 8, 8}));
    form->PopupMenu1->TakeSelectionAsObject->trigger();
    QCOMPARE(form->ObjectPanel->TakenObjectButtons.size(), std::size_t(1));
    QPushButton *taken = form->ObjectPanel->TakenObjectButtons[0];
    QCOMPARE(taken->text(), QStringLiteral("Objekt 1"));
    QVERIFY(taken->isVisible());
    QVERIFY(taken->isChecked());
    QVERIFY(form->Panel4->rect().contains(taken->geometry()));
    // The selection is 5 x 5, but the object is cut down to the live cells' box, as with a copy.
    QCOMPARE(form->ObjectPanel->selectedObject()->rows(), glider);
    pressCell(form->PaintBox1, form->CellSize, 21, 21);
    QCOMPARE(gridText(form->Cells, 20, 20, 22, 22), rowsText(glider));

    // A click on another object and back on it selects it again.
    form->ObjectPanel->ObjectButtons[0]->click();
    QVERIFY(!taken->isChecked());
    taken->click();
    QCOMPARE(form->ObjectPanel->selectedObject()->rows(), glider);

    // Three places; the fourth takes the place of the oldest.
    for (int i = 0; i < 3; ++i)
        form->PopupMenu1->TakeSelectionAsObject->trigger();
    QCOMPARE(form->ObjectPanel->TakenObjectButtons.size(), std::size_t(3));
    // The first take and the three in the loop make four. The oldest button is reused and
    // relabelled, so the pointer from the beginning is still valid and now shows the fourth
    // object.
    QCOMPARE(taken->text(), QStringLiteral("Objekt 4"));
    for (const QPushButton *button : form->ObjectPanel->TakenObjectButtons)
        QVERIFY(form->Panel4->rect().contains(button->geometry()));
}

void TestFormSelection::savesTheSelectionAsAPattern_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<PatternFormat>("format");

    QTest::newRow("RLE") << "auswahl.rle" << PatternFormat::Rle;
    QTest::newRow("plaintext") << "auswahl.cells" << PatternFormat::Plaintext;
}

void TestFormSelection::savesTheSelectionAsAPattern()
{
    QFETCH(QString, name);
    QFETCH(PatternFormat, format);
    field(30, glider, 5, 5);
    // One empty row or column above, below and left of the glider and two on the right, so each
    // margin can be told apart in the file.
    form->Selection->select(FieldSelection::of(CellRect{4, 4, 8, 9}));
    const QString path = directory->filePath(name);
    // Like the message box answerer, it has to be ready before the menu item opens the dialog.
    FileDialogAnswerer answerer(path);
    form->PopupMenu1->SaveSelection->trigger();
    QCOMPARE(answerer.caption, QStringLiteral("Auswahl als Muster speichern"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const PatternFileContents read = readPatternFile(file.readAll(), name);
    QCOMPARE(read.format, format);
    // The selection's box, its empty margins included.
    QCOMPARE(read.pattern.pattern.rows(),
             QStringList({"......", "..O...", "...O..", ".OOO..", "......"}));
}

void TestFormSelection::frameShowsOnTheFieldAndInTheLargeView()
{
    field(30);
    form->PopupMenu1->OpenLargeView->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(form->LargeView));
    // Renders one pixel of the widget as it appears, with what is drawn over the cells. Cell (10,
    // 10) lies well inside the selection, so the test asks for a change within the rectangle and
    // not just along its border.
    const auto shownOnField = [this] {
        return form->PaintBox1->grab(QRect(centre(10, 10), QSize(1, 1))).toImage().pixel(0, 0);
    };
    const auto shownInLargeView = [this] {
        TPaintBox *view = form->LargeView->Field;
        const QRectF area = form->LargeView->fieldArea();
        // The middle of the tenth of 30 cells lies 9.5 cell widths from the edge. It is worked out
        // in fractions because this view's cell size differs from the main window's.
        const QPoint cell = (QPointF(area.width() * 9.5 / 30, area.height() * 9.5 / 30)).toPoint();
        return view->grab(QRect(cell, QSize(1, 1))).toImage().pixel(0, 0);
    };
    const QRgb fieldBefore = shownOnField();
    const QRgb largeBefore = shownInLargeView();
    form->Selection->select(FieldSelection::of(CellRect{5, 5, 15, 15}));
    QVERIFY(shownOnField() != fieldBefore);
    QVERIFY(shownInLargeView() != largeBefore);
    form->Selection->select(std::nullopt);
    // The exact old colours have to return, so no trace of the mark may stay in either picture.
    QCOMPARE(shownOnField(), fieldBefore);
    QCOMPARE(shownInLargeView(), largeBefore);
    form->LargeView->close();
}

void TestFormSelection::editsKeepTheirOwnClipboardKeys()
{
    field(20, glider, 5, 5);
    form->Selection->select(FieldSelection::of(CellRect{4, 4, 8, 8}));
    const TCellGrid before = form->Cells;
    form->Edit1->setFocus();
    form->Edit1->setText(QStringLiteral("120"));
    // setText() leaves the cursor at the end. From the front, the delete key takes the 1 and turns
    // 120 into 20.
    form->Edit1->home(false);
    // Entf, Ctrl+A and Ctrl+C work on the edit's text, not on the field.
    // With the text the window system gives Entf.
    QTest::sendKeyEvent(QTest::Click, form->Edit1, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    QCOMPARE(form->Edit1->text(), QStringLiteral("20"));
    QTest::keyClick(form->Edit1, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(form->Edit1->selectedText(), QStringLiteral("20"));
    QTest::keyClick(form->Edit1, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("20"));
    // Had the keys reached the field, Ctrl+A would have widened this to the whole 20 x 20 field
    // and the delete key would have killed the glider.
    QCOMPARE(form->Selection->rect(), std::optional(CellRect{4, 4, 8, 8}));
    QCOMPARE(fieldText(), gridText(before, 0, 0, 21, 21));
    // S is no letter of a number either: it is not typed there.
    QTest::keyClick(form->Edit1, Qt::Key_S);
    // The whole text is still selected after Ctrl+A, so a letter that was let through would have
    // replaced it.
    QCOMPARE(form->Edit1->text(), QStringLiteral("20"));
}

void TestFormSelection::copiedPatternRunsAsInGolly_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("torus");
    QTest::addColumn<int>("soupSize");
    QTest::addColumn<int>("seed");

    // A soup in the middle of the largest field, whose generations stay
    // clear of its edges: the same as on Golly's unbounded plane.
    QTest::newRow("bounded field") << 100 << false << 12 << 5;
    // The copy names the torus; Golly runs on the same one.
    QTest::newRow("torus") << 30 << true << 10 << 6;
}

void TestFormSelection::copiedPatternRunsAsInGolly()
{
    QFETCH(int, n);
    QFETCH(bool, torus);
    QFETCH(int, soupSize);
    QFETCH(int, seed);
    // Golly's command-line engine, from Debian's package "golly", checks the
    // copy only; the program does not need it.
    const QString bgolly =
        QStandardPaths::findExecutable(QStringLiteral("bgolly"), {QStringLiteral("/usr/games"), QStringLiteral("/usr/bin")});
    if (bgolly.isEmpty())
        QSKIP("bgolly is not installed (Debian package golly); the check against Golly is skipped");

    field(n);
    if (torus)
        form->PopupMenu1->Torus->trigger();
    // The same seed gives the same soup in each run, so a failure can be repeated.
    const Pattern soup = randomField(soupSize, std::uint32_t(seed), false);
    // Used for rows and columns alike, as field and soup are square. With n = 100 and a soup of 12
    // this is 44 + 1 = 45, and the soup covers 45 to 56.
    const int top = (n - soupSize) / 2 + 1;
    for (int r = 0; r < soupSize; ++r) {
        for (int c = 0; c < soupSize; ++c)
            form->Cells.at(top + r, top + c) = soup.at(r, c);
    }
    form->DrawField();
    form->Selection->select(FieldSelection::of(CellRect{top, top, top + soupSize - 1, top + soupSize - 1}));
    // Copied at generation 0, before the steps below. Both programs have to start from the same
    // cells.
    key(Qt::Key_C, Qt::ControlModifier);
    const QString copied = directory->filePath(QStringLiteral("kopiert.rle"));
    const QString run = directory->filePath(QStringLiteral("golly.rle"));
    {
        // The block ends the file's life here, which writes its buffer to disk before the other
        // process opens it.
        QFile file(copied);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QGuiApplication::clipboard()->text().toLatin1());
    }
    QProcess golly;
    // The 100 after -m is the number of generations and has to match the loop below; -o names the
    // file for the result.
    golly.start(bgolly, {QStringLiteral("-q"), QStringLiteral("-q"), QStringLiteral("-m"), QStringLiteral("100"),
                         QStringLiteral("-o"), run, copied});
    QVERIFY(golly.waitForFinished(30000));
    QCOMPARE(golly.exitCode(), 0);

    for (int g = 0; g < 100; ++g)
        form->SingleStepClick();
    QCOMPARE(form->GenerationCount, 100);
    QFile file(run);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Both results are cut down to their live cells' box, since the two programs may leave
    // different empty margins.
    const Pattern theirs = liveCellsBox(readRle(file.readAll(), run).pattern);
    const Pattern ours = liveCellsBox(cellsIn(form->Cells, CellRect{1, 1, n, n}));
    // Two patterns that had died out would compare equal and prove nothing.
    QVERIFY(!ours.isEmpty());
    if (!torus) {
        // For n = 100 this counts rows and columns 3 to 98. If it equals the full count, the two
        // outermost lines on every side are empty.
        QVERIFY2(liveCellsIn(form->Cells, CellRect{3, 3, n - 2, n - 2}) == ours.liveCells(),
                 "the soup stays clear of the field's edges");
        QCOMPARE(ours.rows(), theirs.rows());
        return;
    }
    // On the torus the two programs may place the field differently: the
    // same cells, shifted round the torus.
    bool same = false;
    // Tries every shift, at most 30 x 30 = 900 here, and stops at the first that fits.
    for (int dr = 0; dr < n && !same; ++dr) {
        for (int dc = 0; dc < n && !same; ++dc) {
            // The loops below compare only the cells of the other program's box. Equal live counts
            // make sure that none of ours lies outside it.
            same = ours.liveCells() == theirs.liveCells();
            for (int r = 0; r < theirs.height() && same; ++r) {
                for (int c = 0; c < theirs.width() && same; ++c) {
                    // The remainder wraps round the edge before 1 is added for the grid's
                    // counting: with n = 30, r = 3 and dr = 28 the row is 31 % 30 + 1 = 2.
                    const bool alive = form->Cells.at((r + dr) % n + 1, (c + dc) % n + 1) == csAlive;
                    same = alive == (theirs.at(r, c) == csAlive);
                }
            }
        }
    }
    QVERIFY2(same, qPrintable(QStringLiteral("Golly:\n%1\nCellwright:\n%2")
                                  .arg(theirs.rows().join(QLatin1Char('\n')), ours.rows().join(QLatin1Char('\n')))));
}

QTEST_MAIN(TestFormSelection)
#include "tst_form_selection.moc"
