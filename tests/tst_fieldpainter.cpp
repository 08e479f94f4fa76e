#include "gridtext.h"
#include "sim/randomsource.h"
#include "view/fieldpainter.h"

#include <QImage>
#include <QTest>

namespace {

constexpr QRgb Untouched = 0xFF123456;
constexpr TStateColours Palette = {0x00FF0000, 0x00008000, 0x00000000, 0x00C0C0C0, 0x000000FF};

// Every field cell in a state drawn at random, obstacles and unknown values
// included; the ring and beyond too, which must never show.
TCellGrid randomCells(std::uint64_t seed)
{
    RandomSource random(seed);
    TCellGrid cells{};
    for (int r = -1; r <= 102; ++r) {
        for (int c = -1; c <= 102; ++c)
            cells.at(r, c) = static_cast<std::uint8_t>(random.below(6));
    }
    return cells;
}

// What a pixel must be, worked out per pixel from the square it lies in.
QRgb expectedPixel(const TCellGrid &cells, int n, int s, bool borders, int x, int y)
{
    if (x >= n * s || y >= n * s)
        return Untouched;
    const int r = y / s;
    const int c = x / s;
    const bool framed = borders || (r % 2 == 0 && c % 2 == 0);
    const bool onEdge = x % s == 0 || x % s == s - 1 || y % s == 0 || y % s == s - 1;
    if (framed && onEdge)
        return 0xFF000000;
    const std::uint8_t state = cells.at(r + 1, c + 1);
    return toQRgb(state <= csMeltdown ? Palette[state] : Palette[csEmpty]);
}

} // namespace

class TestFieldPainter : public QObject
{
    Q_OBJECT

private slots:
    void everyPixelAsSpecified_data();
    void everyPixelAsSpecified();
    void framedCellsOfTheSmallField();
    void nothingBeforeASizeIsKnown();
};

void TestFieldPainter::everyPixelAsSpecified_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("s");
    QTest::addColumn<bool>("borders");

    // The cell sizes a 500-pixel surface gives, with and without frames.
    const int cases[][2] = {{100, 5}, {50, 10}, {40, 12}, {66, 8}, {90, 6}, {91, 5}, {3, 167},
                            {1, 500}, {8, 62}, {100, 1}, {100, 2}, {7, 3}};
    for (const auto &sizes : cases) {
        for (const bool borders : {true, false}) {
            QTest::addRow("n=%d s=%d %s", sizes[0], sizes[1], borders ? "framed" : "pattern")
                << sizes[0] << sizes[1] << borders;
        }
    }
}

void TestFieldPainter::everyPixelAsSpecified()
{
    QFETCH(int, n);
    QFETCH(int, s);
    QFETCH(bool, borders);

    const TCellGrid cells = randomCells(n * 1000 + s);
    QImage surface(500, 500, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Untouched);
    paintField(surface, cells, n, s, Palette, borders);

    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const QRgb expected = expectedPixel(cells, n, s, borders, x, y);
            if (surface.pixel(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3, expected %4")
                                     .arg(x).arg(y).arg(surface.pixel(x, y), 8, 16).arg(expected, 8, 16)));
            }
        }
    }
}

void TestFieldPainter::framedCellsOfTheSmallField()
{
    // n = 3 without "Umrandung": only cells (1, 1), (1, 3), (3, 1) and
    // (3, 3) get a frame. Sample the top-left pixel of every square.
    TCellGrid cells{};
    QImage surface(30, 30, QImage::Format_RGB32);
    surface.fill(Untouched);
    paintField(surface, cells, 3, 10, DefaultStateColours, false);
    QString frames;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            frames += surface.pixel(c * 10, r * 10) == 0xFF000000 ? QLatin1Char('#') : QLatin1Char('.');
    }
    QCOMPARE(frames, QStringLiteral("#.#...#.#"));
    QCOMPARE(surface.pixel(15, 15), toQRgb(clBlue));
}

void TestFieldPainter::nothingBeforeASizeIsKnown()
{
    const TCellGrid cells = randomCells(3);
    QImage surface(50, 50, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Untouched);
    const QImage before = surface;
    paintField(surface, cells, 0, 0, Palette, true);
    paintField(surface, cells, 25, 0, Palette, true);
    QCOMPARE(surface, before);
}

QTEST_GUILESS_MAIN(TestFieldPainter)
#include "tst_fieldpainter.moc"
