#include "app/window/fieldlife.h"
#include "app/window/patternfiles.h"
#include "app/window/popupmenu.h"
#include "formtesting.h"
#include "gridtext.h"
#include "io/rlefile.h"
#include "sim/field/patternplacement.h"
#include "sim/field/randomsource.h"
#include "sim/step/rule.h"
#include "view/gauge.h"
#include "view/largeview.h"
#include "view/paintbox.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// What runs is what the window shows: a field runs as the same field does
// when it is opened fresh from a pattern file, whatever the grid held
// beyond it before, and the read-outs give the generation shown.
class TestFormShownField : public QObject
{
    Q_OBJECT

public:
    using Setup = std::function<void(TForm1 &, const QTemporaryDir &)>;

private slots:
    void init();
    void cleanup();

    void runsAsTheSameFieldOpenedFresh_data();
    void runsAsTheSameFieldOpenedFresh();
    void pressInTheStripChangesNothing();
    void stripShowsTheWindowColour();
    void readOutIsThePopulationShown_data();
    void readOutIsThePopulationShown();

private:
    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<TForm1> form;
};

Q_DECLARE_METATYPE(TestFormShownField::Setup)

namespace {

QString shownField(const TForm1 &window)
{
    return gridText(window.Cells, 1, 1, window.CellsPerRow, window.CellsPerRow);
}

void generate(TForm1 &window, int n)
{
    window.Edit1->setText(QString::number(n));
    window.Button1->click();
}

// A field of 50 run for a while (so that every count of the larger field is
// set), then a new random field of 30.
void largerThenSmaller(TForm1 &window)
{
    generate(window, 50);
    window.Edit3->setText(QString::number(window.GenerationCount + 5));
    window.Button2->click();
    generate(window, 30);
}

// The window's field written as a pattern file with its rule and edges,
// and opened in a window of its own, which switches "Umwelt" off.
std::unique_ptr<TForm1> openedFresh(const TForm1 &window, const QTemporaryDir &directory)
{
    const QString path = directory.filePath(QStringLiteral("shown.rle"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write(writeRle(fieldPattern(window.Cells, window.CellsPerRow), QStringLiteral("shown"), 0, window.Rule,
                        window.TorusOn));
    file.close();
    auto fresh = makeFormAtFullSpeed();
    fresh->PatternFiles->openPatternFile(path);
    return fresh;
}

} // namespace

void TestFormShownField::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(directory->path()));
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    RandomSource::program().reseed(17);
}

void TestFormShownField::cleanup()
{
    form.reset();
    directory.reset();
}

void TestFormShownField::runsAsTheSameFieldOpenedFresh_data()
{
    QTest::addColumn<Setup>("setup");

    QTest::newRow("a larger field, then a smaller random one")
        << Setup([](TForm1 &window, const QTemporaryDir &) { largerThenSmaller(window); });
    QTest::newRow("a larger field, then a smaller one edited at its edges")
        << Setup([](TForm1 &window, const QTemporaryDir &) {
               largerThenSmaller(window);
               window.Edit2->setText(QStringLiteral("0"));
               window.Button1->click();
               for (int k = 2; k <= 29; k += 3) {
                   pressCell(window.PaintBox1, window.CellSize, 30, k);
                   pressCell(window.PaintBox1, window.CellSize, k, 30);
                   pressCell(window.PaintBox1, window.CellSize, k + 1, 30);
               }
           });
    QTest::newRow("the size lowered by hand")
        << Setup([](TForm1 &window, const QTemporaryDir &) {
               generate(window, 50);
               window.Edit1->setText(QStringLiteral("30"));
               window.ReadFieldSize();
           });
    QTest::newRow("a field file with cells beyond its size")
        << Setup([](TForm1 &window, const QTemporaryDir &directory) {
               QFile file(directory.filePath(QStringLiteral("Kontinent.txt")));
               QVERIFY(file.open(QIODevice::WriteOnly));
               QByteArray contents = "30\r\n";
               RandomSource random(5);
               for (int r = 1; r <= 100; ++r) {
                   for (int c = 1; c <= 100; ++c)
                       contents += random.below(2) ? '1' : '0';
                   contents += "\r\n";
               }
               file.write(contents);
               file.close();
               window.Edit1->setText(QStringLiteral("30"));
               window.Button11->click();
           });
    QTest::newRow("the torus")
        << Setup([](TForm1 &window, const QTemporaryDir &) {
               largerThenSmaller(window);
               window.PopupMenu1->Torus->trigger();
           });
    QTest::newRow("a rule with B0")
        << Setup([](TForm1 &window, const QTemporaryDir &) {
               largerThenSmaller(window);
               window.setRule(*parseRule(QStringLiteral("B0/S8")));
           });
}

