#include "gridtext.h"
#include "sim/fieldsize.h"
#include "sim/randomsource.h"
#include "view/fieldpainter.h"
#include "view/fieldpainter_reference.h"

#include <QImage>
#include <QTest>

#include <cstring>

namespace {

constexpr QRgb Untouched = 0xFF123456;
constexpr TStateColours Palette = {0x00FF0000, 0x00008000, 0x00000000, 0x00C0C0C0, 0x000000FF};
constexpr FrameStyle AllFrameStyles[] = {FrameStyle::EveryCell, FrameStyle::Checkered, FrameStyle::None};

const char *nameOf(FrameStyle frames)
{
    switch (frames) {
    case FrameStyle::EveryCell:
        return "framed";
    case FrameStyle::Checkered:
        return "checkered";
    case FrameStyle::None:
        break;
    }
    return "bare";
}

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
QRgb expectedPixel(const TCellGrid &cells, int n, int s, FrameStyle frames, int x, int y)
{
    if (x >= n * s || y >= n * s)
        return Untouched;
    const int r = y / s;
    const int c = x / s;
    const bool framed = frames == FrameStyle::EveryCell
                        || (frames == FrameStyle::Checkered && r % 2 == 0 && c % 2 == 0);
    const bool onEdge = x % s == 0 || x % s == s - 1 || y % s == 0 || y % s == s - 1;
    if (framed && onEdge)
        return 0xFF000000;
    const std::uint8_t state = cells.at(r + 1, c + 1);
    return toQRgb(state <= csMeltdown ? Palette[state] : Palette[csEmpty]);
}

// A surface of the given size and format full of noise, so that a pixel
// painted where it should not be, or left out, shows.
QImage noisySurface(int width, int height, QImage::Format format, std::uint64_t seed)
{
    QImage surface(width, height, format);
    RandomSource random(seed);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(surface.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.below(0xFFFFFFFFu);
    }
    return surface;
}

// Where two pictures first differ, or an empty text when they are equal.
QString firstDifference(const QImage &fast, const QImage &plain)
{
    if (fast == plain)
        return {};
    for (int y = 0; y < fast.height(); ++y) {
        for (int x = 0; x < fast.width(); ++x) {
            if (fast.pixel(x, y) != plain.pixel(x, y)) {
                return QStringLiteral("pixel %1, %2: %3 painted row-wise, %4 square by square")
                    .arg(x).arg(y).arg(fast.pixel(x, y), 8, 16).arg(plain.pixel(x, y), 8, 16);
            }
        }
    }
    return {};
}

} // namespace

class TestFieldPainter : public QObject
{
    Q_OBJECT

private slots:
    void everyPixelOfTheField_data();
    void everyPixelOfTheField();
    void matchesTheReferenceAtEveryFieldSize();
    void matchesTheReferenceWhenClipped_data();
    void matchesTheReferenceWhenClipped();
    void framedCellsOfTheSmallField_data();
    void framedCellsOfTheSmallField();
    void nothingBeforeASizeIsKnown();
};

void TestFieldPainter::everyPixelOfTheField_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("s");
    QTest::addColumn<FrameStyle>("frames");

    // The cell sizes a 500-pixel surface gives, with and without frames.
    const int cases[][2] = {{100, 5}, {50, 10}, {40, 12}, {66, 8}, {90, 6}, {91, 5}, {3, 167},
                            {1, 500}, {8, 62}, {100, 1}, {100, 2}, {7, 3}};
    for (const auto &sizes : cases) {
        for (const FrameStyle frames : AllFrameStyles) {
            QTest::addRow("n=%d s=%d %s", sizes[0], sizes[1], nameOf(frames))
                << sizes[0] << sizes[1] << frames;
        }
    }
}

void TestFieldPainter::everyPixelOfTheField()
{
    QFETCH(int, n);
    QFETCH(int, s);
    QFETCH(FrameStyle, frames);

    const TCellGrid cells = randomCells(n * 1000 + s);
    QImage surface(500, 500, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Untouched);
    paintField(surface, cells, n, s, Palette, frames);

    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            const QRgb expected = expectedPixel(cells, n, s, frames, x, y);
            if (surface.pixel(x, y) != expected) {
                QFAIL(qPrintable(QStringLiteral("pixel %1, %2 is %3, expected %4")
                                     .arg(x).arg(y).arg(surface.pixel(x, y), 8, 16).arg(expected, 8, 16)));
            }
        }
    }
}

