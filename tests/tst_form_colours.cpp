#include "app/program/translations.h"
#include "app/window/colourbox.h"
#include "app/window/tform1.h"
#include "colourdialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "view/paintbox.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstring>
#include <memory>

Q_DECLARE_METATYPE(TCellState)

// The colours of the window and of the cell states: their start values and
// the choice through the colour boxes and Qt's colour dialog.
class TestFormColours : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startUpColours();
    void eachBoxSetsTheColourBesideItsLabel_data();
    void eachBoxSetsTheColourBesideItsLabel();
    void windowColourBox();
    void presetFollowsTheLastChoice();
    void cancelChangesNothing();
    void choiceBeforeAnyFieldPaintsNothing();
    void dialogIsGerman();
    void endStateLineReadsOnTheWindowColour();
    void keysOnAFocusedBoxOpenItsDialog_data();
    void keysOnAFocusedBoxOpenItsDialog();

private:
    TColourBox *box(int number) const
    {
        return form->findChild<TColourBox *>(QStringLiteral("EditFarbe%1").arg(number));
    }
    // The text of the label on the box's line directly to its left.
    QString labelBeside(const QWidget *box) const;
    QRgb shown(QPoint surfacePixel) const
    {
        return form->grab(QRect(form->PaintBox1->mapTo(form.get(), surfacePixel), QSize(1, 1))).toImage().pixel(0, 0);
    }
    QRgb shownOnWindow(const QWidget *widget, QPoint pixel) const
    {
        return form->grab(QRect(widget->mapTo(form.get(), pixel), QSize(1, 1))).toImage().pixel(0, 0);
    }
    // A 10 x 10 field of 50-pixel cells whose first row holds one cell of
    // each state, in state order, painted.
    void drawOneCellOfEachState();
    QPoint middleOfStateCell(int state) const { return QPoint(state * 50 + 25, 25); }

    std::unique_ptr<TForm1> form;
};

void TestFormColours::initTestCase()
{
    QVERIFY(installGermanTranslations(*qApp));
}

void TestFormColours::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormColours::cleanup()
{
    form.reset();
}

QString TestFormColours::labelBeside(const QWidget *box) const
{
    const QLabel *nearest = nullptr;
    for (const QLabel *label : box->parentWidget()->findChildren<QLabel *>(Qt::FindDirectChildrenOnly)) {
        const bool sameLine = qAbs(label->geometry().center().y() - box->geometry().center().y()) <= 8;
        if (sameLine && label->geometry().right() < box->x()
            && (!nearest || label->geometry().right() > nearest->geometry().right()))
            nearest = label;
    }
    return nearest ? nearest->text() : QString();
}

void TestFormColours::drawOneCellOfEachState()
{
    form->Edit1->setText(QStringLiteral("10"));
    placePattern(form->Cells, 1, 1, {".O234"});
    form->Button4->click();
}

void TestFormColours::startUpColours()
{
    QCOMPARE(form->StateColours, DefaultStateColours);
    QCOMPARE(form->palette().color(QPalette::Window), toQColor(DefaultWindowColour));
    QVERIFY(form->EnvironmentOn);
    QVERIFY(form->CellBordersOn);

    // Live cells green beside "Lebewesen", empty cells blue beside "Kein
    // Lebewesen"; box 1 has the ordinary background of an edit.
    const struct
    {
        int number;
        QString label;
        QColor colour;
    } expected[] = {
        {1, QStringLiteral("Hintergrund"), QApplication::palette(box(1)).color(QPalette::Base)},
        {2, QStringLiteral("Lebewesen"), toQColor(clGreen)},
        {3, QStringLiteral("Kein Lebewesen"), toQColor(clBlue)},
        {4, QStringLiteral("Ölvorkommen"), toQColor(clBlack)},
        {5, QStringLiteral("Tornado"), toQColor(clSilver)},
        {6, QStringLiteral("GAU"), toQColor(clRed)},
    };
    for (const auto &row : expected) {
        QCOMPARE(labelBeside(box(row.number)), row.label);
        QCOMPARE(box(row.number)->palette().color(QPalette::Base), row.colour);
        QCOMPARE(shownOnWindow(box(row.number), QPoint(10, 10)), row.colour.rgb());
    }
}

