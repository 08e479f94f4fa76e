/*
 * Drives the large view with simulated keys, clicks and menu actions and checks that it mirrors,
 * edits and runs the main window's field. A test draws a field with emptyField, may write patterns
 * straight into the form's Cells, and then opens the view through openLargeView, whose result has
 * to be checked because it is null when the window did not become active. Pixel checks go through
 * middleOf, which turns a cell into a point of the view, and compare a grab of the view with the
 * colours of the cell states. Form and view live on one thread, and a call that starts a run
 * returns when the run has ended, so whatever shall stop it must be arranged beforehand.
 */
#include "app/window/objectpanel.h"
#include "app/window/popupmenu.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "gridtext.h"
#include "view/colours.h"
#include "view/contrast.h"
#include "view/largeview.h"
#include "view/paintbox.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QPaintEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// Counts the repaints of an area of a widget (those of a label over it
// do not count).
class PaintCounter : public QObject
{
public:
    // Watching through an event filter needs no change to the widget. Qt drops the filter when the
    // counter is destroyed, so a counter may be a local variable of a test.
    PaintCounter(QWidget *widget, QRect area) : m_area(area) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The type is checked first because the cast is valid for paint events alone. intersects
        // gives a bool, so one paint event adds 0 or 1, however large its area.
        if (event->type() == QEvent::Paint)
            count += static_cast<QPaintEvent *>(event)->rect().intersects(m_area);
        // False passes the event on. With true the widget would not get its paint event, and the
        // counter would change what it measures.
        return false;
    }

private:
    QRect m_area;
};

} // namespace

// "Großansicht": the field in a window of its own, following the main
// window's field, editing it and running it by its keys.
class TestFormLargeView : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and again for each data row, so no
    // row sees the cells, options or windows of the one before.
    void init();
    void cleanup();

    void opensByF11AndTheMenu();
    void followsARun();
    void pressChangesTheRightCell_data();
    void pressChangesTheRightCell();
    void pressesOffTheFieldChangeNothing();
    void spaceStartsAndStopsARun();
    void keysOfTheFieldWorkThere();
    void escapeLeavesFullScreenThenCloses();
    void closingLeavesTheMainWindowAsItWas();
    void fieldIsReadLikeTheMainField();
    void projectorColours_data();
    void projectorColours();

private:
    // An empty n x n field without the environment, drawn.
    void emptyField(int n);
    TLargeView *openLargeView();
    // Finds the read-out by its object name, so the view must have been opened before.
    QString largeText(const char *name) const { return form->LargeView->findChild<QLabel *>(QLatin1String(name))->text(); }
    // The middle of field cell (row, column) in the large view.
    QPoint middleOf(int row, int column) const
    {
        // Rows and columns count from 1, hence the half subtracted: with cells of 40 pixels,
        // column 3 has its middle 2.5 * 40 = 100 pixels from the left edge of the area. The area
        // is read anew at each call, so the result stays right after a resize. The point is in
        // logical pixels; a grabbed image needs it times the device pixel ratio.
        const QRectF area = form->LargeView->fieldArea();
        const qreal s = area.width() / form->CellsPerRow;
        return (area.topLeft() + QPointF((column - 0.5) * s, (row - 0.5) * s)).toPoint();
    }

    std::unique_ptr<TForm1> form;
};

