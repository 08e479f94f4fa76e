#include "app/window/fieldlife.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "filedialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "io/continentfile.h"
#include "io/populationcsv.h"
#include "sim/field/population.h"
#include "sim/field/randomsource.h"
#include "sim/history/populationseries.h"
#include "sim/run/runloop.h"
#include "sim/step/generation.h"
#include "view/fieldpainter.h"
#include "view/gauge.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

namespace {

// What "Rückgängig" must give back, as the user sees it and as the next
// generation reads it.
struct WindowState
{
    TCellGrid cells;
    TCellGrid counts;
    int cellsPerRow;
    std::int32_t generationCount;
    QString generationCaption;
    QString populationCaption;
    int gauge;
    QString fieldSizeText;
    QImage picture;

    static WindowState of(const TForm1 &form)
    {
        return {form.Cells,
                form.NeighbourCounts,
                form.CellsPerRow,
                form.GenerationCount,
                form.Label2->text(),
                form.Label6->text(),
                form.Gauge1->progress(),
                form.Edit1->text(),
                form.PaintBox1->picture()};
    }
};

QString differences(const WindowState &actual, const WindowState &expected)
{
    QStringList found;
    if (std::memcmp(&actual.cells, &expected.cells, sizeof(TCellGrid)) != 0)
        found << QStringLiteral("cells");
    if (std::memcmp(&actual.counts, &expected.counts, sizeof(TCellGrid)) != 0)
        found << QStringLiteral("neighbour counts");
    if (actual.cellsPerRow != expected.cellsPerRow)
        found << QStringLiteral("n %1, not %2").arg(actual.cellsPerRow).arg(expected.cellsPerRow);
    if (actual.generationCount != expected.generationCount)
        found << QStringLiteral("generation %1, not %2").arg(actual.generationCount).arg(expected.generationCount);
    if (actual.generationCaption != expected.generationCaption)
        found << actual.generationCaption;
    if (actual.populationCaption != expected.populationCaption)
        found << actual.populationCaption;
    if (actual.gauge != expected.gauge)
        found << QStringLiteral("gauge %1, not %2").arg(actual.gauge).arg(expected.gauge);
    if (actual.fieldSizeText != expected.fieldSizeText)
        found << QStringLiteral("Edit1 %1, not %2").arg(actual.fieldSizeText, expected.fieldSizeText);
    if (actual.picture != expected.picture)
        found << QStringLiteral("picture");
    return found.join(QStringLiteral(", "));
}

} // namespace

// Going back and forth through the changes of the field, single steps, the
// end state, the population chart and its CSV, and the marks of the next
// generation, on the real window.
class TestFormHistory : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyChangeIsTakenBackAndRedone_data();
    void everyChangeIsTakenBackAndRedone();
    void newChangeDropsTheStepsAhead();
    void shortcutsAndItemsFollowTheHistory();
    void historyItemsAreDisabledDuringARun();
    void backThenForwardGivesTheSameField();
    void singleStepIsOneGenerationWithoutTheWait_data();
    void singleStepIsOneGenerationWithoutTheWait();
    void pressDuringTheWaitIsNoGeneration();
    void singleStepKeyAlsoInTheStartValues();
    void endStateLineAndStop_data();
    void endStateLineAndStop();
    void endStateLineFollowsTheHistory();
    void cleanUpInsideTheFieldReachesTheCounts();
    void repeatTakenOnlyWhereTheFieldAloneDecides_data();
    void repeatTakenOnlyWhereTheFieldAloneDecides();
    void chartFollowsTheHistory();
    void seriesSavedAsCsv();
    void seriesSavedAsCsvSaysWhatIsGone();
    void nextStepMarksOverTheField();
    void nextStepMarksAcrossTheTorusSeam();
    void runEndsOnItsLastGenerationShown();
    void pressDuringAFastRunIsPaintedAtOnce();
    void backToTheStartAfterARun();