void TestFormShownField::runsAsTheSameFieldOpenedFresh()
{
    QFETCH(Setup, setup);

    setup(*form, *directory);
    if (form->CheckBox1->isChecked())
        form->CheckBox1->click();
    QVERIFY(!form->EnvironmentOn);
    QCOMPARE(int(form->CellsPerRow), 30);
    const std::unique_ptr<TForm1> fresh = openedFresh(*form, *directory);
    QVERIFY(fresh);
    QCOMPARE(int(fresh->CellsPerRow), 30);
    QCOMPARE(fresh->TorusOn, form->TorusOn);
    QCOMPARE(fresh->Rule, form->Rule);
    QCOMPARE(shownField(*fresh), shownField(*form));

    for (int generation = 1; generation <= 12; ++generation) {
        form->PopupMenu1->SingleStep->trigger();
        fresh->PopupMenu1->SingleStep->trigger();
        const QString shown = shownField(*form);
        if (shown != shownField(*fresh)) {
            QFAIL(qPrintable(QStringLiteral("generation %1 differs:\n%2\n\nopened fresh:\n%3")
                                 .arg(generation)
                                 .arg(shown, shownField(*fresh))));
        }
        QCOMPARE(form->Label6->text(), fresh->Label6->text());
    }
}

void TestFormShownField::pressInTheStripChangesNothing()
{
    // A field of 45 has squares of 11 pixels: 495 of the surface's 500.
    // Presses right of and below it, and in the corner, write no cell.
    generate(*form, 50);
    generate(*form, 45);
    QCOMPARE(int(form->CellSize), 11);
    const TCellGrid before = form->Cells;
    for (const QPoint at : {QPoint(497, 100), QPoint(100, 497), QPoint(498, 498)})
        QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, at);
    form->Button5->click(); // "Blinker"
    QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(200, 497));
    QVERIFY(std::memcmp(&before, &form->Cells, sizeof before) == 0);
    // A press on the last square still counts.
    QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(200, 493));
    QCOMPARE(gridText(form->Cells, 44, 19, 46, 19), QStringLiteral("O\nO\n") + gridText(before, 46, 19, 46, 19));
}

void TestFormShownField::stripShowsTheWindowColour()
{
    // After a field of 100 (squares to the surface's edge), a field of 45
    // leaves the strip of 5 pixels right of and below it transparent, so
    // that the window colour shows there, not the old field's squares.
    form->Edit2->setText(QStringLiteral("100"));
    generate(*form, 100);
    generate(*form, 45);
    const QImage &picture = form->PaintBox1->picture();
    const qreal ratio = picture.devicePixelRatio();
    const auto pixel = [&](int x, int y) { return picture.pixel(QPoint(qRound(x * ratio), qRound(y * ratio))); };
    for (const QPoint at : {QPoint(497, 10), QPoint(10, 497), QPoint(499, 499)})
        QCOMPARE(qAlpha(pixel(at.x(), at.y())), 0);
    QCOMPARE(qAlpha(pixel(494, 494)), 255);
    // In the window the strip shows the window colour.
    const QRect surface(form->PaintBox1->mapTo(form.get(), QPoint(0, 0)), form->PaintBox1->size());
    const QImage shown = form->grab(surface).toImage();
    const QColor windowColour = form->palette().color(QPalette::Window);
    QCOMPARE(QColor(shown.pixel(QPoint(qRound(497 * ratio), qRound(250 * ratio)))), windowColour);
}

