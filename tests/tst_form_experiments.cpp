/*
 * Drives the real main window through its series of experiments and its object census, and checks
 * what the user sees against what the engine computes directly. The usual path is popup menu,
 * dialog, a run in the background, results window, and from there a chosen field back into the
 * main window. Expected values come from a second engine run with the same settings and seed, so
 * the tests rest on a seed giving the same fields again. A fresh main window is made before a test
 * and destroyed after it; the dialogs are reached through that window. Waiting is done with the
 * event loop running, because progress and the end of a series arrive as events.
 */
#include "app/series/censuswindow.h"
#include "app/series/seriesdialog.h"
#include "app/series/seriesresults.h"
#include "app/series/seriesrun.h"
#include "app/window/experiments.h"
#include "app/window/fieldlife.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "filedialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "io/seriescsv.h"
#include "sim/history/populationseries.h"
#include "view/paintbox.h"
#include "view/serieschart.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

// Lets the enum travel in a QVariant, which is how QTest::addColumn and QFETCH hand a column's
// value from the data function to the test.
Q_DECLARE_METATYPE(SeriesEndKind)

// "Objekte zählen" and "Versuchsreihe…" on the real window: the dialog's
// settings reaching the engine, the progress, cancelling, the results window
// with its tables and files, a field taken back into the window, and the
// census window with its marks.
class TestFormExperiments : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around a test function, and for a data-driven one around each
    // of its rows, so no row sees the field or the dialogs of the row before.
    void init();
    void cleanup();

    void seriesRunsTheDialogsSettings();
    void cancelKeepsTheFinishedFields();
    void closingStopsTheSeries();
    void doubleClickTakesTheFieldIntoTheWindow();
    void keyboardAloneLoadsAFieldFromTheResults();
    void fieldTakenIntoTheWindowComesToItsRow_data();
    void fieldTakenIntoTheWindowComesToItsRow();
    void savingWritesBothTables();
    void savingWhereItCannotWriteAsksNothing();
    void badSettingsStartNothing_data();
    void badSettingsStartNothing();
    void seriesTooLargeIsRefusedBeforeItRuns();
    void seriesErrorOnAWorkerReachesTheWindow();
    void progressText_data();
    void progressText();

    void censusOfTheField_data();
    void censusOfTheField();
    void markingStepsThroughTheObjects();

private:
    // Looks the object up by type among the form's children at the time of the call. It needs a
    // living form, so nothing may call it after form.reset().
    TExperiments *experiments() { return form->findChild<TExperiments *>(); }
    // Opens the dialog from the popup menu and sets it up for a small series.
    TSeriesDialog *smallSeriesDialog();
    // Runs the dialog's series to its end and returns the results window.
    TSeriesResults *runToEnd(TSeriesDialog *dialog);

    // Owns the main window under test. init fills it and cleanup empties it; closingStopsTheSeries
    // empties it earlier, which is allowed because resetting an empty unique_ptr does nothing.
    std::unique_ptr<TForm1> form;
};

namespace {

// The small series the tests run: 10 x 10 on a torus, HighLife, fills 20 %
// and 30 %, three fields each, at most 200 generations.
SeriesSettings smallSeries()
{
    // Gives 2 fill values (20 and 30) times 3 fields, so 6 fields in all. The tests count on this
    // order: rows 0 to 2 are the fields 0 to 2 at 20 %, rows 3 to 5 those at 30 %.
    // smallSeriesDialog() repeats these values by hand, so a change here has to be made there too.
    SeriesSettings settings;
    settings.cellsPerRow = 10;
    settings.torus = true;
    // The result is dereferenced without a check, which holds because the text is a fixed, valid
    // rule. A rule that does not parse is tried through the dialog in badSettingsStartNothing.
    settings.rule = *parseRule(QStringLiteral("B36/S23"));
    settings.environmentOn = false;
    settings.fillFrom = 20;
    settings.fillTo = 30;
    settings.fillStep = 10;
    settings.fieldsPerFill = 3;
    settings.generationLimit = 200;
    // A fixed seed is what makes two runs comparable: the dialog's run and engineResults() have to
    // draw the same start fields.
    settings.seed = 4711;
    return settings;
}

std::vector<SeriesFieldResult> engineResults(const SeriesSettings &settings)
{
    // Nobody sets this flag, so the run goes through to its last field. It is handed over because
    // run() takes one to be stopped by.
    const std::atomic<bool> never{false};
    return ExperimentSeries(settings).run(1, never);
}

QString cellText(QAbstractItemView *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

} // namespace

void TestFormExperiments::init()
{
    // Failing here with QVERIFY keeps the test function from running, so the tests may take a form
    // that exists and is on the screen for granted.
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormExperiments::cleanup()
{
    // The form has to go before the check: windows still visible afterwards have outlived it.
    // Since cleanup also runs after a failed test, a forgotten dialog cannot leak into the next
    // one.
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

TSeriesDialog *TestFormExperiments::smallSeriesDialog()
{
    // Goes through the menu action as a user would, so the dialog is first filled from the main
    // window. "Umwelt" is not set below; the settings match smallSeries() only because the window
    // hands it over switched off.
    form->PopupMenu1->RunSeries->trigger();
    TSeriesDialog *dialog = experiments()->seriesDialog();
    // Returns nullptr instead of using QVERIFY, whose bare return does not compile in a function
    // with a result. A modal dialog counts as a failure too, because the main window must stay
    // usable during a series.
    if (!dialog->isVisible() || dialog->isModal())
        return nullptr;
    const SeriesSettings settings = smallSeries();
    dialog->FieldSize->setValue(settings.cellsPerRow);
    // Index 1 is "Torus"; index 0 is "begrenzt", the limited field.
    dialog->Edges->setCurrentIndex(1);
    dialog->RuleEdit->setText(QStringLiteral("B36/S23"));
    dialog->FillFrom->setValue(20);
    dialog->FillTo->setValue(30);
    dialog->FillStep->setValue(10);
    dialog->FieldsPerFill->setValue(3);
    dialog->GenerationLimit->setValue(200);
    dialog->Seed->setText(QStringLiteral("4711"));
    return dialog;
}

TSeriesResults *TestFormExperiments::runToEnd(TSeriesDialog *dialog)
{
    // Clicks "Start" and waits in two steps, up to 10 seconds for the series and then up to 1
    // second for the results window. The second wait is needed because the window may become
    // visible only after isRunning() has turned false. qWaitFor handles events meanwhile, without
    // which neither would happen. Running out of time gives nullptr.
    QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return !dialog->isRunning(); }, 10000))
        return nullptr;
    TSeriesResults *results = experiments()->seriesResults();
    return QTest::qWaitFor([&] { return results->isVisible(); }, 1000) ? results : nullptr;
}

