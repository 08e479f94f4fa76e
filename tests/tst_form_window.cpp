#include "app/dialogs/filedialogs.h"
#include "app/program/applicationstyle.h"
#include "app/program/translations.h"
#include "app/program/windowfont.h"
#include "app/window/colourbox.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "colourdialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "reallocale.h"
#include "view/gauge.h"
#include "view/paintbox.h"

#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <memory>

// The main window as the user meets it: its controls, keyboard, hints,
// popup menu, option boxes and "Beenden".
class TestFormWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void labelsShowTheirCaptionBesideTheirControls();
    void window();
    void editsAndColourBoxes();
    void statusBarPanels();
    void tabOrder();
    void noToolTips();
    void colourBoxClicks();
    void popupMenu_data();
    void popupMenu();
    void hints_data();
    void hints();
    void eventMessageStaysUntilTheHintChanges();
    void enterGeneratesFromAnEdit();
    void enterClicksTheFocusedButton();
    void escapeDoesNothingWithoutARun();
    void environmentBox();
    void bordersBoxDoesNotRepaint();
    void quitAnswerNo();
    void quitAnswerYes();
    void germanQtTexts();
    void fileDialogIsGerman();
    void readOutKeepsTheUsersSeparator();
    void germanOnEveryDesktop_data();
    void germanOnEveryDesktop();
    void focusIsPlainToSee_data();
    void focusIsPlainToSee();

private:
    void showActive();
    QWidget *keyTarget() const;
    // What the program does at its start: Qt's default locale is the
    // desktop's until the program makes Qt speak German.
    void speakGermanAsAtStart();

    std::unique_ptr<TForm1> form;
    std::unique_ptr<ModalBoxAnswerer> watchdog;
};

void TestFormWindow::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormWindow::init()
{
    // Closes any box a test does not expect, so that it fails, not hangs.
    watchdog = std::make_unique<ModalBoxAnswerer>(Qt::Key_Escape, 3000);
    form = makeFormAtFullSpeed();
}

