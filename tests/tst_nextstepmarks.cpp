/*
 * Paints the marks for cells that come to life or die in the next generation and compares them
 * pixel by pixel with drawings made of '#' and '.'. Two grids, the current and the next, go
 * through marks() into a picture, from which cellPixels() cuts out single cells as text. The last
 * test paints the same marks as an overlay of a TPaintBox and checks that its stored picture stays
 * as it was.
 */
#include "gridtext.h"
#include "view/nextstepmarks.h"
#include "view/paintbox.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

constexpr TColor Live = 0x00008000;
constexpr QRgb Background = 0xFF202020;

QRgb live()
{
    // QImage::pixel() returns full alpha for RGB32 pictures, so the colour needs it too, or no
    // pixel would ever compare equal.
    return 0xFF000000 | toQRgb(Live);
}

QImage marks(const TCellGrid &current, const TCellGrid &next, int n, int s)
{
    QImage picture(n * s, n * s, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it must be filled before anything is compared.
    picture.fill(Background);
    QPainter painter(&picture);
    paintNextStepMarks(painter, current, next, n, s, Live);
    painter.end();
    return picture;
}

// The pixels of one cell's square in the live colour, as rows of '#' and '.'.
QString cellPixels(const QImage &picture, int row, int column, int s)
{
    QStringList lines;
    // Cells count from 1 and pixels from 0: row 2 with s = 5 covers y = 5 to 9.
    for (int y = (row - 1) * s; y < row * s; ++y) {
        QString line;
        for (int x = (column - 1) * s; x < column * s; ++x)
            line += picture.pixel(x, y) == live() ? QLatin1Char('#') : QLatin1Char('.');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Marks of the next generation over the field, and the surface's overlay.
class TestNextStepMarks : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void onlyChangesOfLifeAreMarked();
    void overlayIsPaintedOverThePictureNeverIntoIt();
};

void TestNextStepMarks::shapes_data()
{
    QTest::addColumn<int>("s");
    QTest::addColumn<QString>("born");
    QTest::addColumn<QString>("dies");

    QTest::newRow("cells of 5 (n 100)") << 5
        << patternText({".....", ".....", "..#..", ".....", "....."})
        << patternText({".....", ".#.#.", "..#..", ".#.#.", "....."});
    // An even cell has no middle pixel. Both marks centre on pixel 4 of 0 to 9, which leaves one
    // pixel more on the right and below than on the left and above.
    QTest::newRow("cells of 10 (n 50)") << 10
        << patternText({"..........", "..........", "..........", "...###....", "...###....",
                        "...###....", "..........", "..........", "..........", ".........."})
        << patternText({"..........", "..........", "..#...#...", "...#.#....", "....#.....",
                        "...#.#....", "..#...#...", "..........", "..........", ".........."});
    QTest::newRow("cells of 3") << 3 << patternText({"...", ".#.", "..."}) << patternText({"#.#", ".#.", "#.#"});
}

void TestNextStepMarks::shapes()
{
    QFETCH(int, s);
    QFETCH(QString, born);
    QFETCH(QString, dies);

    TCellGrid current{};
    TCellGrid next{};
    // The two cells mirror each other across the diagonal, so exchanging rows and columns would
    // swap the marks and fail.
    next.at(1, 2) = csAlive;    // born
    current.at(2, 1) = csAlive; // dies
    const QImage picture = marks(current, next, 3, s);
    QCOMPARE(cellPixels(picture, 1, 2, s), born);
    QCOMPARE(cellPixels(picture, 2, 1, s), dies);
    // Both cells are empty in both grids; being equal, they are shown free of marks by the single
    // check that follows.
    QCOMPARE(cellPixels(picture, 1, 1, s), cellPixels(picture, 3, 3, s));
    QVERIFY(!cellPixels(picture, 3, 3, s).contains(QLatin1Char('#')));
}

void TestNextStepMarks::onlyChangesOfLifeAreMarked()
{
    // Survivors, empty cells that stay empty, obstacles that stay and an oil
    // cell that comes to life; the ring and beyond are never marked.
    TCellGrid current{};
    TCellGrid next{};
    // Row by row: (1,1) survives, (1,2) dies, (2,1) turns from 2 to live, (2,3) stays 4, and (3,3)
    // loses its 3 without a mark, since no life changes there.
    placePattern(current, 1, 1, {"OO.", "2.4", "..3"});
    placePattern(next, 1, 1, {"O..", "O.4", "..."});
    placePattern(current, 0, 0, {"OOOOO"});
    placePattern(next, 4, 1, {"OOOO"});
    const QImage picture = marks(current, next, 3, 5);
    QString drawn;
    for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c)
            drawn += cellPixels(picture, r, c, 5).contains(QLatin1Char('#')) ? QLatin1Char('x') : QLatin1Char('.');
    }
    QCOMPARE(drawn, QStringLiteral(".x." "x.." "..."));
    // Birth on the oil cell must look exactly like birth on an empty one.
    QCOMPARE(cellPixels(picture, 2, 1, 5), cellPixels(marks(TCellGrid{}, next, 3, 5), 2, 1, 5));
}

void TestNextStepMarks::overlayIsPaintedOverThePictureNeverIntoIt()
{
    TPaintBox surface;
    surface.resize(50, 50);
    surface.canvas().fill(Background);
    surface.pictureChanged();

    TCellGrid current{};
    TCellGrid next{};
    next.at(3, 4) = csAlive;
    // The function refers to both grids and does not copy them, so they must exist whenever the
    // surface paints with it.
    surface.setOverlay([&](QPainter &painter) { paintNextStepMarks(painter, current, next, 5, 10, Live); });
    const QImage shown = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Cell (3,4) at size 10 covers x 30 to 39 and y 20 to 29; its birth mark centres on (34,24).
    QCOMPARE(shown.pixel(34, 24), live());
    QCOMPARE(shown.pixel(5, 5), Background);
    QCOMPARE(surface.picture().pixel(34, 24), Background);

    surface.setOverlay({});
    const QImage plain = surface.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(plain.pixel(34, 24), Background);
}

// Widgets and grab() need a full QApplication, hence this macro and not the guiless one.
QTEST_MAIN(TestNextStepMarks)
#include "tst_nextstepmarks.moc"
