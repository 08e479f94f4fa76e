/*
 * Drives the options of the real main window: the life rule, the torus edges, the special graphics
 * and the reset to start values. A test gets a new form from init, works it by clicks, menu
 * triggers or setRule, and reads back the form's state and what the user sees, such as labels,
 * check marks and pixels. The rule dialog is modal and holds up the click that opens it, so a
 * RuleDialogDriver made beforehand answers it from a timer. What its action notes down is checked
 * after the click has returned.
 */
#include "app/dialogs/ruledialog.h"
#include "app/window/colourbox.h"
#include "app/window/popupmenu.h"
#include "app/window/tform1.h"
#include "colourdialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "sim/step/generation.h"
#include "sim/step/generation_reference.h"
#include "view/paintbox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Acts on the rule dialog as soon as it is the active modal window; the
// action must close it. Create it before the click that opens the dialog.
class RuleDialogDriver
{
public:
    // The connection captures this, so the driver has to stay where it is made; its QTimer member
    // already rules out copying. The connection ends with that timer, so nothing fires once the
    // driver is gone.
    explicit RuleDialogDriver(std::function<void(TRuleDialog *)> action)
        : m_action(std::move(action))
    {
        // The timer fires inside the dialog's own event loop, while the test function is still
        // waiting in its click.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *dialog = qobject_cast<TRuleDialog *>(QApplication::activeModalWidget());
            // Another modal window, or a dialog not yet visible, is left for a later tick. A
            // dialog already answered is not answered again.
            if (!dialog || !dialog->isVisible() || dialog == m_handled)
                return;
            // Noted before the action runs, so a tick that arrives while the action processes
            // events cannot enter it a second time.
            m_handled = dialog;
            ++count;
            caption = dialog->windowTitle();
            m_action(dialog);
        });
        m_timer.start(5);
    }

    // Number of dialogs answered; comparing it with 1 shows that the dialog came up, and only
    // once.
    int count = 0;
    QString caption;

private:
    std::function<void(TRuleDialog *)> m_action;
    QTimer m_timer;
    // A QPointer turns null when the dialog is deleted, so a later dialog at the same address
    // still counts as new.
    QPointer<TRuleDialog> m_handled;
};

// Compares the whole caption, any mnemonic ampersand included, and gives nullptr when no button
// has it. The callers click the result at once, so the caption has to exist in the dialog.
QPushButton *dialogButton(TRuleDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Gives -1 when no row has exactly this caption; setCurrentRow(-1) leaves the list without a
// current row.
int rowOf(TRuleDialog *dialog, const QString &caption)
{
    const QList<QListWidgetItem *> found = dialog->RuleList->findItems(caption, Qt::MatchExactly);
    return found.isEmpty() ? -1 : dialog->RuleList->row(found.first());
}

} // namespace

// "Conway-Regeln" with the rule dialog, "besondere Grafik", "Standard" and
// the torus item on the real window.
class TestFormOptions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithConwaysRule();
    void ruleDialog_data();
    void ruleDialog();
    void badRuleKeepsTheDialogOpen();
    void popupItemChoosesTheRule_data();
    void popupItemChoosesTheRule();
    void dialogOffersTheLastFiveRules();
    void checkingTheBoxReturnsToConway();
    void specialGraphicsRepaintsAtOnce();
    void standardRestoresEverySetting();
    void torusItemIsAnOption();
    void runFollowsTheRuleAndTheEdges_data();
    void runFollowsTheRuleAndTheEdges();

private:
    // New for each test row, so a rule or option set in one row does not reach the next.
    std::unique_ptr<TForm1> form;
};

void TestFormOptions::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormOptions::cleanup()
{
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

// The checked box stands for Conway's rule being in force. The label shows no speed here, unlike
// after "Standard", because the form was made to run at full speed.
void TestFormOptions::startsWithConwaysRule()
{
    QVERIFY(form->CheckBox2->isChecked());
    QCOMPARE(form->Rule, LifeRule::conway());
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway)"));
    QVERIFY(form->CheckBox2->statusTip().startsWith(QStringLiteral("Regel: B3/S23 (Conway)")));
    QVERIFY(!form->TorusOn);
    QVERIFY(!form->PopupMenu1->Torus->isChecked());
}

