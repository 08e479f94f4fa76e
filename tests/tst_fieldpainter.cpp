/*
 * Checks paintField in two ways: against expectedPixel, which works out a single pixel from the
 * square it lies in, and against reference::paintField on an equal surface. The cells are random,
 * drawn from seeds fixed by the case. Surfaces start in one known colour or in noise, so that a
 * pixel painted beyond the field, or missed inside it, differs. Smaller tests cover the choice of
 * frames, sizes of zero and the place of squares on scaled surfaces.
 */
#include "gridtext.h"
#include "sim/field/fieldsize.h"
#include "sim/field/randomsource.h"
#include "view/fieldpainter.h"
#include "view/fieldpainter_reference.h"

#include <QImage>
#include <QTest>

#include <cmath>

#include <cstring>

namespace {

// Opaque and not among the colours of Palette, so it can only come from the fill before painting.
constexpr QRgb Untouched = 0xFF123456;
// The state is the index. The third colour is black like the frames, so squares of that state do
// not show whether they are framed.
constexpr TStateColours Palette = {0x00FF0000, 0x00008000, 0x00000000, 0x00C0C0C0, 0x000000FF};
// The loops over frame styles run through this list; a style missing here is not tested by them.
constexpr FrameStyle AllFrameStyles[] = {FrameStyle::EveryCell, FrameStyle::Checkered, FrameStyle::None};

const char *nameOf(FrameStyle frames)
{
    switch (frames) {
    case FrameStyle::EveryCell:
        return "framed";
    case FrameStyle::Checkered:
        return "checkered";
    case FrameStyle::None:
        // None leaves the switch for the return at the end. Without a default label, compilers can
        // warn when a new style is not handled.
        break;
    }
    return "bare";
}

// Every field cell in a state drawn at random, obstacles and unknown values
// included; the ring and beyond too, which must never show.
TCellGrid randomCells(std::uint64_t seed)
{
    // Values run up to 5, while Palette has entries for 0 to 4 only; a 5 is the unknown value that
    // has to be painted as empty.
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
    // The field covers n * s pixels from the top-left corner; what lies right of it or below keeps
    // the fill.
    if (x >= n * s || y >= n * s)
        return Untouched;
    // Squares count from 0 and cells from 1. With s = 12, pixel x = 30, y = 5 lies in square row
    // 0, column 2, which is cell 1, 3.
    const int r = y / s;
    const int c = x / s;
    // Checkered frames a square only where row and column are both even, one square in four on a
    // large field, not every other one.
    const bool framed = frames == FrameStyle::EveryCell
                        || (frames == FrameStyle::Checkered && r % 2 == 0 && c % 2 == 0);
    // With squares of one or two pixels each pixel is on an edge, so a framed square is black
    // throughout.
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
    // A QImage made this way has undefined contents, so the loops below have to write every pixel.
    QImage surface(width, height, format);
    RandomSource random(seed);
    for (int y = 0; y < height; ++y) {
        // Treating a line as QRgb values holds for formats of 32 bits a pixel only, as both
        // formats used here are.
        auto *line = reinterpret_cast<QRgb *>(surface.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = random.below(0xFFFFFFFFu);
    }
    return surface;
}

// Where two pictures first differ, or an empty text when they are equal.
QString firstDifference(const QImage &fast, const QImage &plain)
{
    // Equal pictures are settled in one comparison; the slow walk over the pixels runs only to
    // find the place for the message.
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

// expectedPixel knows no scale factor. Scaled surfaces are covered by the comparison with the
// reference and by wholeSquaresAtScaleFactors.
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
    void wholeSquaresAtScaleFactors_data();
    void wholeSquaresAtScaleFactors();
};

void TestFieldPainter::everyPixelOfTheField_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("s");
    QTest::addColumn<FrameStyle>("frames");

    // The cell sizes a 500-pixel surface gives, with and without frames.
    const int cases[][2] = {{100, 5}, {50, 10}, {40, 12}, {66, 8}, {90, 6}, {91, 5}, {3, 167},
                            {1, 500}, {8, 62}, {100, 1}, {100, 2}, {7, 3}};
    // Sizes that do not divide 500 are rounded: 66 cells get 8 pixels and overhang at 528, while
    // 40 cells get 12 and leave 20 pixels free. 90 and 91 cells lie on either side of a rounding
    // step, with 6 and 5 pixels.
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

    // Gives each pair of sizes its own field, the same one for all three frame styles.
    const TCellGrid cells = randomCells(n * 1000 + s);
    QImage surface(500, 500, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Untouched);
    paintField(surface, cells, n, s, Palette, frames);

    // Walks the whole surface and not just the field, so the pixels beyond it are checked too. The
    // first wrong pixel ends the test, with its place in the message.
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
    // At the scale factors of the screens too, on a surface of the pixels
    // the screen gives the 500 logical ones.
    for (const double ratio : {1.0, 1.25, 1.5, 2.0}) {
    const int side = static_cast<int>(500 * ratio);
    QImage noise = noisySurface(side, side, QImage::Format_ARGB32_Premultiplied, 1);
    // Has to come before the copies are taken, so that both surfaces carry the ratio.
    noise.setDevicePixelRatio(ratio);
    QImage fast = noise.copy();
    QImage plain = noise.copy();
    for (int n = 1; n <= 100; ++n) {
        // The cell size stays a logical one: it is worked out from 500 at every ratio, also at 2.0
        // where the surface has 1000 pixels a side.
        const int s = static_cast<int>(cellSizeFor(500, n));
        const TCellGrid cells = randomCells(static_cast<std::uint64_t>(n));
        for (const FrameStyle frames : AllFrameStyles) {
            // Both surfaces get the same noise back before every painting. Otherwise a pixel left
            // out now could still show the right colour from the round before.
            std::memcpy(fast.bits(), noise.constBits(), static_cast<std::size_t>(noise.sizeInBytes()));
            std::memcpy(plain.bits(), noise.constBits(), static_cast<std::size_t>(noise.sizeInBytes()));
            paintField(fast, cells, n, s, Palette, frames);
            reference::paintField(plain, cells, n, s, Palette, frames);
            const QString difference = firstDifference(fast, plain);
            // arg() fills the lowest number left, so the ratio comes last in the chain although %4
            // stands first in the text.
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("ratio %4, n = %1, s = %2, %3: ").arg(n).arg(s)
                                                          .arg(nameOf(frames)).arg(ratio) + difference));
        }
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
    QTest::addColumn<double>("ratio");

    const int argb = QImage::Format_ARGB32_Premultiplied;
    const int rgb = QImage::Format_RGB32;
    // 66 * 8 is 528, so 28 pixels are cut off, and the surface ends in the middle of square 62,
    // which begins at 496.
    QTest::newRow("field overhangs right and bottom") << 500 << 500 << 66 << 8 << argb << 1.0;
    QTest::newRow("clipped mid-square both ways") << 37 << 23 << 10 << 5 << rgb << 1.0;
    QTest::newRow("taller than wide") << 301 << 499 << 50 << 13 << argb << 1.0;
    // The field is 100 pixels high and the surface 99, so just the lowest line of the last frames
    // is missing; the next row does the same to the width.
    QTest::newRow("bottom frame row cut off") << 120 << 99 << 20 << 5 << rgb << 1.0;
    QTest::newRow("right frame column cut off") << 99 << 120 << 20 << 5 << argb << 1.0;
    QTest::newRow("surface larger than the field") << 640 << 480 << 40 << 12 << argb << 1.0;
    QTest::newRow("one-pixel squares") << 90 << 110 << 100 << 1 << rgb << 1.0;
    QTest::newRow("two-pixel squares") << 150 << 150 << 100 << 2 << argb << 1.0;
    QTest::newRow("three-pixel squares") << 200 << 200 << 70 << 3 << rgb << 1.0;
    QTest::newRow("one square larger than the surface") << 300 << 200 << 1 << 700 << argb << 1.0;
    QTest::newRow("one pixel") << 1 << 1 << 3 << 2 << argb << 1.0;
    QTest::newRow("ratio 1.5, clipped mid-square") << 37 << 23 << 10 << 5 << rgb << 1.5;
    QTest::newRow("ratio 1.25, overhanging") << 500 << 500 << 66 << 8 << argb << 1.25;
    QTest::newRow("ratio 2, one-pixel squares") << 90 << 110 << 100 << 1 << rgb << 2.0;
    // 100 * 1.5 fills the surface exactly, with squares that cannot all be equally wide: their
    // edges fall on 0, 2, 3, 5, 6 and so on.
    QTest::newRow("ratio 1.5, one-pixel squares") << 150 << 150 << 100 << 1 << argb << 1.5;
    QTest::newRow("ratio 3, three-pixel squares") << 200 << 200 << 70 << 3 << rgb << 3.0;
}

void TestFieldPainter::matchesTheReferenceWhenClipped()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, n);
    QFETCH(int, s);
    QFETCH(int, format);
    QFETCH(double, ratio);

    const TCellGrid cells = randomCells(static_cast<std::uint64_t>(width * height + n));
    for (const FrameStyle frames : AllFrameStyles) {
        QImage fast = noisySurface(width, height, static_cast<QImage::Format>(format), s);
        fast.setDevicePixelRatio(ratio);
        // The two images share their pixels until one is written to, so the copy has to be made
        // before the first painting; it then keeps the noise and the ratio.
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
    // One character a square, row by row, with # for a framed one.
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
        // The cells are all in state zero, whose default colour is blue, so black in a corner can
        // only be a frame.
        for (int c = 0; c < 3; ++c)
            frames += surface.pixel(c * 10, r * 10) == 0xFF000000 ? QLatin1Char('#') : QLatin1Char('.');
    }
    QCOMPARE(frames, framedSquares);
    // The middle of the centre square, clear of any frame, shows the state's colour in all four
    // rows.
    QCOMPARE(surface.pixel(15, 15), toQRgb(clBlue));
}

