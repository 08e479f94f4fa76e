#include "app/window/fieldlife.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "eventseed.h"
#include "formtesting.h"
#include "gridtext.h"
#include "reallocale.h"
#include "sim/field/errors.h"
#include "sim/field/population.h"
#include "sim/field/randomsource.h"
#include "sim/step/generation.h"
#include "view/gauge.h"
#include "view/paintbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

// The main window's field model: reading the size, one generation with its
// read-outs, and what the surface shows.
class TestFormField : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readFieldSize_data();
    void readFieldSize();
    void nextGenerationShowsTheReadOuts();
    void readOutInTheGermanLocale();
    void nextGenerationAnnouncesEvents();
    void badWaitFailsAfterTheRulesBeforePainting();
    void negativeWaitIsNoWait();
    void borderCleanUpUsesTheSizeInEdit1();
    void surfaceShowsWindowColourUntilFirstDrawn();
    void surfaceKeepsThePictureOnRepaint();
    void surfacePixels_data();
    void surfacePixels();

private:
    std::unique_ptr<TForm1> form;
};

void TestFormField::initTestCase()
{
    REQUIRE_REAL_LOCALE();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormField::init()
{
    form = makeFormAtFullSpeed();
}

void TestFormField::cleanup()
{
    form.reset();
}

void TestFormField::readFieldSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("n");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<QString>("error");

    const QString unchanged = QStringLiteral("<unchanged>");
    QTest::newRow("100") << "100" << 100 << 5 << "100" << "";
    QTest::newRow("50") << "50" << 50 << 10 << "50" << "";
    QTest::newRow("1") << "1" << 1 << 500 << "1" << "";
    QTest::newRow("3") << "3" << 3 << 167 << "3" << "";
    QTest::newRow("8 half to even") << "8" << 8 << 62 << "8" << "";
    QTest::newRow("40 half to even") << "40" << 40 << 12 << "40" << "";
    QTest::newRow("66") << "66" << 66 << 8 << "66" << "";
    QTest::newRow("91") << "91" << 91 << 5 << "91" << "";
    QTest::newRow("101") << "101" << 100 << 5 << "100" << "";
    QTest::newRow("256") << "256" << 100 << 5 << "100" << "";
    QTest::newRow("999") << "999" << 100 << 5 << "100" << "";
    QTest::newRow("-5") << "-5" << 100 << 5 << "100" << "";
    QTest::newRow("hex") << "$14" << 20 << 25 << "$14" << "";
    QTest::newRow("leading blank") << " 25" << 25 << 20 << " 25" << "";
    // The failures leave the size from before (n = 50, s = 10) except that 0
    // is taken as n before the division fails.
    QTest::newRow("0") << "0" << 0 << 10 << "0" << "Gleitkommadivision durch Null";
    QTest::newRow("empty") << "" << 50 << 10 << "" << "'' ist kein gültiger Integerwert";
    QTest::newRow("abc") << "abc" << 50 << 10 << "abc" << "'abc' ist kein gültiger Integerwert";
    QTest::newRow("trailing blank") << "5 " << 50 << 10 << "5 " << "'5 ' ist kein gültiger Integerwert";
}

void TestFormField::readFieldSize()
{
    QFETCH(QString, text);
    QFETCH(int, n);
    QFETCH(int, cellSize);
    QFETCH(QString, textAfter);
    QFETCH(QString, error);

    form->ReadFieldSize(); // the start value 50
    form->Edit1->setText(text);
    QString raised;
    try {
        form->ReadFieldSize();
    } catch (const CellwrightError &e) {
        raised = e.message();
    }
    QCOMPARE(raised, error);
    QCOMPARE(int(form->CellsPerRow), n);
    QCOMPARE(int(form->CellSize), cellSize);
    QCOMPARE(form->Edit1->text(), textAfter);
}