// A row fills either listRow or typed and leaves the other empty. The box has to end up checked
// exactly when the rule in force is Conway's, which includes the cancelled dialog.
void TestFormOptions::ruleDialog_data()
{
    QTest::addColumn<QString>("listRow");   // the caption to pick, or empty
    QTest::addColumn<QString>("typed");     // typed into "Eigene Regel", or empty
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("boxChecked");
    QTest::addColumn<QString>("shown");

    QTest::newRow("HighLife, OK") << "HighLife (B36/S23)" << "" << "OK" << "B36/S23" << false
                                  << "Regel: B36/S23 (HighLife)";
    QTest::newRow("Day & Night, OK") << "Day & Night (B3678/S34678)" << "" << "OK" << "B3678/S34678" << false
                                     << "Regel: B3678/S34678 (Day & Night)";
    QTest::newRow("HighLife, Abbrechen") << "HighLife (B36/S23)" << "" << "Abbrechen" << "B3/S23" << true
                                         << "Regel: B3/S23 (Conway)";
    // The old notation puts survival first: 125/36 keeps a cell with 1, 2 or 5 neighbours and
    // bears one with 3 or 6, so it becomes B36/S125.
    QTest::newRow("own rule in the old notation") << "" << "125/36" << "OK" << "B36/S125" << false
                                                  << "Regel: B36/S125 (2x2)";
    // Lower case is accepted and the survival part may be empty. The rule has no name, so the
    // label ends after it.
    QTest::newRow("own rule without a name") << "" << "b1/s" << "OK" << "B1/S" << false << "Regel: B1/S";
    QTest::newRow("Conway chosen again") << "Conway (B3/S23)" << "" << "OK" << "B3/S23" << true
                                         << "Regel: B3/S23 (Conway)";
}

void TestFormOptions::ruleDialog()
{
    QFETCH(QString, listRow);
    QFETCH(QString, typed);
    QFETCH(QString, button);
    QFETCH(QString, rule);
    QFETCH(bool, boxChecked);
    QFETCH(QString, shown);

    RuleDialogDriver driver([&](TRuleDialog *dialog) {
        if (!listRow.isEmpty())
            dialog->RuleList->setCurrentRow(rowOf(dialog, listRow));
        if (!typed.isEmpty()) {
            // Typing replaces the selection, so text already in the box does not run into the new
            // rule.
            dialog->OwnRule->selectAll();
            QTest::keyClicks(dialog->OwnRule, typed);
        }
        dialogButton(dialog, button)->click();
    });
    // The box starts checked, so this click unchecks it and opens the dialog. It returns once the
    // driver's action has closed the dialog, and the checks below see the final state.
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);

    QCOMPARE(driver.count, 1);
    QCOMPARE(driver.caption, QStringLiteral("Regel wählen"));
    QCOMPARE(formatRule(form->Rule), rule);
    QCOMPARE(form->CheckBox2->isChecked(), boxChecked);
    QCOMPARE(form->RuleLabel->text(), shown);
    QVERIFY(form->CheckBox2->statusTip().startsWith(shown));
}

void TestFormOptions::badRuleKeepsTheDialogOpen()
{
    bool stayedOpen = false;
    QString problem;
    // OK has to leave the dialog open with its message, which is read before "Abbrechen" closes
    // it. Without that second click the click on the box would not return.
    RuleDialogDriver driver([&](TRuleDialog *dialog) {
        dialog->OwnRule->selectAll();
        // The 3 is a possible neighbour count and passes; the 9 is the digit the message has to
        // name.
        QTest::keyClicks(dialog->OwnRule, QStringLiteral("B39/S23"));
        dialogButton(dialog, QStringLiteral("OK"))->click();
        stayedOpen = dialog->isVisible();
        problem = dialog->Problem->text();
        dialogButton(dialog, QStringLiteral("Abbrechen"))->click();
    });
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);

    QVERIFY(stayedOpen);
    QCOMPARE(problem, QStringLiteral("Die Ziffer 9 ist keine Nachbarzahl (0 bis 8)."));
    QCOMPARE(form->Rule, LifeRule::conway());
    // Cancelling puts back the check mark that the opening click removed.
    QVERIFY(form->CheckBox2->isChecked());
}