void TestFormExperiments::seriesRunsTheDialogsSettings()
{
    // The dialog comes with the window's field size, rule and edges, and
    // "Umwelt" off.
    form->Edit1->setText(QStringLiteral("37"));
    // Takes the typed 37 over into the form. The size is unlike the one smallSeriesDialog() sets,
    // so finding 37 in the dialog shows that it came from the window.
    form->ReadFieldSize();
    form->PopupMenu1->RunSeries->trigger();
    TSeriesDialog *dialog = experiments()->seriesDialog();
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->FieldSize->value(), 37);
    QCOMPARE(dialog->RuleEdit->text(), QStringLiteral("B3/S23"));
    QCOMPARE(dialog->Edges->currentText(), QStringLiteral("begrenzt"));
    QVERIFY(!dialog->Environment->isChecked());
    const QString firstSeed = dialog->Seed->text();
    dialog->close();
    form->PopupMenu1->RunSeries->trigger();
    QVERIFY(dialog->Seed->text() != firstSeed); // a new one each time

    // The same dialog object is opened again, not a second one, so the pointer held from above
    // stays good for the checks after the run.
    QVERIFY(smallSeriesDialog() == dialog);
    QCOMPARE(dialog->FieldCount->text(), QStringLiteral("2 × 3 = 6 Felder"));
    TSeriesResults *results = runToEnd(dialog);
    QVERIFY(results);

    const SeriesSettings expected = smallSeries();
    // Compares the settings the results window was given, and so covers the whole way from the
    // input fields to the series. The next comparison then covers the results themselves and their
    // order.
    QCOMPARE(results->settings(), expected);
    const std::vector<SeriesFieldResult> fields = engineResults(expected);
    QCOMPARE(results->results(), fields);
    QCOMPARE(dialog->Progress->value(), 6);
    QCOMPARE(dialog->Progress->maximum(), 6);
    // Only the beginning is fixed, since the speed that follows depends on the machine.
    QVERIFY(dialog->ProgressText->text().startsWith(QStringLiteral("6 von 6 Feldern")));
    QVERIFY(dialog->StartButton->isEnabled());
    QVERIFY(!dialog->CancelButton->isEnabled());

    // One row per field, in the engine's order; one per fill value.
    QCOMPARE(results->FieldTable->model()->rowCount(), 6);
    // Compares the shown text of a row with the engine's field at the same index, so it checks
    // both the formatting and that the table starts out in the engine's order.
    for (int row = 0; row < 6; ++row) {
        const SeriesFieldResult &field = fields[std::size_t(row)];
        QCOMPARE(cellText(results->FieldTable, row, 0), QString::number(field.fillPercent));
        QCOMPARE(cellText(results->FieldTable, row, 1), QString::number(field.fieldNumber));
        QCOMPARE(cellText(results->FieldTable, row, 2), seriesEndText(field.end, field.period));
        QCOMPARE(cellText(results->FieldTable, row, 3), QString::number(field.generation));
        QCOMPARE(cellText(results->FieldTable, row, 4), QString::number(field.liveCells));
    }
    QCOMPARE(results->FillTable->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        const int fill = row == 0 ? 20 : 30;
        QCOMPARE(cellText(results->FillTable, row, 0), QString::number(fill));
        QCOMPARE(cellText(results->FillTable, row, 1), QStringLiteral("3"));
        // The shares of the end states are those of the field rows.
        const QStringList kinds = {QStringLiteral("ausgestorben"), QStringLiteral("stabil"),
                                   QStringLiteral("periodisch"), QStringLiteral("offen bis zur Grenze")};
        // The numeric value of the end state picks the column: value 0 stands in column 2, value 3
        // in column 5. Reordering the enum would break this. With 2 of the 3 fields in a state the
        // share is 100.0 * 2 / 3, shown as 66.7 with the locale's decimal sign and " %".
        for (int kind = 0; kind < 4; ++kind) {
            int count = 0;
            for (const SeriesFieldResult &field : fields)
                count += field.fillPercent == fill && int(field.end) == kind;
            QCOMPARE(cellText(results->FillTable, row, 2 + kind),
                     QLocale().toString(100.0 * count / 3, 'f', 1) + QStringLiteral(" %"));
        }
    }
    QVERIFY(results->Heading->text().contains(QStringLiteral("Startzahl 4711")));
    QVERIFY(results->Heading->text().contains(QStringLiteral("6 von 6 Feldern")));
    QVERIFY(!results->Heading->text().contains(QStringLiteral("abgebrochen")));
}

