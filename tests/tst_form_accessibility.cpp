/*
 * Reads the program's windows through Qt's accessibility interfaces and compares names, roles,
 * values and descriptions with what a user should be told. The translations are installed once,
 * then every test and every table row gets a newly built and shown main window, which is destroyed
 * afterwards. Tests that need a field call generate() first, then act by mouse, key or direct call
 * and read the texts again. Two tests walk over the child widgets of a window, so a new control
 * without a name fails there without being listed. The expected texts are German and depend on the
 * installed translations.
 */
#include "app/dialogs/infobox.h"
#include "app/dialogs/patternlibrarywindow.h"
#include "app/dialogs/ruledialog.h"
#include "app/help/helpwindow.h"
#include "app/program/translations.h"
#include "app/series/censuswindow.h"
#include "app/series/seriesdialog.h"
#include "app/series/seriesresults.h"
#include "app/window/colourbox.h"
#include "app/window/experiments.h"
#include "app/window/fieldlife.h"
#include "app/window/popupmenu.h"
#include "app/window/tform1.h"
#include "colourdialoganswerer.h"
#include "formtesting.h"
#include "sim/history/populationseries.h"
#include "view/gauge.h"
#include "view/largeview.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)
// Opens one of the program's windows and returns it.
using WindowOpener = std::function<QWidget *(TForm1 &)>;
// Needed so that a test table can hold the opener functions as a column.
Q_DECLARE_METATYPE(WindowOpener)

namespace {

// Qt creates the interface on the first query and keeps it, so callers must not delete it. The
// result is null for an object that has none, which the walks over the widgets check for.
QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Meant for objects known to have an interface, as the result of the query is used without a
// check.
QString nameOf(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

QString descriptionOf(QObject *object)
{
    return accessible(object)->text(QAccessible::Description);
}

} // namespace

// The main window as assistive technology reads it: names, roles, values
// and descriptions of its controls. (The offscreen platform has no
// accessibility bridge, so the change events are not seen here; the
// AT-SPI script in scripts/ reads them from the real window.)
class TestFormAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyFocusableControlHasAName();
    void everyControlOfEveryWindowHasAName_data();
    void everyControlOfEveryWindowHasAName();
    void fieldAnnouncesTheCursorCell();
    void namesAndRoles_data();
    void namesAndRoles();
    void colourBoxNamesFollowTheColour();
    void colourBoxIsPressedLikeAButton();
    void fieldDescriptionFollowsGenerations();
    void gaugeAndChartGiveTheirValues();
    void endStateLineIsAnnounced();

private:
    // A 10 x 10 field at the given rate without environment events.
    void generate(const QString &rate);

    std::unique_ptr<TForm1> form;
};

// Runs once before the first init(), so the translations are in place when the forms are built.
void TestFormAccessibility::initTestCase()
{
    QVERIFY(installGermanTranslations(*qApp));
}

// Runs before each test and again before each row of a table, so a colour or field changed by one
// row is not seen by the next. Waiting for exposure makes sure that the window is really on the
// screen before it is read.
void TestFormAccessibility::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormAccessibility::cleanup()
{
    form.reset();
}

// Fills in the controls as a user would and then calls their handlers directly. The edits must be
// set before Button1Click(), which starts the generation. A rate of 0 gives a field without live
// cells, which some tests use as a known start.
void TestFormAccessibility::generate(const QString &rate)
{
    form->CheckBox1->setChecked(false);
    // setChecked() does not emit clicked(), so the handler is called by hand.
    form->CheckBox1Click();
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(rate);
    form->Button1Click();
}

void TestFormAccessibility::everyFocusableControlHasAName()
{
    int focusable = 0;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        // isVisibleTo() asks whether the widget would show together with the form, so controls
        // hidden on purpose are left out.
        if (widget->focusPolicy() == Qt::NoFocus || !widget->isVisibleTo(form.get()))
            continue;
        ++focusable;
        QAccessibleInterface *interface = accessible(widget);
        QVERIFY2(interface, qPrintable(widget->objectName()));
        QVERIFY2(!interface->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1 (%2) has no name")
                                .arg(widget->objectName(), QString::fromLatin1(widget->metaObject()->className()))));
    }
    // The four edits, six colour boxes, four check boxes and ten buttons at least.
    QVERIFY2(focusable >= 24, qPrintable(QString::number(focusable)));
}