void TestFormOptions::checkingTheBoxReturnsToConway()
{
    // parseRule's result is dereferenced at once, so the text must be a valid rule. Setting a rule
    // other than Conway's clears the box.
    form->setRule(*parseRule(QStringLiteral("B36/S23")));
    QVERIFY(!form->CheckBox2->isChecked());
    // Clicking the cleared box goes straight back to Conway's rule without the dialog, so no
    // driver is set up.
    QTest::mouseClick(form->CheckBox2, Qt::LeftButton);
    QCOMPARE(form->Rule, LifeRule::conway());
    QVERIFY(form->CheckBox2->isChecked());
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway)"));
}

void TestFormOptions::specialGraphicsRepaintsAtOnce()
{
    // n = 10 on the 500-pixel surface: squares of 50 pixels. Without
    // "Umrandung" the top-left pixel of square (1, 1) is black only while
    // "besondere Grafik" is on; the box repaints, "Umrandung" does not.
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    // The borders go off first and Button4 then redraws, because this box alone leaves the old
    // picture standing.
    QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
    form->Button4->click();
    const QRgb frame = 0xFF000000;
    QCOMPARE(form->PaintBox1->picture().pixel(0, 0), frame);
    // 500 / 10 = 50, so x = 50 is the first pixel column of the second square, which stays free of
    // black here.
    QCOMPARE(form->PaintBox1->picture().pixel(50, 0), toQRgb(clBlue));

    QTest::mouseClick(form->CheckBox4, Qt::LeftButton);
    QVERIFY(!form->SpecialGraphicsOn);
    QCOMPARE(form->PaintBox1->picture().pixel(0, 0), toQRgb(clBlue));

    QTest::mouseClick(form->CheckBox4, Qt::LeftButton);
    QCOMPARE(form->PaintBox1->picture().pixel(0, 0), frame);
}

void TestFormOptions::standardRestoresEverySetting()
{
    form->Edit1->setText(QStringLiteral("10"));
    form->Button1->click();
    // A count other than 0, noted together with a copy of the field, shows later that "Standard"
    // leaves both alone.
    form->GenerationCount = 7;
    const TCellGrid field = form->Cells;

    // These edits come after Button1, so they change the boxes but not the field already made.
    form->Edit2->setText(QStringLiteral("20"));
    form->Edit3->setText(QStringLiteral("100"));
    form->Edit4->setText(QStringLiteral("5"));
    {
        // Each answerer lives in its own block, so the first is gone before the second colour
        // dialog opens.
        ColourDialogAnswerer answerer(QColor(Qt::yellow));
        QTest::mouseClick(form->findChild<TColourBox *>(QStringLiteral("EditFarbe2")), Qt::LeftButton);
        QCOMPARE(answerer.count, 1);
    }
    {
        ColourDialogAnswerer answerer(QColor(Qt::white));
        QTest::mouseClick(form->findChild<TColourBox *>(QStringLiteral("EditFarbe1")), Qt::LeftButton);
        QCOMPARE(answerer.count, 1);
    }
    // CheckBox2 is left out because clicking it would open the rule dialog; setRule below clears
    // it instead.
    for (QCheckBox *box : {form->CheckBox1, form->CheckBox3, form->CheckBox4})
        QTest::mouseClick(box, Qt::LeftButton);
    form->setRule(*parseRule(QStringLiteral("B2/S")));
    form->PopupMenu1->Torus->trigger();
    form->PopupMenu1->StopAtEndState->trigger();
    form->PopupMenu1->ShowNextStep->trigger();
    form->Button5->click();
    // Makes sure that settings really have left their start values, or the checks after the reset
    // would prove little.
    QVERIFY(form->TorusOn && form->BlinkerMode && !form->EnvironmentOn && !form->CellBordersOn);

    form->Button10->click();

    // The size box goes to 50 while the field keeps its 10 cells per row, as checked further down.
    QCOMPARE(form->Edit1->text(), QStringLiteral("50"));
    QCOMPARE(form->Edit2->text(), QStringLiteral("50"));
    QCOMPARE(form->Edit3->text(), QStringLiteral("0"));
    QCOMPARE(form->Edit4->text(), QStringLiteral("0"));
    QCOMPARE(form->StateColours, DefaultStateColours);
    QCOMPARE(form->palette().color(QPalette::Window), toQColor(DefaultWindowColour));
    QCOMPARE(form->findChild<TColourBox *>(QStringLiteral("EditFarbe2"))->palette().color(QPalette::Base),
             toQColor(clGreen));
    for (QCheckBox *box : {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4})
        QVERIFY2(box->isChecked(), qPrintable(box->text()));
    QVERIFY(form->EnvironmentOn && form->CellBordersOn && form->SpecialGraphicsOn);
    QCOMPARE(form->Rule, LifeRule::conway());
    // The tempo goes to its default as well, although the form was made for full speed, so the
    // label now ends in the speed.
    QCOMPARE(form->Tempo, DefaultTempo);
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway) · 20/s"));
    QVERIFY(!form->TorusOn);
    QVERIFY(!form->PopupMenu1->Torus->isChecked());
    QVERIFY(!form->PopupMenu1->StopAtEndState->isChecked());
    QVERIFY(!form->PopupMenu1->ShowNextStep->isChecked());
    QVERIFY(!form->BlinkerMode);
    QVERIFY(!form->Button5->isChecked());

    // The field and the count stay; the picture is repainted in the start
    // colours with the field's size as it was drawn.
    QCOMPARE(gridText(form->Cells, 1, 1, 10, 10), gridText(field, 1, 1, 10, 10));
    QCOMPARE(form->GenerationCount, 7);
    QCOMPARE(form->CellsPerRow, std::uint8_t(10));
    // Cell borders are on again, so the pixel is taken one step in from the corner, where the
    // square shows the colour for the state of cell (1, 1).
    const QRgb topLeftInside = form->PaintBox1->picture().pixel(1, 1);
    QCOMPARE(topLeftInside, toQRgb(DefaultStateColours[form->Cells.at(1, 1)]));
}

