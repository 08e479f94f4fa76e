#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "view/paintbox.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

namespace {

bool sameGrid(const TCellGrid &a, const TCellGrid &b)
{
    return std::equal(&a.cell[0][0], &a.cell[0][0] + sizeof a.cell, &b.cell[0][0]);
}

// Cells of the whole grid that are not empty.
int occupiedCells(const TCellGrid &grid)
{
    return int(sizeof grid.cell) - int(std::count(&grid.cell[0][0], &grid.cell[0][0] + sizeof grid.cell, csEmpty));
}

} // namespace

// Editing the field with the mouse on the main window's surface, and the
// pointer read-out. Presses and moves go through the window system's path
// (the window, then the widget under the pointer or the one holding the
// implicit grab), except on a surface larger than the window.
class TestFormEditing : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void leftPress_data();
    void leftPress();
    void otherButtonsChangeNothing_data();
    void otherButtonsChangeNothing();
    void modifiersAreIgnored();
    void threePressesAndADoubleClick();
    void blinkerButtonSwitchesTheMode();
    void pressReadsTheSizeFromEdit1();
    void pressBeyondASmallerField();
    void invalidSizeStopsPressesAndMoves_data();
    void invalidSizeStopsPressesAndMoves();
    void readOut_data();
    void readOut();
    void readOutWhileAPressIsHeld_data();
    void readOutWhileAPressIsHeld();
    void largerSurfaceStaysInsideTheGrid_data();
    void largerSurfaceStaysInsideTheGrid();

private:
    QWindow *window() const { return form->windowHandle(); }
    QPoint onWindow(QPoint surfacePixel) const { return form->PaintBox1->mapTo(form.get(), surfacePixel); }
    void click(QPoint surfacePixel, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(window(), button, modifiers, onWindow(surfacePixel));
    }
    // The colour the surface shows at a pixel.
    QRgb shown(QPoint surfacePixel) const
    {
        return form->grab(QRect(form->PaintBox1->mapTo(form.get(), surfacePixel), QSize(1, 1))).toImage().pixel(0, 0);
    }

    std::unique_ptr<TForm1> form;
};

void TestFormEditing::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormEditing::cleanup()
{
    form.reset();
}

void TestFormEditing::leftPress_data()
{
    QTest::addColumn<bool>("blinkerMode");
    QTest::addColumn<QStringList>("before"); // rows 0..4, columns 1..3 of a 10 x 10 field
    QTest::addColumn<QPoint>("pixel");      // cells of 50 pixels
    QTest::addColumn<QStringList>("after");

    const QStringList empty = {"...", "...", "...", "...", "..."};
    QTest::newRow("empty becomes alive") << false << empty << QPoint(60, 60)
                                         << QStringList{"...", "...", ".O.", "...", "..."};
    QTest::newRow("alive becomes oil") << false << QStringList{"...", "...", ".O.", "...", "..."} << QPoint(99, 99)
                                       << QStringList{"...", "...", ".2.", "...", "..."};
    QTest::newRow("oil becomes empty") << false << QStringList{"...", "...", ".2.", "...", "..."} << QPoint(50, 50)
                                       << empty;
    QTest::newRow("tornado becomes empty") << false << QStringList{"...", "3..", "...", "...", "..."}
                                           << QPoint(0, 0) << empty;
    QTest::newRow("meltdown becomes empty") << false << QStringList{"...", "...", "...", "...", "..4"}
                                            << QPoint(149, 199) << empty;
    QTest::newRow("blinker over obstacles") << true << QStringList{"...", "234", "O3.", ".4.", "..."}
                                            << QPoint(60, 60) << QStringList{"...", "2O4", "OO.", ".O.", "..."};
    QTest::newRow("blinker on the first row keeps to the field") << true << empty << QPoint(120, 10)
                                                                 << QStringList{"...", "..O", "..O", "...", "..."};
}

void TestFormEditing::leftPress()
{
    QFETCH(bool, blinkerMode);
    QFETCH(QStringList, before);
    QFETCH(QPoint, pixel);
    QFETCH(QStringList, after);

    form->Edit1->setText(QStringLiteral("10"));
    form->BlinkerMode = blinkerMode;
    for (int r = 0; r < before.size(); ++r)
        placePattern(form->Cells, r, 1, {qPrintable(before[r])});
    click(pixel);
    QCOMPARE(gridText(form->Cells, 0, 1, 4, 3), after.join(QLatin1Char('\n')));
    QCOMPARE(occupiedCells(form->Cells), int(after.join(QString()).count(QRegularExpression(QStringLiteral("[^.]")))));
    // Repainted at once: the pressed cell shows its new colour.
    const QPoint middleOfCell = QPoint(pixel.x() / 50 * 50 + 25, pixel.y() / 50 * 50 + 25);
    const std::uint8_t state = form->Cells.at(pixel.y() / 50 + 1, pixel.x() / 50 + 1);
    QCOMPARE(shown(middleOfCell), toQRgb(form->StateColours[state]));
}

