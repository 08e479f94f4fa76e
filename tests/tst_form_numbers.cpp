/*
 * Checks, on a real main window, that numbers in labels, tables, dialogs and the chart carry the
 * user's decimal separator and no digit grouping. A data row holds a function that brings the form
 * into a known state and returns one text, plus the expected text written with a comma and with a
 * point. readOuts runs that function on the form made by init and compares the result with the
 * spelling for the user. readOutsInEveryLocale has the same table checked in further locales. The
 * helpers before the slots supply fixed fields and results, so the expected numbers can be worked
 * out by hand.
 */
#include "app/program/translations.h"
#include "app/series/censuswindow.h"
#include "app/series/seriesdialog.h"
#include "app/series/seriesresults.h"
#include "app/series/seriesrun.h"
#include "app/window/experiments.h"
#include "app/window/fieldlife.h"
#include "app/window/popupmenu.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "gridtext.h"
#include "reallocale.h"
#include "view/chartaxis.h"
#include "view/largeview.h"
#include "view/serieschart.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <memory>

using ReadOut = std::function<QString(TForm1 &)>;
// addColumn and QFETCH look up a column's type in Qt's meta-type system, so this function type has
// to be declared there.
Q_DECLARE_METATYPE(ReadOut)

// Every window writes its numbers by one rule: the user's decimal separator,
// as the main window's population read-out has it, and no thousands
// separator. The table runs in the German locale and, each in a process of
// its own, in the English and C ones, with the program's German
// translations installed as at its start (they make German the default
// locale of Qt's own widgets).
class TestFormNumbers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void readOuts_data();
    void readOuts();
    void readOutsInEveryLocale_data();
    void readOutsInEveryLocale();

private:
    // Made by init and destroyed by cleanup, so every row starts with a fresh window. It is empty
    // while the _data slots run, as Qt Test calls them before init.
    std::unique_ptr<TForm1> form;
};

namespace {

// The object is a child of the form, so the reference must not be kept past cleanup.
TExperiments &experiments(TForm1 &form)
{
    return *form.findChild<TExperiments *>();
}

// 100 x 100, fill 33 %, three fields: one died out in generation 12345,
// one stable in generation 100 with 1234 cells, one open at the limit with
// 5 cells: 413 cells on average.
SeriesSettings threeFieldSeries()
{
    SeriesSettings settings;
    settings.cellsPerRow = 100;
    // Start and end are equal, so the series has a single fill value, and the table rows read
    // below are row 0.
    settings.fillFrom = 33;
    settings.fillTo = 33;
    settings.fillStep = 1;
    settings.fieldsPerFill = 3;
    settings.generationLimit = 10000;
    settings.seed = 4711;
    return settings;
}

// The died-out field sets no cell count and has to count as 0: (0 + 1234 + 5) / 3 = 413. The mean
// generation leaves the open field out: (12345 + 100) / 2 = 6222.5. With one field of each end
// kind, a share is 1/3, shown as 33.3 %.
std::vector<SeriesFieldResult> threeFieldResults()
{
    std::vector<SeriesFieldResult> results(3);
    for (int field = 0; field < 3; ++field) {
        results[std::size_t(field)].fillPercent = 33;
        results[std::size_t(field)].fieldNumber = field;
        results[std::size_t(field)].cellsPerRow = 100;
    }
    results[0].end = SeriesEndKind::Extinct;
    results[0].generation = 12345;
    results[1].end = SeriesEndKind::Stable;
    results[1].period = 1;
    results[1].generation = 100;
    results[1].liveCells = 1234;
    // Integer division: 1234 / 4 gives 308, the count the objects column must show.
    results[1].census.count[int(CensusKind::Block)] = 1234 / 4;
    results[2].end = SeriesEndKind::Open;
    results[2].generation = 10000;
    results[2].liveCells = 5;
    return results;
}

TSeriesResults &shownResults(TForm1 &form)
{
    TSeriesResults *results = experiments(form).seriesResults();
    results->showResults(threeFieldSeries(), std::make_shared<const std::vector<SeriesFieldResult>>(threeFieldResults()),
                         false);
    return *results;
}

// What the view shows in a cell, written by its own delegate.
QString shownCell(QTableView *table, int row, int column)
{
    // The delegate turns a number from the model into text with the table's locale. A locale
    // groups digits by default, German writing 12.345, so reading the model alone would miss a
    // wrong separator.
    const auto *delegate = qobject_cast<QStyledItemDelegate *>(table->itemDelegate());
    return delegate->displayText(table->model()->index(row, column).data(Qt::DisplayRole), table->locale());
}

// Opens the dialog by the menu item, as the user does, and only then asks for it. Equal fill
// bounds leave one fill value, so 25000 fields per fill read as 1 × 25000 = 25000. A spin box
// clamps what it is given, so fieldsPerFill has to lie within its range.
TSeriesDialog &seriesDialog(TForm1 &form, int fieldsPerFill)
{
    form.PopupMenu1->RunSeries->trigger();
    TSeriesDialog *dialog = experiments(form).seriesDialog();
    dialog->FillFrom->setValue(20);
    dialog->FillTo->setValue(20);
    dialog->FieldsPerFill->setValue(fieldsPerFill);
    dialog->GenerationLimit->setValue(10000);
    return *dialog;
}

// The rows that use this read only the summary text, so an empty grid will do for whatever census
// is passed.
TCensusWindow &censusShown(TForm1 &form, const FieldCensus &census)
{
    TCensusWindow *window = experiments(form).censusWindow();
    TCellGrid empty{};
    window->showCensus(census, empty, 10);
    return *window;
}

// A 3 x 3 field with one live cell after a generation: 100/9 %.
void oneNinthAlive(TForm1 &form)
{
    form.EnvironmentOn = false;
    form.Edit1->setText(QStringLiteral("3"));
    form.ReadFieldSize();
    // Only the centre has three live neighbours and is born. The three live cells have no live
    // neighbour and die, which leaves 1 of 9 cells.
    placePattern(form.Cells, 1, 1, {"O.O", "...", ".O."});
    // The cells were written straight into the grid, so the edit is reported before the step is
    // made.
    form.FieldLife->fieldEdited();
    form.NextGeneration();
}

} // namespace