void TestFormWindow::cleanup()
{
    form.reset();
    QCOMPARE(watchdog->count, 0);
    watchdog.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormWindow::showActive()
{
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

QWidget *TestFormWindow::keyTarget() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : form.get();
}

void TestFormWindow::controls_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry"); // width -1: a label sized by its caption
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("enabled");

    const auto row = [](const char *name, const char *parent, QRect geometry, const QString &caption,
                        bool enabled = true) {
        QTest::newRow(name) << QString::fromLatin1(parent) << geometry << caption << enabled;
    };
    const auto labelAt = [](int left, int top) { return QRect(left, top, -1, -1); };

    row("Button1", "Form1", {10, 8, 90, 25}, "Feld generieren");
    row("Button2", "Form1", {110, 8, 60, 25}, "Start");
    row("Button3", "Form1", {180, 8, 60, 25}, "Stop", false);
    row("Button4", "Form1", {248, 8, 90, 25}, "Neu zeichnen");
    row("Button11", "Form1", {360, 8, 105, 25}, "Kontinent laden");
    row("Button12", "Form1", {472, 8, 105, 25}, "Kontinent speichern");
    row("Button10", "Form1", {600, 8, 75, 25}, "Standard");
    row("Button9", "Form1", {688, 8, 75, 25}, "Info");
    row("Button8", "Form1", {776, 8, 75, 25}, "Beenden");
    row("Label2", "Form1", labelAt(8, 40), "momentan 0. Generation");
    row("Label6", "Form1", labelAt(8, 64), "momentan 50 % Bevölkerung");
    row("Gauge1", "Form1", {176, 56, 161, 25}, "0%");
    row("Panel1", "Form1", {8, 88, 329, 81}, "");
    row("Panel2", "Form1", {8, 176, 329, 81}, "");
    row("Panel3", "Form1", {8, 264, 329, 81}, "");
    row("Panel4", "Form1", {8, 352, 329, 81}, "");
    row("Label4", "Form1", labelAt(112, 520), "© 2025 Die Cellwright-Autoren");
    row("PaintBox1", "Form1", {352, 40, 500, 500}, "");
    row("StatusBar1", "Form1", {0, 553, 862, 19}, "");

    row("Label14", "Panel1", labelAt(8, 8), "Geben Sie hier bitte die nötigen Anfangswerte ein.");
    row("Label3", "Panel1", labelAt(8, 32), "Kästchen pro Reihe");
    row("Edit1", "Panel1", {120, 24, 41, 21}, "50");
    row("Label1", "Panel1", labelAt(8, 56), "Bevölkerungrate (in %)");
    row("Edit2", "Panel1", {120, 48, 41, 21}, "50");
    row("Label5", "Panel1", labelAt(168, 32), "Anzahl Generationen");
    row("Edit3", "Panel1", {272, 24, 41, 21}, "0");
    row("Label7", "Panel1", labelAt(168, 56), "Wartezeit (in ms)");
    row("Edit4", "Panel1", {272, 48, 41, 21}, "0");

    row("Label16", "Panel2", labelAt(8, 8), "Hier können Sie zusätzliche Optionen auswählen.");
    row("CheckBox1", "Panel2", {8, 32, 113, 17}, "Umwelt");
    row("CheckBox2", "Panel2", {8, 56, 113, 17}, "Conway-Regeln");
    row("CheckBox3", "Panel2", {168, 32, 113, 17}, "Umrandung");
    row("CheckBox4", "Panel2", {168, 56, 113, 17}, "besondere Grafik");

    row("Label8", "Panel3", labelAt(8, 8), "Klicken Sie auf ein Eingabefeld, um die Farbe zu ändern.");
    row("Label15", "Panel3", labelAt(8, 32), "Hintergrund");
    row("EditFarbe1", "Panel3", {80, 24, 20, 21}, "");
    row("Label10", "Panel3", labelAt(112, 32), "Lebewesen");
    row("EditFarbe2", "Panel3", {176, 24, 20, 21}, "");
    row("Label9", "Panel3", labelAt(208, 32), "Kein Lebewesen");
    row("EditFarbe3", "Panel3", {296, 24, 20, 21}, "");
    row("Label11", "Panel3", labelAt(8, 56), "Ölvorkommen");
    row("EditFarbe4", "Panel3", {80, 48, 20, 21}, "");
    row("Label12", "Panel3", labelAt(112, 56), "Tornado");
    row("EditFarbe5", "Panel3", {176, 48, 20, 21}, "");
    row("Label13", "Panel3", labelAt(208, 56), "GAU");
    row("EditFarbe6", "Panel3", {296, 48, 20, 21}, "");

    row("Label17", "Panel4", labelAt(8, 8), "Klicken Sie auf einen Button, um ein Objekt zu erstellen.");
    // Three rows of buttons: "Blinker", "Auswählen", the library's objects
    // and room for three taken from selections.
    row("Button5", "Panel4", {8, 22, 75, 18}, "Blinker");
    row("SelectButton", "Panel4", {88, 22, 75, 18}, "Auswählen");
}

void TestFormWindow::controls()
{
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);
    QFETCH(bool, enabled);

    showActive();
    const auto *control = form->findChild<QWidget *>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    if (geometry.width() < 0)
        QCOMPARE(control->pos(), geometry.topLeft());
    else
        QCOMPARE(control->geometry(), geometry);
    QVERIFY(control->isVisible());
    QCOMPARE(control->isEnabled(), enabled);

    QString shown;
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        shown = button->text();
    else if (const auto *label = qobject_cast<const QLabel *>(control))
        shown = label->text();
    else if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        shown = edit->text();
    else if (const auto *gauge = qobject_cast<const TGauge *>(control))
        shown = gauge->text();
    QCOMPARE(shown, caption);
}