void TestFormShownField::readOutIsThePopulationShown_data()
{
    // The field before one generation, and the population of the
    // generation after it, which the window then shows.
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("liveAfter");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("gauge");
    QTest::addColumn<QString>("large");

    QTest::newRow("3 x 3: an L becomes a block")
        << 3 << QStringList{"OO.", "O..", "..."} << 4 << QStringLiteral("momentan 44,4444444444444 % Bevölkerung")
        << 44 << QStringLiteral("44,44 % Bevölkerung");
    QTest::newRow("3 x 3: three cells make one in the middle")
        << 3 << QStringList{"O.O", "...", ".O."} << 1 << QStringLiteral("momentan 11,1111111111111 % Bevölkerung")
        << 11 << QStringLiteral("11,11 % Bevölkerung");
    QTest::newRow("4 x 4: two cells of sixteen, the gauge's half to the even 12")
        << 4 << QStringList{"O.O.", ".O.."} << 2 << QStringLiteral("momentan 12,5 % Bevölkerung") << 12
        << QStringLiteral("12,5 % Bevölkerung");
    QTest::newRow("30 x 30: the R-pentomino grows from 5 to 6")
        << 30 << QStringList{"", "", "", "", "", "", "", "", "", "", "", "", "", "............OO",
                             "...........OO", "............O"}
        << 6 << QStringLiteral("momentan 0,666666666666667 % Bevölkerung") << 1
        << QStringLiteral("0,67 % Bevölkerung");
}

void TestFormShownField::readOutIsThePopulationShown()
{
    QFETCH(int, n);
    QFETCH(QStringList, before);
    QFETCH(int, liveAfter);
    QFETCH(QString, caption);
    QFETCH(int, gauge);
    QFETCH(QString, large);

    form->Edit2->setText(QStringLiteral("0"));
    generate(*form, n);
    form->CheckBox1->click(); // "Umwelt" off: no event
    for (int r = 0; r < before.size(); ++r) {
        for (int c = 0; c < before[r].size(); ++c) {
            if (before[r][c] == u'O')
                pressCell(form->PaintBox1, form->CellSize, r + 1, c + 1);
        }
    }
    form->LargeViewClick();
    form->Edit3->setText(QString::number(form->GenerationCount + 1));
    form->Button2->click();

    QCOMPARE(countState(form->Cells, csAlive, 1, n), liveAfter);
    QCOMPARE(form->Label6->text(), caption);
    QCOMPARE(form->Gauge1->progress(), gauge);
    // The read-out is shown whole: the gauge gives way to its right, and
    // keeps its right edge.
    QVERIFY(form->Label6->width() >= form->Label6->fontMetrics().horizontalAdvance(caption));
    QVERIFY2(form->Label6->geometry().right() < form->Gauge1->geometry().left(),
             qPrintable(QStringLiteral("read-out to %1, gauge from %2")
                            .arg(form->Label6->geometry().right())
                            .arg(form->Gauge1->geometry().left())));
    QCOMPARE(form->Gauge1->geometry().right(), form->RuleLabel->geometry().right());
    QCOMPARE(form->LargeView->findChild<QLabel *>(QStringLiteral("LargePopulation"))->text(), large);
    // The chart and the population table hold the same generation.
    const PopulationSeries &series = form->FieldLife->series();
    QCOMPARE(int(series.at(series.size() - 1).counts.live), liveAfter);
    QCOMPARE(series.at(series.size() - 1).generation, form->GenerationCount);
    form->LargeView->close();
}

QTEST_MAIN(TestFormShownField)
#include "tst_form_shownfield.moc"
