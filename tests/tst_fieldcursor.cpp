/*
 * Moves a cell cursor by key presses and reads it back through cellOn, then paints it into an
 * image and samples the pixels around its cell. Cells are row and column pairs counted from 1. The
 * field size is handed over with each call, so the cursor can keep a cell that lies beyond the
 * field in use, and cellOn brings it inside for the answer.
 */
#include "view/fieldcursor.h"

#include <QImage>
#include <QPainter>
#include <QTest>

Q_DECLARE_METATYPE(TCellAddress)

namespace {

// One key press, in the two parts that moveByKey takes.
struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers;
};

} // namespace

// Lets a table row carry a whole sequence of presses. The macro has to stand at global scope,
// hence after the namespace is closed.
Q_DECLARE_METATYPE(QList<Key>)

// The keyboard's cell cursor: how keys move it over fields of several sizes,
// and the frame it paints.
class TestFieldCursor : public QObject
{
    Q_OBJECT

private slots:
    void keysMoveTheCursor_data();
    void keysMoveTheCursor();
    void otherKeysLeaveItAlone();
    void aSmallerFieldHoldsItAtItsEdge();
    void paintsTwoRingsOutsideTheCell_data();
    void paintsTwoRingsOutsideTheCell();
};

void TestFieldCursor::keysMoveTheCursor_data()
{
    // Also the highest row and column the cursor may reach.
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<TCellAddress>("start");
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<TCellAddress>("end"); // row, column

    // Default-constructed flags are empty, so this stands for a press without modifiers.
    const Qt::KeyboardModifiers none;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("right and down") << 10 << TCellAddress{1, 1}
                                    << QList<Key>{{Qt::Key_Right, none}, {Qt::Key_Right, none}, {Qt::Key_Down, none}}
                                    << TCellAddress{2, 3};
    QTest::newRow("left and up stop at the top-left corner")
        << 10 << TCellAddress{2, 2} << QList<Key>{{Qt::Key_Left, none}, {Qt::Key_Left, none}, {Qt::Key_Up, none}, {Qt::Key_Up, none}}
        << TCellAddress{1, 1};
    QTest::newRow("right stops at the last column, no wrap")
        << 10 << TCellAddress{4, 9} << QList<Key>{{Qt::Key_Right, none}, {Qt::Key_Right, none}} << TCellAddress{4, 10};
    QTest::newRow("down stops at the last row") << 10 << TCellAddress{10, 5} << QList<Key>{{Qt::Key_Down, none}}
                                                << TCellAddress{10, 5};
    // Each press adds ten: column 5 becomes 15, and row 5 becomes 15, then 25.
    QTest::newRow("shift moves ten") << 50 << TCellAddress{5, 5}
                                     << QList<Key>{{Qt::Key_Right, shift}, {Qt::Key_Down, shift}, {Qt::Key_Down, shift}}
                                     << TCellAddress{25, 15};
    // A step too long for the field is shortened, not refused: row 45 + 10 is held at 50 and
    // column 7 - 10 at 1.
    QTest::newRow("shift stops at the edge") << 50 << TCellAddress{45, 7}
                                             << QList<Key>{{Qt::Key_Down, shift}, {Qt::Key_Left, shift}}
                                             << TCellAddress{50, 1};
    QTest::newRow("shift back up") << 50 << TCellAddress{25, 25} << QList<Key>{{Qt::Key_Up, shift}, {Qt::Key_Left, shift}}
                                   << TCellAddress{15, 15};
    QTest::newRow("home takes the first cell of the row") << 50 << TCellAddress{7, 33} << QList<Key>{{Qt::Key_Home, none}}
                                                          << TCellAddress{7, 1};
    QTest::newRow("end takes the last cell of the row") << 50 << TCellAddress{7, 3} << QList<Key>{{Qt::Key_End, none}}
                                                        << TCellAddress{7, 50};
    QTest::newRow("home at the first column stays") << 50 << TCellAddress{9, 1} << QList<Key>{{Qt::Key_Home, none}}
                                                    << TCellAddress{9, 1};
    QTest::newRow("end at the last column stays") << 100 << TCellAddress{100, 100} << QList<Key>{{Qt::Key_End, none}}
                                                  << TCellAddress{100, 100};
    // Even where no key can change the cell, the test still expects each press to be reported as
    // taken.
    QTest::newRow("one cell: nowhere to go") << 1 << TCellAddress{1, 1}
                                             << QList<Key>{{Qt::Key_Right, shift}, {Qt::Key_End, none}, {Qt::Key_Down, none}}
                                             << TCellAddress{1, 1};
    // The cell is brought onto the field before the step: 93, 93 becomes 20, 20, and Left gives
    // 20, 19. Stepping first would give column 92, held at 20, and the press would seem to do
    // nothing.
    QTest::newRow("a cell beyond the field moves from its edge") << 20 << TCellAddress{93, 93}
                                                                 << QList<Key>{{Qt::Key_Left, none}} << TCellAddress{20, 19};
}