void TestFormWindow::labelsShowTheirCaptionBesideTheirControls()
{
    // With the window's font every caption fits on its label, and no label
    // runs into a control beside it.
    showActive();
    const QList<QLabel *> labels = form->findChildren<QLabel *>(QRegularExpression(QStringLiteral("^Label")));
    QCOMPARE(labels.size(), 17);
    for (const QLabel *label : labels) {
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(label->text()),
                 qPrintable(label->objectName()));
        for (const QObject *sibling : label->parentWidget()->children()) {
            const auto *control = qobject_cast<const QWidget *>(sibling);
            if (!control || qobject_cast<const QLabel *>(control) || control->isWindow())
                continue;
            QVERIFY2(!label->geometry().intersects(control->geometry()),
                     qPrintable(label->objectName() + QStringLiteral(" overlaps ") + control->objectName()));
        }
    }
}

void TestFormWindow::window()
{
    showActive();
    QCOMPARE(form->windowTitle(), QStringLiteral("Zellenreigen - Cellwright - Cellambule - Cellutorium"));
    QCOMPARE(form->size(), QSize(862, 572));
    QCOMPARE(form->minimumSize(), form->maximumSize());
    const QPoint centre = form->screen()->availableGeometry().center();
    // Centred up to the frame, which the window system adds when it shows the window.
    const QPoint offCentre = form->frameGeometry().center() - centre;
    QVERIFY2(qAbs(offCentre.x()) <= 3 && qAbs(offCentre.y()) <= 3, "the window is not centred");
    QCOMPARE(form->grab(QRect(850, 545, 1, 1)).toImage().pixel(0, 0), toQRgb(DefaultWindowColour));

    QCOMPARE(form->font().pixelSize(), 11);
    QCOMPARE(form->font().family(), windowFont().family());
    QCOMPARE(form->Label14->font(), form->font());
    QCOMPARE(form->Edit1->font(), form->font());
    QCOMPARE(form->Button5->font(), form->font());
    QCOMPARE(form->StatusBar1->font(), QApplication::font("QStatusBar"));

    for (const QFrame *panel : {form->Panel1, form->Panel2, form->Panel3, form->Panel4}) {
        QCOMPARE(panel->frameShape(), QFrame::Panel);
        QCOMPARE(panel->frameShadow(), QFrame::Raised);
        QCOMPARE(panel->lineWidth(), 1);
    }
    QCOMPARE(form->Gauge1->progress(), 0);
    QVERIFY(form->Button1->isDefault());
}

void TestFormWindow::editsAndColourBoxes()
{
    QCOMPARE(form->Edit1->maxLength(), 3);
    QCOMPARE(form->Edit2->maxLength(), 3);
    form->Edit3->setText(QStringLiteral("123456"));
    QCOMPARE(form->Edit3->text(), QStringLiteral("123456"));
    form->Edit4->setText(QStringLiteral("123456"));
    QCOMPARE(form->Edit4->text(), QStringLiteral("123456"));

    const TColourBox *boxes[] = {form->EditFarbe1, form->EditFarbe2, form->EditFarbe3,
                                 form->EditFarbe4, form->EditFarbe5, form->EditFarbe6};
    for (int tag = 1; tag <= 6; ++tag) {
        const TColourBox *box = boxes[tag - 1];
        QCOMPARE(box->objectName(), QStringLiteral("EditFarbe%1").arg(tag));
        QCOMPARE(box->Tag, tag);
        QVERIFY(box->isReadOnly());
    }
}

void TestFormWindow::statusBarPanels()
{
    showActive();
    QCOMPARE(form->StatusBar1->panelText(0), QString());
    QCOMPARE(form->StatusBar1->panelText(1), QString());
    const QList<QLabel *> panels = form->StatusBar1->findChildren<QLabel *>();
    QCOMPARE(panels.size(), 2);
    QCOMPARE(panels[0]->width(), 600);
    QVERIFY(panels[0]->x() <= 4);
    QVERIFY(panels[1]->x() > panels[0]->geometry().right());
    QVERIFY2(panels[1]->geometry().right() >= 862 - 6, "panel 1 does not reach the right end");
}