void TestFieldPainter::nothingBeforeASizeIsKnown()
{
    const TCellGrid cells = randomCells(3);
    QImage surface(50, 50, QImage::Format_ARGB32_Premultiplied);
    surface.fill(Untouched);
    const QImage before = surface;
    // Without a cell size there is nothing to paint, whether the number of cells is known or not,
    // and the surface has to stay as it was.
    paintField(surface, cells, 0, 0, Palette, FrameStyle::EveryCell);
    paintField(surface, cells, 25, 0, Palette, FrameStyle::EveryCell);
    QCOMPARE(surface, before);
}

void TestFieldPainter::wholeSquaresAtScaleFactors_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("s");
    QTest::addColumn<int>("frameWidth");

    QTest::newRow("1.25, n=100") << 1.25 << 100 << 5 << 1;
    // A square is 7.5 pixels wide here, so the edges fall on 0, 8, 15, 23 and the widths alternate
    // between 8 and 7, of which the two frames take 4.
    QTest::newRow("1.5, n=100") << 1.5 << 100 << 5 << 2;
    QTest::newRow("1.5, n=50") << 1.5 << 50 << 10 << 2;
    QTest::newRow("2, n=100") << 2.0 << 100 << 5 << 2;
    QTest::newRow("2, n=3") << 2.0 << 3 << 167 << 2;
}