void TestFormLargeView::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    form->activateWindow();
    // Focus and shortcuts depend on the active window, so a test must not start before the form is
    // active.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestFormLargeView::cleanup()
{
    // The form goes first, then the list of windows is read: a large view that outlived its form
    // would be listed here.
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormLargeView::emptyField(int n)
{
    // The switch and both edits are set before the click, since the click generates the field from
    // them: Edit1 holds the size, Edit2 the share of live cells, here none.
    form->EnvironmentOn = false;
    form->Edit1->setText(QString::number(n));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
}

TLargeView *TestFormLargeView::openLargeView()
{
    // Opens by the menu's action, as a user would. A second call on a closed view shows the same
    // object again.
    form->PopupMenu1->OpenLargeView->trigger();
    TLargeView *view = form->LargeView;
    if (view) {
        // A fixed size makes the cells large enough for the pixel tests: 25 cells of at least 20
        // pixels need an area of 500.
        view->resize(640, 700);
        // The window itself, not only its parent: keys go to its actions.
        if (!QTest::qWaitFor([view] { return QApplication::activeWindow() == view; }))
            return nullptr;
    }
    return view;
}

void TestFormLargeView::opensByF11AndTheMenu()
{
    emptyField(10);
    QCOMPARE(form->PopupMenu1->OpenLargeView->text(), QStringLiteral("Großansicht"));
    QVERIFY(form->PopupMenu1->actions().contains(form->PopupMenu1->OpenLargeView));
    // The view is made at the first opening; until then the pointer is null.
    QVERIFY(!form->LargeView);
    // F11 works from an edit too.
    QTest::keyClick(form->Edit1, Qt::Key_F11);
    QVERIFY(form->LargeView);
    QVERIFY(form->LargeView->isVisible());
    QVERIFY(form->LargeView->isWindow());
    QCOMPARE(form->LargeView->windowTitle(), QStringLiteral("Großansicht"));
    QVERIFY(!form->LargeView->accessibleName().isEmpty());
    // The main window's labels carry a leading word that the large read-outs leave out; the rest
    // must be equal.
    QCOMPARE(QStringLiteral("momentan ") + largeText("LargeGeneration"), form->Label2->text());
    QCOMPARE(QStringLiteral("momentan ") + largeText("LargePopulation"), form->Label6->text());
    QVERIFY(QTest::qWaitForWindowExposed(form->LargeView));
    // Square cells, centred in a window wider than high.
    form->LargeView->resize(900, 500);
    const QRectF area = form->LargeView->fieldArea();
    // At 900 by 500 the height is the limit. The area must still reach 400, so read-outs and
    // margins may take 100 pixels at most, and its centre must lie at 900 / 2 = 450, give or take
    // a pixel of rounding.
    QCOMPARE(area.width(), area.height());
    QVERIFY(area.width() >= 400);
    QVERIFY(std::abs(area.center().x() - 450) <= 1);
    // Below the read-outs.
    QVERIFY(area.top() > form->LargeView->findChild<QLabel *>(QStringLiteral("LargeGeneration"))->geometry().bottom());
}

void TestFormLargeView::followsARun()
{
    emptyField(20);
    placePattern(form->Cells, 2, 2, {".O", "..O", "OOO"});
    placePattern(form->Cells, 3, 16, {"OOO"});
    form->CellBordersOn = false;
    // The patterns were written straight into the grid, so the field has to be drawn before the
    // view is opened on it.
    form->DrawField();
    TLargeView *view = openLargeView();
    QVERIFY(view);
    // Both counters start after the opening, so that they compare the paints of the run.
    const PaintCounter largePaints(view->Field, view->Field->rect());
    const PaintCounter surfacePaints(form->PaintBox1, form->PaintBox1->rect());
    form->Edit3->setText(QStringLiteral("41"));
    // The click returns when the run has ended, here after the 41 generations set in Edit3.
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 41);
    runIdle();

    QCOMPARE(largeText("LargeGeneration"), QStringLiteral("41. Generation"));
    QCOMPARE(QStringLiteral("momentan ") + largeText("LargePopulation"), form->Label6->text());
    // Large type that fits its half of the window.
    for (const QLabel *label : view->findChildren<QLabel *>()) {
        QVERIFY(label->font().pixelSize() >= 24);
        QVERIFY(label->fontMetrics().horizontalAdvance(label->text()) <= label->width());
    }
    // It repaints with the surface's pictures, not with every generation.
    QVERIFY(largePaints.count >= 1);
    // The bound is relative, because the number of pictures in a run is not fixed: with 3 paints
    // of the surface, 4 of the large view still pass.
    QVERIFY2(largePaints.count <= surfacePaints.count + 1,
             qPrintable(QStringLiteral("%1 > %2").arg(largePaints.count).arg(surfacePaints.count)));
    // Every cell in its state's colour: the glider has moved on.
    const QImage shown = view->grab().toImage();
    QCOMPARE(shown.devicePixelRatio(), view->devicePixelRatioF());
    int alive = 0;
    for (int row = 1; row <= 20; ++row) {
        for (int column = 1; column <= 20; ++column) {
            // The grab is in device pixels: at a ratio of 2, the logical point (100, 80) is read
            // at (200, 160).
            const QPoint pixel = middleOf(row, column) * view->devicePixelRatioF();
            QCOMPARE(QColor(shown.pixel(pixel)), toQColor(form->StateColours[form->Cells.at(row, column)]));
            alive += form->Cells.at(row, column) == csAlive;
        }
    }
    // Five cells of the glider and three of the blinker. A glider moves one cell diagonally in 4
    // generations, so after 41 it is about ten rows and columns further on, still inside the field
    // and clear of the blinker.
    QCOMPARE(alive, 8);
    QCOMPARE(form->Cells.at(2, 3), std::uint8_t(csEmpty)); // where the glider began
}