void TestFormOptions::torusItemIsAnOption()
{
    QAction *torus = form->PopupMenu1->Torus;
    QVERIFY(torus->isCheckable());
    QCOMPARE(torus->text(), QStringLiteral("Ränder verbinden (Torus)"));
    // The item is a toggle: the first trigger joins the edges, the second parts them again, and
    // TorusOn has to follow both times.
    torus->trigger();
    QVERIFY(form->TorusOn);
    torus->trigger();
    QVERIFY(!form->TorusOn);
}

// Conway's rule runs both bounded and as a torus, so a run that ignored the edges can show up
// between those two rows. The other two rules do the same for a run that ignored the rule.
void TestFormOptions::runFollowsTheRuleAndTheEdges_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("torus");

    QTest::newRow("Conway, bounded") << "B3/S23" << false;
    QTest::newRow("HighLife, bounded") << "B36/S23" << false;
    QTest::newRow("Day & Night, torus") << "B3678/S34678" << true;
    QTest::newRow("Conway, torus") << "B3/S23" << true;
}

void TestFormOptions::runFollowsTheRuleAndTheEdges()
{
    // Ten generations of a run from the window against the cell-by-cell
    // passes with the same rule and edges, and the environment off.
    QFETCH(QString, rule);
    QFETCH(bool, torus);

    form->Edit1->setText(QStringLiteral("12"));
    form->Button1->click();
    // Turns the environment off, to match the false passed to applyRules below.
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    form->setRule(*parseRule(rule));
    if (torus)
        form->PopupMenu1->Torus->trigger();
    // Copied before the run, so both calculations start from the same field.
    TCellGrid expected = form->Cells;
    TCellGrid counts = form->NeighbourCounts;
    for (int generation = 0; generation < 10; ++generation) {
        // The order matters: applyRules needs the counts of the current generation, and the ring
        // around the 12 x 12 cells is cleared afterwards so that nothing in it is carried into the
        // next one.
        reference::countNeighbours(expected, counts, 12, torus);
        reference::applyRules(expected, counts, 12, form->Rule, false);
        clearBorderRing(expected, 12);
    }

    // Edit3 holds the generation at which the run ends. Taking the present count plus 10 gives ten
    // steps, as many as the loop made.
    form->Edit3->setText(QString::number(form->GenerationCount + 10));
    form->Button2->click();
    // Rows and columns 0 to 13 take in the border ring around cells 1 to 12, so the ring has to
    // match as well.
    QCOMPARE(gridText(form->Cells, 0, 0, 13, 13), gridText(expected, 0, 0, 13, 13));
}