void TestFormExperiments::cancelKeepsTheFinishedFields()
{
    form->PopupMenu1->RunSeries->trigger();
    TSeriesDialog *dialog = experiments()->seriesDialog();
    dialog->FieldSize->setValue(100);
    dialog->FillFrom->setValue(37);
    dialog->FillTo->setValue(37);
    // So many fields of 100 x 100 cells, on a single thread, are far from done when the cancel
    // comes. The check for fewer than 100000 results relies on that.
    dialog->FieldsPerFill->setValue(100000);
    dialog->GenerationLimit->setValue(10000);
    dialog->Seed->setText(QStringLiteral("99"));
    dialog->threads = 1;
    QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    QVERIFY(dialog->isRunning());
    QVERIFY(!dialog->StartButton->isEnabled());
    QVERIFY(!dialog->FieldSize->isEnabled());
    // Waits for two finished fields, so that the first and the last one kept, compared at the end,
    // are different fields.
    QVERIFY(QTest::qWaitFor([&] { return dialog->Progress->value() >= 2; }, 20000));

    // The main window goes on meanwhile.
    form->Edit1->setText(QStringLiteral("20"));
    // Starting a field in the main window has to work at once, which shows that the series does
    // not occupy the thread of the user interface.
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QCOMPARE(form->CellsPerRow, 20);
    QVERIFY(dialog->isRunning());

    QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
    // Cancelling is not immediate: the click only asks for it, and the series is given up to 5
    // seconds to stop.
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isRunning(); }, 5000));
    TSeriesResults *results = experiments()->seriesResults();
    QVERIFY(QTest::qWaitFor([&] { return results->isVisible(); }, 1000));
    const std::vector<SeriesFieldResult> &kept = results->results();
    QVERIFY(kept.size() >= 2);
    QVERIFY(kept.size() < 100000);
    QCOMPARE(results->FieldTable->model()->rowCount(), int(kept.size()));
    // The number of fields in the summary is that of the fields kept, not the 100000 asked for.
    // There is one fill value, 37 %, so one row holds them all.
    QCOMPARE(cellText(results->FillTable, 0, 1), QString::number(kept.size()));
    QVERIFY(results->Heading->text().contains(QStringLiteral("abgebrochen")));
    QVERIFY(dialog->ProgressText->text().endsWith(QStringLiteral("abgebrochen")));
    // "noch" introduces the time left, which an ended series must not show. The text is printed on
    // failure because it depends on timing.
    QVERIFY2(!dialog->ProgressText->text().contains(QStringLiteral("noch")), qPrintable(dialog->ProgressText->text()));
    QVERIFY(dialog->StartButton->isEnabled());
    // The fields kept are whole: each as the engine runs it alone.
    ExperimentSeries series(results->settings());
    const std::atomic<bool> never{false};
    // Recomputes the first and the last field kept from the settings alone. The last one matters
    // most: a field cut off by the cancel and still stored would differ from its full run.
    for (std::size_t index : {std::size_t(0), kept.size() - 1}) {
        // The running number counts through the fill values first: fill index times fields per
        // value, plus the field's number in it. Here the fill index is 0, so field 57 has the
        // number 57.
        const int number = kept[index].fillIndex * 100000 + kept[index].fieldNumber;
        QCOMPARE(*series.runField(number, never), kept[index]);
    }
}

void TestFormExperiments::closingStopsTheSeries()
{
    form->PopupMenu1->RunSeries->trigger();
    TSeriesDialog *dialog = experiments()->seriesDialog();
    dialog->FieldSize->setValue(100);
    dialog->FieldsPerFill->setValue(100000);
    QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    // At least one field must be finished, so that there is a result to show once the dialog is
    // closed.
    QVERIFY(QTest::qWaitFor([&] { return dialog->Progress->value() >= 1; }, 20000));

    // Escape closes the dialog and stops the series like "Abbrechen".
    QTest::keyClick(dialog, Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
    // The dialog disappears at once, but the series behind it still needs a moment to stop. The
    // results window then opens although the dialog is already closed.
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isRunning(); }, 5000));
    QVERIFY(QTest::qWaitFor([&] { return experiments()->seriesResults()->isVisible(); }, 1000));

    // The main window closed while a series runs takes it down with it.
    experiments()->seriesResults()->close();
    // Opens the dialog directly, without the menu. The 100000 fields per value were set above, so
    // the second series is long as well and is still running when the form goes.
    dialog->openFor(100, LifeRule::conway(), false);
    QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return dialog->Progress->value() >= 1; }, 20000));
    QVERIFY(dialog->isRunning());
    // The point of this half: destroying the form in the middle of a run must neither hang nor
    // crash. cleanup then finds form empty and checks that no window was left behind.
    form.reset();
}