void TestFieldPainter::wholeSquaresAtScaleFactors()
{
    // Every square begins at the pixel nearest to its logical place and
    // shows its state's colour in its middle; its frame is as wide as the
    // ratio, rounded; the field ends where its logical size does.
    QFETCH(double, ratio);
    QFETCH(int, n);
    QFETCH(int, s);
    QFETCH(int, frameWidth);
    // 600 logical pixels are more than the largest field in the table, 3 * 167 = 501, so the
    // pixels just past its end can still be read.
    const int side = static_cast<int>(std::lround(600 * ratio));
    QImage surface(side, side, QImage::Format_ARGB32_Premultiplied);
    surface.setDevicePixelRatio(ratio);
    surface.fill(Untouched);
    const TCellGrid cells = randomCells(static_cast<std::uint64_t>(n + s));
    paintField(surface, cells, n, s, Palette, FrameStyle::EveryCell);

    // The last pixel of the field belongs to a frame, and the next one to the right and the next
    // one below are untouched. For n = 100 and s = 5 at 1.25 the end is 625.
    const int end = static_cast<int>(std::lround(n * s * ratio));
    QVERIFY(surface.pixel(end - 1, end - 1) == toQRgb(clBlack));
    QCOMPARE(surface.pixel(end, end - 1), Untouched);
    QCOMPARE(surface.pixel(end - 1, end), Untouched);
    auto colourOfSquare = [&](int k) {
        // Square k on the diagonal is cell k + 1 both ways; First is taken off because the array
        // is indexed directly here, not through at().
        const std::uint8_t state = cells.cell[k + 1 - TCellGrid::First][k + 1 - TCellGrid::First];
        return toQRgb(state <= csMeltdown ? Palette[state] : Palette[csEmpty]);
    };
    // Only the squares on the diagonal are visited, which takes in every row and every column
    // once.
    for (int k = 0; k < n; ++k) {
        const int first = static_cast<int>(std::lround(k * s * ratio));
        // Worked out from k + 1 and not by adding a rounded width to the start, so rounding errors
        // do not add up and each square ends where the next begins.
        const int next = static_cast<int>(std::lround((k + 1) * s * ratio));
        const int middle = (first + next) / 2;
        QCOMPARE(surface.pixel(middle, middle), colourOfSquare(k));
        // Checks the left frame from the outside in and the right one likewise, at half the height
        // of the square.
        for (int i = 0; i < frameWidth; ++i) {
            QCOMPARE(surface.pixel(first + i, middle), toQRgb(clBlack));
            QCOMPARE(surface.pixel(next - 1 - i, middle), toQRgb(clBlack));
        }
        // The pixel after the left frame has to show the state again, or the frame is too wide.
        // That needs room between the frames: a square 7 pixels wide with frames of 2 leaves 3.
        if (next - first > 2 * frameWidth) {
            QCOMPARE(surface.pixel(first + frameWidth, middle), colourOfSquare(k));
        }
    }
}

// Painting into a QImage needs no window, so the test runs with a core application only.
QTEST_GUILESS_MAIN(TestFieldPainter)
#include "tst_fieldpainter.moc"