void TestFormOptions::popupItemChoosesTheRule_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("listRow");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<bool>("boxChecked");

    QTest::newRow("Conway to HighLife") << "B3/S23" << "HighLife (B36/S23)" << "OK" << "B36/S23" << false;
    QTest::newRow("HighLife to Day & Night") << "B36/S23" << "Day & Night (B3678/S34678)" << "OK"
                                             << "B3678/S34678" << false;
    QTest::newRow("HighLife to Conway") << "B36/S23" << "Conway (B3/S23)" << "OK" << "B3/S23" << true;
    QTest::newRow("Conway kept") << "B3/S23" << "Conway (B3/S23)" << "OK" << "B3/S23" << true;
    QTest::newRow("cancelled with Conway") << "B3/S23" << "HighLife (B36/S23)" << "Abbrechen" << "B3/S23" << true;
    // Cancelling with HighLife in force leaves the box unchecked; the form does not fall back to
    // Conway's rule.
    QTest::newRow("cancelled with HighLife") << "B36/S23" << "Conway (B3/S23)" << "Abbrechen" << "B36/S23"
                                             << false;
}

void TestFormOptions::popupItemChoosesTheRule()
{
    QFETCH(QString, before);
    QFETCH(QString, listRow);
    QFETCH(QString, button);
    QFETCH(QString, rule);
    QFETCH(bool, boxChecked);

    form->setRule(*parseRule(before));
    QString rowShown;
    RuleDialogDriver driver([&](TRuleDialog *dialog) {
        // Read before the selection changes, as it has to be the row the dialog opened on.
        rowShown = dialog->RuleList->currentItem()->text();
        dialog->RuleList->setCurrentRow(rowOf(dialog, listRow));
        dialogButton(dialog, button)->click();
    });
    form->PopupMenu1->ChooseRule->trigger();

    // One step, whatever the box showed; the dialog opens on the rule in force.
    QCOMPARE(driver.count, 1);
    QVERIFY2(rowShown.contains(before), qPrintable(rowShown));
    QCOMPARE(formatRule(form->Rule), rule);
    QCOMPARE(form->CheckBox2->isChecked(), boxChecked);
    // Only the start is compared, since the rule's name may follow.
    QVERIFY(form->RuleLabel->text().startsWith(QStringLiteral("Regel: ") + rule));
}

void TestFormOptions::dialogOffersTheLastFiveRules()
{
    // Six rules after Conway's, two of them twice: the newest five, each once.
    for (const char *rule : {"B1/S", "B36/S23", "B2/S", "B1/S", "B34/S34", "B3/S012345678", "B2/S"})
        form->setRule(*parseRule(QString::fromLatin1(rule)));
    QStringList rows;
    QString ownRule;
    RuleDialogDriver driver([&](TRuleDialog *dialog) {
        for (int row = 0; row < dialog->RuleList->count(); ++row)
            rows << dialog->RuleList->item(row)->text();
        // A recent rule chosen from the list takes its row's rule.
        dialog->RuleList->setCurrentRow(rowOf(dialog, QStringLiteral("Zuletzt verwendet: B34/S34")));
        // Read after the row is chosen and before OK closes the dialog, to see that the choice
        // also fills the own-rule box.
        ownRule = dialog->OwnRule->text();
        dialogButton(dialog, QStringLiteral("OK"))->click();
    });
    form->PopupMenu1->ChooseRule->trigger();

    const QStringList recent = rows.filter(QStringLiteral("Zuletzt verwendet: "));
    // Newest first, and setting a rule again moves it to the front: the second B1/S puts it ahead
    // of B36/S23, and the last B2/S brings that rule to the top.
    QCOMPARE(recent, QStringList({"Zuletzt verwendet: B2/S (Seeds)", "Zuletzt verwendet: B3/S012345678 (Leben ohne Tod)",
                                  "Zuletzt verwendet: B34/S34", "Zuletzt verwendet: B1/S",
                                  "Zuletzt verwendet: B36/S23 (HighLife)"}));
    // After the named rules, before "Eigene Regel".
    QCOMPARE(rows.last(), QStringLiteral("Eigene Regel"));
    // Rows count from 0, so the named rules fill rows 0 to size - 1 and the first recent rule sits
    // at row size.
    QCOMPARE(rows.indexOf(recent.first()), int(namedRules().size()));
    QCOMPARE(ownRule, QStringLiteral("B34/S34"));
    QCOMPARE(formatRule(form->Rule), QStringLiteral("B34/S34"));
}

QTEST_MAIN(TestFormOptions)
#include "tst_form_options.moc"