void TestFormNumbers::initTestCase()
{
    REQUIRE_REAL_LOCALE();
    // Has to come before init builds the first form, so that its widgets are made with the
    // translations in place.
    QVERIFY(installGermanTranslations(*qApp));
}

void TestFormNumbers::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormNumbers::cleanup()
{
    // The form goes first: windows a row has opened must close with it, and the comparison then
    // finds any that stayed behind.
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

// The functions are only stored here and run later, in readOuts, on the form passed to them. Texts
// without a decimal separator are given twice alike, which catches a thousands separator in either
// spelling.
void TestFormNumbers::readOuts_data()
{
    QTest::addColumn<ReadOut>("readOut");
    QTest::addColumn<QString>("comma");
    QTest::addColumn<QString>("point");

    // This read-out keeps 15 significant digits of 100/9.
    QTest::newRow("main window: population") << ReadOut([](TForm1 &f) {
        oneNinthAlive(f);
        return f.Label6->text();
    }) << "momentan 11,1111111111111 % Bevölkerung"
                                             << "momentan 11.1111111111111 % Bevölkerung";
    // The large view shows the same share with two decimals.
    QTest::newRow("large view: population") << ReadOut([](TForm1 &f) {
        oneNinthAlive(f);
        f.PopupMenu1->OpenLargeView->trigger();
        return f.LargeView->findChild<QLabel *>(QStringLiteral("LargePopulation"))->text();
    }) << "11,11 % Bevölkerung"
                                            << "11.11 % Bevölkerung";
    QTest::newRow("series dialog: field count") << ReadOut([](TForm1 &f) {
        return seriesDialog(f, 25000).FieldCount->text();
    }) << "1 × 25000 = 25000 Felder"
                                                << "1 × 25000 = 25000 Felder";
    QTest::newRow("series dialog: generation limit box") << ReadOut([](TForm1 &f) {
        return seriesDialog(f, 100).GenerationLimit->text();
    }) << "10000"
                                                         << "10000";
    // 5 fields in 2000 ms are 2.5 per second. The 19995 left take 7998 s, which is 133 min 18 s;
    // the minutes run past 59 and are not turned into hours.
    QTest::newRow("series dialog: progress")
        << ReadOut([](TForm1 &) { return seriesProgressText(5, 20000, 2000); })
        << "5 von 20000 Feldern · 2,5 Felder/s · noch 133:18" << "5 von 20000 Feldern · 2.5 Felder/s · noch 133:18";
    // The heading is cut from the field count on, so the words before it play no part in the
    // comparison.
    QTest::newRow("results: heading") << ReadOut([](TForm1 &f) {
        const QString heading = shownResults(f).Heading->text();
        return heading.mid(heading.indexOf(QStringLiteral("; 3 Felder")));
    }) << "; 3 Felder je Wert, höchstens 10000 Generationen; Startzahl 4711 – 3 von 3 Feldern."
                                      << "; 3 Felder je Wert, höchstens 10000 Generationen; Startzahl 4711 – 3 von 3 Feldern.";
    QTest::newRow("results: share of a fill") << ReadOut([](TForm1 &f) {
        return shownResults(f).FillTable->item(0, 2)->text();
    }) << "33,3 %"
                                              << "33.3 %";
    // A whole mean still shows one decimal, so the separator appears here too.
    QTest::newRow("results: mean live cells, a whole number") << ReadOut([](TForm1 &f) {
        return shownResults(f).FillTable->item(0, 8)->text();
    }) << "413,0"
                                                              << "413.0";
    QTest::newRow("results: mean generation") << ReadOut([](TForm1 &f) {
        return shownResults(f).FillTable->item(0, 6)->text();
    }) << "6222,5"
                                              << "6222.5";
    QTest::newRow("results: objects of a fill") << ReadOut([](TForm1 &f) {
        return shownResults(f).FillTable->item(0, 9)->text();
    }) << "308 × Block"
                                                << "308 × Block";
    QTest::newRow("results: generation of a field") << ReadOut([](TForm1 &f) {
        return shownCell(shownResults(f).FieldTable, 0, 3);
    }) << "12345"
                                                    << "12345";
    // 12345.25 lies halfway between two one-decimal values and is expected as 12345.2.
    QTest::newRow("results: chart point") << ReadOut([](TForm1 &) {
        SeriesChartPoint point;
        point.fillPercent = 33;
        point.meanLifespan = 12345.25;
        return SeriesChart::pointText(SeriesChart::Lifespan, point);
    }) << "Füllung 33 %: mittlere Lebensdauer 12345,2 Generationen"
                                          << "Füllung 33 %: mittlere Lebensdauer 12345.2 Generationen";
    QTest::newRow("results: chart axis") << ReadOut([](TForm1 &) { return ChartAxis::label(20000); }) << "20000"
                                         << "20000";
    QTest::newRow("census: look-ahead") << ReadOut([](TForm1 &f) {
        return censusShown(f, FieldCensus{}).Summary->text();
    }) << "Das Feld hat noch keinen Endzustand erreicht, auch nicht in 10000 weiteren Generationen."
                                        << "Das Feld hat noch keinen Endzustand erreicht, auch nicht in 10000 weiteren Generationen.";
    // 1234 has four digits, enough for a thousands separator to show if one were written.
    QTest::newRow("census: generations ahead") << ReadOut([](TForm1 &f) {
        FieldCensus census;
        census.endState.kind = EndStateKind::Extinct;
        census.generationsAhead = 1234;
        return censusShown(f, census).Summary->text();
    }) << "Das Feld hat noch keinen Endzustand erreicht. Läuft es weiter, stirbt es nach 1234 Generationen aus."
                                               << "Das Feld hat noch keinen Endzustand erreicht. Läuft es weiter, stirbt es nach 1234 Generationen aus.";
}

void TestFormNumbers::readOuts()
{
    QFETCH(ReadOut, readOut);
    QFETCH(QString, comma);
    QFETCH(QString, point);
    QCOMPARE(readOut(*form), forUsersSeparator(comma, point));
}

void TestFormNumbers::readOutsInEveryLocale_data()
{
    addUsersLocales();
}

void TestFormNumbers::readOutsInEveryLocale()
{
    QFETCH(QString, locale);
    // Only readOuts is named for the run in the other locale, so this slot is not asked to start
    // itself again.
    verifyInLocale(locale, {QStringLiteral("readOuts")});
}

QTEST_MAIN(TestFormNumbers)
#include "tst_form_numbers.moc"