void TestFormLargeView::pressChangesTheRightCell_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QPointF>("within"); // where in the cell, 0..1 of its edge

    QTest::newRow("top-left cell, middle") << 1 << 1 << QPointF(0.5, 0.5);
    QTest::newRow("bottom-right cell, middle") << 25 << 25 << QPointF(0.5, 0.5);
    QTest::newRow("row 7, column 13: row and column not swapped") << 7 << 13 << QPointF(0.5, 0.5);
    // In a cell of 20 pixels that begins on a whole pixel, 0.02 gives 0.4 and 0.97 gives 19.4,
    // which round to pixels 0 and 19. An error of one pixel in the mapping would hit the
    // neighbouring cell.
    QTest::newRow("first pixel of a cell") << 3 << 5 << QPointF(0.02, 0.02);
    QTest::newRow("last pixel of a cell") << 3 << 5 << QPointF(0.97, 0.97);
}

void TestFormLargeView::pressChangesTheRightCell()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QPointF, within);

    emptyField(25);
    TLargeView *view = openLargeView();
    QVERIFY(view);
    const QRectF area = view->fieldArea();
    const qreal s = area.width() / 25;
    // With smaller cells the rows for the first and last pixel would no longer test the edges.
    QVERIFY(s >= 20);
    const QPoint pixel = (area.topLeft() + QPointF((column - 1 + within.x()) * s, (row - 1 + within.y()) * s)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, {}, pixel);
    QCOMPARE(form->Cells.at(row, column), std::uint8_t(csAlive));
    // Counts from 0 to 26, one cell beyond the field on each side, so a press that also changed
    // the margin would be noticed.
    QCOMPARE(countState(form->Cells, csAlive, 0, 26), 1);
    // The main surface shows it too, and a second press cycles on.
    QTest::mouseClick(view, Qt::LeftButton, {}, pixel);
    QCOMPARE(form->Cells.at(row, column), std::uint8_t(csOil));
    // The main surface has its own scale, so the cell's middle is worked out from CellSize: at 20
    // pixels, column 13 is read at 12.5 * 20 = 250.
    QCOMPARE(QColor(form->PaintBox1->picture().pixel(int((column - 0.5) * form->CellSize), int((row - 0.5) * form->CellSize))),
             toQColor(form->StateColours[csOil]));
    // Ctrl+Z in the large view takes the press back.
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back one press: oil becomes alive again, not empty.
    QCOMPARE(form->Cells.at(row, column), std::uint8_t(csAlive));
}

