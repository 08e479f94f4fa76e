#include "sim/field/pattern.h"
#include "view/objectoutline.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

class TestObjectOutline : public QObject
{
    Q_OBJECT

private slots:
    void outlinesTheGroupsBorder_data();
    void outlinesTheGroupsBorder();
    void placementOutlineShowsTheBoxAndLiveCells();
};

namespace {

constexpr QRgb Background = 0xFF202020;
const QColor Mark(255, 200, 0);

// A picture `size` pixels square painted by `paint` on the background, one
// character per pixel as `character` names its colour.
QStringList picture(int size, const std::function<void(QPainter &)> &paint,
                    const std::function<QChar(QRgb)> &character)
{
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Background);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    QStringList lines;
    for (int y = 0; y < image.height(); ++y) {
        QString line;
        for (int x = 0; x < image.width(); ++x)
            line += character(image.pixel(x, y));
        lines << line;
    }
    return lines;
}

// The picture of a 4 x 4 field of 6-pixel cells with the outline: '#'
// marked, '.' not.
QString outline(const std::vector<QPoint> &cells)
{
    return picture(
               24, [&](QPainter &painter) { paintObjectOutline(painter, cells, 6, Mark); },
               [](QRgb pixel) { return pixel == Mark.rgb() ? QLatin1Char('#') : QLatin1Char('.'); })
        .join(QLatin1Char('\n'));
}

// The picture of a 5 x 5 field of 8-pixel cells with a placement outline:
// 'B' black, 'W' white, '.' the field beneath.
QStringList placement(const Pattern &object, QPoint middle)
{
    return picture(
        40, [&](QPainter &painter) { paintPlacementOutline(painter, object, middle, 8); },
        [](QRgb pixel) {
            return pixel == qRgb(0, 0, 0) ? QLatin1Char('B') : pixel == qRgb(255, 255, 255) ? QLatin1Char('W')
                                                                                         : QLatin1Char('.');
        });
}

} // namespace

// A 2 x 3 object with its middle cell (row 1, column 1 of the box) on cell
// (3, 3): its box covers rows 2..4 and columns 2..3 of the field.
void TestObjectOutline::placementOutlineShowsTheBoxAndLiveCells()
{
    const QStringList lines = placement(Pattern::fromRows({"O.", ".O", "OO"}), QPoint(3, 3));
    // The box's top line, pixels 8..23: black dashes over a white line;
    // nothing above it or below its bottom line.
    QCOMPARE(lines[8], QStringLiteral("........BBBBBWWBBBBWWBBB................"));
    QCOMPARE(lines[7], QString(40, QLatin1Char('.')));
    QCOMPARE(lines[32], QString(40, QLatin1Char('.')));
    // Through the first row of cells: the box's left side, the live cell
    // (2, 2) with a white square inside, the empty cell (2, 3) without, the
    // box's right side.
    QCOMPARE(lines[12], QStringLiteral("........WW....W........B................"));
    // Through the second row: the empty cell (3, 2), the live cell (3, 3)
    // whose square meets the box's right side.
    QCOMPARE(lines[20], QStringLiteral("........B........W....WB................"));
}

void TestObjectOutline::outlinesTheGroupsBorder_data()
{
    QTest::addColumn<std::vector<QPoint>>("cells");
    QTest::addColumn<QStringList>("picture");

    QTest::newRow("one cell") << std::vector<QPoint>{{2, 2}}
                              << QStringList{"........................", "........................",
                                             "........................", "........................",
                                             "........................", "........................",
                                             "......######............", "......#....#............",
                                             "......#....#............", "......#....#............",
                                             "......#....#............", "......######............",
                                             "........................", "........................",
                                             "........................", "........................",
                                             "........................", "........................",
                                             "........................", "........................",
                                             "........................", "........................",
                                             "........................", "........................"};
    // Sides shared by two cells of the group are not drawn; a cell at the
    // field's corner is outlined inside the field.
    QTest::newRow("an L from the corner") << std::vector<QPoint>{{1, 1}, {2, 1}, {1, 2}}
                                          << QStringList{"############............", "#..........#............",
                                                         "#..........#............", "#..........#............",
                                                         "#..........#............", "#.....######............",
                                                         "#....#..................", "#....#..................",
                                                         "#....#..................", "#....#..................",
                                                         "#....#..................", "######..................",
                                                         "........................", "........................",
                                                         "........................", "........................",
                                                         "........................", "........................",
                                                         "........................", "........................",
                                                         "........................", "........................",
                                                         "........................", "........................"};
    QTest::newRow("none") << std::vector<QPoint>{} << QStringList(24, QString(24, QLatin1Char('.')));
}

void TestObjectOutline::outlinesTheGroupsBorder()
{
    QFETCH(std::vector<QPoint>, cells);
    QFETCH(QStringList, picture);
    QCOMPARE(outline(cells), picture.join(QLatin1Char('\n')));
}

QTEST_MAIN(TestObjectOutline)
#include "tst_objectoutline.moc"