private:
    // Calls `action` once while a run dispatches events, as soon as `when` holds.
    void during(std::function<bool()> when, std::function<void()> action);
    void pressCell(int row, int column);

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<TForm1> form;
    std::vector<std::unique_ptr<QTimer>> triggers;
};

void TestFormHistory::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormHistory::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir::setCurrent(directory->path()));
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormHistory::cleanup()
{
    triggers.clear();
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormHistory::during(std::function<bool()> when, std::function<void()> action)
{
    triggers.push_back(onceWhen(std::move(when), std::move(action)));
}

void TestFormHistory::pressCell(int row, int column)
{
    ::pressCell(form->PaintBox1, form->CellSize, row, column);
}

void TestFormHistory::everyChangeIsTakenBackAndRedone_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("press") << "press";
    QTest::newRow("blinker") << "blinker";
    QTest::newRow("generate at another size") << "generate";
    QTest::newRow("load a continent file") << "load";
    QTest::newRow("open a pattern file") << "open";
    QTest::newRow("single step") << "step";
    QTest::newRow("single step at a size typed before") << "step at 30";
    QTest::newRow("a run of three generations") << "run";
    QTest::newRow("a run at a size typed before") << "run at 30";
}

void TestFormHistory::everyChangeIsTakenBackAndRedone()
{
    QFETCH(QString, change);

    form->Edit1->setText(QStringLiteral("20"));
    form->Button1->click();
    form->SingleStepClick(); // read-outs and a generation caption of its own
    if (change == QLatin1String("load")) {
        TCellGrid saved{};
        placePattern(saved, 3, 3, {"OO2", "O.4"});
        saveContinent(QStringLiteral("30"), saved);
    }
    const WindowState before = WindowState::of(*form);
    // What the change is taken back to shows the size it was drawn with.
    const bool run = change.startsWith(QLatin1String("run"));

    if (change == QLatin1String("press")) {
        pressCell(4, 5);
    } else if (change == QLatin1String("blinker")) {
        // A column where the blinker changes something on the random field.
        int column = 2;
        while (form->Cells.at(9, column) == csAlive && form->Cells.at(10, column) == csAlive
               && form->Cells.at(11, column) == csAlive)
            ++column;
        form->Button5->click();
        pressCell(10, column);
    } else if (change == QLatin1String("generate")) {
        form->Edit1->setText(QStringLiteral("33"));
        form->Button1->click();
    } else if (change == QLatin1String("load")) {
        form->Button11->click();
    } else if (change == QLatin1String("open")) {
        // A glider with a field of its own: 30 cells to a row, bounded.
        const QString path = directory->filePath(QStringLiteral("gleiter.rle"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x = 3, y = 3, rule = B3/S23:P30,30\nbo$2bo$3o!\n");
        file.close();
        FileDialogAnswerer answerer(path);
        form->PopupMenu1->OpenPattern->trigger();
        QCOMPARE(answerer.count, 1);
        QCOMPARE(form->Edit1->text(), QStringLiteral("30"));
    } else if (change.startsWith(QLatin1String("step"))) {
        if (change.endsWith(QLatin1String("30")))
            form->Edit1->setText(QStringLiteral("30"));
        form->SingleStepClick();
    } else {
        if (change.endsWith(QLatin1String("30")))
            form->Edit1->setText(QStringLiteral("30"));
        form->Edit3->setText(QString::number(form->GenerationCount + 3));
        form->Button2->click();
    }
    const WindowState after = WindowState::of(*form);
    QVERIFY(!differences(after, before).isEmpty());

    // A run of three generations is three steps back.
    for (int step = 0; step < (run ? 3 : 1); ++step)
        form->PopupMenu1->Undo->trigger();
    QCOMPARE(differences(WindowState::of(*form), before), QString());
    for (int step = 0; step < (run ? 3 : 1); ++step)
        form->PopupMenu1->Redo->trigger();
    QCOMPARE(differences(WindowState::of(*form), after), QString());
}

void TestFormHistory::newChangeDropsTheStepsAhead()
{
    form->Edit1->setText(QStringLiteral("10"));
    form->Button1->click();
    pressCell(1, 1);
    pressCell(2, 2);
    form->PopupMenu1->Undo->trigger();
    QVERIFY(form->PopupMenu1->Redo->isEnabled());
    pressCell(3, 3);
    QVERIFY(!form->PopupMenu1->Redo->isEnabled());
    form->PopupMenu1->Redo->trigger(); // does nothing
    form->PopupMenu1->Undo->trigger();
    form->PopupMenu1->Undo->trigger();
    form->PopupMenu1->Undo->trigger();
    // Back to before "Feld generieren": no field, nothing painted.
    QVERIFY(!form->PopupMenu1->Undo->isEnabled());
    QCOMPARE(form->CellsPerRow, std::uint8_t(0));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 0);
    QCOMPARE(form->PaintBox1->picture().pixel(250, 250), qRgba(0, 0, 0, 0));
}

void TestFormHistory::shortcutsAndItemsFollowTheHistory()
{
    QVERIFY(!form->PopupMenu1->Undo->isEnabled());
    QVERIFY(!form->PopupMenu1->Redo->isEnabled());
    form->Edit1->setText(QStringLiteral("10"));
    form->Button1->click();
    const TCellGrid generated = form->Cells;
    pressCell(5, 5);
    const TCellGrid pressed = form->Cells;
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Button4->setFocus();

    QTest::keyClick(form->Button4, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(gridText(form->Cells, 1, 1, 10, 10), gridText(generated, 1, 1, 10, 10));
    QTest::keyClick(form->Button4, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(gridText(form->Cells, 1, 1, 10, 10), gridText(pressed, 1, 1, 10, 10));
    QTest::keyClick(form->Button4, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(form->Button4, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(gridText(form->Cells, 1, 1, 10, 10), gridText(pressed, 1, 1, 10, 10));
}

void TestFormHistory::historyItemsAreDisabledDuringARun()
{
    form->Button1->click();
    form->Edit3->setText(QStringLiteral("100000"));
    bool undo = true, redo = true, step = true;
    during([] { return true; }, [&] {
        undo = form->PopupMenu1->Undo->isEnabled();
        redo = form->PopupMenu1->Redo->isEnabled();
        step = form->PopupMenu1->SingleStep->isEnabled();
        form->Button3->click();
    });
    form->Button2->click();
    QVERIFY(!undo && !redo && !step);
    QVERIFY(form->PopupMenu1->Undo->isEnabled());
    QVERIFY(form->PopupMenu1->SingleStep->isEnabled());
}

void TestFormHistory::backThenForwardGivesTheSameField()
{
    // With "Umwelt" off nothing random happens: one generation back and one
    // forward again must give the same grids, left-over counts included.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->Edit1->setText(QStringLiteral("100"));
    form->Button1->click();
    for (int i = 0; i < 5; ++i)
        form->SingleStepClick();
    form->Edit1->setText(QStringLiteral("37"));
    form->Button4->click();
    for (int i = 0; i < 3; ++i)
        form->SingleStepClick();
    const WindowState reached = WindowState::of(*form);
    form->PopupMenu1->Undo->trigger();
    form->SingleStepClick();
    QCOMPARE(differences(WindowState::of(*form), reached), QString());
}

void TestFormHistory::singleStepIsOneGenerationWithoutTheWait_data()
{
    QTest::addColumn<QString>("wait");
    QTest::newRow("a minute") << "60000"; // would hang the test
    QTest::newRow("no number") << "x";    // is not read
}

void TestFormHistory::singleStepIsOneGenerationWithoutTheWait()
{
    QFETCH(QString, wait);
    form->Edit4->setText(wait);
    form->Button1->click();
    form->GenerationCount = 41;
    form->PopupMenu1->SingleStep->trigger();
    QCOMPARE(form->GenerationCount, 42);
    QCOMPARE(form->Label2->text(), generationCaption(42));
    QCOMPARE(form->Label6->text(), populationCaption(form->PopulationPercent));
}

void TestFormHistory::pressDuringTheWaitIsNoGeneration()
{
    // A glider on a field of 12 repeats nothing within three generations;
    // a cell pressed during the first wait is an edit, after which only
    // generations count: no end state may be reported, and the run goes on.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->Edit1->setText(QStringLiteral("12"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    pressCell(1, 2), pressCell(2, 3), pressCell(3, 1), pressCell(3, 2), pressCell(3, 3);
    form->PopupMenu1->StopAtEndState->trigger();
    form->Edit4->setText(QStringLiteral("60"));
    form->Edit3->setText(QStringLiteral("3"));
    bool pressed = false;
    during([this] { return form->GenerationCount == 1; }, [&] {
        pressCell(10, 10);
        pressed = true;
    });
    form->Button2->click();
    QVERIFY(pressed);
    QCOMPARE(form->GenerationCount, 3);
    QCOMPARE(form->FieldLife->EndStateLabel->text(), QString());
    QCOMPARE(form->Label6->text(), populationCaption(form->PopulationPercent));
    QVERIFY(form->PopulationPercent <= 100.0);

    // Back over generation 3, which the history keeps as the way generation
    // 2 made it (the press came before that), and forward by a single step:
    // both grids as they were.
    const TCellGrid cells = form->Cells;
    const TCellGrid counts = form->NeighbourCounts;
    form->PopupMenu1->Undo->trigger();
    QCOMPARE(form->GenerationCount, 2);
    QVERIFY(std::memcmp(&form->Cells, &cells, sizeof cells) != 0);
    form->PopupMenu1->SingleStep->trigger();
    QCOMPARE(form->GenerationCount, 3);
    QVERIFY(std::memcmp(&form->Cells, &cells, sizeof cells) == 0);
    QVERIFY(std::memcmp(&form->NeighbourCounts, &counts, sizeof counts) == 0);
}

void TestFormHistory::singleStepKeyAlsoInTheStartValues()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Button1->click();
    form->Button1->setFocus();
    QTest::keyClick(form->Button1, Qt::Key_N);
    QCOMPARE(form->GenerationCount, 1);

    // The start values hold numbers only, so N steps there too and is not typed.
    form->Edit3->setFocus();
    form->Edit3->clear();
    QTest::keyClick(form->Edit3, Qt::Key_N);
    QCOMPARE(form->GenerationCount, 2);
    QCOMPARE(form->Edit3->text(), QString());
}

void TestFormHistory::endStateLineAndStop_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("stopAtEndState");
    QTest::addColumn<int>("end");
    QTest::addColumn<QString>("line");

    // Generation 0 holds the object; recognised one period later.
    QTest::newRow("block, stopped") << "block" << true << 1 << "Stabil seit Generation 0";
    QTest::newRow("blinker, stopped") << "blinker" << true << 2 << "Periodisch (Periode 2) seit Generation 0";
    QTest::newRow("single cell, stopped") << "cell" << true << 1 << "Ausgestorben in Generation 1";
    QTest::newRow("block, not stopped") << "block" << false << 30 << "Stabil seit Generation 0";
}

void TestFormHistory::endStateLineAndStop()
{
    QFETCH(QString, pattern);
    QFETCH(bool, stopAtEndState);
    QFETCH(int, end);
    QFETCH(QString, line);

    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    if (pattern == QLatin1String("block")) {
        pressCell(4, 4), pressCell(4, 5), pressCell(5, 4), pressCell(5, 5);
    } else if (pattern == QLatin1String("blinker")) {
        form->Button5->click();
        pressCell(5, 5);
    } else {
        pressCell(5, 5);
    }
    QCOMPARE(form->FieldLife->EndStateLabel->text(), QString());
    if (stopAtEndState)
        form->PopupMenu1->StopAtEndState->trigger();
    form->Edit3->setText(QStringLiteral("30"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, end);
    QCOMPARE(form->FieldLife->EndStateLabel->text(), line);

    // A press starts recognition afresh.
    pressCell(9, 1);
    QCOMPARE(form->FieldLife->EndStateLabel->text(), QString());
}

void TestFormHistory::endStateLineFollowsTheHistory()
{
    // Three cells of a block: the fourth is born in generation 1, and from
    // then on the field stays; recognised a generation later.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    pressCell(4, 4), pressCell(4, 5), pressCell(5, 4);
    form->PopupMenu1->StopAtEndState->trigger();
    form->Edit3->setText(QStringLiteral("30"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 2);
    const QString line = QStringLiteral("Stabil seit Generation 1");
    QCOMPARE(form->FieldLife->EndStateLabel->text(), line);

    // Back before generation 1: nothing is settled there.
    form->PopupMenu1->Undo->trigger();
    form->PopupMenu1->Undo->trigger();
    QCOMPARE(form->GenerationCount, 0);
    QCOMPARE(form->FieldLife->EndStateLabel->text(), QString());
    // Forward again: the same field, the same line.
    form->PopupMenu1->Redo->trigger();
    form->PopupMenu1->Redo->trigger();
    QCOMPARE(form->GenerationCount, 2);
    QCOMPARE(form->FieldLife->EndStateLabel->text(), line);
}

void TestFormHistory::cleanUpInsideTheFieldReachesTheCounts()
{
    // Oil in row 21 of a field of 30 while "Kästchen pro Reihe" says 20:
    // the clean-up after the first generation empties row 21, and the
    // series has no oil from the second generation on.
    form->Edit1->setText(QStringLiteral("30"));
    form->ReadFieldSize();
    form->Edit4->setText(QStringLiteral("0"));
    form->Cells.at(21, 5) = csOil;
    form->FieldLife->fieldEdited(); // as an edit through the window tells it
    form->Edit1->setText(QStringLiteral("20"));
    // Two generations without an environment event.
    std::uint64_t seed = 0;
    for (;; ++seed) {
        RandomSource probe(seed);
        if (!drawEnvironmentEvent(probe, 30) && !drawEnvironmentEvent(probe, 30))
            break;
    }
    RandomSource::program().reseed(seed);

    form->NextGeneration();
    QCOMPARE(form->Cells.at(21, 5), std::uint8_t(csEmpty));
    form->NextGeneration();
    const PopulationSeries &series = form->FieldLife->series();
    QCOMPARE(series.at(series.size() - 1).counts, countPopulation(form->Cells, 30));
    QCOMPARE(series.at(series.size() - 1).counts.oil, std::uint16_t(0));
}

void TestFormHistory::repeatTakenOnlyWhereTheFieldAloneDecides_data()
{
    QTest::addColumn<QString>("sizeText");
    QTest::addColumn<bool>("repeating");
    QTest::addRow("clean-up of the field's ring") << QStringLiteral("20") << true;
    QTest::addRow("clean-up beyond it") << QStringLiteral("30") << false;
    QTest::addRow("clean-up inside the field") << QStringLiteral("10") << false;
}

void TestFormHistory::repeatTakenOnlyWhereTheFieldAloneDecides()
{
    // A blinker in a field of 20 without the environment, while "Kästchen
    // pro Reihe" says `sizeText`: only where the clean-up empties the ring
    // of exactly this field does nothing outside it take part in the
    // generations, so that recognition may take the fields as repeating
    // without looking at them.
    QFETCH(QString, sizeText);
    QFETCH(bool, repeating);
    form->Edit1->setText(QStringLiteral("20"));
    form->ReadFieldSize();
    form->Edit4->setText(QStringLiteral("0"));
    form->CheckBox1->click();
    QVERIFY(!form->EnvironmentOn);
    placePattern(form->Cells, 5, 5, {"O", "O", "O"});
    form->FieldLife->fieldEdited(); // as an edit through the window tells it
    form->Edit1->setText(sizeText);
    for (int k = 0; k < 6; ++k) {
        // As a run counts its generations.
        form->GenerationCount = nextGenerationCount(form->GenerationCount);
        form->NextGeneration();
    }
    QCOMPARE(form->FieldLife->endState().state(), (EndState{EndStateKind::Periodic, 0, 2}));
    QCOMPARE(form->FieldLife->endState().isRepeating(), repeating);
}

void TestFormHistory::chartFollowsTheHistory()
{
    form->Edit1->setText(QStringLiteral("30"));
    form->Button1->click();
    for (int i = 0; i < 10; ++i)
        form->SingleStepClick();
    QCOMPARE(form->FieldLife->series().size(), std::size_t(11));
    form->PopupMenu1->Undo->trigger();
    form->PopupMenu1->Undo->trigger();
    QCOMPARE(form->FieldLife->series().size(), std::size_t(9));
    form->PopupMenu1->Redo->trigger();
    QCOMPARE(form->FieldLife->series().size(), std::size_t(10));

    // The newest generation stands in the rightmost column in the live
    // colour, on the window's colour.
    const QImage chart = form->FieldLife->Chart->grab().toImage();
    bool liveAtRight = false;
    for (int y = PopulationChart::TextBandHeight; y < chart.height(); ++y)
        liveAtRight |= chart.pixel(chart.width() - 1, y) == toQRgb(form->StateColours[csAlive]);
    QVERIFY(liveAtRight);
    // Eleven generations reach nowhere near the chart's left end.
    QCOMPARE(chart.pixel(0, chart.height() - 1), toQRgb(DefaultWindowColour));

    // A new field starts the chart afresh.
    form->Button1->click();
    QCOMPARE(form->FieldLife->series().size(), std::size_t(1));
}

void TestFormHistory::seriesSavedAsCsv()
{
    form->Edit1->setText(QStringLiteral("12"));
    form->Button1->click();
    for (int i = 0; i < 3; ++i)
        form->SingleStepClick();
    const QString path = directory->filePath(QStringLiteral("verlauf.csv"));
    FileDialogAnswerer answerer(path);
    QSignalSpy savedSpy(form->FieldLife, &TFieldLife::seriesSaved);
    form->PopupMenu1->SaveHistory->trigger();
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.caption, QStringLiteral("Verlauf speichern"));
    QTRY_COMPARE(savedSpy.count(), 1);
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Verlauf gespeichert: verlauf.csv"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QCOMPARE(bytes, populationCsv(form->FieldLife->series()));
    QCOMPARE(bytes.count("\r\n"), 5);
}

void TestFormHistory::seriesSavedAsCsvSaysWhatIsGone()
{
    // A blinker on a field of 5, run beyond the series' 1,048,576 samples:
    // the field and 1,048,580 generations make 1,048,581 samples.
    form->CheckBox1->setChecked(false);
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    placePattern(form->Cells, 2, 3, {"O", "O", "O"});
    form->FieldLife->fieldEdited();
    form->Edit3->setText(QStringLiteral("1048580"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 1048580);

    const QString path = directory->filePath(QStringLiteral("verlauf.csv"));
    FileDialogAnswerer answerer(path);
    QSignalSpy savedSpy(form->FieldLife, &TFieldLife::seriesSaved);
    form->PopupMenu1->SaveHistory->trigger();
    QCOMPARE(answerer.count, 1);
    // The window goes on while a million lines are written; a second save
    // meanwhile is not started, and no file is asked for.
    QVERIFY(form->FieldLife->isSavingSeries());
    form->PopupMenu1->SaveHistory->trigger();
    QCOMPARE(answerer.count, 1);
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("Der Verlauf wird noch gespeichert."));
    QTRY_COMPARE_WITH_TIMEOUT(savedSpy.count(), 1, 30000);
    QVERIFY(!form->FieldLife->isSavingSeries());
    const QString gap = QStringLiteral("Die ältesten 5 Generationen fehlen (gespeichert werden nur die letzten 1048576)");
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("verlauf.csv: ") + gap + QLatin1Char('.'));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(saved.readLine()), QStringLiteral("Generation;Lebewesen;Ölvorkommen;Tornado;GAU;") + gap
                                                      + QStringLiteral("\r\n"));
    QCOMPARE(saved.readLine(), QByteArray("5;3;0;0;0\r\n"));
}

void TestFormHistory::nextStepMarksOverTheField()
{
    // A vertical blinker on a field of 10 (squares of 50 pixels): the cells
    // left and right of its middle will be born, its ends will die.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    form->Button5->click();
    pressCell(5, 5);
    const QImage picture = form->PaintBox1->picture();
    const QRgb live = toQRgb(form->StateColours[csAlive]);
    const QRgb empty = toQRgb(form->StateColours[csEmpty]);
    const QPoint bornMiddle(3 * 50 + 25, 4 * 50 + 25); // cell (5, 4)
    const QPoint dyingCross(4 * 50 + 24, 3 * 50 + 24); // where the cross on cell (4, 5) meets

    QCOMPARE(form->PaintBox1->grab().toImage().pixel(bornMiddle), empty);
    form->PopupMenu1->ShowNextStep->trigger();
    const QImage marked = form->PaintBox1->grab().toImage();
    QCOMPARE(marked.pixel(bornMiddle), live);
    QCOMPARE(marked.pixel(dyingCross), empty);
    QCOMPARE(form->PaintBox1->picture(), picture); // never into the field

    // The marks follow the rule: under Seeds (B2/S) the blinker's cells all
    // die, and the cell beside its middle, with three neighbours, stays empty.
    form->setRule(*parseRule(QStringLiteral("B2/S")));
    const QImage seeds = form->PaintBox1->grab().toImage();
    QCOMPARE(seeds.pixel(bornMiddle), empty);
    QCOMPARE(seeds.pixel(4 * 50 + 24, 4 * 50 + 24), empty); // the middle dies too

    form->PopupMenu1->ShowNextStep->trigger();
    QCOMPARE(form->PaintBox1->grab().toImage().pixel(dyingCross), live);
}

void TestFormHistory::nextStepMarksAcrossTheTorusSeam()
{
    // On a torus of 10 (squares of 50 pixels), a horizontal blinker across
    // the left and right edges and a vertical one across the top and bottom:
    // the middle of every cell shows the live colour exactly where the cell
    // lives one generation later.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->PopupMenu1->Torus->trigger();
    QVERIFY(form->TorusOn);
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    pressCell(5, 10), pressCell(5, 1), pressCell(5, 2);
    pressCell(10, 6), pressCell(1, 6), pressCell(2, 6);
    form->PopupMenu1->ShowNextStep->trigger();
    const QImage marked = form->PaintBox1->grab().toImage();
    form->SingleStepClick();

    const QRgb live = toQRgb(form->StateColours[csAlive]);
    QStringList wrong;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const bool markedLive = marked.pixel((column - 1) * 50 + 24, (row - 1) * 50 + 24) == live;
            if (markedLive != (form->Cells.at(row, column) == csAlive))
                wrong << QStringLiteral("(%1, %2)").arg(row).arg(column);
        }
    }
    QCOMPARE(wrong.join(QLatin1Char(' ')), QString());
    QCOMPARE(countState(form->Cells, csAlive, 1, 10), 6);
}

