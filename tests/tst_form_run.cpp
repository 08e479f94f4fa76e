#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "view/colours.h"
#include "view/paintbox.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QElapsedTimer>
#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// Runs on the real window: limits, "Stop", Escape and Enter, errors that end
// a run, "Beenden" and closing the window while generations are computed.
class TestFormRun : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void limitsCountTheRunningTotal();
    void sameLimitAgainComputesOneGeneration();
    void eventsActDuringALongWait_data();
    void eventsActDuringALongWait();
    void pressDuringTheWaitIsCleanedAndPainted();
    void stopFinishesTheCurrentGeneration();
    void controlsDuringARun();
    void escapeStopsAndEnterDoesNotGenerate();
    void enterGeneratesAfterARunByMouse();
    void errorEndsTheRunAndRestoresTheIdleState_data();
    void errorEndsTheRunAndRestoresTheIdleState();
    void quitAnsweredNoLetsTheRunGoOn();
    void quitAnsweredYesDuringARun();
    void closingDuringARunComputesNoMoreGenerations();
    void closingDuringARunEndsTheProgram();
    void hintsWaitUntilTheRunEnds();
    void largeFieldStaysResponsive();
    void tempoKeysDuringARun();
    void startsAtATempoToFollow();
    void limitAndEscapeAtATempo_data();
    void limitAndEscapeAtATempo();

private:
    void showActive();
    // Calls `action` once while events are dispatched, as soon as `when`
    // holds, and keeps the generation count at that moment.
    void during(std::function<bool()> when, std::function<void()> action);
    void verifyIdle() const;

    std::unique_ptr<TForm1> form;
    std::unique_ptr<ModalBoxAnswerer> watchdog;
    std::vector<std::unique_ptr<QTimer>> triggers;
    std::int32_t countAtAction = -1;
};

void TestFormRun::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormRun::init()
{
    watchdog = std::make_unique<ModalBoxAnswerer>(Qt::Key_Escape, 3000);
    form = makeFormAtFullSpeed();
    // A far limit, so that a run whose stop fails ends and the test fails
    // instead of hanging.
    form->Edit3->setText(QStringLiteral("300000"));
    countAtAction = -1;
}