// The table holds functions and not windows, because the main window of a row does not exist yet
// when the table is built. Each function opens its window on the form it is given and returns it.
void TestFormAccessibility::everyControlOfEveryWindowHasAName_data()
{
    QTest::addColumn<WindowOpener>("open");

    // Captured by copy in the openers below, because they run after this function has returned and
    // its local variables are gone.
    auto experiments = [](TForm1 &f) { return f.findChild<TExperiments *>(); };
    QTest::newRow("main window") << WindowOpener([](TForm1 &f) -> QWidget * { return &f; });
    QTest::newRow("series dialog") << WindowOpener([experiments](TForm1 &f) -> QWidget * {
        f.PopupMenu1->RunSeries->trigger();
        return experiments(f)->seriesDialog();
    });
    QTest::newRow("results") << WindowOpener([experiments](TForm1 &f) -> QWidget * {
        // Shown directly, so no series has to run first.
        TSeriesResults *results = experiments(f)->seriesResults();
        results->show();
        return results;
    });
    QTest::newRow("census") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.PopupMenu1->CountObjects->trigger();
        return f.findChild<TExperiments *>()->censusWindow();
    });
    QTest::newRow("help") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.helpWindow().showPage();
        return &f.helpWindow();
    });
    QTest::newRow("large view") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.PopupMenu1->OpenLargeView->trigger();
        return f.LargeView;
    });
    QTest::newRow("rule dialog") << WindowOpener([](TForm1 &f) -> QWidget * {
        // Built here with the form's current rule and recent rules. show() returns at once, where
        // exec() would block the test, and the delete-on-close attribute lets the test's close()
        // dispose of the dialog.
        auto *dialog = new TRuleDialog(f.Rule, f.RecentRulesUsed.rules(), &f);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
        return dialog;
    });
    QTest::newRow("info window") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.Button9->click();
        return f.InfoBox.get();
    });
    QTest::newRow("pattern library") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.PopupMenu1->PatternLibrary->trigger();
        return f.PatternLibraryWindow;
    });
}

// Generates a field first, so that windows which show something about it have one to work on. The
// opener then runs on this row's own form.
void TestFormAccessibility::everyControlOfEveryWindowHasAName()
{
    QFETCH(WindowOpener, open);
    generate(QStringLiteral("30"));
    QWidget *window = open(*form);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A control: what takes the focus, and the views that show a value
    // without taking it. A spin box's own line edit is read as the box.
    int controls = 0;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        // Windows that are children of this one are not controls of it.
        if (widget->isWindow() || !widget->isVisibleTo(window))
            continue;
        // A spin box's inner edit hands its focus on to the box, so a focus proxy equal to the
        // parent marks it.
        if (widget->parentWidget() && widget->focusProxy() == widget->parentWidget())
            continue;
        QAccessibleInterface *interface = accessible(widget);
        QVERIFY2(interface, qPrintable(widget->objectName()));
        const QAccessible::Role role = interface->role();
        // The gauge, the chart and the field have these roles. They count as controls even if they
        // take no focus, so their names are checked too.
        const bool shows = role == QAccessible::ProgressBar || role == QAccessible::Chart
                           || role == QAccessible::Graphic;
        if (widget->focusPolicy() == Qt::NoFocus && !shows)
            continue;
        ++controls;
        QVERIFY2(!interface->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(QStringLiteral("%1 in %2 (%3) has no name")
                                .arg(widget->objectName(), window->objectName(),
                                     QString::fromLatin1(widget->metaObject()->className()))));
    }
    // Without this a window whose controls were all skipped would pass unnoticed.
    QVERIFY(controls >= 1);
    // Closed while the form still exists; cleanup() destroys the form afterwards.
    window->close();
    // Made when first shown.
    if (form->InfoBox)
        form->InfoBox->close();
}