void TestFormEditing::otherButtonsChangeNothing_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::newRow("right") << Qt::RightButton;
    QTest::newRow("middle") << Qt::MiddleButton;
}

void TestFormEditing::otherButtonsChangeNothing()
{
    QFETCH(Qt::MouseButton, button);
    placePattern(form->Cells, 2, 2, {"O2"});
    const TCellGrid before = form->Cells;
    for (const bool blinkerMode : {false, true}) {
        form->BlinkerMode = blinkerMode;
        for (const QPoint pixel : {QPoint(15, 15), QPoint(25, 15)}) {
            click(pixel, button);
            // The right button opens the popup menu, which would take the
            // next click for one of its items.
            form->PopupMenu1->hide();
        }
    }
    QVERIFY(sameGrid(form->Cells, before));
    QVERIFY2(form->PaintBox1->picture().isNull(), "the surface was painted");
}

void TestFormEditing::modifiersAreIgnored()
{
    click(QPoint(5, 5), Qt::LeftButton, Qt::ShiftModifier);
    click(QPoint(15, 5), Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(gridText(form->Cells, 1, 1, 1, 2), patternText({"OO"}));
}

void TestFormEditing::threePressesAndADoubleClick()
{
    const QPoint cell(33, 47); // row 5, column 4 at n = 50
    click(cell);
    QCOMPARE(int(form->Cells.at(5, 4)), int(csAlive));
    click(cell);
    QCOMPARE(int(form->Cells.at(5, 4)), int(csOil));
    click(cell);
    QCOMPARE(int(form->Cells.at(5, 4)), int(csEmpty));

    // The second press of a double click counts like any other: oil.
    QTest::mouseDClick(window(), Qt::LeftButton, {}, onWindow(cell));
    QCOMPARE(int(form->Cells.at(5, 4)), int(csOil));
}

void TestFormEditing::blinkerButtonSwitchesTheMode()
{
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QVERIFY(form->BlinkerMode);
    QVERIFY(form->Button5->isChecked());
    const QImage inBlinkerMode = form->Button5->grab().toImage();
    click(QPoint(35, 25));
    QCOMPARE(gridText(form->Cells, 1, 3, 4, 5), patternText({"...", ".O.", ".O.", ".O."}));

    // Clicked again: cycle mode, and the press turns the centre into oil.
    // The button shows the mode: pressed in while blinkers are placed.
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QVERIFY(!form->BlinkerMode);
    QVERIFY(!form->Button5->isChecked());
    QCOMPARE(form->Button5->text(), QStringLiteral("Blinker"));
    QVERIFY(form->Button5->grab().toImage() != inBlinkerMode);
    click(QPoint(35, 25));
    QCOMPARE(gridText(form->Cells, 1, 3, 4, 5), patternText({"...", ".O.", ".2.", ".O."}));
}

void TestFormEditing::pressReadsTheSizeFromEdit1()
{
    // A field of 50 on screen; then Edit1 says 20 without a new field: the
    // press uses cells of 25 pixels and the field is repainted at 20 x 20.
    form->Button4->click();
    QCOMPARE(int(form->CellSize), 10);
    form->Edit1->setText(QStringLiteral("20"));
    click(QPoint(260, 60));
    QCOMPARE(int(form->CellsPerRow), 20);
    QCOMPARE(int(form->Cells.at(3, 11)), int(csAlive));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 1);
    QCOMPARE(shown(QPoint(262, 62)), toQRgb(clGreen));
    QCOMPARE(shown(QPoint(275, 62)), toQRgb(clBlack)); // the frame of cell (3, 12)
}

void TestFormEditing::pressBeyondASmallerField()
{
    // n = 91: cells of 5 pixels cover 455; x = 460 lies in column 93, a grid
    // cell outside the field: the press writes nothing there, and the strip
    // shows the window colour.
    form->Edit1->setText(QStringLiteral("91"));
    click(QPoint(460, 2));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 0);
    QCOMPARE(shown(QPoint(460, 2)), toQRgb(DefaultWindowColour));
    QCOMPARE(shown(QPoint(452, 2)), toQRgb(clBlue));

    // A blinker on the field's bottom row keeps to the field; one on the
    // bottom row of the surface, below the field, writes nothing.
    form->BlinkerMode = true;
    click(QPoint(2, 499));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 0);
    click(QPoint(2, 453));
    QCOMPARE(gridText(form->Cells, 89, 1, 92, 1), patternText({".", "O", "O", "."}));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 2);
}