void TestFormField::nextGenerationShowsTheReadOuts()
{
    // n = 4 with two live cells after the generation: 12.5 %, shown with a
    // comma; gauge at 12.
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("4"));
    form->ReadFieldSize();
    placePattern(form->Cells, 1, 1, {"O.O.", ".O.."});
    form->NextGeneration();
    QCOMPARE(form->Label6->text(), QStringLiteral("momentan 12,5 % Bevölkerung"));
    QCOMPARE(form->Gauge1->progress(), 12);
    QCOMPARE(form->Gauge1->text(), QStringLiteral("12%"));

    // n = 3 with one live cell after it: 100/9 with 15 significant digits;
    // gauge 11.
    form->Edit1->setText(QStringLiteral("3"));
    form->ReadFieldSize();
    placePattern(form->Cells, 1, 1, {"O.O", "...", ".O."});
    form->FieldLife->fieldEdited(); // as an edit through the window tells it
    form->NextGeneration();
    QCOMPARE(form->Label6->text(), QStringLiteral("momentan 11,1111111111111 % Bevölkerung"));
    QCOMPARE(form->Gauge1->progress(), 11);
}

void TestFormField::readOutInTheGermanLocale()
{
    // As a user with German settings: a 3 x 3 field at 50 %, then one
    // generation through "Start", with the C library's locale set from the
    // environment as at the program's start.
    QVERIFY(namedNumberLocale().startsWith(QLatin1String("de_DE")));
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->CheckBox1->setChecked(false);
    form->Edit1->setText(QStringLiteral("3"));
    form->Edit2->setText(QStringLiteral("50"));
    form->Button1->click();
    QCOMPARE(countState(form->Cells, csAlive, 1, 3), 4);
    form->Edit3->setText(QStringLiteral("1"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 1);
    // Counted in the generation shown.
    const int live = countState(form->Cells, csAlive, 1, 3);
    QCOMPARE(form->Label6->text(), populationCaption(populationPercent(live, 3)));
    QVERIFY2(form->Label6->text().contains(QLatin1Char(',')) || live % 9 == 0, qPrintable(form->Label6->text()));
    QCOMPARE(form->Gauge1->progress(), gaugePosition(populationPercent(live, 3)));
}

void TestFormField::nextGenerationAnnouncesEvents()
{
    form->ReadFieldSize();
    const std::uint64_t seed = seedForEvent(EnvironmentEventKind::Tornado, 50);
    RandomSource::program().reseed(seed);
    form->NextGeneration();
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!"));
    QCOMPARE(countState(form->Cells, csTornado, 0, 51), 9 - (form->Cells.at(0, 0) == csTornado));

    // The message stays while later generations bring no event.
    RandomSource::program().reseed(seed + 1);
    form->NextGeneration();
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!"));
}

void TestFormField::badWaitFailsAfterTheRulesBeforePainting()
{
    form->EnvironmentOn = false;
    form->ReadFieldSize();
    placePattern(form->Cells, 10, 10, {"OOO"});
    placePattern(form->Cells, 0, 20, {"O"}); // a ring cell the clean-up would clear
    form->Edit4->setText(QStringLiteral("abc"));
    const QString captionBefore = form->Label6->text();
    QVERIFY_THROWS_EXCEPTION(ConversionError, form->NextGeneration());
    QCOMPARE(gridText(form->Cells, 9, 10, 11, 12), patternText({".O.", ".O.", ".O."}));
    QCOMPARE(form->Cells.at(0, 20), std::uint8_t(csAlive));
    QCOMPARE(form->Label6->text(), captionBefore);
    QVERIFY(form->PaintBox1->picture().isNull());
}

void TestFormField::negativeWaitIsNoWait()
{
    form->ReadFieldSize();
    form->Edit4->setText(QStringLiteral("-2147483648"));
    QElapsedTimer timer;
    timer.start();
    form->NextGeneration();
    QVERIFY2(timer.elapsed() < 60000, "a negative wait blocked the program");
}

void TestFormField::borderCleanUpUsesTheSizeInEdit1()
{
    // A field loaded with n = 10 while Edit1 still says 20: the counting
    // uses 10, the clean-up the ring of 20.
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("20"));
    form->ReadFieldSize();
    form->CellsPerRow = 10;
    placePattern(form->Cells, 0, 5, {"O"});
    form->Cells.at(21, 21) = csOil;
    form->NextGeneration();
    QCOMPARE(form->Cells.at(0, 5), std::uint8_t(csEmpty));
    QCOMPARE(form->Cells.at(21, 21), std::uint8_t(csEmpty));
}