void TestFormLargeView::pressesOffTheFieldChangeNothing()
{
    emptyField(10);
    TLargeView *view = openLargeView();
    QVERIFY(view);
    // A copy of the whole grid, compared byte by byte after the three presses, shows a change in
    // whichever cell it happened.
    const TCellGrid cells = form->Cells;
    const QRectF area = view->fieldArea();
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(int(area.center().x()), 5));       // the read-outs
    QTest::mouseClick(view, Qt::LeftButton, {}, (area.bottomRight() + QPointF(3, 3)).toPoint()); // beyond the field
    // The place is a valid cell; here it is the button that must make the press count for nothing.
    QTest::mouseClick(view, Qt::RightButton, {}, area.center().toPoint());
    QVERIFY(std::memcmp(&cells, &form->Cells, sizeof cells) == 0);
    // An object selected in the main window is stamped by a press here.
    form->ObjectPanel->ObjectButtons[0]->click();
    // The object is centred on the pressed cell, so its 3 x 3 box covers rows and columns 4 to 6.
    QTest::mouseClick(view, Qt::LeftButton, {}, middleOf(5, 5));
    QCOMPARE(gridText(form->Cells, 4, 4, 6, 6), patternText({".O.", "..O", "OOO"}));
}

void TestFormLargeView::spaceStartsAndStopsARun()
{
    emptyField(20);
    placePattern(form->Cells, 5, 5, {"OOO"});
    TLargeView *view = openLargeView();
    QVERIFY(view);
    bool stopped = false;
    // Has to be set up before Space is pressed, because that call blocks for the whole run.
    // Button3 is enabled while a run is on, and waiting for 5 generations proves that the run got
    // going.
    const auto stop = onceWhen([this] { return form->Button3->isEnabled() && form->GenerationCount >= 5; },
                               [&] {
                                   QTest::keyClick(form->LargeView, Qt::Key_Space);
                                   stopped = true;
                               });
    QTest::keyClick(view, Qt::Key_Space); // returns when the run has ended
    // Stays false if the run ended by itself before the second Space, which would leave the
    // stopping untested.
    QVERIFY(stopped);
    QVERIFY(form->GenerationCount >= 5);
    QVERIFY(!form->Button3->isEnabled());
    QVERIFY(form->Button2->isEnabled());
    QCOMPARE(QStringLiteral("momentan ") + largeText("LargeGeneration"), form->Label2->text());
    QVERIFY(view->isVisible());
}

void TestFormLargeView::keysOfTheFieldWorkThere()
{
    emptyField(10);
    placePattern(form->Cells, 5, 5, {"OOO"});
    TLargeView *view = openLargeView();
    QVERIFY(view);
    QTest::keyClick(view, Qt::Key_N);
    QCOMPARE(form->GenerationCount, 1);
    // The blinker lay on row 5, columns 5 to 7; one step turns it upright about its middle cell
    // (5, 6).
    QCOMPARE(gridText(form->Cells, 4, 5, 6, 7), patternText({".O.", ".O.", ".O."}));
    QCOMPARE(largeText("LargeGeneration"), QStringLiteral("1. Generation"));
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // Undo takes back the generation count together with the cells, and redo below restores it.
    QCOMPARE(form->GenerationCount, 0);
    QCOMPARE(gridText(form->Cells, 4, 5, 6, 7), patternText({"...", "OOO", "..."}));
    QCOMPARE(largeText("LargeGeneration"), QStringLiteral("0. Generation"));
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->GenerationCount, 1);
}

void TestFormLargeView::escapeLeavesFullScreenThenCloses()
{
    emptyField(10);
    TLargeView *view = openLargeView();
    QVERIFY(view);
    // In the large view F11 switches full screen on and off, while in the main window it opens the
    // view.
    QTest::keyClick(view, Qt::Key_F11);
    QVERIFY(view->isFullScreen());
    QTest::keyClick(view, Qt::Key_F11);
    QVERIFY(!view->isFullScreen());
    QTest::keyClick(view, Qt::Key_F11);
    QVERIFY(view->isFullScreen());
    // The first Escape ends full screen and must leave the window open; the second one closes it.
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->isFullScreen());
    QVERIFY(view->isVisible());
    QTest::keyClick(view, Qt::Key_Escape);
    QVERIFY(!view->isVisible());
    // Open again, it shows the field as it is now.
    form->Cells.at(2, 2) = csAlive;
    form->DrawField();
    QVERIFY(openLargeView() == view);
    QCOMPARE(QColor(view->grab().toImage().pixel(middleOf(2, 2) * view->devicePixelRatioF())),
             toQColor(form->StateColours[csAlive]));
}