void TestFieldCursor::keysMoveTheCursor()
{
    QFETCH(int, cellsPerRow);
    QFETCH(TCellAddress, start);
    QFETCH(QList<Key>, keys);
    QFETCH(TCellAddress, end);

    TFieldCursor cursor;
    cursor.placeAt(start);
    // moveByKey has to return true for each of these keys, also for one pressed at the edge that
    // leaves the cell where it is.
    for (const Key &key : keys)
        QVERIFY(cursor.moveByKey(key.key, key.modifiers, cellsPerRow));
    const TCellAddress cell = cursor.cellOn(cellsPerRow);
    QCOMPARE(cell.row, end.row);
    QCOMPARE(cell.column, end.column);
}

void TestFieldCursor::otherKeysLeaveItAlone()
{
    TFieldCursor cursor;
    // A new cursor starts on the first cell. The extra parentheses keep the preprocessor from
    // splitting the macro's arguments at the comma inside the braces.
    QCOMPARE(cursor.cellOn(50), (TCellAddress{1, 1}));
    cursor.placeAt({3, 4});
    // moveByKey answers false for a key it does not use, which tells the caller that the press is
    // still open. Page Down and Tab belong to these keys too.
    for (int key : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_R), int(Qt::Key_PageDown), int(Qt::Key_Tab)})
        QVERIFY(!cursor.moveByKey(key, {}, 50));
    QCOMPARE(cursor.cellOn(50), (TCellAddress{3, 4}));
}

void TestFieldCursor::aSmallerFieldHoldsItAtItsEdge()
{
    TFieldCursor cursor;
    cursor.placeAt({40, 12});
    // Row and column are limited separately: on 30 cells only the row gives way, on 10 both do.
    // Asking must not change the cell kept, or the later question for 50 would get 10, 10.
    QCOMPARE(cursor.cellOn(30), (TCellAddress{30, 12}));
    QCOMPARE(cursor.cellOn(10), (TCellAddress{10, 10}));
    // Back on the larger field it stands where it was.
    QCOMPARE(cursor.cellOn(50), (TCellAddress{40, 12}));
    // Before any field (n = 0) it is on the first cell.
    QCOMPARE(cursor.cellOn(0), (TCellAddress{1, 1}));
}

void TestFieldCursor::paintsTwoRingsOutsideTheCell_data()
{
    QTest::addColumn<int>("cellSize");
    // Width of one ring. The field has 10 cells in each row of the table, so the difference comes
    // from the cell size alone: 1 pixel at 7, 2 at 10 and at 20.
    QTest::addColumn<int>("ringWidth");
    QTest::newRow("small cells, rings of one pixel") << 7 << 1;
    QTest::newRow("cells of a field of 50, rings of two pixels") << 10 << 2;
    QTest::newRow("large cells, rings of two pixels") << 20 << 2;
}

void TestFieldCursor::paintsTwoRingsOutsideTheCell()
{
    QFETCH(int, cellSize);
    QFETCH(int, ringWidth);
    const int s = cellSize;
    const int n = 10;
    // Green is the colour of neither ring, so a pixel that was painted cannot pass for background.
    const QRgb background = qRgb(0, 255, 0);
    QImage surface(n * s, n * s, QImage::Format_RGB32);
    surface.fill(background);

    TFieldCursor cursor;
    // An inner cell, with room on all four sides for both rings; at the edge of the field they
    // would be cut off.
    cursor.placeAt({4, 6});
    QPainter painter(&surface);
    cursor.paint(painter, n, s);
    // Ends the painting before the image is read, so that everything drawn is in it.
    painter.end();

    // Pixels count from 0 and cells from 1, so column 6 begins at 5 * s and row 4 at 3 * s.
    const int left = 5 * s;
    const int top = 3 * s;
    // The pixel `d` pixels outside the square's edge, on each of its four sides.
    auto around = [&](int d) {
        return QList<QRgb>{surface.pixel(left - d, top + s / 2), surface.pixel(left + s - 1 + d, top + s / 2),
                           surface.pixel(left + s / 2, top - d), surface.pixel(left + s / 2, top + s - 1 + d)};
    };
    // White lies inside, black outside. With rings of two pixels, distances 1 and 2 are white, 3
    // and 4 black, and 5 is background again.
    for (int d = 1; d <= ringWidth; ++d) {
        QCOMPARE(around(d), QList<QRgb>(4, qRgb(255, 255, 255)));
        QCOMPARE(around(ringWidth + d), QList<QRgb>(4, qRgb(0, 0, 0)));
    }
    QCOMPARE(around(2 * ringWidth + 1), QList<QRgb>(4, background));
    // The cell itself is not painted over.
    for (int y = top; y < top + s; ++y) {
        for (int x = left; x < left + s; ++x)
            QCOMPARE(surface.pixel(x, y), background);
    }
}

QTEST_MAIN(TestFieldCursor)
#include "tst_fieldcursor.moc"