void TestFormRun::cleanup()
{
    triggers.clear();
    form.reset();
    QCOMPARE(watchdog->count, 0);
    watchdog.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormRun::showActive()
{
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestFormRun::during(std::function<bool()> when, std::function<void()> action)
{
    triggers.push_back(onceWhen(std::move(when), [this, action = std::move(action)] {
        countAtAction = form->GenerationCount;
        action();
    }));
}

void TestFormRun::verifyIdle() const
{
    QVERIFY(form->Panel1->isEnabled());
    QVERIFY(form->Button1->isEnabled());
    QVERIFY(form->Button2->isEnabled());
    QVERIFY(!form->Button3->isEnabled());
    QVERIFY(form->Button10->isEnabled());
    QVERIFY(form->Feldgenerieren2->isEnabled());
    QVERIFY(form->Start2->isEnabled());
    QVERIFY(!form->Stop2->isEnabled());
}

void TestFormRun::limitsCountTheRunningTotal()
{
    showActive();
    form->Edit3->setText(QStringLiteral("10"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 10);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 10. Generation"));
    QVERIFY(form->Label2->width() >= form->Label2->fontMetrics().horizontalAdvance(form->Label2->text()));
    verifyIdle();

    form->Edit3->setText(QStringLiteral("25"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 25);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 25. Generation"));
    verifyIdle();
}

void TestFormRun::sameLimitAgainComputesOneGeneration()
{
    // The count has passed the limit: the second run stops after one
    // generation instead of running for ever.
    showActive();
    form->Edit3->setText(QStringLiteral("10"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 10);

    form->Button2->click();
    QCOMPARE(form->GenerationCount, 11);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 11. Generation"));
    verifyIdle();
}

enum class WaitInterruption { Stop, Escape, Close };
Q_DECLARE_METATYPE(WaitInterruption)

void TestFormRun::eventsActDuringALongWait_data()
{
    QTest::addColumn<WaitInterruption>("interruption");
    QTest::newRow("Stop") << WaitInterruption::Stop;
    QTest::newRow("Escape") << WaitInterruption::Escape;
    QTest::newRow("closing the window") << WaitInterruption::Close;
}

void TestFormRun::eventsActDuringALongWait()
{
    // A wait of 15 seconds after the rules of generation 1: the request is
    // taken during that wait, before the generation is shown, and ends it;
    // the generation is then cleaned up, painted and shown as always.
    QFETCH(WaitInterruption, interruption);

    showActive();
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit4->setText(QStringLiteral("15000"));
    placePattern(form->Cells, 3, 2, {"OOO"});
    QString shownAtRequest;
    during([] { return true; }, [&] {
        shownAtRequest = form->Label2->text();
        switch (interruption) {
        case WaitInterruption::Stop:
            QTest::mouseClick(form->Button3, Qt::LeftButton);
            break;
        case WaitInterruption::Escape:
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form.get(), Qt::Key_Escape);
            break;
        case WaitInterruption::Close:
            form->close();
            break;
        }
    });
    form->Button2->click();

    QCOMPARE(shownAtRequest, QStringLiteral("momentan 0. Generation"));
    QCOMPARE(form->GenerationCount, 1);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 1. Generation"));
    QCOMPARE(gridText(form->Cells, 1, 1, 5, 5), patternText({".....", "..O..", "..O..", "..O..", "....."}));
    // Painted: the middle of the new blinker's top cell (row 2, column 3).
    QCOMPARE(form->PaintBox1->picture().pixel(2 * 100 + 50, 1 * 100 + 50), toQRgb(form->StateColours[csAlive]));
    QCOMPARE(form->Label6->text(), QStringLiteral("momentan 12 % Bevölkerung"));
    QVERIFY(form->StopRequested);
    if (interruption == WaitInterruption::Close)
        QVERIFY(!form->isVisible());
    else
        verifyIdle();
}

void TestFormRun::pressDuringTheWaitIsCleanedAndPainted()
{
    // Presses during the wait edit the new generation; the step then cleans
    // up the ring and paints what the presses left.
    showActive();
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit4->setText(QStringLiteral("15000"));
    placePattern(form->Cells, 3, 2, {"OOO"});
    during([] { return true; }, [this] {
        QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(50, 50));    // cell (1, 1)
        QTest::mouseClick(form->PaintBox1, Qt::LeftButton, {}, QPoint(250, 450));  // cell (5, 3)
        QTest::mouseClick(form->Button3, Qt::LeftButton);
    });
    form->Button2->click();

    QCOMPARE(form->GenerationCount, 1);
    QCOMPARE(gridText(form->Cells, 1, 1, 5, 5), patternText({"O....", "..O..", "..O..", "..O..", "..O.."}));
    const QImage picture = form->PaintBox1->picture();
    QCOMPARE(picture.pixel(50, 50), toQRgb(form->StateColours[csAlive]));
    QCOMPARE(picture.pixel(250, 450), toQRgb(form->StateColours[csAlive]));
    verifyIdle();
}

void TestFormRun::stopFinishesTheCurrentGeneration()
{
    // A blinker on a small field with a wait: "Stop" is seen only after the
    // generation it was clicked in has been computed, counted and shown.
    showActive();
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit4->setText(QStringLiteral("5"));
    placePattern(form->Cells, 3, 2, {"OOO"});
    during([this] { return form->GenerationCount >= 3; }, [this] { QTest::mouseClick(form->Button3, Qt::LeftButton); });
    form->Button2->click();

    QCOMPARE(form->GenerationCount, countAtAction);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan %1. Generation").arg(countAtAction));
    const char *const vertical[] = {".....", "..O..", "..O..", "..O..", "....."};
    const char *const horizontal[] = {".....", ".....", ".OOO.", ".....", "....."};
    const auto shape = countAtAction % 2 ? vertical : horizontal;
    QCOMPARE(gridText(form->Cells, 1, 1, 5, 5),
             patternText({shape[0], shape[1], shape[2], shape[3], shape[4]}));
    QVERIFY(form->StopRequested);
    verifyIdle();
}

void TestFormRun::controlsDuringARun()
{
    showActive();
    bool panel = true, edit = true, generate = true, start = true, stop = false;
    bool standard = true, generateItem = true, startItem = true, stopItem = false;
    during([] { return true; }, [&] {
        standard = form->Button10->isEnabled();
        generateItem = form->Feldgenerieren2->isEnabled();
        startItem = form->Start2->isEnabled();
        stopItem = form->Stop2->isEnabled();
        panel = form->Panel1->isEnabled();
        edit = form->Edit1->isEnabled();
        generate = form->Button1->isEnabled();
        start = form->Button2->isEnabled();
        stop = form->Button3->isEnabled();
        form->Button3->click();
    });
    form->StopRequested = true; // left over from before: cleared by the start
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 1);
    QVERIFY(!panel);
    QVERIFY(!generate);
    QVERIFY(!start);
    QVERIFY(stop);
    QVERIFY(!edit);
    QVERIFY(!standard);
    QVERIFY(!generateItem);
    QVERIFY(!startItem);
    QVERIFY(stopItem);
    verifyIdle();
}

void TestFormRun::escapeStopsAndEnterDoesNotGenerate()
{
    // A still life that "Feld generieren" would replace by a random field.
    showActive();
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("6"));
    placePattern(form->Cells, 2, 2, {"OO", "OO"});
    const QString block = gridText(form->Cells, 1, 1, 6, 6);

    during([this] { return form->GenerationCount >= 2; }, [this] {
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(form.get(), Qt::Key_Enter);
        during([this] { return form->GenerationCount >= 4; }, [this] {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
            QTest::keyClick(target, Qt::Key_Escape);
        });
    });
    form->Button2->click();

    QCOMPARE(form->GenerationCount, countAtAction);
    QVERIFY(countAtAction >= 4);
    QCOMPARE(gridText(form->Cells, 1, 1, 6, 6), block);
    verifyIdle();
}

void TestFormRun::enterGeneratesAfterARunByMouse()
{
    // "Start" and "Stop" clicked with the mouse take the focus and are then
    // disabled; the focus must not pass to another button, or Enter would
    // click that one instead of "Feld generieren".
    showActive();
    during([this] { return form->GenerationCount >= 2; }, [this] { QTest::mouseClick(form->Button3, Qt::LeftButton); });
    QTest::mouseClick(form->Button2, Qt::LeftButton);
    verifyIdle();
    QVERIFY(countState(form->Cells, csAlive, 1, 50) != 1250);

    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
    QVERIFY2(!qobject_cast<QPushButton *>(target), qPrintable(target->objectName()));
    QTest::keyClick(target, Qt::Key_Return);
    QCOMPARE(countState(form->Cells, csAlive, 1, 50), 1250);
}

void TestFormRun::errorEndsTheRunAndRestoresTheIdleState_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("generations");
    QTest::addColumn<QString>("label2");

    QTest::newRow("limit no number") << "Edit3" << "abc" << "'abc' ist kein gültiger Integerwert." << 1
                                     << "momentan 1. Generation";
    QTest::newRow("wait no number") << "Edit4" << "x" << "'x' ist kein gültiger Integerwert." << 1
                                    << "momentan 0. Generation";
    QTest::newRow("size 0") << "Edit1" << "0" << "Gleitkommadivision durch Null." << 0
                            << "momentan 0. Generation";
    QTest::newRow("size no number") << "Edit1" << "" << "'' ist kein gültiger Integerwert." << 0
                                    << "momentan 0. Generation";
}