void TestFormLargeView::closingLeavesTheMainWindowAsItWas()
{
    emptyField(30);
    placePattern(form->Cells, 5, 5, {"OOO"});
    // One step moves the form away from generation 0, so that a reset caused by opening or closing
    // would show.
    form->PopupMenu1->SingleStep->trigger();
    form->Edit3->setFocus();
    const TCellGrid cells = form->Cells;
    const QImage picture = form->PaintBox1->picture();
    const QRect geometry = form->geometry();
    // Gathers texts, numbers and the enabled state of the controls in one list, so a single
    // comparison covers them and a failure tells the first entry that differs.
    auto state = [this] {
        QStringList texts{form->Label2->text(), form->Label6->text(), form->Edit1->text(), form->Edit2->text(),
                          form->Edit3->text(), form->Edit4->text(), QString::number(form->GenerationCount),
                          QString::number(form->CellsPerRow)};
        // Children that are windows of their own are left out; otherwise opening the large view
        // could lengthen the list without a change to the main window's controls.
        for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (!control->isWindow())
                texts << control->objectName() + (control->isEnabled() ? QStringLiteral(" on") : QStringLiteral(" off"));
        return texts;
    };
    const QStringList before = state();

    TLargeView *view = openLargeView();
    QVERIFY(view);
    view->close();
    QVERIFY(!view->isVisible());
    QVERIFY(form->isVisible());
    QCOMPARE(state(), before);
    QCOMPARE(form->geometry(), geometry);
    QVERIFY(std::memcmp(&cells, &form->Cells, sizeof cells) == 0);
    QCOMPARE(form->PaintBox1->picture(), picture);
    // Back in the main window, the focus is where it was.
    form->activateWindow();
    // The focus can be judged once the form is active again; before that, focusWidget need not
    // belong to it.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->Edit3);
}

void TestFormLargeView::fieldIsReadLikeTheMainField()
{
    emptyField(10);
    placePattern(form->Cells, 1, 2, {"O"});
    form->DrawField();
    TLargeView *view = openLargeView();
    QVERIFY(view);
    QAccessibleInterface *field = QAccessible::queryAccessibleInterface(view->Field);
    QCOMPARE(field->role(), QAccessible::Graphic);
    QCOMPARE(field->text(QAccessible::Name), QStringLiteral("Spielfeld der Großansicht"));
    const QString mainDescription =
        QAccessible::queryAccessibleInterface(form->PaintBox1)->text(QAccessible::Description);
    // No cell is named yet: the cursor's part comes in front after the first arrow key.
    QCOMPARE(mainDescription, QStringLiteral("10 × 10 Kästchen, 0. Generation, 1 Lebewesen"));
    QCOMPARE(field->text(QAccessible::Description), mainDescription);

    // Its cell cursor moves by the arrows, and the description names its
    // cell first, so that each move is announced.
    QVERIFY(view->Field->hasFocus());
    QTest::keyClick(view->Field, Qt::Key_Right);
    // The cursor starts at (1, 1), so Right leads to (1, 2), the one live cell, and Down from
    // there to an empty one. The two descriptions thus cover both words for the state.
    QCOMPARE(view->Field->cursorCell(10), (TCellAddress{1, 2}));
    QCOMPARE(field->text(QAccessible::Description),
             QStringLiteral("Zeile 1, Spalte 2: lebt – 10 × 10 Kästchen, 0. Generation, 1 Lebewesen"));
    QTest::keyClick(view->Field, Qt::Key_Down);
    QCOMPARE(field->text(QAccessible::Description),
             QStringLiteral("Zeile 2, Spalte 2: leer – 10 × 10 Kästchen, 0. Generation, 1 Lebewesen"));
    // Return presses the cursor's cell, as a click there does; Space still
    // starts a run (see spaceStartsAndStopsARun).
    QTest::keyClick(view->Field, Qt::Key_Return);
    // The press cycles the empty cell to alive, and the description must follow without a move of
    // the cursor.
    QCOMPARE(form->Cells.at(2, 2), std::uint8_t(csAlive));
    QVERIFY(field->text(QAccessible::Description).startsWith(QStringLiteral("Zeile 2, Spalte 2: lebt")));
    // Escape on the field closes the window, as on the window.
    QTest::keyClick(view->Field, Qt::Key_Escape);
    QVERIFY(!view->isVisible());
}