void TestFormColours::eachBoxSetsTheColourBesideItsLabel_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("label");
    QTest::addColumn<TCellState>("state");

    QTest::newRow("Lebewesen") << 2 << "Lebewesen" << csAlive;
    QTest::newRow("Kein Lebewesen") << 3 << "Kein Lebewesen" << csEmpty;
    QTest::newRow("Ölvorkommen") << 4 << "Ölvorkommen" << csOil;
    QTest::newRow("Tornado") << 5 << "Tornado" << csTornado;
    QTest::newRow("GAU") << 6 << "GAU" << csMeltdown;
}

void TestFormColours::eachBoxSetsTheColourBesideItsLabel()
{
    QFETCH(int, number);
    QFETCH(QString, label);
    QFETCH(TCellState, state);

    drawOneCellOfEachState();
    const QColor chosen(0x12, 0x34, 0x56);
    TStateColours expected = form->StateColours;
    expected[state] = fromQColor(chosen);

    ColourDialogAnswerer answerer(chosen);
    QTest::mouseClick(box(number), Qt::LeftButton);
    QCOMPARE(answerer.count, 1);

    QCOMPARE(labelBeside(box(number)), label);
    QCOMPARE(box(number)->palette().color(QPalette::Base), chosen);
    QCOMPARE(form->StateColours, expected);
    QCOMPARE(form->palette().color(QPalette::Window), toQColor(DefaultWindowColour));
    // Repainted at once: only the cell of that state looks different.
    for (int s = csEmpty; s <= csMeltdown; ++s)
        QCOMPARE(shown(middleOfStateCell(s)), toQRgb(expected[s]));
}

void TestFormColours::windowColourBox()
{
    form->Edit1->setText(QStringLiteral("40")); // 480 pixels: a strip stays unpainted
    placePattern(form->Cells, 1, 1, {".O"});
    form->Button4->click();

    const QColor chosen(0xAA, 0x22, 0x11);
    ColourDialogAnswerer answerer(chosen);
    QTest::mouseClick(box(1), Qt::LeftButton);
    QCOMPARE(answerer.count, 1);

    QCOMPARE(box(1)->palette().color(QPalette::Base), chosen);
    QCOMPARE(form->StateColours, DefaultStateColours);
    QCOMPARE(form->palette().color(QPalette::Window), chosen);
    // The panels and their labels follow the window.
    for (const QWidget *widget :
         std::initializer_list<const QWidget *>{form->Panel1, form->Panel3, form->Label8, form->Label4}) {
        QCOMPARE(widget->palette().color(QPalette::Window), chosen);
    }
    QCOMPARE(shownOnWindow(form.get(), QPoint(345, 300)), chosen.rgb()); // between panels and surface
    QCOMPARE(shownOnWindow(form->Panel3, QPoint(200, 70)), chosen.rgb());
    // The surface: field cells keep their colours, the strip beside the
    // field shows the new window colour.
    QCOMPARE(shown(QPoint(6, 6)), toQRgb(clBlue));
    QCOMPARE(shown(QPoint(18, 6)), toQRgb(clGreen));
    QCOMPARE(shown(QPoint(490, 100)), chosen.rgb());
    // The edits keep their own background.
    QCOMPARE(form->Edit1->palette().color(QPalette::Base), QApplication::palette(form->Edit1).color(QPalette::Base));
}

void TestFormColours::presetFollowsTheLastChoice()
{
    const QColor first(0x10, 0x80, 0x20);
    const QColor second(0xFE, 0xDC, 0xBA);
    {
        ColourDialogAnswerer answerer(first);
        QTest::mouseClick(box(4), Qt::LeftButton);
        QCOMPARE(answerer.count, 1);
        QCOMPARE(answerer.preset, QColor(Qt::black));
    }
    {
        // Through another box, and through the window's box.
        ColourDialogAnswerer answerer(second);
        QTest::mouseClick(box(6), Qt::LeftButton);
        QCOMPARE(answerer.preset, first);
        QTest::mouseClick(box(1), Qt::LeftButton);
        QCOMPARE(answerer.preset, second);
        QCOMPARE(answerer.count, 2);
    }
    {
        // A colour picked and then cancelled is not a choice.
        ColourDialogAnswerer cancel(QColor(Qt::cyan), false);
        QTest::mouseClick(box(2), Qt::LeftButton);
        QCOMPARE(cancel.preset, second);
        QTest::mouseClick(box(2), Qt::LeftButton);
        QCOMPARE(cancel.preset, second);
        QCOMPARE(cancel.count, 2);
    }
    QCOMPARE(form->StateColours[csAlive], clGreen);
    QCOMPARE(form->StateColours[csOil], fromQColor(first));
    QCOMPARE(form->StateColours[csMeltdown], fromQColor(second));
    QCOMPARE(form->palette().color(QPalette::Window), second);
}