void TestFormWindow::tabOrder()
{
    const QStringList expected = {
        "Edit1", "Edit2", "Edit3", "Edit4",
        "EditFarbe1", "EditFarbe2", "EditFarbe4", "EditFarbe5", "EditFarbe6", "EditFarbe3",
        "Button10", "Button8",
        "CheckBox1", "CheckBox2", "CheckBox3", "CheckBox4",
        "Button9", "Button12", "Button11", "Button1", "Button2", "Button3", "Button4",
        "Button5", "SelectButton", "ObjectButton1", "ObjectButton2", "ObjectButton3", "ObjectButton4",
        "ObjectButton5", "ObjectButton6", "ObjectButton7", "PaintBox1",
    };
    QStringList chain;
    QWidget *widget = form->Edit1;
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->window() == form.get())
            chain << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != form->Edit1);
    QCOMPARE(chain, expected);
}

void TestFormWindow::noToolTips()
{
    QVERIFY(form->toolTip().isEmpty());
    for (const QWidget *widget : form->findChildren<QWidget *>())
        QVERIFY2(widget->toolTip().isEmpty(), qPrintable(widget->objectName()));
}

void TestFormWindow::colourBoxClicks()
{
    showActive();
    // Each click opens the colour dialog, which is cancelled here.
    ColourDialogAnswerer cancel;
    QSignalSpy clicks(form->EditFarbe4, &TColourBox::clicked);
    QTest::mouseClick(form->EditFarbe4, Qt::LeftButton);
    QCOMPARE(clicks.size(), 1);
    QTest::mouseClick(form->EditFarbe4, Qt::RightButton);
    QTest::mouseClick(form->EditFarbe4, Qt::MiddleButton);
    QCOMPARE(clicks.size(), 1);
    // Released outside the box: no click, as with a button.
    QTest::mousePress(form->EditFarbe4, Qt::LeftButton);
    QTest::mouseRelease(form->EditFarbe4, Qt::LeftButton, {}, QPoint(40, 10));
    QCOMPARE(clicks.size(), 1);
    QCOMPARE(cancel.count, 1);
    QVERIFY(form->EditFarbe4->text().isEmpty());
}

void TestFormWindow::popupMenu_data()
{
    QTest::addColumn<QString>("target");
    QTest::newRow("surface") << "PaintBox1";
    QTest::newRow("window") << "Form1";
    // In the first panel: the menu opens below it without being lifted.
    QTest::newRow("label in a panel") << "Label14";
    QTest::newRow("button") << "Button10";
}

void TestFormWindow::popupMenu()
{
    QFETCH(QString, target);
    showActive();
    QWidget *widget = target == form->objectName() ? form.get() : form->findChild<QWidget *>(target);
    QVERIFY(widget);
    // What the window system sends for a right click.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &rightClick);
    QTRY_VERIFY(form->PopupMenu1->isVisible());
    QCOMPARE(form->PopupMenu1->pos(), widget->mapToGlobal(QPoint(5, 5)));

    // Each item with the shortcut the menu shows beside it.
    QStringList items;
    for (const QAction *action : form->PopupMenu1->actions()) {
        QString item = action->text();
        if (!action->shortcut().isEmpty())
            item += QStringLiteral(" [%1]").arg(action->shortcut().toString());
        if (!action->isEnabled())
            item += QStringLiteral(" (disabled)");
        items << item;
    }
    QCOMPARE(items, QStringList({"Feld generieren", "Start", "Stop (disabled)", "Einzelschritt [N]", "Tempo", "",
                                 "Rückgängig [Ctrl+Z] (disabled)", "Wiederholen [Ctrl+Y] (disabled)",
                                 "Zum Anfang [Ctrl+R] (disabled)", "",
                                 "Kopieren [Ctrl+C]", "Einfügen [Ctrl+V]", "Auswahl", "",
                                 "Muster öffnen… [Ctrl+O]", "Musterbibliothek… [Ctrl+B]", "Muster speichern unter… [Ctrl+Shift+S]",
                                 "Bild speichern…", "Verlauf speichern…", "",
                                 "Objekte zählen [Ctrl+Shift+O]", "Versuchsreihe… [Ctrl+Shift+R]", "",
                                 "Regel wählen…", "Ränder verbinden (Torus)", "Bei Endzustand anhalten",
                                 "Nächste Generation zeigen", "", "Großansicht [F11]",
                                 "Großansicht in Projektorfarben [P]", "", "Hilfe… [F1]"}));

    // Choosing "Feld generieren" generates a field as the button does.
    form->Feldgenerieren2->trigger();
    form->PopupMenu1->hide();
    QTest::qWait(20);
    QCOMPARE(form->CellsPerRow, std::uint8_t(50));
    QVERIFY(!form->PaintBox1->picture().isNull());
}