void TestFormExperiments::doubleClickTakesTheFieldIntoTheWindow()
{
    form->Edit1->setText(QStringLiteral("40"));
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    // Keeps the 40 x 40 field for the undo check at the end. Its size differs from the series' 10,
    // which is how that check knows it has gone back far enough.
    const TCellGrid before = form->Cells;
    TSeriesResults *results = runToEnd(smallSeriesDialog());
    QVERIFY(results);

    // The fourth row: field 0 of the fill 30 %.
    QVERIFY(QTest::qWaitForWindowExposed(results));
    QTableView *table = results->FieldTable;
    // visualRect gives coordinates of the viewport, not of the table with its headers, so the
    // clicks below have to go to the viewport.
    const QRect cell = table->visualRect(table->model()->index(3, 2));
    QSignalSpy chosenSpy(results, &TSeriesResults::fieldChosen);
    // A double click as the window system gives it: a click, then a press
    // that is a double click.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The plain click and the double click together may choose the field only once; otherwise it
    // would be loaded twice and leave an extra step in the history.
    QCOMPARE(chosenSpy.count(), 1);
    // resultOfRow turns the table's row into an index in results(); the two need not be taken as
    // equal by users of the table.
    const SeriesFieldResult &chosen = results->results()[std::size_t(results->resultOfRow(3))];
    QCOMPARE(chosen.fillPercent, 30);
    QCOMPARE(chosen.fieldNumber, 0);

    TCellGrid expected{};
    // Draws the start field again from seed, fill index 1 and field number 0. The row holds only
    // the outcome, so the window has to rebuild the field the same way.
    seriesStartField(smallSeries(), chosen.fillIndex, chosen.fieldNumber, expected);
    QCOMPARE(gridText(form->Cells, 1, 1, 10, 10), gridText(expected, 1, 1, 10, 10));
    QCOMPARE(form->CellsPerRow, 10);
    QCOMPARE(form->Edit1->text(), QStringLiteral("10"));
    QCOMPARE(form->GenerationCount, 0);
    QCOMPARE(form->Rule, smallSeries().rule);
    QVERIFY(form->TorusOn);
    QVERIFY(form->PopupMenu1->Torus->isChecked());
    QVERIFY(!form->EnvironmentOn);
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(form->StatusBar1->panelText(0).contains(QStringLiteral("Startzahl 4711")));
    // The main window in front of the results, with the focus on its field.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // With the focus on the field, the keys go to the field and not to an input control.
    QCOMPARE(QApplication::focusWidget(), form->PaintBox1);

    // Run in the window, it comes to the end the series found.
    form->Edit3->setText(QString::number(chosen.generation));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    // "Button2" is disabled while the generations run, so its being enabled again marks the end of
    // the run.
    QVERIFY(QTest::qWaitFor([&] { return form->Button2->isEnabled(); }, 5000));
    QCOMPARE(form->GenerationCount, chosen.generation);
    QCOMPARE(countPopulation(form->Cells, 10).live, chosen.liveCells);

    // Kept in the history like a loaded field.
    form->PopupMenu1->Undo->trigger(); // back to generation 0 of the series' field
    // The number of undo steps is not fixed here: the loop goes back until the size is no longer
    // 10. It also stops when the history is used up, and the comparison with 40 then fails instead
    // of the test hanging.
    while (form->PopupMenu1->Undo->isEnabled() && form->CellsPerRow == 10)
        form->PopupMenu1->Undo->trigger();
    QCOMPARE(form->CellsPerRow, 40);
    QCOMPARE(gridText(form->Cells, 1, 1, 40, 40), gridText(before, 1, 1, 40, 40));
}

void TestFormExperiments::keyboardAloneLoadsAFieldFromTheResults()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // The shortcut goes to whatever widget has the focus, since it must work without a click
    // anywhere before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    TSeriesDialog *dialog = experiments()->seriesDialog();
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // Typed into the dialog as a user would: the field size, the edges, the
    // fill's three values, the fields per value.
    auto type = [](QWidget *control, const QString &text) {
        control->setFocus();
        QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(control, text);
    };
    type(dialog->FieldSize, QStringLiteral("10"));
    dialog->Edges->setFocus();
    // One step down reaches "Torus" because the dialog opens with the window's limited edges, the
    // entry above it.
    QTest::keyClick(dialog->Edges, Qt::Key_Down); // "Torus"
    type(dialog->RuleEdit, QStringLiteral("B36/S23"));
    type(dialog->FillFrom, QStringLiteral("20"));
    type(dialog->FillTo, QStringLiteral("30"));
    type(dialog->FillStep, QStringLiteral("10"));
    type(dialog->FieldsPerFill, QStringLiteral("3"));
    type(dialog->GenerationLimit, QStringLiteral("200"));
    type(dialog->Seed, QStringLiteral("4711"));
    QTest::keyClick(dialog->Seed, Qt::Key_Return); // "Start", the default button
    // Checked directly after the key, as a refused start leaves isRunning() false and the reason
    // in Problem, which is then printed.
    QVERIFY2(dialog->isRunning(), qPrintable(dialog->Problem->text()));
    QVERIFY(QTest::qWaitFor([&] { return !dialog->isRunning(); }, 10000));
    TSeriesResults *results = experiments()->seriesResults();
    QVERIFY(QTest::qWaitFor([&] { return results->isVisible(); }, 1000));
    QCOMPARE(results->results().size(), std::size_t(6));
    results->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(results));

    // Tab goes from part to part and leaves the tables; Shift+Tab comes back.
    results->FillTable->setFocus(Qt::TabFocusReason);
    QTest::keyClick(results->FillTable, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), results->Chart);
    QTest::keyClick(results->Chart, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), results->FieldTable);
    QTest::keyClick(results->FieldTable, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), results->SaveButton);
    QTest::keyClick(results->SaveButton, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), results->FieldTable);

    // The arrows move within the table; Return loads the row's field.
    QTest::keyClick(results->FieldTable, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(results->FieldTable, Qt::Key_Down);
    QCOMPARE(results->FieldTable->currentIndex().row(), 3);
    const SeriesFieldResult chosen = results->results()[std::size_t(results->resultOfRow(3))];
    QTest::keyClick(results->FieldTable, Qt::Key_Return);

    TCellGrid expected{};
    seriesStartField(smallSeries(), chosen.fillIndex, chosen.fieldNumber, expected);
    QCOMPARE(gridText(form->Cells, 1, 1, 10, 10), gridText(expected, 1, 1, 10, 10));
    // The main window in front, its field with the focus, the results still open.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QCOMPARE(QApplication::focusWidget(), form->PaintBox1);
    QVERIFY(results->isVisible());
    results->close();
}