void TestFormColours::cancelChangesNothing()
{
    drawOneCellOfEachState();
    // A change of the field that only a repaint would show.
    form->Cells.at(1, 1) = csAlive;
    const QImage pictureBefore = form->PaintBox1->picture();

    ColourDialogAnswerer cancel;
    for (int number = 1; number <= 6; ++number)
        QTest::mouseClick(box(number), Qt::LeftButton);
    QCOMPARE(cancel.count, 6);

    QCOMPARE(form->StateColours, DefaultStateColours);
    QCOMPARE(form->palette().color(QPalette::Window), toQColor(DefaultWindowColour));
    QCOMPARE(box(1)->palette().color(QPalette::Base), QApplication::palette(box(1)).color(QPalette::Base));
    QCOMPARE(box(2)->palette().color(QPalette::Base), toQColor(clGreen));
    QCOMPARE(box(3)->palette().color(QPalette::Base), toQColor(clBlue));
    QCOMPARE(form->PaintBox1->picture(), pictureBefore);
}

void TestFormColours::choiceBeforeAnyFieldPaintsNothing()
{
    // No field size has been read yet: the colour changes, nothing is painted.
    ColourDialogAnswerer answerer(QColor(Qt::yellow));
    QTest::mouseClick(box(5), Qt::LeftButton);
    QCOMPARE(form->StateColours[csTornado], fromQColor(QColor(Qt::yellow)));
    QCOMPARE(box(5)->palette().color(QPalette::Base), QColor(Qt::yellow));
    QCOMPARE(shown(QPoint(250, 250)), toQRgb(DefaultWindowColour));
}

void TestFormColours::dialogIsGerman()
{
    ColourDialogAnswerer cancel;
    QTest::mouseClick(box(3), Qt::LeftButton);
    QCOMPARE(cancel.count, 1);
    QCOMPARE(cancel.caption, QCoreApplication::translate("QColorDialog", "Select Color"));
    QVERIFY2(cancel.caption != QStringLiteral("Select Color"), qPrintable(cancel.caption));
    QCOMPARE(cancel.okText, QStringLiteral("OK"));
    QCOMPARE(cancel.cancelText, QStringLiteral("Abbrechen"));
}

void TestFormColours::endStateLineReadsOnTheWindowColour()
{
    // White on the medium blue, black on a light window colour, and the
    // letters really drawn so.
    QLabel *line = form->findChild<QLabel *>(QStringLiteral("EndStateLabel"));
    QVERIFY(line);
    // An empty field without events: extinct after one generation.
    form->CheckBox1->click();
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    form->SingleStepClick();
    QVERIFY(!line->text().isEmpty());
    // Pixels of the line near white, and near black (the letters are smoothed).
    auto letters = [&](bool light) {
        const QImage picture = line->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                count += light ? std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) >= 180
                               : std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)}) <= 80;
            }
        }
        return count;
    };
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::white));
    QVERIFY(letters(true) > 20);
    QCOMPARE(letters(false), 0);

    ColourDialogAnswerer answerer(QColor(0xF8, 0xF0, 0xE0));
    QTest::mouseClick(box(1), Qt::LeftButton);
    QCOMPARE(answerer.count, 1);
    QCOMPARE(line->palette().color(QPalette::WindowText), QColor(Qt::black));
    QVERIFY(letters(false) > 20);
}

void TestFormColours::keysOnAFocusedBoxOpenItsDialog_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestFormColours::keysOnAFocusedBoxOpenItsDialog()
{
    // Return opens the box's dialog and leaves the field: "Feld generieren",
    // the default button, is not pressed.
    QFETCH(int, key);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setText(QStringLiteral("10"));
    form->Button1->click();
    const TCellGrid field = form->Cells;
    box(4)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box(4));

    ColourDialogAnswerer answerer(QColor(255, 255, 0));
    QTest::keyClick(box(4), Qt::Key(key));
    QCOMPARE(answerer.count, 1);
    QCOMPARE(form->StateColours[csOil], fromQColor(QColor(255, 255, 0)));
    QVERIFY(std::memcmp(&form->Cells, &field, sizeof field) == 0);
}

QTEST_MAIN(TestFormColours)
#include "tst_form_colours.moc"