void TestFormEditing::invalidSizeStopsPressesAndMoves_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << "" << "'' ist kein gültiger Integerwert.";
    QTest::newRow("letters") << "abc" << "'abc' ist kein gültiger Integerwert.";
    QTest::newRow("size 0") << "0" << "Gleitkommadivision durch Null.";
}

void TestFormEditing::invalidSizeStopsPressesAndMoves()
{
    QFETCH(QString, text);
    QFETCH(QString, message);

    form->Button4->click(); // n = 50 on screen
    QTest::mouseMove(window(), onWindow(QPoint(35, 25)));
    QCOMPARE(form->StatusBar1->panelText(1), QStringLiteral("4 : 3"));
    const QImage pictureBefore = form->PaintBox1->picture();
    const TCellGrid cellsBefore = form->Cells;
    form->Edit1->setText(text);

    // Moves report a refused text once; every press reports it again.
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    QTest::mouseMove(window(), onWindow(QPoint(45, 25)));
    QTest::mouseMove(window(), onWindow(QPoint(55, 25)));
    QTest::mouseMove(window(), onWindow(QPoint(65, 35)));
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, message);
    click(QPoint(55, 25));
    click(QPoint(55, 25));
    QCOMPARE(answerer.count, 3);
    QTest::mouseMove(window(), onWindow(QPoint(75, 25)));
    QCOMPARE(answerer.count, 3);
    QVERIFY(sameGrid(form->Cells, cellsBefore));
    QCOMPARE(form->StatusBar1->panelText(1), QStringLiteral("4 : 3"));
    QCOMPARE(form->PaintBox1->picture(), pictureBefore);

    // A changed text is reported on the next move, once.
    form->Edit1->setText(QStringLiteral("y"));
    QTest::mouseMove(window(), onWindow(QPoint(45, 35)));
    QTest::mouseMove(window(), onWindow(QPoint(55, 35)));
    QCOMPARE(answerer.count, 4);
    QCOMPARE(answerer.text, QStringLiteral("'y' ist kein gültiger Integerwert."));

    // After a valid text the same refused text is reported again.
    form->Edit1->setText(QStringLiteral("50"));
    QTest::mouseMove(window(), onWindow(QPoint(45, 45)));
    QCOMPARE(form->StatusBar1->panelText(1), QStringLiteral("5 : 5"));
    form->Edit1->setText(text);
    QTest::mouseMove(window(), onWindow(QPoint(45, 25)));
    QTest::mouseMove(window(), onWindow(QPoint(55, 25)));
    QCOMPARE(answerer.count, 5);
    QCOMPARE(answerer.text, message);
}

void TestFormEditing::readOut_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("readOut");

    QTest::newRow("top-left pixel") << "50" << QPoint(0, 0) << "1 : 1";
    QTest::newRow("row 3, column 7") << "50" << QPoint(65, 25) << "7 : 3";
    QTest::newRow("bottom-right pixel") << "50" << QPoint(499, 499) << "50 : 50";
    QTest::newRow("n = 91, past the field") << "91" << QPoint(460, 2) << "93 : 1";
    QTest::newRow("n = 1, one cell of 500") << "1" << QPoint(499, 250) << "1 : 1";
    QTest::newRow("above 100 reads as 100") << "300" << QPoint(7, 12) << "2 : 3";
}

void TestFormEditing::readOut()
{
    QFETCH(QString, size);
    QFETCH(QPoint, pixel);
    QFETCH(QString, readOut);

    QCOMPARE(form->StatusBar1->panelText(1), QString());
    form->Edit1->setText(size);
    QTest::mouseMove(window(), onWindow(pixel));
    QCOMPARE(form->StatusBar1->panelText(1), readOut);
    QVERIFY(sameGrid(form->Cells, TCellGrid{}));
}