void TestFormExperiments::fieldTakenIntoTheWindowComesToItsRow_data()
{
    // The four rows cover the end states a field of a series can have in the results table, as
    // listed there.
    QTest::addColumn<SeriesEndKind>("end");

    QTest::newRow("stable") << SeriesEndKind::Stable;
    QTest::newRow("periodic") << SeriesEndKind::Periodic;
    QTest::newRow("died out") << SeriesEndKind::Extinct;
    QTest::newRow("open up to the limit") << SeriesEndKind::Open;
}

void TestFormExperiments::fieldTakenIntoTheWindowComesToItsRow()
{
    // The first field of a series that came to the row's end: taken into
    // the window and run there, it comes to the same end in the same
    // generation, with the same live cells and period.
    QFETCH(SeriesEndKind, end);

    // 3 fill values times 8 fields make 24 small fields. They have to contain all four end states,
    // or the search below fails, so changing a value here may leave a row without its field.
    SeriesSettings settings;
    settings.cellsPerRow = 16;
    settings.fillFrom = 20;
    settings.fillTo = 40;
    settings.fillStep = 10;
    settings.fieldsPerFill = 8;
    settings.generationLimit = 150;
    settings.seed = 2026;
    const std::vector<SeriesFieldResult> fields = engineResults(settings);
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [end](const SeriesFieldResult &field) { return field.end == end; });
    QVERIFY(found != fields.end());
    const SeriesFieldResult &row = *found;

    // Emits the results window's own signal instead of running a series through the dialog. That
    // leaves only the way from the signal into the main window under test, with settings the
    // dialog was never given.
    emit experiments()->seriesResults()->fieldChosen(settings, row);
    QCOMPARE(form->GenerationCount, 0);
    form->Edit3->setText(QString::number(row.generation));
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return form->Button2->isEnabled(); }, 5000));
    QCOMPARE(form->GenerationCount, row.generation);
    QCOMPARE(countPopulation(form->Cells, 16).live, row.liveCells);
    const EndState window = form->FieldLife->endState().state();
    // The window describes its end state with an enum of its own. Whatever is not extinct, stable
    // or periodic counts as open, so that the two sides can be compared.
    const SeriesEndKind windowEnd = window.kind == EndStateKind::Extinct    ? SeriesEndKind::Extinct
                                    : window.kind == EndStateKind::Stable   ? SeriesEndKind::Stable
                                    : window.kind == EndStateKind::Periodic ? SeriesEndKind::Periodic
                                                                            : SeriesEndKind::Open;
    // Compares the texts made from kind and period, so the period matters just where the text for
    // that end state uses it.
    QCOMPARE(seriesEndText(windowEnd, window.period), seriesEndText(row.end, row.period));
}

void TestFormExperiments::savingWritesBothTables()
{
    TSeriesResults *results = runToEnd(smallSeriesDialog());
    QVERIFY(results);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("reihe.csv"));
    {
        // Must exist before the click, because the file dialog is answered while the click is
        // still being handled: count is already 1 on the next line. The block ends its life before
        // the second answerer is made.
        FileDialogAnswerer answerer(path);
        QTest::mouseClick(results->SaveButton, Qt::LeftButton);
        QCOMPARE(answerer.count, 1);
        QCOMPARE(answerer.caption, QStringLiteral("Ergebnisse speichern"));
    }

    QFile fields(path);
    QVERIFY(fields.open(QIODevice::ReadOnly));
    // Compares whole files, byte for byte, with the CSV text of a fresh engine run, so encoding
    // and line ends count as well.
    QCOMPARE(fields.readAll(), seriesFieldsCsv(engineResults(smallSeries())));
    QFile summary(folder.filePath(QStringLiteral("reihe-zusammenfassung.csv")));
    QVERIFY(summary.open(QIODevice::ReadOnly));
    QCOMPARE(summary.readAll(), seriesSummaryCsv(summarizeSeries(engineResults(smallSeries()))));
    QCOMPARE(results->Saved->text(), QStringLiteral("Gespeichert: „reihe.csv“ und „reihe-zusammenfassung.csv“"));
    // The dot belongs to the folder "a.b", not to a file extension, so the addition goes to the
    // end of the name and not in front of ".b/reihe".
    QCOMPARE(seriesSummaryPath(QStringLiteral("/a.b/reihe")), QStringLiteral("/a.b/reihe-zusammenfassung"));

    // Cancelling the file dialog writes nothing.
    QVERIFY(QFile::remove(path));
    FileDialogAnswerer cancelling{QString()};
    QTest::mouseClick(results->SaveButton, Qt::LeftButton);
    QCOMPARE(cancelling.count, 1);
    QVERIFY(!QFile::exists(path));
}