void TestFormWindow::hints_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("beside");
    QTest::addColumn<QString>("hint");

    QTest::newRow("H1") << "Edit1" << "Label3"
                        << "Geben Sie hier ein, wie viele Kästchen die Seite des Quadrates haben soll.";
    QTest::newRow("H2") << "Edit2" << "Label1"
                        << "Geben Sie hier die Bevölkerungsrate in Prozent ein. (Min=0 %, Max=100 %)";
    QTest::newRow("H3") << "Edit3" << "Label5"
                        << "Geben Sie hier an, wie viele Generationen der Lebewesen durchgerechnet werden "
                           "sollen. (0=unendlich/bis Abbruch)";
    QTest::newRow("H4") << "Edit4" << "Label7"
                        << "Geben Sie hier die Zeit an, die vergehen soll, bevor die nächste Generation "
                           "ausgegeben wird.";
}

void TestFormWindow::hints()
{
    QFETCH(QString, edit);
    QFETCH(QString, beside);
    QFETCH(QString, hint);

    showActive();
    QTest::mouseMove(form->findChild<QWidget *>(edit));
    runIdle();
    QCOMPARE(form->StatusBar1->panelText(0), hint);
    QTest::mouseMove(form->findChild<QWidget *>(beside));
    runIdle();
    QCOMPARE(form->StatusBar1->panelText(0), QString());
}

void TestFormWindow::eventMessageStaysUntilTheHintChanges()
{
    const QString hint1 = QStringLiteral("Geben Sie hier ein, wie viele Kästchen die Seite des Quadrates haben soll.");
    const QString message = QStringLiteral("Ein Tornado hat weite Landstriche verwüstet!");
    showActive();
    QTest::mouseMove(form->Label5);
    runIdle();
    form->StatusBar1->setPanelText(0, message);

    // Places without hints leave the message alone.
    for (QWidget *place : std::initializer_list<QWidget *>{form->Label1, form->Button4,
                                                           form->Panel2, form->Label6}) {
        QTest::mouseMove(place);
        runIdle();
        QCOMPARE(form->StatusBar1->panelText(0), message);
    }

    QTest::mouseMove(form->Edit1);
    runIdle();
    QCOMPARE(form->StatusBar1->panelText(0), hint1);
    form->StatusBar1->setPanelText(0, message);
    QTest::mouseMove(form->Label3);
    runIdle();
    QCOMPARE(form->StatusBar1->panelText(0), QString());
}

void TestFormWindow::enterGeneratesFromAnEdit()
{
    showActive();
    form->Edit2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->Edit2);
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    QCOMPARE(countState(form->Cells, csAlive, 1, 50), 1250);
    // The keypad's Enter does the same.
    form->Edit2->setText(QStringLiteral("100"));
    QTest::keyClick(keyTarget(), Qt::Key_Enter);
    QCOMPARE(countState(form->Cells, csAlive, 1, 50), 2500);
}

void TestFormWindow::enterClicksTheFocusedButton()
{
    // Enter on "Neu zeichnen" repaints; it does not generate a field.
    showActive();
    form->Button4->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->Button4);
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    QCOMPARE(form->CellsPerRow, std::uint8_t(50));
    QVERIFY(!form->PaintBox1->picture().isNull());
    QCOMPARE(countState(form->Cells, csAlive, 1, 50), 0);

    // On a check box it generates.
    form->CheckBox2->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->CheckBox2);
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    QCOMPARE(countState(form->Cells, csAlive, 1, 50), 1250);
    QVERIFY(form->CheckBox2->isChecked());
}

void TestFormWindow::escapeDoesNothingWithoutARun()
{
    showActive();
    for (QWidget *focus : std::initializer_list<QWidget *>{form->Edit1, form->Button2, form->EditFarbe1}) {
        focus->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), focus);
        QTest::keyClick(keyTarget(), Qt::Key_Escape);
        QVERIFY2(!form->StopRequested, qPrintable(focus->objectName()));
    }
    QVERIFY(form->isVisible());
}