void TestFormEditing::readOutWhileAPressIsHeld_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QString>("readOut");

    // n = 50, cells of 10 pixels: s - 1 pixels of 1, s of 0, then 255, 254.
    QTest::newRow("1 pixel left") << QPoint(-1, 5) << "1 : 1";
    QTest::newRow("9 pixels left") << QPoint(-9, 5) << "1 : 1";
    QTest::newRow("10 pixels left") << QPoint(-10, 5) << "0 : 1";
    QTest::newRow("19 pixels left") << QPoint(-19, 5) << "0 : 1";
    QTest::newRow("20 pixels left") << QPoint(-20, 5) << "255 : 1";
    QTest::newRow("30 pixels left") << QPoint(-30, 5) << "254 : 1";
    QTest::newRow("above") << QPoint(5, -25) << "1 : 255";
    QTest::newRow("right of the surface") << QPoint(505, 5) << "51 : 1";
    QTest::newRow("below the surface") << QPoint(5, 510) << "1 : 52";
}

// While the left button is held after a press on the surface, the surface
// gets the moves outside it too.
void TestFormEditing::readOutWhileAPressIsHeld()
{
    QFETCH(QPoint, pixel);
    QFETCH(QString, readOut);

    const QPoint start(5, 5);
    QTest::mousePress(window(), Qt::LeftButton, {}, onWindow(start));
    QTest::mouseMove(window(), onWindow(pixel));
    QCOMPARE(form->StatusBar1->panelText(1), readOut);
    QTest::mouseRelease(window(), Qt::LeftButton, {}, onWindow(pixel));
    // Only the press changed a cell.
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 1);
    QCOMPARE(int(form->Cells.at(1, 1)), int(csAlive));
}

void TestFormEditing::largerSurfaceStaysInsideTheGrid_data()
{
    QTest::addColumn<int>("surface");
    QTest::addColumn<bool>("blinkerMode");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // 615 pixels with n = 100: cells of 6, so the last pixels reach 103.
    QTest::newRow("x = 612, column 103") << 615 << false << QPoint(612, 3) << false << 1 << 103;
    QTest::newRow("y = 612, row 103") << 615 << false << QPoint(3, 612) << false << 103 << 1;
    QTest::newRow("x = 606, column 102") << 615 << false << QPoint(606, 3) << false << 1 << 102;
    QTest::newRow("x = 597, column 100") << 615 << false << QPoint(597, 3) << true << 1 << 100;
    QTest::newRow("blinker on row 102") << 615 << true << QPoint(3, 606) << false << 102 << 1;
    QTest::newRow("blinker on row 101") << 615 << true << QPoint(3, 600) << false << 101 << 1;
    QTest::newRow("blinker on row 99") << 615 << true << QPoint(3, 588) << true << 99 << 1;
    QTest::newRow("blinker in column 103") << 615 << true << QPoint(612, 300) << false << 51 << 103;
    // 149 pixels with n = 100: cells of 1 pixel, far more cells than the grid has.
    QTest::newRow("cells of 1, column 141") << 149 << false << QPoint(140, 3) << false << 4 << 141;
    QTest::newRow("cells of 1, column 102") << 149 << false << QPoint(101, 3) << false << 4 << 102;
    QTest::newRow("cells of 1, column 100") << 149 << false << QPoint(99, 3) << true << 4 << 100;
    // 40 pixels with n = 100: cells of no size; nothing is under the pointer.
    QTest::newRow("cells of no size") << 40 << false << QPoint(3, 3) << false << 0 << 0;
}

void TestFormEditing::largerSurfaceStaysInsideTheGrid()
{
    QFETCH(int, surface);
    QFETCH(bool, blinkerMode);
    QFETCH(QPoint, pixel);
    QFETCH(bool, written);
    QFETCH(int, row);
    QFETCH(int, column);

    form->PaintBox1->resize(surface, surface);
    form->Edit1->setText(QStringLiteral("100"));
    form->BlinkerMode = blinkerMode;
    // The surface may reach past the window: its own events, as the window
    // system delivers them to a surface of that size.
    QTest::mousePress(form->PaintBox1, Qt::LeftButton, {}, pixel);
    QTest::mouseMove(form->PaintBox1, pixel);
    QTest::mouseRelease(form->PaintBox1, Qt::LeftButton, {}, pixel);
    QCOMPARE(occupiedCells(form->Cells), written ? (blinkerMode ? 3 : 1) : 0);
    // A stray row would land in the grid stored after the cells.
    QVERIFY(sameGrid(form->NeighbourCounts, TCellGrid{}));
    if (written)
        QCOMPARE(int(form->Cells.at(row, column)), int(csAlive));
    if (column > 0)
        QCOMPARE(form->StatusBar1->panelText(1), QStringLiteral("%1 : %2").arg(column).arg(row));
}

QTEST_MAIN(TestFormEditing)
#include "tst_form_editing.moc"