void TestFormExperiments::savingWhereItCannotWriteAsksNothing()
{
    // Where the summary would go there is a folder of that name: the save
    // says so before it asks whether to replace the summary, and writes
    // nothing.
    TSeriesResults *results = runToEnd(smallSeriesDialog());
    QVERIFY(results);
    QTemporaryDir folder;
    // A folder in the summary's place is an obstacle that does not depend on the user's rights,
    // unlike a write-protected file.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("reihe-zusammenfassung.csv")));

    FileDialogAnswerer answerer(folder.filePath(QStringLiteral("reihe.csv")));
    ModalBoxAnswerer boxes(QStringLiteral("OK"));
    QTest::mouseClick(results->SaveButton, Qt::LeftButton);
    QCOMPARE(answerer.count, 1);
    // Waits for the message box, which may appear only after the click has returned.
    QTRY_COMPARE(boxes.count, 1);
    QVERIFY2(boxes.text.endsWith(QStringLiteral("reihe-zusammenfassung.csv ist keine normale Datei.")),
             qPrintable(boxes.text));
    // A single "OK" tells the message from a question, which would offer a choice.
    QCOMPARE(boxes.buttons, QStringList{QStringLiteral("OK")});
    // This file could have been written. That it is missing shows that both targets are checked
    // before either is written, so no half-saved pair is left.
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("reihe.csv"))));
    QVERIFY(results->Saved->text().isEmpty());
}

void TestFormExperiments::badSettingsStartNothing_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("seed");
    QTest::addColumn<QString>("problem");

    // The problem is compared only by its beginning. For a bad rule that is "Regel: ", and the
    // explanation behind it is left open.
    QTest::newRow("no rule") << "B3/X" << 20 << 30 << "1" << "Regel: ";
    QTest::newRow("fill upside down") << "B3/S23" << 40 << 30 << "1"
                                      << "Die Füllung „bis“ darf nicht kleiner sein als „von“.";
    QTest::newRow("seed no number") << "B3/S23" << 20 << 30 << "12a"
                                    << "Die Startzahl muss eine ganze Zahl von 0 bis 18446744073709551615 sein.";
    // One more than 18446744073709551615, the largest 64-bit unsigned number. It must be refused
    // and not wrap round to 0.
    QTest::newRow("seed too large") << "B3/S23" << 20 << 30 << "18446744073709551616"
                                    << "Die Startzahl muss eine ganze Zahl von 0 bis 18446744073709551615 sein.";
}

void TestFormExperiments::badSettingsStartNothing()
{
    QFETCH(QString, rule);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, seed);
    QFETCH(QString, problem);
    // Starts from settings that would run, so the one bad value of the row is the only reason for
    // the refusal.
    TSeriesDialog *dialog = smallSeriesDialog();
    QVERIFY(dialog);
    dialog->RuleEdit->setText(rule);
    dialog->FillFrom->setValue(from);
    dialog->FillTo->setValue(to);
    dialog->Seed->setText(seed);
    QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    QVERIFY(!dialog->isRunning());
    QVERIFY(dialog->Problem->text().startsWith(problem));
    QVERIFY(dialog->StartButton->isEnabled());
    QVERIFY(!experiments()->seriesResults()->isVisible());
}

void TestFormExperiments::seriesTooLargeIsRefusedBeforeItRuns()
{
    // The largest series the dialog allows: 101 fill values of a million fields.
    form->PopupMenu1->RunSeries->trigger();
    TSeriesDialog *dialog = experiments()->seriesDialog();
    dialog->FillFrom->setValue(0);
    dialog->FillTo->setValue(100);
    dialog->FillStep->setValue(1);
    // Takes the control's own maximum, and the next line pins it to 1000000. Fill 0 to 100 in
    // steps of 1 gives 101 values, so 101 * 1000000 = 101000000 fields, far above the limit of
    // 2000000.
    dialog->FieldsPerFill->setValue(dialog->FieldsPerFill->maximum());
    QCOMPARE(dialog->FieldsPerFill->value(), 1000000);
    QTest::mouseClick(dialog->StartButton, Qt::LeftButton);
    QVERIFY(!dialog->isRunning());
    QCOMPARE(dialog->Problem->text(), QStringLiteral("Eine Versuchsreihe von 101000000 Feldern ist zu groß: "
                                                     "Höchstens 2000000 Felder gehen in eine Reihe."));
    // The focus goes to the number to be lowered. The dialog's own focusWidget() is asked because
    // it holds even when the dialog is not the active window.
    QCOMPARE(dialog->focusWidget(), dialog->FieldsPerFill);
    QVERIFY(dialog->StartButton->isEnabled());
}