void TestFormWindow::environmentBox()
{
    // Checked from the start, like the option; a click switches both.
    showActive();
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(form->EnvironmentOn);
    QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
    QVERIFY(!form->CheckBox1->isChecked());
    QVERIFY(!form->EnvironmentOn);
    form->CheckBox1->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), form->CheckBox1);
    QTest::keyClick(form->CheckBox1, Qt::Key_Space);
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(form->EnvironmentOn);
}

void TestFormWindow::bordersBoxDoesNotRepaint()
{
    showActive();
    QVERIFY(form->CheckBox3->isChecked());
    QVERIFY(form->CellBordersOn);
    form->Edit1->setText(QStringLiteral("10"));
    form->Button4->click();
    const QImage framed = form->PaintBox1->picture();
    QCOMPARE(framed.pixel(0, 0), toQRgb(clBlack));
    QCOMPARE(framed.pixel(50, 0), toQRgb(clBlack)); // cell (1, 2) has a frame only while borders are on

    QTest::mouseClick(form->CheckBox3, Qt::LeftButton);
    QVERIFY(!form->CellBordersOn);
    QCOMPARE(form->PaintBox1->picture(), framed);

    form->Button4->click();
    QCOMPARE(form->PaintBox1->picture().pixel(50, 0), toQRgb(clBlue));
    QCOMPARE(form->PaintBox1->picture().pixel(0, 0), toQRgb(clBlack));
}

void TestFormWindow::quitAnswerNo()
{
    showActive();
    ModalBoxAnswerer answerer(QStringLiteral("&Nein"));
    QTest::mouseClick(form->Button8, Qt::LeftButton);
    QCOMPARE(answerer.count, 1);
    verifyConfirmation(answerer, QStringLiteral("Wollen Sie das Programm wirklich beenden?"));
    QVERIFY(form->isVisible());
    QVERIFY(!form->StopRequested);
}

void TestFormWindow::quitAnswerYes()
{
    showActive();
    ModalBoxAnswerer answerer(Qt::Key_Return);
    QTest::mouseClick(form->Button8, Qt::LeftButton);
    QCOMPARE(answerer.count, 1);
    QVERIFY(!form->isVisible());
    QVERIFY(form->StopRequested);
}

void TestFormWindow::germanQtTexts()
{
    QVERIFY(installGermanTranslations(*qApp));
    QCOMPARE(QCoreApplication::translate("QColorDialog", "&Basic colors"), QStringLiteral("Grundfar&ben"));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Kopieren"));
}

void TestFormWindow::speakGermanAsAtStart()
{
    QLocale::setDefault(QLocale::system());
    QVERIFY(installGermanTranslations(*qApp));
}

void TestFormWindow::fileDialogIsGerman()
{
    speakGermanAsAtStart();
    QTemporaryDir directory;
    QVERIFY(QDir::setCurrent(directory.path()));
    QFile file(directory.filePath(QStringLiteral("notiz.txt")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(QByteArray(58, 'o')), 58);
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(QDateTime(QDate(2026, 3, 1), QTime(14, 5)), QFileDevice::FileModificationTime));
    file.close();

    // The row of the file in the dialog's detail list, once listed.
    QStringList row;
    QStringList buttons;
    const auto listed = [&row] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        const auto *list = dialog ? dialog->findChild<QTreeView *>(QStringLiteral("treeView")) : nullptr;
        if (!list || !list->model())
            return false;
        const QAbstractItemModel *model = list->model();
        for (int r = 0; r < model->rowCount(list->rootIndex()); ++r) {
            const QModelIndex name = model->index(r, 0, list->rootIndex());
            if (name.data().toString() != QLatin1String("notiz.txt"))
                continue;
            row.clear();
            for (int column = 0; column < 4; ++column)
                row << name.siblingAtColumn(column).data().toString();
            return !row.at(3).isEmpty();
        }
        return false;
    };
    const auto trigger = onceWhen(listed, [&buttons] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        for (const QAbstractButton *button : dialog->findChild<QDialogButtonBox *>()->buttons())
            buttons << button->text();
        dialog->reject();
    });
    QCOMPARE(chooseFileToOpen(form.get(), QStringLiteral("Muster öffnen"), {QStringLiteral("Alle Dateien (*)")}),
             QString());
    QCOMPARE(row, QStringList({"notiz.txt", "58 Bytes", "Einfaches Textdokument", "01.03.26 14:05"}));
    QCOMPARE(buttons, QStringList({"Öffnen", "Abbrechen"}));
}

