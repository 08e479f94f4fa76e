/*
 * Drives the info window through simulated clicks, keys and close requests and checks what it does
 * to the window behind it. Before each test function, and before each row of a data table, init
 * builds and shows a new form and takes a pointer to its info window; cleanup destroys the form
 * again. Several tests go through openBox, which clicks the main window's own button, so the path
 * from the button to the shown window is tested too. Some effects arrive through the event loop,
 * and checks on those wait with the QTRY macros.
 */
#include "app/dialogs/infobox.h"
#include "app/program/applicationtitle.h"
#include "app/window/colourbox.h"
#include "app/window/tform1.h"
#include "colourdialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "view/colours.h"
#include "view/paintbox.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <memory>

using CloseAction = std::function<void(TInfoBox &)>;
// Columns of a test table hold their values by meta type, so the closing actions need one to stand
// in a row.
Q_DECLARE_METATYPE(CloseAction)

// The info window over the main window: opening it by "Info", closing, its
// place, its colour and its texts, and a run going on behind it.
class TestInfoBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensWithoutWaitingAndDisablesTheMainWindow();
    void mainWindowIgnoresClicksWhileOpen();
    void closingEnablesTheMainWindow_data();
    void closingEnablesTheMainWindow();
    void centredFirstThenWhereItWasLeft();
    void keepsTheStartUpColour();
    void generationsGoOnWhileOpen();
    void licenceTerms();
    void createdBesideAnyWindow();

private:
    void openBox();

    std::unique_ptr<TForm1> form;
    // Taken from form in init and not owned here; use it only between init and cleanup.
    TInfoBox *box = nullptr;
};