void TestFormExperiments::seriesErrorOnAWorkerReachesTheWindow()
{
    // A series whose memory runs out on a worker: the window gets a message,
    // and the program goes on.
    SeriesSettings settings = smallSeries();
    TSeriesRun run(settings);
    // Replaces the computing of a field, and so has to come before start(). Throwing bad_alloc for
    // index 3 stands for memory running out, without using any up.
    run.series().setFieldRunner([](int index, const std::atomic<bool> &) -> std::optional<SeriesFieldResult> {
        if (index == 3)
            throw std::bad_alloc();
        return SeriesFieldResult{};
    });
    QSignalSpy failed(&run, &TSeriesRun::failed);
    QSignalSpy finished(&run, &TSeriesRun::finished);
    run.start(1);
    // The error occurs on another thread and reaches the spy through the event loop, so the test
    // has to wait for it. With start(1) the fields 0, 1 and 2 are done before field 3 throws,
    // which gives the "3 von 6" in the message.
    QTRY_COMPARE(failed.count(), 1);
    QCOMPARE(failed.at(0).at(0).toString(),
             QStringLiteral("Für die Versuchsreihe reicht der Arbeitsspeicher nicht: Sie brach nach 3 von %1 Feldern ab")
                 .arg(run.total()));
    // A failed series reports failed and not finished as well, so that a receiver does not take it
    // for a completed one.
    QCOMPARE(finished.count(), 0);
    QVERIFY(!run.isRunning());
}

void TestFormExperiments::progressText_data()
{
    QTest::addColumn<int>("done");
    QTest::addColumn<int>("total");
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QString>("text");

    // With no field done there is no speed to work out a time from, so both parts are left out
    // although 300 ms have passed.
    QTest::newRow("none done") << 0 << 400 << qint64(300) << true << "0 von 400 Feldern";
    // 100 fields in 2000 ms are 50 per second; the 300 still to do take 300 / 50 = 6 seconds,
    // shown as 0:06.
    QTest::newRow("a quarter") << 100 << 400 << qint64(2000) << true << "100 von 400 Feldern · 50 Felder/s · noch 0:06";
    // A low speed is shown with one decimal. 997 fields are left at 3 per second, which is 332
    // seconds or 5:32.
    QTest::newRow("slow") << 3 << 1000 << qint64(1000) << true << "3 von 1000 Feldern · 3,0 Felder/s · noch 5:32";
    QTest::newRow("all done") << 6 << 6 << qint64(12) << true << "6 von 6 Feldern · 500 Felder/s · noch 0:00";
    // A series that has ended has no time left, cancelled or not.
    QTest::newRow("ended early") << 100 << 400 << qint64(2000) << false << "100 von 400 Feldern · 50 Felder/s";
    QTest::newRow("ended with none") << 0 << 400 << qint64(300) << false << "0 von 400 Feldern";
}

void TestFormExperiments::progressText()
{
    QFETCH(int, done);
    QFETCH(int, total);
    QFETCH(qint64, elapsed);
    QFETCH(bool, running);
    QFETCH(QString, text);
    QCOMPARE(seriesProgressText(done, total, elapsed, running ? SeriesRunning::Yes : SeriesRunning::Ended), text);
}

void TestFormExperiments::censusOfTheField_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QStringList>("objects");

    // The text rows count from 0, the field from 1: the block's corner at index 1, 1 is row 2,
    // column 2, and the blinker's top at index 4, 6 is row 5, column 7.
    QTest::newRow("block and blinker")
        << QStringList{"..........", ".OO.......", ".OO.......", "..........", "......O...", "......O...",
                       "......O...", "..........", "..........", ".........."}
        << "Das Feld ist periodisch mit Periode 2: 1 × Block, 1 × Blinker."
        << QStringList{"Block (4 Zellen), Zeile 2, Spalte 2", "Blinker (3 Zellen), Zeile 5, Spalte 7"};
    // Three cells in a corner: the dead fourth cell has three live neighbours and is born, which
    // completes a block after one generation. The objects belong to that later field, so nothing
    // is listed for the present one.
    QTest::newRow("becomes a block")
        << QStringList{"..........", ".OO.......", ".O........"}
        << "Das Feld hat noch keinen Endzustand erreicht. Läuft es weiter, ist es nach 1 Generation stabil: "
           "1 × Block."
        << QStringList{};
    // Two cells touching at a corner have one neighbour each, too few to survive, and no dead cell
    // has three, so the field is empty after one generation.
    QTest::newRow("dies out") << QStringList{"..........", "....O.....", ".....O...."}
                              << "Das Feld hat noch keinen Endzustand erreicht. Läuft es weiter, stirbt es nach "
                                 "1 Generation aus."
                              << QStringList{};
    QTest::newRow("empty") << QStringList{} << "Auf dem Feld lebt nichts: keine Objekte." << QStringList{};
}

void TestFormExperiments::censusOfTheField()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, summary);
    QFETCH(QStringList, objects);
    form->Edit1->setText(QStringLiteral("10"));
    form->ReadFieldSize();
    for (int row = 0; row < rows.size(); ++row) {
        // The byte array needs a name of its own: constData() points into it, and the pointer is
        // used in the next statement.
        const QByteArray text = rows[row].toLatin1();
        placePattern(form->Cells, row + 1, 1, {text.constData()});
    }
    form->PopupMenu1->CountObjects->trigger();
    TCensusWindow *window = experiments()->censusWindow();
    QVERIFY(window->isVisible());
    QCOMPARE(window->Summary->text(), summary);
    QStringList listed;
    for (int row = 0; row < window->Objects->count(); ++row)
        listed << window->Objects->item(row)->text();
    QCOMPARE(listed, objects);
    // The first object is marked as soon as the census opens; -1 stands for no mark. "Next"
    // therefore needs a second object, and "Previous" has nowhere to go yet.
    QCOMPARE(window->markedIndex(), objects.isEmpty() ? -1 : 0);
    QCOMPARE(window->Next->isEnabled(), objects.size() > 1);
    QVERIFY(!window->Previous->isEnabled());
}