void TestFormWindow::readOutKeepsTheUsersSeparator()
{
    // Qt speaks German; the read-out keeps the decimal separator of the
    // user's locale. n = 4 with two live cells after the generation: 12.5 %.
    speakGermanAsAtStart();
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("4"));
    form->ReadFieldSize();
    placePattern(form->Cells, 1, 1, {"O.O.", ".O.."});
    form->NextGeneration();
    QCOMPARE(form->Label6->text(),
             forUsersSeparator(QStringLiteral("momentan 12,5 % Bevölkerung"), QStringLiteral("momentan 12.5 % Bevölkerung")));
}

void TestFormWindow::germanOnEveryDesktop_data()
{
    addUsersLocales();
}

void TestFormWindow::germanOnEveryDesktop()
{
    QFETCH(QString, locale);
    verifyInLocale(locale, {QStringLiteral("fileDialogIsGerman"), QStringLiteral("readOutKeepsTheUsersSeparator"),
                            QStringLiteral("germanQtTexts")});
}

void TestFormWindow::focusIsPlainToSee_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("Feld generieren") << "Button1";
    QTest::newRow("Kontinent laden") << "Button11";
    QTest::newRow("Umwelt") << "CheckBox1";
    QTest::newRow("Kästchen pro Reihe") << "Edit1";
    QTest::newRow("background colour box") << "EditFarbe1";
    QTest::newRow("dark colour box") << "EditFarbe2";
}

void TestFormWindow::focusIsPlainToSee()
{
    // Focus given by the program, as after a run, shows as a frame of
    // pixels that stand out from what was there before: changed pixels on
    // all four sides of the smallest rectangle around them.
    QFETCH(QString, name);

    showActive();
    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    TApplicationStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
    control->setStyle(&style);
    const auto restore = qScopeGuard([control] { control->setStyle(nullptr); });
    form->Button4->setFocus(Qt::OtherFocusReason);
    const QImage without = control->grab().toImage();
    control->setFocus(Qt::OtherFocusReason);
    QVERIFY(control->hasFocus());
    const QImage with = control->grab().toImage();
    QCOMPARE(with.size(), without.size());

    const auto standsOut = [&](int x, int y) {
        const QColor a = with.pixelColor(x, y);
        const QColor b = without.pixelColor(x, y);
        return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                         std::abs(a.blue() - b.blue())}) >= 96;
    };
    QRect changed;
    for (int y = 0; y < with.height(); ++y) {
        for (int x = 0; x < with.width(); ++x) {
            if (standsOut(x, y))
                changed |= QRect(x, y, 1, 1);
        }
    }
    QVERIFY2(changed.width() >= 10 && changed.height() >= 10, qPrintable(QStringLiteral("changed: %1 x %2")
                                                                              .arg(changed.width())
                                                                              .arg(changed.height())));
    int top = 0, bottom = 0, left = 0, right = 0;
    for (int x = changed.left(); x <= changed.right(); ++x) {
        top += standsOut(x, changed.top());
        bottom += standsOut(x, changed.bottom());
    }
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        left += standsOut(changed.left(), y);
        right += standsOut(changed.right(), y);
    }
    QVERIFY2(top >= changed.width() / 3 && bottom >= changed.width() / 3 && left >= changed.height() / 3
                 && right >= changed.height() / 3,
             qPrintable(QStringLiteral("sides %1 %2 %3 %4").arg(top).arg(bottom).arg(left).arg(right)));
}

QTEST_MAIN(TestFormWindow)
#include "tst_form_window.moc"