void TestFormHistory::runEndsOnItsLastGenerationShown()
{
    form->Edit1->setText(QStringLiteral("100"));
    form->Button1->click();
    form->Edit3->setText(QStringLiteral("5000"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 5000);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 5000. Generation"));
    QCOMPARE(form->Label6->text(), populationCaption(form->PopulationPercent));
    QCOMPARE(form->Gauge1->progress(), gaugePosition(form->PopulationPercent));
    QImage expected = form->PaintBox1->picture();
    paintField(expected, form->Cells, 100, 5, form->StateColours, FrameStyle::EveryCell);
    QCOMPARE(form->PaintBox1->picture(), expected);
    QCOMPARE(form->FieldLife->series().at(form->FieldLife->series().size() - 1).generation, 5000);
}

void TestFormHistory::pressDuringAFastRunIsPaintedAtOnce()
{
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->Edit1->setText(QStringLiteral("100"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    form->Button5->click();
    form->Edit3->setText(QStringLiteral("0"));
    QRgb pressedCell = 0;
    std::int32_t pressedAt = -1;
    during([this] { return form->GenerationCount >= 1000; }, [&] {
        pressedAt = form->GenerationCount;
        pressCell(50, 50);
        pressedCell = form->PaintBox1->picture().pixel(49 * 5 + 2, 49 * 5 + 2);
        form->Button3->click();
    });
    form->Button2->click();
    QVERIFY(pressedAt >= 1000);
    QCOMPARE(pressedCell, toQRgb(form->StateColours[csAlive]));
    // The blinker lives on: its middle cell is alive in the last picture too.
    QCOMPARE(form->PaintBox1->picture().pixel(49 * 5 + 2, 49 * 5 + 2), toQRgb(form->StateColours[csAlive]));
}

void TestFormHistory::backToTheStartAfterARun()
{
    // A field with "Umwelt" on, so that events leave obstacles on the way.
    form->Edit1->setText(QStringLiteral("30"));
    form->Button1->click();
    form->SingleStepClick();
    pressCell(3, 3); // a change after the step: the start is after it
    QVERIFY(!form->PopupMenu1->BackToStart->isEnabled());
    const WindowState start = WindowState::of(*form);
    const PopulationRange startSeries = form->FieldLife->series().range();
    const std::size_t startSamples = form->FieldLife->series().size();

    bool enabledDuringTheRun = true;
    during([this] { return form->GenerationCount >= 100; },
           [&] { enabledDuringTheRun = form->PopupMenu1->BackToStart->isEnabled(); });
    form->Edit3->setText(QString::number(form->GenerationCount + 5000));
    form->Button2->click();
    QVERIFY(!enabledDuringTheRun);
    QCOMPARE(form->GenerationCount, start.generationCount + 5000);
    QVERIFY(form->PopupMenu1->BackToStart->isEnabled());
    const WindowState afterTheRun = WindowState::of(*form);

    // Ctrl+R: in one step, both grids byte for byte, n, the count, the
    // captions, the gauge, the picture and the chart.
    QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(differences(WindowState::of(*form), start), QString());
    QCOMPARE(form->FieldLife->series().range(), startSeries);
    QCOMPARE(form->FieldLife->series().size(), startSamples);
    QCOMPARE(form->FieldLife->EndStateLabel->text(), QString());
    QVERIFY(!form->PopupMenu1->BackToStart->isEnabled());

    // It is a step of the history: Ctrl+Z takes it back, Ctrl+Y does it again.
    QTest::keyClick(form.get(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(differences(WindowState::of(*form), afterTheRun), QString());
    QTest::keyClick(form.get(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(differences(WindowState::of(*form), start), QString());

    // Another run from there comes back to the same start; after an edit
    // and another run, to the edited field.
    form->Edit3->setText(QString::number(form->GenerationCount + 40));
    form->Button2->click();
    form->PopupMenu1->BackToStart->trigger();
    QCOMPARE(differences(WindowState::of(*form), start), QString());
    pressCell(5, 6);
    const WindowState edited = WindowState::of(*form);
    QVERIFY(differences(edited, start) != QString());
    form->Edit3->setText(QString::number(form->GenerationCount + 40));
    form->Button2->click();
    form->PopupMenu1->BackToStart->trigger();
    QCOMPARE(differences(WindowState::of(*form), edited), QString());

    // A new field is its own start.
    form->Button1->click();
    QVERIFY(!form->PopupMenu1->BackToStart->isEnabled());
}

QTEST_MAIN(TestFormHistory)
#include "tst_form_history.moc"