void TestFormLargeView::projectorColours_data()
{
    QTest::addColumn<bool>("byKey");
    QTest::newRow("key P in the large view") << true;
    QTest::newRow("menu item") << false;
}

void TestFormLargeView::projectorColours()
{
    QFETCH(bool, byKey);
    emptyField(10);
    placePattern(form->Cells, 2, 2, {"O"});
    // Each state stands at row and column state + 1, oil (2) at (3, 3) for instance. The loop
    // below works out its cells by this rule, so a moved cell breaks it.
    form->Cells.at(3, 3) = csOil;
    form->Cells.at(4, 4) = csTornado;
    form->Cells.at(5, 5) = csMeltdown;
    form->DrawField();
    // Taken before the option is switched on, to show later that the main picture did not change.
    const QImage mainPicture = form->PaintBox1->picture();
    TLargeView *view = openLargeView();
    QVERIFY(view);
    QAction *option = form->PopupMenu1->ProjectorColours;
    QCOMPARE(option->text(), QStringLiteral("Großansicht in Projektorfarben"));
    QVERIFY(!view->showsProjectorColours());
    if (byKey)
        QTest::keyClick(view->Field, Qt::Key_P);
    else
        option->trigger();
    // By key or by menu, the action's check mark and the view must agree.
    QVERIFY(option->isChecked());
    QVERIFY(view->showsProjectorColours());

    // Grabs the view at each call, so it shows the colours of that moment. view is captured by
    // reference, which lets the lambda work on the new view at the end.
    const auto shownAt = [&](int row, int column) {
        return QColor(view->grab().toImage().pixel(middleOf(row, column) * view->devicePixelRatioF()));
    };
    QCOMPARE(shownAt(2, 2), QColor(Qt::black));
    QCOMPARE(shownAt(1, 1), QColor(Qt::white));
    const TStateColours &colours = ProjectorStateColours;
    QVERIFY(contrastRatio(colours[csAlive], colours[csEmpty]) >= 4.5);
    // Each obstacle dark on white, and told apart from the live cells and
    // from one another.
    for (int state : {csOil, csTornado, csMeltdown}) {
        QCOMPARE(shownAt(state + 1, state + 1), toQColor(colours[std::size_t(state)]));
        QVERIFY(contrastRatio(colours[std::size_t(state)], colours[csEmpty]) >= 4.5);
        for (int other : {csAlive, csOil, csTornado, csMeltdown}) {
            if (other != state)
                QVERIFY(colours[std::size_t(state)] != colours[std::size_t(other)]);
        }
    }
    // The read-outs black on white.
    QCOMPARE(view->palette().color(QPalette::Window), QColor(Qt::white));
    QCOMPARE(view->palette().color(QPalette::WindowText), QColor(Qt::black));
    // The main window keeps the user's colours.
    QCOMPARE(form->StateColours, DefaultStateColours);
    // Drawn afresh with the option on; without this the comparison would only see the picture
    // drawn before.
    form->DrawField();
    QCOMPARE(form->PaintBox1->picture(), mainPicture);

    // Off again, the user's colours; a new large view takes the option as it stands.
    option->trigger();
    QCOMPARE(shownAt(2, 2), toQColor(form->StateColours[csAlive]));
    option->trigger();
    view->close();
    // The pointer must be cleared after the delete, because null is what makes the next opening
    // create a view. The option was switched on again before, so the new view has to read it from
    // the menu's action.
    delete form->LargeView;
    form->LargeView = nullptr;
    view = openLargeView();
    QVERIFY(view);
    QVERIFY(view->showsProjectorColours());
    QCOMPARE(shownAt(2, 2), QColor(Qt::black));
    view->close();
}

// Supplies main with a QApplication. The moc file is included after it because the class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFormLargeView)
#include "tst_form_largeview.moc"