void TestInfoBox::init()
{
    form = makeFormAtFullSpeed();
    box = &form->infoBox();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestInfoBox::cleanup()
{
    form.reset();
}

void TestInfoBox::openBox()
{
    QTest::mouseClick(form->Button9, Qt::LeftButton);
    // A failure here leaves only openBox: the calling test is marked as failed but runs on after
    // the call.
    QVERIFY(QTest::qWaitForWindowExposed(box));
}

void TestInfoBox::opensWithoutWaitingAndDisablesTheMainWindow()
{
    QVERIFY(!box->isVisible());
    openBox();
    QVERIFY(box->isVisible());
    // The main window is blocked by being disabled, not by modality. A modal box would hold up the
    // caller, and a run behind it could not go on.
    QVERIFY(!box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!form->isEnabled());
    QVERIFY(box->isEnabled());

    QCOMPARE(box->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(box->size(), QSize(451, 255));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(box->minimumSize(), box->maximumSize());
    QVERIFY(!(box->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(box->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(box->InfoLabel->text().split(QLatin1Char('\n')),
             QStringList({QStringLiteral("Cellwright - Version 4.5"), copyrightNotice()}));
    // Both lines are shown, not cut off at the design size.
    QVERIFY(box->InfoLabel->height() >= 2 * box->InfoLabel->fontMetrics().height());
}

void TestInfoBox::mainWindowIgnoresClicksWhileOpen()
{
    openBox();
    QTest::mouseClick(form->Button4, Qt::LeftButton);
    QTest::mouseClick(form->PaintBox1, Qt::LeftButton);
    QTest::keyClick(form.get(), Qt::Key_Return);
    // A null picture means that nothing has been painted yet, so neither the button, the click on
    // the grid nor the Return key got through to the disabled form.
    QVERIFY2(form->PaintBox1->picture().isNull(), "the main window painted behind the info window");
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 0);

    // Nor does its close box end the program.
    QVERIFY(!form->windowHandle()->close());
    // The close request went to the window handle, as one from the window system would, and
    // close() returned false. The form must still be there, with no stop requested.
    QVERIFY(form->isVisible());
    QVERIFY(!form->StopRequested);
    // The counter-check: once OK has enabled the form again, the same close request is accepted.
    QTest::mouseClick(box->OKButton, Qt::LeftButton);
    QTRY_VERIFY(form->isEnabled());
    QVERIFY(form->windowHandle()->close());
}

void TestInfoBox::closingEnablesTheMainWindow_data()
{
    // The table is filled before init has run for its rows, so no box exists yet. Each action
    // therefore takes the box as a parameter instead of capturing it.
    QTest::addColumn<CloseAction>("closeBox");

    QTest::newRow("OK") << CloseAction([](TInfoBox &b) { QTest::mouseClick(b.OKButton, Qt::LeftButton); });
    QTest::newRow("close box") << CloseAction([](TInfoBox &b) { b.windowHandle()->close(); });
    // Both key rows must close the box: Escape sent to the window itself, and Return sent to the
    // licence text, which must not swallow it.
    QTest::newRow("Escape") << CloseAction([](TInfoBox &b) { QTest::keyClick(&b, Qt::Key_Escape); });
    QTest::newRow("Enter in the licence text")
        << CloseAction([](TInfoBox &b) { QTest::keyClick(b.Memo1, Qt::Key_Return); });
}

void TestInfoBox::closingEnablesTheMainWindow()
{
    QFETCH(CloseAction, closeBox);

    openBox();
    QVERIFY(!form->isEnabled());
    closeBox(*box);
    // Waits for the box to vanish and then checks the form without waiting, so the form has to be
    // enabled by the time the box is hidden.
    QTRY_VERIFY(!box->isVisible());
    QVERIFY(form->isEnabled());

    // Opened again, it works the same way.
    openBox();
    QVERIFY(!form->isEnabled());
    closeBox(*box);
    QTRY_VERIFY(form->isEnabled());
}

void TestInfoBox::centredFirstThenWhereItWasLeft()
{
    openBox();
    const QPoint screenCentre = form->screen()->availableGeometry().center();
    // The distance is the horizontal plus the vertical offset, which leaves room for rounding and
    // window frames: 15 and 20 pixels make 35 and pass, 25 and 20 make 45 and fail.
    QVERIFY2((box->frameGeometry().center() - screenCentre).manhattanLength() <= 40,
             "the box does not open centred on the screen");

    const QPoint movedTo(37, 51);
    box->move(movedTo);
    // A window system may carry out a move with some delay, so the position is polled before the
    // box is closed.
    QTRY_COMPARE(box->pos(), movedTo);
    box->OKButton->click();
    QTRY_VERIFY(!box->isVisible());

    openBox();
    QCOMPARE(box->pos(), movedTo);
    QCOMPARE(box->InfoLabel->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Cellwright - Version 4.5"));
}

void TestInfoBox::keepsTheStartUpColour()
{
    // Has to exist before the click: the colour dialog is opened and answered within it, as the
    // count of 1 straight afterwards shows.
    ColourDialogAnswerer answerer(QColor(Qt::red));
    QTest::mouseClick(form->EditFarbe1, Qt::LeftButton);
    QCOMPARE(answerer.count, 1);
    QCOMPARE(form->palette().color(QPalette::Window), QColor(Qt::red));

    openBox();
    // The form is red by now, but the box must still have the default colour and not follow the
    // form.
    QCOMPARE(box->palette().color(QPalette::Window), toQColor(DefaultWindowColour));
    const QImage shown = box->grab().toImage();
    // Checks what is really drawn, not just the palette. In a box of 451 x 255 this point lies
    // close to the lower right corner.
    QCOMPARE(shown.pixel(440, 250), toQRgb(DefaultWindowColour));
    // The licence text keeps the ordinary background of a text box.
    QCOMPARE(box->Memo1->palette().color(QPalette::Base), QApplication::palette(box->Memo1).color(QPalette::Base));
}

void TestInfoBox::generationsGoOnWhileOpen()
{
    // "Info" clicked during a run of 300 generations: the box opens and the
    // run goes on to its end behind it.
    form->EnvironmentOn = false;
    form->Edit1->setText(QStringLiteral("20"));
    form->Edit3->setText(QStringLiteral("300"));
    // Under B3/S23 a row of three turns upright and back again every two generations. After an odd
    // number of them the stretch compared at the end would read .O. instead.
    placePattern(form->Cells, 5, 5, {"OOO"});
    std::int32_t countWhenOpened = -1;
    // Queued before the run starts, because the click on Button2 returns only when the run is
    // over. The timer fires when the run lets events through; if it did not, countWhenOpened would
    // stay at -1 and fail the first check.
    QTimer::singleShot(0, form.get(), [&] {
        form->Button9->click();
        countWhenOpened = form->GenerationCount;
    });
    QTest::mouseClick(form->Button2, Qt::LeftButton);

    QVERIFY(countWhenOpened > 0);
    QVERIFY(countWhenOpened < 300);
    QCOMPARE(form->GenerationCount, 300);
    QVERIFY(box->isVisible());
    QVERIFY(!form->isEnabled());
    QCOMPARE(gridText(form->Cells, 5, 5, 5, 7), patternText({"OOO"})); // 300 is even
}

void TestInfoBox::licenceTerms()
{
    QVERIFY(box->Memo1->isReadOnly());
    const QString text = box->Memo1->toPlainText();
    const QStringList lines = text.split(QLatin1Char('\n'));
    // Any line added to or taken from the licence text changes this number.
    QCOMPARE(lines.size(), 81);
    QCOMPARE(lines[0], QStringLiteral("LIZENZBEDINGUNGEN "));
    QCOMPARE(lines[1], QStringLiteral("================="));
    QCOMPARE(lines[2], QString());
    const qsizetype libraries = lines.indexOf(QStringLiteral("VERWENDETE BIBLIOTHEKEN"));
    // indexOf gives -1 for a missing heading; this check stops the test before that is used as an
    // index.
    QVERIFY(libraries > 3);
    QCOMPARE(lines[libraries + 1], QStringLiteral("======================="));

    // Eight paragraphs up to the libraries, each opened by its number,
    // separated by single empty lines; the text does not end with an empty
    // line.
    int paragraph = 0;
    for (int i = 3; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            QVERIFY2(!lines[i - 1].isEmpty(), qPrintable(QStringLiteral("two empty lines at %1").arg(i)));
            continue;
        }
        if (i < libraries && lines[i - 1].isEmpty()) {
            ++paragraph;
            QVERIFY2(lines[i].startsWith(QStringLiteral("%1. ").arg(paragraph)), qPrintable(lines[i]));
        } else {
            // Continuation lines and the libraries section must not look like a numbered
            // paragraph. This also catches a paragraph whose empty line before it has been lost.
            QVERIFY2(!lines[i].contains(QRegularExpression(QStringLiteral("^\\d\\. "))), qPrintable(lines[i]));
        }
    }
    QCOMPARE(paragraph, 8);
    QVERIFY(!lines.last().isEmpty());

    // The libraries the program loads, with their licences, their holders
    // and where the full texts are.
    const QString section = lines.mid(libraries).join(QLatin1Char(' ')).simplified();
    // The section was joined and its white space reduced to single blanks, so these phrases match
    // wherever the text wraps. A phrase that is not found is itself the failure message.
    for (const char *named :
         {"Qt 6 (Qt Core, Qt Gui, Qt Widgets) Lizenz: GNU Lesser General Public License, Version 3 (LGPL-3) "
          "Copyright: The Qt Company Ltd. und andere Mitwirkende",
          "zlib Lizenz: zlib-Lizenz Copyright: Jean-loup Gailly und Mark Adler",
          "/usr/share/common-licenses/LGPL-3", "/usr/share/doc/libqt6core6/copyright",
          "/usr/share/doc/zlib1g/copyright"})
        QVERIFY2(section.contains(QString::fromUtf8(named)), named);
    // The terms let the user change and replace the Qt libraries, and
    // reverse-engineer the program to debug such changes.
    const QString terms = lines.mid(0, libraries).join(QLatin1Char(' ')).simplified();
    QVERIFY(terms.contains(QStringLiteral("Ausgenommen sind die unten genannten Qt-Bibliotheken")));
    QVERIFY(terms.contains(QStringLiteral("durch andere Fassungen ersetzen")));
    QVERIFY(terms.contains(QStringLiteral("das Programm zurückentwickeln, soweit es nötig ist, um solche Änderungen "
                                          "zu untersuchen und ihre Fehler zu beheben")));
}

// The box needs only the window it disables, which need not be the
// program's main window.
void TestInfoBox::createdBesideAnyWindow()
{
    QWidget owner;
    QPalette ownerPalette = owner.palette();
    ownerPalette.setColor(QPalette::Window, QColor(Qt::darkCyan));
    owner.setPalette(ownerPalette);
    owner.show();
    // Declared after owner and so destroyed before it: the box does not outlive the window it
    // disables.
    TInfoBox other(&owner, QColor(Qt::darkCyan));
    QCOMPARE(other.palette().color(QPalette::Window), QColor(Qt::darkCyan));
    other.ShowInfo(QStringLiteral("Name"), QStringLiteral("1"));
    QVERIFY(!owner.isEnabled());
    // The form made by init is also open and must be left alone.
    QVERIFY(form->isEnabled());
    QCOMPARE(other.InfoLabel->text(), QStringLiteral("Name - Version 1\n") + copyrightNotice());
    other.close();
    // Checked without waiting: close() has to enable the owner before it returns.
    QVERIFY(owner.isEnabled());
}

// Supplies the application object that widgets need. The moc output is included below because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestInfoBox)
#include "tst_infobox.moc"