void TestFormRun::errorEndsTheRunAndRestoresTheIdleState()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(int, generations);
    QFETCH(QString, label2);

    showActive();
    form->findChild<QLineEdit *>(edit)->setText(text);
    bool idleWhileShown = false;
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    during([] { return QApplication::activeModalWidget() != nullptr; },
           [&] { idleWhileShown = form->Button2->isEnabled() && !form->Button3->isEnabled(); });
    form->Button2->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, message);
    QCOMPARE(answerer.caption, QStringLiteral("Cellwright"));
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QVERIFY2(idleWhileShown, "the idle state comes back before the error is shown");
    QCOMPARE(form->GenerationCount, generations);
    QCOMPARE(form->Label2->text(), label2);
    verifyIdle();

    // The window goes on: a correct value runs again.
    form->findChild<QLineEdit *>(edit)->setText(QStringLiteral("3"));
    form->Edit3->setText(QStringLiteral("3"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 3);
}

void TestFormRun::quitAnsweredNoLetsTheRunGoOn()
{
    showActive();
    ModalBoxAnswerer answerer(QStringLiteral("&Nein"));
    during([this] { return form->GenerationCount >= 3; }, [this] {
        form->Button8->click();
        during([this] { return form->GenerationCount >= 8; }, [this] { form->Button3->click(); });
    });
    form->Button2->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, QStringLiteral("Wollen Sie das Programm wirklich beenden?"));
    QVERIFY(countAtAction >= 8);
    QCOMPARE(form->GenerationCount, countAtAction);
    QVERIFY(form->isVisible());
    verifyIdle();
}