// Follows the cursor over a field with two known cells, starting at (1, 1). The description begins
// with the cursor's cell only when the keyboard is in use; after it come the size, the generation
// and the number of live cells.
void TestFormAccessibility::fieldAnnouncesTheCursorCell()
{
    generate(QStringLiteral("0"));
    // Written straight into the grid, since a generated field would put its cells at random.
    // DrawField() then has to bring the display up to date.
    form->Cells.at(7, 3) = csAlive;
    form->Cells.at(1, 2) = csOil;
    form->DrawField();
    // Keyboard focus works only in the active window, so this has to come before the focus changes
    // and key presses.
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    // Focused by the pointer, the field shows no cursor and names none.
    form->PaintBox1->setFocus(Qt::MouseFocusReason);
    // One live cell, not two: the oil at (1, 2) is not counted.
    QCOMPARE(descriptionOf(form->PaintBox1), QStringLiteral("10 × 10 Kästchen, 0. Generation, 1 Lebewesen"));
    QTest::keyClick(form->PaintBox1, Qt::Key_Right);
    QCOMPARE(descriptionOf(form->PaintBox1),
             QStringLiteral("Zeile 1, Spalte 2: Ölvorkommen – 10 × 10 Kästchen, 0. Generation, 1 Lebewesen"));
    // Takes the cursor from row 1 to the last row, 10, in column 2; the next key moves it to
    // column 3.
    QTest::keyClick(form->PaintBox1, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(form->PaintBox1, Qt::Key_Right);
    // Takes the part before the dash, as only the cell matters here.
    QCOMPARE(descriptionOf(form->PaintBox1).section(QStringLiteral(" – "), 0, 0),
             QStringLiteral("Zeile 10, Spalte 3: leer"));
    // Reached by Tab, it names the cursor's cell at once.
    form->Edit1->setFocus();
    form->PaintBox1->setFocus(Qt::TabFocusReason);
    QVERIFY(descriptionOf(form->PaintBox1).startsWith(QStringLiteral("Zeile 10, Spalte 3: leer – ")));
    QTest::keyClick(form->PaintBox1, Qt::Key_Up);
    QTest::keyClick(form->PaintBox1, Qt::Key_Up);
    QTest::keyClick(form->PaintBox1, Qt::Key_Up);
    // Three steps up from row 10 reach row 7, where the live cell was put.
    QVERIFY(descriptionOf(form->PaintBox1).startsWith(QStringLiteral("Zeile 7, Spalte 3: lebt – ")));
}

// Objects are found by their object name, so renaming a control breaks its row. The texts are
// those of a newly built form on which no field has been generated yet.
void TestFormAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("Kästchen pro Reihe") << "Edit1" << QAccessible::EditableText << "Kästchen pro Reihe";
    QTest::newRow("Bevölkerungsrate") << "Edit2" << QAccessible::EditableText << "Bevölkerungrate (in %)";
    QTest::newRow("Anzahl Generationen") << "Edit3" << QAccessible::EditableText << "Anzahl Generationen";
    QTest::newRow("Wartezeit") << "Edit4" << QAccessible::EditableText << "Wartezeit (in ms)";
    // The colour boxes have no text of their own: the name joins what the colour is for and the
    // name of the present colour. They have the button role because they can be pressed.
    QTest::newRow("window colour") << "EditFarbe1" << QAccessible::Button << "Hintergrund: Mittelblau";
    QTest::newRow("alive") << "EditFarbe2" << QAccessible::Button << "Lebewesen: Grün";
    QTest::newRow("empty") << "EditFarbe3" << QAccessible::Button << "Kein Lebewesen: Blau";
    QTest::newRow("oil") << "EditFarbe4" << QAccessible::Button << "Ölvorkommen: Schwarz";
    QTest::newRow("tornado") << "EditFarbe5" << QAccessible::Button << "Tornado: Silber";
    QTest::newRow("meltdown") << "EditFarbe6" << QAccessible::Button << "GAU: Rot";
    QTest::newRow("colour panel") << "Panel3" << QAccessible::Border << "Farben";
    QTest::newRow("check box") << "CheckBox1" << QAccessible::CheckBox << "Umwelt";
    QTest::newRow("button") << "Button1" << QAccessible::Button << "Feld generieren";
    QTest::newRow("gauge") << "Gauge1" << QAccessible::ProgressBar << "Bevölkerung";
    QTest::newRow("generation") << "Label2" << QAccessible::StaticText << "momentan 0. Generation";
    QTest::newRow("population") << "Label6" << QAccessible::StaticText << "momentan 50 % Bevölkerung";
    QTest::newRow("chart") << "PopulationChart" << QAccessible::Chart << "Bevölkerungsverlauf";
    QTest::newRow("field") << "PaintBox1" << QAccessible::Graphic << "Spielfeld";
}

void TestFormAccessibility::namesAndRoles()
{
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    auto *widget = form->findChild<QWidget *>(object);
    QVERIFY(widget);
    QCOMPARE(accessible(widget)->role(), role);
    QCOMPARE(nameOf(widget), name);
}

