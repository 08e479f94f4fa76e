#include "view/objectoutline.h"

#include <QImage>
#include <QPainter>
#include <QTest>

class TestObjectOutline : public QObject
{
    Q_OBJECT

private slots:
    void outlinesTheGroupsBorder_data();
    void outlinesTheGroupsBorder();
};

namespace {

constexpr QRgb Background = 0xFF202020;
const QColor Mark(255, 200, 0);

// The picture of a 4 x 4 field of 6-pixel cells with the outline, one
// character per pixel: '#' marked, '.' not.
QString outline(const std::vector<QPoint> &cells)
{
    QImage picture(24, 24, QImage::Format_RGB32);
    picture.fill(Background);
    QPainter painter(&picture);
    paintObjectOutline(painter, cells, 6, Mark);
    painter.end();
    QStringList lines;
    for (int y = 0; y < picture.height(); ++y) {
        QString line;
        for (int x = 0; x < picture.width(); ++x)
            line += picture.pixel(x, y) == Mark.rgb() ? QLatin1Char('#') : QLatin1Char('.');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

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