void TestFormField::surfaceShowsWindowColourUntilFirstDrawn()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QImage shown = form->grab(form->PaintBox1->geometry()).toImage();
    QCOMPARE(shown.pixel(250, 250), toQRgb(DefaultWindowColour));
    QCOMPARE(shown.pixel(0, 0), toQRgb(DefaultWindowColour));
}

void TestFormField::surfaceKeepsThePictureOnRepaint()
{
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    form->Edit1->setText(QStringLiteral("40"));
    form->Cells.at(1, 2) = csAlive;
    form->Button4->click();
    form->PaintBox1->repaint();
    const QImage shown = form->grab(form->PaintBox1->geometry()).toImage();
    QCOMPARE(shown.pixel(5, 5), toQRgb(clBlue));
    QCOMPARE(shown.pixel(17, 5), toQRgb(clGreen));
    QCOMPARE(shown.pixel(0, 0), toQRgb(clBlack));
    // The strip right of the 480-pixel field was never painted.
    QCOMPARE(shown.pixel(490, 100), toQRgb(DefaultWindowColour));
}

namespace {

// The default colours as the user sees them, written out rather than taken
// from the program's palette so that a mix-up of red and blue shows.
constexpr QRgb Blue = 0xFF0000FF;
constexpr QRgb Green = 0xFF008000;
constexpr QRgb Black = 0xFF000000;
constexpr QRgb Silver = 0xFFC0C0C0;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb WindowBlue = 0xFF116FD7;

struct Probe
{
    int x;
    int y;
    QRgb colour;
};

} // namespace

Q_DECLARE_METATYPE(QList<Probe>)

void TestFormField::surfacePixels_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QByteArray>("firstRow");
    QTest::addColumn<QList<Probe>>("probes");

    // n = 3 without frames, s = 167: only (1, 1), (1, 3), (3, 1) and (3, 3)
    // are framed; the field needs 501 pixels, so the right and bottom
    // frames of the last squares lie outside the surface.
    QTest::newRow("n=3 frame pattern") << "3" << false << QByteArray() << QList<Probe>{
        {0, 0, Black}, {166, 80, Black}, {1, 1, Blue},
        {167, 0, Blue}, {333, 80, Blue},
        {334, 0, Black}, {334, 499, Black}, {499, 499, Blue}, {335, 335, Blue},
        {0, 167, Blue}, {0, 334, Black}, {167, 334, Blue}};
    // n = 40, s = 12: the strips x, y = 480..499 are never painted.
    QTest::newRow("n=40 strips untouched") << "40" << true << QByteArray() << QList<Probe>{
        {479, 479, Black}, {478, 478, Blue}, {480, 10, WindowBlue}, {499, 499, WindowBlue},
        {10, 480, WindowBlue}, {250, 499, WindowBlue}};
    // n = 66, s = 8: column and row 63 show their first 4 pixels, 64..66 lie
    // outside the surface.
    QTest::newRow("n=66 clipped") << "66" << true << QByteArray() << QList<Probe>{
        {496, 496, Black}, {497, 497, Blue}, {499, 499, Blue}, {499, 1, Blue}, {495, 495, Black}};
    // One cell of each state in the first row, framed, at s = 10.
    QTest::newRow("palette") << "50" << true << QByteArray(".O234") << QList<Probe>{
        {5, 5, Blue}, {15, 5, Green}, {25, 5, Black}, {35, 5, Silver}, {45, 5, Red},
        {10, 5, Black}, {19, 5, Black}};
}

void TestFormField::surfacePixels()
{
    QFETCH(QString, size);
    QFETCH(bool, framed);
    QFETCH(QByteArray, firstRow);
    QFETCH(QList<Probe>, probes);

    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    placePattern(form->Cells, 1, 1, {firstRow.constData()});
    form->CellBordersOn = framed;
    form->Edit1->setText(size);
    form->Button4->click();

    const QImage shown = form->grab(form->PaintBox1->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(500, 500));
    for (const Probe &probe : probes) {
        QVERIFY2(shown.pixel(probe.x, probe.y) == probe.colour,
                 qPrintable(QStringLiteral("pixel %1, %2 is %3, expected %4")
                                .arg(probe.x).arg(probe.y)
                                .arg(shown.pixel(probe.x, probe.y), 8, 16).arg(probe.colour, 8, 16)));
    }
}

QTEST_MAIN(TestFormField)
#include "tst_form_field.moc"