void TestFieldPainter::matchesTheReferenceAtEveryFieldSize()
{
    // Every n with the cell size the 500-pixel surface gives it, frames on
    // and off, on the surface's own format.
    const QImage noise = noisySurface(500, 500, QImage::Format_ARGB32_Premultiplied, 1);
    QImage fast = noise.copy();
    QImage plain = noise.copy();
    for (int n = 1; n <= 100; ++n) {
        const int s = static_cast<int>(cellSizeFor(500, n));
        const TCellGrid cells = randomCells(static_cast<std::uint64_t>(n));
        for (const FrameStyle frames : AllFrameStyles) {
            std::memcpy(fast.bits(), noise.constBits(), static_cast<std::size_t>(noise.sizeInBytes()));
            std::memcpy(plain.bits(), noise.constBits(), static_cast<std::size_t>(noise.sizeInBytes()));
            paintField(fast, cells, n, s, Palette, frames);
            reference::paintField(plain, cells, n, s, Palette, frames);
            const QString difference = firstDifference(fast, plain);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("n = %1, s = %2, %3: ").arg(n).arg(s)
                                                          .arg(nameOf(frames)) + difference));
        }
    }
}

void TestFieldPainter::matchesTheReferenceWhenClipped_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("format");

    const int argb = QImage::Format_ARGB32_Premultiplied;
    const int rgb = QImage::Format_RGB32;
    QTest::newRow("field overhangs right and bottom") << 500 << 500 << 66 << 8 << argb;
    QTest::newRow("clipped mid-square both ways") << 37 << 23 << 10 << 5 << rgb;
    QTest::newRow("taller than wide") << 301 << 499 << 50 << 13 << argb;
    QTest::newRow("bottom frame row cut off") << 120 << 99 << 20 << 5 << rgb;
    QTest::newRow("right frame column cut off") << 99 << 120 << 20 << 5 << argb;
    QTest::newRow("surface larger than the field") << 640 << 480 << 40 << 12 << argb;
    QTest::newRow("one-pixel squares") << 90 << 110 << 100 << 1 << rgb;
    QTest::newRow("two-pixel squares") << 150 << 150 << 100 << 2 << argb;
    QTest::newRow("three-pixel squares") << 200 << 200 << 70 << 3 << rgb;
    QTest::newRow("one square larger than the surface") << 300 << 200 << 1 << 700 << argb;
    QTest::newRow("one pixel") << 1 << 1 << 3 << 2 << argb;
}

void TestFieldPainter::matchesTheReferenceWhenClipped()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, n);
    QFETCH(int, s);
    QFETCH(int, format);

    const TCellGrid cells = randomCells(static_cast<std::uint64_t>(width * height + n));
    for (const FrameStyle frames : AllFrameStyles) {
        QImage fast = noisySurface(width, height, static_cast<QImage::Format>(format), s);
        QImage plain = fast;
        paintField(fast, cells, n, s, Palette, frames);
        reference::paintField(plain, cells, n, s, Palette, frames);
        const QString difference = firstDifference(fast, plain);
        QVERIFY2(difference.isEmpty(), qPrintable(QLatin1String(nameOf(frames)) + QLatin1String(": ") + difference));
    }
}

void TestFieldPainter::framedCellsOfTheSmallField_data()
{
    QTest::addColumn<bool>("cellBorders");
    QTest::addColumn<bool>("specialGraphics");
    QTest::addColumn<QString>("framedSquares");

    // "Umrandung" frames every square whatever "besondere Grafik" says.
    QTest::newRow("Umrandung") << true << false << QStringLiteral("#########");
    QTest::newRow("Umrandung and besondere Grafik") << true << true << QStringLiteral("#########");
    QTest::newRow("besondere Grafik alone") << false << true << QStringLiteral("#.#...#.#");
    QTest::newRow("neither") << false << false << QStringLiteral(".........");
}

void TestFieldPainter::framedCellsOfTheSmallField()
{
    // n = 3: sample the top-left pixel of every square.
    QFETCH(bool, cellBorders);
    QFETCH(bool, specialGraphics);
    QFETCH(QString, framedSquares);

    TCellGrid cells{};
    QImage surface(30, 30, QImage::Format_RGB32);
    surface.fill(Untouched);
    paintField(surface, cells, 3, 10, DefaultStateColours, frameStyleFor(cellBorders, specialGraphics));
    QString frames;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            frames += surface.pixel(c * 10, r * 10) == 0xFF000000 ? QLatin1Char('#') : QLatin1Char('.');
    }
    QCOMPARE(frames, framedSquares);
    QCOMPARE(surface.pixel(15, 15), toQRgb(clBlue));
}

void TestFieldPainter::nothingBeforeASizeIsKnown()
{
    const TCellGrid cells = randomCells(3);
    QImage surface(50, 50, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Untouched);
    const QImage before = surface;
    paintField(surface, cells, 0, 0, Palette, FrameStyle::EveryCell);
    paintField(surface, cells, 25, 0, Palette, FrameStyle::EveryCell);
    QCOMPARE(surface, before);
}

QTEST_GUILESS_MAIN(TestFieldPainter)
#include "tst_fieldpainter.moc"