void TestFormRun::quitAnsweredYesDuringARun()
{
    showActive();
    ModalBoxAnswerer answerer(QStringLiteral("&Ja"));
    during([this] { return form->GenerationCount >= 3; }, [this] { form->Button8->click(); });
    form->Button2->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(form->GenerationCount, countAtAction);
    QVERIFY(!form->isVisible());
    QVERIFY(form->StopRequested);
}

void TestFormRun::closingDuringARunComputesNoMoreGenerations()
{
    showActive();
    during([this] { return form->GenerationCount >= 5; }, [this] { form->close(); });
    form->Button2->click();

    QCOMPARE(form->GenerationCount, countAtAction);
    QVERIFY(!form->isVisible());
    QVERIFY(form->StopRequested);
    QCOMPARE(watchdog->count, 0);
}

void TestFormRun::closingDuringARunEndsTheProgram()
{
    // The whole program's course: the run starts from the event loop, the
    // window is closed inside it, and the event loop ends.
    showActive();
    QTimer::singleShot(0, form->Button2, &QPushButton::click);
    during([this] { return form->GenerationCount >= 5; }, [this] { form->close(); });
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    safety.start(20000);
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(form->GenerationCount, countAtAction);
    QVERIFY(!form->isVisible());
}

void TestFormRun::hintsWaitUntilTheRunEnds()
{
    const QString hint1 = QStringLiteral("Geben Sie hier ein, wie viele Kästchen die Seite des Quadrates haben soll.");
    showActive();
    // No environment event may write its message into the panel meanwhile:
    // a fast run computes hundreds of generations between two looks.
    form->EnvironmentOn = false;
    QTest::mouseMove(form->Label5);
    runIdle();
    QString shownDuringRun = QStringLiteral("<not read>");
    during([this] { return form->GenerationCount >= 2; }, [&] {
        QTest::mouseMove(form->Edit1);
        during([this] { return form->GenerationCount >= 6; }, [&] {
            shownDuringRun = form->StatusBar1->panelText(0);
            form->Button3->click();
        });
    });
    form->Button2->click();

    QCOMPARE(shownDuringRun, QString());
    runIdle();
    QCOMPARE(form->StatusBar1->panelText(0), hint1);
}

void TestFormRun::largeFieldStaysResponsive()
{
    // n = 100 without a wait and a limit far away: "Stop" is taken at the end
    // of the generation it comes in.
    showActive();
    form->Edit1->setText(QStringLiteral("100"));
    form->Edit3->setText(QStringLiteral("10000"));
    form->Button1->click();
    during([this] { return form->GenerationCount >= 100; }, [this] { QTest::mouseClick(form->Button3, Qt::LeftButton); });
    form->Button2->click();
    QCOMPARE(form->GenerationCount, countAtAction);
    QVERIFY(countAtAction < 10000);
    verifyIdle();
}