void TestFormExperiments::markingStepsThroughTheObjects()
{
    form->Edit1->setText(QStringLiteral("10"));
    QTest::mouseClick(form->Button4, Qt::LeftButton); // "Neu zeichnen" reads the size: 50-pixel cells
    QCOMPARE(form->CellSize, 50u);
    placePattern(form->Cells, 2, 2, {"OO", "OO"});
    placePattern(form->Cells, 5, 7, {"O", "O", "O"});
    // placePattern is given only the grid and cannot repaint the window, so the field is drawn
    // again before pixels are looked at.
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    form->PopupMenu1->CountObjects->trigger();
    TCensusWindow *window = experiments()->censusWindow();

    // The colour of the outline at the top-left pixel of a cell, and in the
    // middle of it, where it never is.
    const auto outlined = [&](int row, int column) {
        const QImage picture = form->PaintBox1->grab().toImage();
        const QColor mark(255, 210, 0);
        const int s = 50;
        return picture.pixelColor((column - 1) * s + 1, (row - 1) * s + 1) == mark
               && picture.pixelColor((column - 1) * s + s / 2, (row - 1) * s + s / 2) != mark;
    };
    QCOMPARE(window->Position->text(), QStringLiteral("Objekt 1 von 2 ist auf dem Feld umrandet."));
    QCOMPARE(window->markedCells(form->Cells, 10),
             (std::vector<QPoint>{{2, 2}, {3, 2}, {2, 3}, {3, 3}}));
    QVERIFY(outlined(2, 2));
    QVERIFY(!outlined(5, 7));

    QTest::mouseClick(window->Next, Qt::LeftButton);
    QCOMPARE(window->markedIndex(), 1);
    // The points are x and y, so column before row: the blinker in column 7, rows 5 to 7, is (7,
    // 5) to (7, 7). The block reads the same either way, so only this check would notice a swap.
    QCOMPARE(window->markedCells(form->Cells, 10), (std::vector<QPoint>{{7, 5}, {7, 6}, {7, 7}}));
    QVERIFY(outlined(5, 7));
    QVERIFY(!outlined(2, 2));
    QVERIFY(!window->Next->isEnabled());
    QVERIFY(window->Previous->isEnabled());
    QTest::mouseClick(window->Previous, Qt::LeftButton);
    QCOMPARE(window->markedIndex(), 0);
    QVERIFY(outlined(2, 2));

    // Once the field has changed, the window says so, offers "Neu zählen"
    // and the marks are gone until it is counted again.
    QVERIFY(window->EarlierField->isHidden());
    // One step turns the blinker and so changes the field, while the block stays as it was. That
    // is why the missing outline at 2, 2 below proves the mark gone and not the object.
    form->PopupMenu1->SingleStep->trigger();
    QVERIFY(!window->countsTheField());
    // isVisibleTo asks whether the note would show along with its window, whatever the state of
    // the window itself on the screen.
    QVERIFY(window->EarlierField->isVisibleTo(window));
    QVERIFY(window->EarlierField->text().startsWith(QStringLiteral("Diese Zählung gilt einem früheren Feld")));
    QVERIFY(window->EarlierField->text().contains(QStringLiteral("„Neu zählen“")));
    QCOMPARE(window->Position->text(), QStringLiteral("Kein Objekt ist umrandet."));
    QVERIFY(!window->Objects->isEnabled());
    QVERIFY(!window->Next->isEnabled() && !window->Previous->isEnabled());
    QVERIFY(window->markedCells(form->Cells, 10).empty());
    QVERIFY(!outlined(2, 2));
    QVERIFY(!outlined(5, 7));
    QTest::mouseClick(window->Recount, Qt::LeftButton);
    QVERIFY(window->countsTheField());
    QVERIFY(window->EarlierField->isHidden());
    QCOMPARE(window->markedIndex(), 0);
    QVERIFY(outlined(2, 2));

    // A press on a cell is a change too; undoing it brings the counted field back.
    pressCell(form->PaintBox1, form->CellSize, 9, 9);
    QVERIFY(!window->countsTheField());
    QVERIFY(!outlined(2, 2));
    form->PopupMenu1->Undo->trigger();
    // The census is valid again without a new count, so "changed" is not a state it stays in:
    // going back to the counted field brings the mark back too.
    QVERIFY(window->countsTheField());
    QVERIFY(window->EarlierField->isHidden());
    QVERIFY(outlined(2, 2));
    // Closed, the window marks nothing.
    window->close();
    QVERIFY(!outlined(2, 2));
}

// Supplies main() with a QApplication, which the widgets need, and runs the private slots as
// tests. The moc output is included after it because the Q_OBJECT class is defined in this source
// file and must be known by then.
QTEST_MAIN(TestFormExperiments)
#include "tst_form_experiments.moc"
