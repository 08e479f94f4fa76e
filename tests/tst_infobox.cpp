#include "app/applicationtitle.h"
#include "app/infobox.h"
#include "app/tform1.h"
#include "view/colours.h"
#include "view/paintbox.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <functional>
#include <memory>

using CloseAction = std::function<void(TInfoBox &)>;
Q_DECLARE_METATYPE(CloseAction)

// The info window over the main window: opening, closing, its place, its
// colour and its texts.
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
    void licenceTerms();

private:
    void openBox();

    std::unique_ptr<TForm1> form;
    std::unique_ptr<TInfoBox> box;
};

void TestInfoBox::init()
{
    form = std::make_unique<TForm1>();
    box = std::make_unique<TInfoBox>(form.get());
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestInfoBox::cleanup()
{
    box.reset();
    form.reset();
}

void TestInfoBox::openBox()
{
    box->ShowInfo(QStringLiteral("Cellwright"), QStringLiteral("4.5"));
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
}

void TestInfoBox::opensWithoutWaitingAndDisablesTheMainWindow()
{
    QVERIFY(!box->isVisible());
    openBox();
    QVERIFY(box->isVisible());
    QVERIFY(!box->isModal());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QVERIFY(!form->isEnabled());
    QVERIFY(box->isEnabled());

    QCOMPARE(box->windowTitle(), QStringLiteral("Info"));
    QCOMPARE(box->size(), QSize(451, 255));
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
    QTest::keyClick(form.get(), Qt::Key_Space);
    QVERIFY2(form->PaintBox1->picture().isNull(), "\"Neu zeichnen\" ran behind the info window");
}

void TestInfoBox::closingEnablesTheMainWindow_data()
{
    QTest::addColumn<CloseAction>("closeBox");

    QTest::newRow("OK") << CloseAction([](TInfoBox &b) { QTest::mouseClick(b.OKButton, Qt::LeftButton); });
    QTest::newRow("close box") << CloseAction([](TInfoBox &b) { b.windowHandle()->close(); });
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
    QVERIFY2((box->frameGeometry().center() - screenCentre).manhattanLength() <= 40,
             "the box does not open centred on the screen");

    const QPoint movedTo(37, 51);
    box->move(movedTo);
    QTRY_COMPARE(box->pos(), movedTo);
    box->OKButton->click();
    QTRY_VERIFY(!box->isVisible());

    openBox();
    QCOMPARE(box->pos(), movedTo);
    QCOMPARE(box->InfoLabel->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("Cellwright - Version 4.5"));
}

void TestInfoBox::keepsTheStartUpColour()
{
    QPalette changed = form->palette();
    changed.setColor(QPalette::Window, toQColor(clRed));
    form->setPalette(changed);

    openBox();
    QCOMPARE(box->palette().color(QPalette::Window), toQColor(DefaultWindowColour));
    const QImage shown = box->grab().toImage();
    QCOMPARE(shown.pixel(440, 250), toQRgb(DefaultWindowColour));
    // The licence text keeps the ordinary background of a text box.
    QCOMPARE(box->Memo1->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Base));
}

void TestInfoBox::licenceTerms()
{
    QVERIFY(box->Memo1->isReadOnly());
    const QStringList lines = box->Memo1->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 47);
    QCOMPARE(lines[0], QStringLiteral("LIZENZBEDINGUNGEN "));
    QCOMPARE(lines[1], QStringLiteral("================="));
    QCOMPARE(lines[2], QString());

    // Eight paragraphs, each opened by its number, separated by single
    // empty lines; the text does not end with an empty line.
    int paragraph = 0;
    for (int i = 3; i < lines.size(); ++i) {
        if (lines[i].isEmpty()) {
            QVERIFY2(!lines[i - 1].isEmpty(), qPrintable(QStringLiteral("two empty lines at %1").arg(i)));
            continue;
        }
        if (lines[i - 1].isEmpty()) {
            ++paragraph;
            QVERIFY2(lines[i].startsWith(QStringLiteral("%1. ").arg(paragraph)), qPrintable(lines[i]));
        } else {
            QVERIFY2(!lines[i].contains(QRegularExpression(QStringLiteral("^\\d\\. "))), qPrintable(lines[i]));
        }
    }
    QCOMPARE(paragraph, 8);
    QVERIFY(!lines.last().isEmpty());
}

QTEST_MAIN(TestInfoBox)
#include "tst_infobox.moc"
