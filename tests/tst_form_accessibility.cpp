#include "app/program/translations.h"
#include "app/window/colourbox.h"
#include "app/window/fieldlife.h"
#include "app/window/tform1.h"
#include "colourdialoganswerer.h"
#include "formtesting.h"
#include "sim/history/populationseries.h"
#include "view/gauge.h"
#include "view/paintbox.h"
#include "view/populationchart.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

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

void TestFormAccessibility::initTestCase()
{
    QVERIFY(installGermanTranslations(*qApp));
}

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

void TestFormAccessibility::generate(const QString &rate)
{
    form->CheckBox1->setChecked(false);
    form->CheckBox1Click();
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(rate);
    form->Button1Click();
}

void TestFormAccessibility::everyFocusableControlHasAName()
{
    int focusable = 0;
    for (QWidget *widget : form->findChildren<QWidget *>()) {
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

void TestFormAccessibility::namesAndRoles_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("Kästchen pro Reihe") << "Edit1" << QAccessible::EditableText << "Kästchen pro Reihe";
    QTest::newRow("Bevölkerungsrate") << "Edit2" << QAccessible::EditableText << "Bevölkerungrate (in %)";
    QTest::newRow("Anzahl Generationen") << "Edit3" << QAccessible::EditableText << "Anzahl Generationen";
    QTest::newRow("Wartezeit") << "Edit4" << QAccessible::EditableText << "Wartezeit (in ms)";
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

void TestFormAccessibility::colourBoxNamesFollowTheColour()
{
    {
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
    const int live = countPopulation(form->Cells, 10).live;
    QCOMPARE(descriptionOf(form->PaintBox1),
             QStringLiteral("10 × 10 Kästchen, 0. Generation, %1 Lebewesen").arg(live));

    form->SingleStepClick();
    const int next = countPopulation(form->Cells, 10).live;
    QCOMPARE(descriptionOf(form->PaintBox1),
             QStringLiteral("10 × 10 Kästchen, 1. Generation, %1 Lebewesen").arg(next));
}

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
    QCOMPARE(chart->valueInterface()->maximumValue().toInt(), scale);
    QCOMPARE(chart->text(QAccessible::Value), QStringLiteral("%1 Lebewesen, Skala 0 bis %2").arg(live).arg(scale));
}

void TestFormAccessibility::endStateLineIsAnnounced()
{
    QLabel *line = form->FieldLife->EndStateLabel;
    generate(QStringLiteral("0"));
    form->SingleStepClick();
    QVERIFY(!line->text().isEmpty());
    QCOMPARE(nameOf(line), line->text());
    QVERIFY(!descriptionOf(line).isEmpty());
}

QTEST_MAIN(TestFormAccessibility)
#include "tst_form_accessibility.moc"