// Changes two colours through the dialog and then resets them, reading the names after each step.
// The name has to be made anew from the present colour; one set only at the start would fail here.
void TestFormAccessibility::colourBoxNamesFollowTheColour()
{
    {
        // The answerer has to exist before the click that opens the dialog. The braces end its
        // life before the next one is made, so that two never answer at once. A count of 1 shows
        // that one click led to one dialog.
        ColourDialogAnswerer answerer(QColor(255, 255, 0));
        QTest::mouseClick(form->EditFarbe2, Qt::LeftButton);
        QCOMPARE(answerer.count, 1);
    }
    QCOMPARE(nameOf(form->EditFarbe2), QStringLiteral("Lebewesen: Gelb"));
    {
        // A colour without a name of its own: the nearest named one and its value.
        ColourDialogAnswerer answerer(QColor(0x10, 0xA0, 0x20));
        QTest::mouseClick(form->EditFarbe1, Qt::LeftButton);
    }
    QCOMPARE(nameOf(form->EditFarbe1), QStringLiteral("Hintergrund: etwa Grün (#10A020)"));

    // "Standard" names them after the start colours again.
    form->Button10->click();
    QCOMPARE(nameOf(form->EditFarbe1), QStringLiteral("Hintergrund: Mittelblau"));
    QCOMPARE(nameOf(form->EditFarbe2), QStringLiteral("Lebewesen: Grün"));
}

// Assistive technology presses a control through its action interface, without a mouse event. The
// press must do the same as a click: ask for the colour once, store it for the tornado state and
// rename the box.
void TestFormAccessibility::colourBoxIsPressedLikeAButton()
{
    QAccessibleActionInterface *actions = accessible(form->EditFarbe5)->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    ColourDialogAnswerer answerer(QColor(255, 0, 255));
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(answerer.count, 1);
    QCOMPARE(form->StateColours[csTornado], fromQColor(QColor(255, 0, 255)));
    QCOMPARE(nameOf(form->EditFarbe5), QStringLiteral("Tornado: Magenta"));
}

void TestFormAccessibility::fieldDescriptionFollowsGenerations()
{
    QCOMPARE(descriptionOf(form->PaintBox1), QStringLiteral("Noch kein Feld"));
    generate(QStringLiteral("50"));
    // Counted from the grid, because the cells are placed at random and the number after the step
    // cannot be written down beforehand.
    const int live = countPopulation(form->Cells, 10).live;
    QCOMPARE(descriptionOf(form->PaintBox1),
             QStringLiteral("10 × 10 Kästchen, 0. Generation, %1 Lebewesen").arg(live));

    form->SingleStepClick();
    const int next = countPopulation(form->Cells, 10).live;
    QCOMPARE(descriptionOf(form->PaintBox1),
             QStringLiteral("10 × 10 Kästchen, 1. Generation, %1 Lebewesen").arg(next));
}

// Compares what the gauge and the chart report with the form's own numbers after one step. Both
// must offer a value interface; the text value is the form in which a screen reader speaks it.
void TestFormAccessibility::gaugeAndChartGiveTheirValues()
{
    generate(QStringLiteral("50"));
    const int before = countPopulation(form->Cells, 10).live;
    form->SingleStepClick();
    const int live = countPopulation(form->Cells, 10).live;

    QAccessibleInterface *gauge = accessible(form->Gauge1);
    QVERIFY(gauge->valueInterface());
    QCOMPARE(gauge->valueInterface()->currentValue().toInt(), form->GaugePosition);
    QCOMPARE(gauge->valueInterface()->maximumValue().toInt(), 100);
    QCOMPARE(gauge->text(QAccessible::Value), QStringLiteral("%1%").arg(form->GaugePosition));

    QAccessibleInterface *chart = accessible(form->FieldLife->Chart);
    QVERIFY(chart->valueInterface());
    QCOMPARE(chart->valueInterface()->currentValue().toInt(), live);
    // The chart shows the generation before the step and the step's.
    const int scale = PopulationChart::scaleFor(std::max(before, live));
    // The scale has to fit both generations. If 50 cells were alive before the step and 30 after
    // it, the current value is 30 but the scale is the one for 50.
    QCOMPARE(chart->valueInterface()->maximumValue().toInt(), scale);
    QCOMPARE(chart->text(QAccessible::Value), QStringLiteral("%1 Lebewesen, Skala 0 bis %2").arg(live).arg(scale));
}

// A field without live cells cannot change, so a single step is enough to bring up the end state
// line.
void TestFormAccessibility::endStateLineIsAnnounced()
{
    QLabel *line = form->FieldLife->EndStateLabel;
    generate(QStringLiteral("0"));
    form->SingleStepClick();
    QVERIFY(!line->text().isEmpty());
    // The name has to be the shown text itself, so that the announcement and the screen agree; the
    // explanation goes into the description.
    QCOMPARE(nameOf(line), line->text());
    QVERIFY(!descriptionOf(line).isEmpty());
}

// Makes the application object that the widgets and the qApp in initTestCase() need.
QTEST_MAIN(TestFormAccessibility)
#include "tst_form_accessibility.moc"