void TestFormRun::tempoKeysDuringARun()
{
    // At 1 a second "+" and "−" act at once: two steps faster during the
    // pause after generation 1, then one step slower; the label above the
    // gauge follows, and "so schnell wie möglich" shows no tempo.
    showActive();
    form->Edit1->setText(QStringLiteral("10"));
    form->Button1->click();
    form->PopupMenu1->TempoItems[0]->trigger();
    QCOMPARE(form->Tempo, RunTempo::PerSecond1);
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway) · 1/s"));

    const std::int32_t start = form->GenerationCount;
    QElapsedTimer clock;
    std::int32_t countAfterKeys = -1;
    during([&] { return form->GenerationCount == start + 1; }, [&] {
        clock.start();
        QTest::keyClick(form.get(), Qt::Key_Plus);
        QTest::keyClick(form.get(), Qt::Key_Plus);
        QTest::keyClick(form.get(), Qt::Key_Minus);
        countAfterKeys = form->GenerationCount;
        during([&] { return form->GenerationCount >= start + 4; }, [this] { form->Button3->click(); });
    });
    form->Button2->click();

    QCOMPARE(countAfterKeys, start + 1);
    QCOMPARE(form->Tempo, RunTempo::PerSecond2);
    QCOMPARE(form->PopupMenu1->TempoItems[1]->isChecked(), true);
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway) · 2/s"));
    // Three generations at 2 a second (1.5 s), not at 1 (3 s).
    QCOMPARE(form->GenerationCount, start + 4);
    QVERIFY2(clock.elapsed() >= 1300 && clock.elapsed() < 2900, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan %1. Generation").arg(start + 4));
    verifyIdle();

    // The fastest and the slowest stay; "Standard" goes back to the start value.
    for (int i = 0; i < 10; ++i)
        QTest::keyClick(form.get(), Qt::Key_Plus);
    QCOMPARE(form->Tempo, RunTempo::AsFastAsPossible);
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway)"));
    QTest::keyClick(form.get(), Qt::Key_Minus);
    // Where rule, name and tempo do not fit above the gauge, the name gives way.
    QVERIFY2(form->RuleLabel->text().startsWith(QStringLiteral("Regel: B3/S23"))
                 && form->RuleLabel->text().endsWith(QStringLiteral(" · jede Generation"))
                 && form->RuleLabel->fontMetrics().horizontalAdvance(form->RuleLabel->text()) <= form->RuleLabel->width(),
             qPrintable(form->RuleLabel->text()));
    // M goes to "so schnell wie möglich" from any tempo.
    QTest::keyClick(form.get(), Qt::Key_M);
    QCOMPARE(form->Tempo, RunTempo::AsFastAsPossible);
    QVERIFY(form->PopupMenu1->TempoItems.last()->isChecked());
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway)"));
    // "Standard" goes back to the start value, 20 a second.
    form->Button10->click();
    QCOMPARE(form->Tempo, RunTempo::PerSecond20);
    QVERIFY(form->PopupMenu1->TempoItems[4]->isChecked());
    QCOMPARE(form->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway) · 20/s"));
}

void TestFormRun::startsAtATempoToFollow()
{
    // A window as the program starts it runs at 20 generations a second:
    // five generations take at least the four spacings between them.
    const auto started = std::make_unique<TForm1>();
    QCOMPARE(started->Tempo, RunTempo::PerSecond20);
    QVERIFY(started->PopupMenu1->TempoItems[4]->isChecked());
    QCOMPARE(started->RuleLabel->text(), QStringLiteral("Regel: B3/S23 (Conway) · 20/s"));
    started->show();
    QVERIFY(QTest::qWaitForWindowExposed(started.get()));
    started->Edit1->setText(QStringLiteral("10"));
    started->Button1->click();
    started->Edit3->setText(QStringLiteral("5"));
    QElapsedTimer clock;
    clock.start();
    started->Button2->click();
    QCOMPARE(started->GenerationCount, 5);
    QVERIFY2(clock.elapsed() >= 190, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(started->Label2->text(), QStringLiteral("momentan 5. Generation"));
}

void TestFormRun::limitAndEscapeAtATempo_data()
{
    QTest::addColumn<int>("tempo"); // index into AllTempos
    for (std::size_t index = 0; index < AllTempos.size(); ++index) {
        // 1 and 2 a second would take seconds for the limit.
        if (generationsPerSecond(AllTempos[index]) != 0 && generationsPerSecond(AllTempos[index]) < 5)
            continue;
        QTest::newRow(tempoCaption(AllTempos[index]).toUtf8().constData()) << int(index);
    }
}

void TestFormRun::limitAndEscapeAtATempo()
{
    QFETCH(int, tempo);
    showActive();
    form->Edit1->setText(QStringLiteral("20"));
    form->Button1->click();
    form->setTempo(AllTempos[std::size_t(tempo)]);

    // The limit, exactly, with its caption.
    form->Edit3->setText(QStringLiteral("3"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 3);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 3. Generation"));
    verifyIdle();

    // Escape in the middle of a run: the generation it comes in is the last.
    form->Edit3->setText(QStringLiteral("0"));
    during([this] { return form->GenerationCount >= 5; },
           [this] { QTest::keyClick(form.get(), Qt::Key_Escape); });
    form->Button2->click();
    QCOMPARE(form->GenerationCount, countAtAction);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan %1. Generation").arg(countAtAction));
    verifyIdle();
}

QTEST_MAIN(TestFormRun)
#include "tst_form_run.moc"
