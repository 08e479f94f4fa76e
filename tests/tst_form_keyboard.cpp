#include "app/window/objectpanel.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "gridtext.h"
#include "view/paintbox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstring>
#include <memory>

namespace {

struct Key
{
    int key;
    Qt::KeyboardModifiers modifiers = {};
};

} // namespace

Q_DECLARE_METATYPE(QList<Key>)
Q_DECLARE_METATYPE(RunTempo)

// The field by keyboard: Tab reaches it, its cell cursor moves with the
// arrows, Home and End, and Space, Return, R, F, Escape, N and Ctrl+Z act on
// the field while it has the focus.
class TestFormKeyboard : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tabReachesTheFieldLast();
    void clickTakesTheFocusAndPlacesTheCursor();
    void cursorKeys_data();
    void cursorKeys();
    void spaceCyclesTheCursorCell();
    void returnStampsTheSelectedObject_data();
    void returnStampsTheSelectedObject();
    void returnInCycleModeNeitherEditsNorGenerates();
    void escapeEndsTheSelection();
    void escapeStopsARunFirst();
    void windowKeysActOnTheField();
    void tableKeysInTheStartValues_data();
    void tableKeysInTheStartValues();
    void startUpFocusStaysInTheFirstEdit();
    void cursorShowsTheObjectsPreview();

private:
    // An empty n x n field, drawn, with the focus on the surface.
    void focusedEmptyField(int n);
    void key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(form->PaintBox1, Qt::Key(key), modifiers); }
    TCellAddress cursor() const { return form->PaintBox1->cursorCell(form->CellsPerRow); }
    // The glider's button in the objects panel, or null.
    QPushButton *gliderButton() const
    {
        for (QPushButton *button : form->ObjectPanel->ObjectButtons) {
            if (button->text() == QStringLiteral("Gleiter"))
                return button;
        }
        return nullptr;
    }
    // The colour the surface shows at a pixel, cursor included.
    QRgb shown(QPoint pixel) const { return form->PaintBox1->grab(QRect(pixel, QSize(1, 1))).toImage().pixel(0, 0); }

    std::unique_ptr<TForm1> form;
};

void TestFormKeyboard::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestFormKeyboard::cleanup()
{
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestFormKeyboard::focusedEmptyField(int n)
{
    form->EnvironmentOn = false;
    form->Edit1->setText(QString::number(n));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    form->PaintBox1->setFocus();
    QVERIFY(form->PaintBox1->hasFocus());
}

void TestFormKeyboard::tabReachesTheFieldLast()
{
    form->Button4->click(); // a field to show the cursor on
    // The window opens with the focus in the first edit; the field is the
    // last stop before Tab comes round to it again.
    form->Edit1->setFocus();
    QList<QWidget *> stops;
    for (int i = 0; i < 100 && (stops.isEmpty() || QApplication::focusWidget() != form->Edit1); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        stops << QApplication::focusWidget();
    }
    QCOMPARE(stops.last(), form->Edit1);
    QCOMPARE(stops.at(stops.size() - 2), form->PaintBox1);
    QCOMPARE(stops.count(form->PaintBox1), 1);
    QCOMPARE(stops.at(stops.size() - 3), form->ObjectPanel->ObjectButtons.back());
    // Shift+Tab goes back the same way.
    form->Edit1->setFocus();
    QTest::keyClick(form->Edit1, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), form->PaintBox1);
    // Reached by the keyboard, the field shows its cursor on the first cell.
    QCOMPARE(shown(QPoint(10, 0)), qRgb(255, 255, 255));
}

void TestFormKeyboard::clickTakesTheFocusAndPlacesTheCursor()
{
    focusedEmptyField(10); // cells of 50 pixels
    form->Edit1->setFocus();
    pressCell(form->PaintBox1, form->CellSize, 4, 7);
    QVERIFY(form->PaintBox1->hasFocus());
    QCOMPARE(cursor(), (TCellAddress{4, 7}));
    QCOMPARE(form->Cells.at(4, 7), std::uint8_t(csAlive));
    // The pointer's press shows the field as ever; the first key shows the
    // cursor: a white ring just outside its cell, over the black frames.
    QCOMPARE(shown(QPoint(299, 175)), qRgb(0, 0, 0));
    key(Qt::Key_Right);
    QCOMPARE(cursor(), (TCellAddress{4, 8}));
    QCOMPARE(shown(QPoint(349, 175)), qRgb(255, 255, 255));
    QCOMPARE(shown(QPoint(400, 175)), qRgb(255, 255, 255));
    QCOMPARE(shown(QPoint(346, 175)), qRgb(0, 0, 0));
    QCOMPARE(shown(QPoint(299, 175)), qRgb(0, 0, 0));
    // Without the focus there is no cursor.
    form->Edit1->setFocus();
    QCOMPARE(shown(QPoint(349, 175)), qRgb(0, 0, 0));
    // The status bar shows the cursor's cell as it shows the pointer's.
    QCOMPARE(form->StatusBar1->panelText(1), QStringLiteral("8 : 4"));
}

void TestFormKeyboard::cursorKeys_data()
{
    QTest::addColumn<int>("cellsPerRow");
    QTest::addColumn<QList<Key>>("keys");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    QTest::newRow("starts at the top-left cell") << 20 << QList<Key>{} << 1 << 1;
    QTest::newRow("arrows") << 20 << QList<Key>{{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Down}, {Qt::Key_Left}} << 2 << 2;
    QTest::newRow("up and left stop at the edge") << 20 << QList<Key>{{Qt::Key_Up}, {Qt::Key_Left}} << 1 << 1;
    QTest::newRow("shift and arrows: ten cells") << 50 << QList<Key>{{Qt::Key_Down, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}}
                                                 << 11 << 21;
    QTest::newRow("shift stops at the far edge") << 15 << QList<Key>{{Qt::Key_Down, shift}, {Qt::Key_Down, shift}, {Qt::Key_Right, shift}, {Qt::Key_Right, shift}}
                                                 << 15 << 15;
    QTest::newRow("end: last cell of the row") << 30 << QList<Key>{{Qt::Key_Down}, {Qt::Key_End}} << 2 << 30;
    QTest::newRow("end twice stays") << 30 << QList<Key>{{Qt::Key_End}, {Qt::Key_End}, {Qt::Key_Right}} << 1 << 30;
    QTest::newRow("home: first cell of the row") << 30 << QList<Key>{{Qt::Key_Down}, {Qt::Key_End}, {Qt::Key_Home}} << 2 << 1;
    QTest::newRow("home at the first cell stays") << 30 << QList<Key>{{Qt::Key_Home}, {Qt::Key_Left}} << 1 << 1;
}

void TestFormKeyboard::cursorKeys()
{
    QFETCH(int, cellsPerRow);
    QFETCH(QList<Key>, keys);
    QFETCH(int, row);
    QFETCH(int, column);

    focusedEmptyField(cellsPerRow);
    const TCellGrid cells = form->Cells;
    for (const Key &k : keys)
        key(k.key, k.modifiers);
    QCOMPARE(int(cursor().row), row);
    QCOMPARE(int(cursor().column), column);
    // Moving changes no cell and leaves the edits alone.
    QVERIFY(std::memcmp(&cells, &form->Cells, sizeof cells) == 0);
    QCOMPARE(form->Edit1->text(), QString::number(cellsPerRow));
    QVERIFY(form->PaintBox1->hasFocus());
}

void TestFormKeyboard::spaceCyclesTheCursorCell()
{
    focusedEmptyField(10);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    const std::uint8_t cycle[] = {csAlive, csOil, csEmpty, csAlive};
    for (const std::uint8_t state : cycle) {
        key(Qt::Key_Space);
        QCOMPARE(form->Cells.at(2, 3), state);
        QCOMPARE(countState(form->Cells, csEmpty, 1, 10), state == csEmpty ? 100 : 99);
    }
    // Blinker mode: Space places a blinker, as a press does.
    form->Button5->click();
    form->PaintBox1->setFocus();
    key(Qt::Key_Down);
    key(Qt::Key_Space);
    QCOMPARE(gridText(form->Cells, 1, 2, 5, 4), patternText({"...", ".O.", ".O.", ".O.", "..."}));
    // Ctrl+Z takes the blinker back.
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(gridText(form->Cells, 1, 2, 5, 4), patternText({"...", ".O.", "...", "...", "..."}));
}

void TestFormKeyboard::returnStampsTheSelectedObject_data()
{
    QTest::addColumn<QList<Key>>("beforeStamp");
    QTest::addColumn<QString>("stamped"); // rows 4..8, columns 4..8: cursor on (6, 6)

    QTest::newRow("glider") << QList<Key>{} << patternText({".....", "..O..", "...O.", ".OOO.", "....."});
    QTest::newRow("R turns it first") << QList<Key>{{Qt::Key_R}}
                                      << patternText({".....", ".O...", ".O.O.", ".OO..", "....."});
    QTest::newRow("F mirrors it first") << QList<Key>{{Qt::Key_F}}
                                        << patternText({".....", "..O..", ".O...", ".OOO.", "....."});
    QTest::newRow("Enter stamps like Return") << QList<Key>{} << patternText({".....", "..O..", "...O.", ".OOO.", "....."});
}

void TestFormKeyboard::returnStampsTheSelectedObject()
{
    QFETCH(QList<Key>, beforeStamp);
    QFETCH(QString, stamped);

    focusedEmptyField(12);
    form->ObjectPanel->ObjectButtons[0]->click(); // "Gleiter"
    QVERIFY(form->ObjectPanel->selectedObject());
    form->PaintBox1->setFocus();
    for (int i = 0; i < 5; ++i) {
        key(Qt::Key_Down);
        key(Qt::Key_Right);
    }
    QCOMPARE(cursor(), (TCellAddress{6, 6}));
    for (const Key &k : beforeStamp)
        key(k.key, k.modifiers);
    key(QTest::currentDataTag() == QByteArray("Enter stamps like Return") ? Qt::Key_Enter : Qt::Key_Return);
    QCOMPARE(gridText(form->Cells, 4, 4, 8, 8), stamped);
    QCOMPARE(countState(form->Cells, csAlive, 1, 12), 5);
    // Return stamped, it did not generate a field nor end the selection.
    QVERIFY(form->ObjectPanel->selectedObject());
    QCOMPARE(form->GenerationCount, 0);
}

void TestFormKeyboard::returnInCycleModeNeitherEditsNorGenerates()
{
    focusedEmptyField(10);
    // "Feld generieren" would fill half of the field.
    form->Edit2->setText(QStringLiteral("50"));
    key(Qt::Key_Space);
    const TCellGrid cells = form->Cells;
    key(Qt::Key_Return);
    key(Qt::Key_Enter);
    QVERIFY(std::memcmp(&cells, &form->Cells, sizeof cells) == 0);
    QCOMPARE(countState(form->Cells, csAlive, 1, 10), 1);
    QVERIFY(form->PaintBox1->hasFocus());
}

void TestFormKeyboard::escapeEndsTheSelection()
{
    focusedEmptyField(10);
    form->ObjectPanel->ObjectButtons[0]->click();
    QVERIFY(form->ObjectPanel->ObjectButtons[0]->isChecked());
    form->PaintBox1->setFocus();
    key(Qt::Key_Escape);
    QVERIFY(!form->ObjectPanel->selectedObject());
    QVERIFY(!form->ObjectPanel->ObjectButtons[0]->isChecked());
    // Back in cycle mode, Space cycles the cell.
    key(Qt::Key_Space);
    QCOMPARE(countState(form->Cells, csAlive, 1, 10), 1);

    form->Button5->click();
    QVERIFY(form->BlinkerMode);
    form->PaintBox1->setFocus();
    key(Qt::Key_Escape);
    QVERIFY(!form->BlinkerMode);
    QVERIFY(!form->Button5->isChecked());
}

void TestFormKeyboard::escapeStopsARunFirst()
{
    focusedEmptyField(20);
    placePattern(form->Cells, 5, 5, {"OOO"});
    form->ObjectPanel->ObjectButtons[0]->click();
    form->PaintBox1->setFocus();
    bool stopped = false;
    const auto escape = onceWhen([this] { return form->Button3->isEnabled() && form->GenerationCount >= 3; },
                                 [&] {
                                     QVERIFY(form->PaintBox1->hasFocus());
                                     key(Qt::Key_Escape);
                                     stopped = true;
                                 });
    form->Button2->click(); // returns when the run has ended
    QVERIFY(stopped);
    QVERIFY(!form->Button3->isEnabled());
    // The run took the Escape; the selection stays.
    QVERIFY(form->ObjectPanel->ObjectButtons[0]->isChecked());
    QVERIFY(form->ObjectPanel->selectedObject());
}

void TestFormKeyboard::windowKeysActOnTheField()
{
    focusedEmptyField(10);
    key(Qt::Key_Right);
    key(Qt::Key_Space);
    QCOMPARE(form->Cells.at(1, 2), std::uint8_t(csAlive));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(form->Cells.at(1, 2), std::uint8_t(csEmpty));
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(form->Cells.at(1, 2), std::uint8_t(csAlive));
    key(Qt::Key_N);
    QCOMPARE(form->GenerationCount, 1);
    // The single live cell died; the edit kept its text.
    QCOMPARE(form->Cells.at(1, 2), std::uint8_t(csEmpty));
    QCOMPARE(form->Edit1->text(), QStringLiteral("10"));
    QVERIFY(form->PaintBox1->hasFocus());
}

void TestFormKeyboard::tableKeysInTheStartValues_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");      // the edit's text afterwards
    QTest::addColumn<int>("generations");   // the generation count afterwards
    QTest::addColumn<RunTempo>("tempo");    // the tempo afterwards
    QTest::addColumn<bool>("objectTurned"); // the selected glider turned or mirrored

    const RunTempo start = DefaultTempo;
    QTest::newRow("N steps") << "Edit1" << int(Qt::Key_N) << "10" << 1 << start << false;
    QTest::newRow("+ faster") << "Edit3" << int(Qt::Key_Plus) << "0" << 0 << fasterTempo(start) << false;
    QTest::newRow("M fastest") << "Edit4" << int(Qt::Key_M) << "0" << 0 << RunTempo::AsFastAsPossible << false;
    QTest::newRow("R turns") << "Edit2" << int(Qt::Key_R) << "0" << 0 << start << true;
    QTest::newRow("F mirrors") << "Edit2" << int(Qt::Key_F) << "0" << 0 << start << true;
    // A number's own keys are typed, the minus sign is no "slower" there.
    QTest::newRow("digit") << "Edit1" << int(Qt::Key_7) << "107" << 0 << start << false;
    QTest::newRow("minus") << "Edit4" << int(Qt::Key_Minus) << "0-" << 0 << start << false;
    // A letter of no action is typed, as ever: the start values say so when read.
    QTest::newRow("other letter") << "Edit3" << int(Qt::Key_X) << "0x" << 0 << start << false;
}

void TestFormKeyboard::tableKeysInTheStartValues()
{
    QFETCH(QString, edit);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(int, generations);
    QFETCH(RunTempo, tempo);
    QFETCH(bool, objectTurned);

    focusedEmptyField(10);
    form->setTempo(DefaultTempo);
    // The glider, which neither a quarter turn nor the mirror leaves as it is.
    QPushButton *glider = gliderButton();
    QVERIFY(glider);
    glider->click();
    const Pattern selected = *form->ObjectPanel->selectedObject();

    auto *target = form->findChild<QLineEdit *>(edit);
    target->setFocus();
    target->end(false);
    QTest::keyClick(target, Qt::Key(key));
    QCOMPARE(target->text(), text);
    QCOMPARE(form->GenerationCount, generations);
    QCOMPARE(form->Tempo, tempo);
    QCOMPARE(*form->ObjectPanel->selectedObject() != selected, objectTurned);
    QVERIFY(target->hasFocus());
}

void TestFormKeyboard::startUpFocusStaysInTheFirstEdit()
{
    QCOMPARE(QApplication::focusWidget(), form->Edit1);
    // Typed at once, N steps and the start still reads the size.
    QTest::keyClick(form->Edit1, Qt::Key_N);
    QCOMPARE(form->Edit1->text(), QStringLiteral("50"));
    QCOMPARE(form->GenerationCount, 1);
}

void TestFormKeyboard::cursorShowsTheObjectsPreview()
{
    focusedEmptyField(10); // cells of 50 pixels
    form->Edit1->setFocus();
    QPushButton *glider = gliderButton();
    QVERIFY(glider);
    glider->click();
    // The preview marks each live cell of the object with a white square
    // just inside the cell; the empty cells of its box stay as they are.
    const auto previewAt = [&](TCellAddress centre) {
        const Pattern &object = *form->ObjectPanel->selectedObject();
        const int top = centre.row - object.height() / 2;
        const int left = centre.column - object.width() / 2;
        for (int row = 0; row < object.height(); ++row) {
            for (int column = 0; column < object.width(); ++column) {
                const QPoint corner((left + column - 1) * 50 + 1, (top + row - 1) * 50 + 1);
                if ((shown(corner) == qRgb(255, 255, 255)) != (object.at(row, column) == csAlive))
                    return false;
            }
        }
        return true;
    };

    // Reached by Tab, the field shows the object at the cursor at once.
    form->PaintBox1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4; ++i) {
        key(Qt::Key_Down);
        key(Qt::Key_Right);
    }
    QCOMPARE(cursor(), (TCellAddress{5, 5}));
    QVERIFY(previewAt({5, 5}));
    // R and F turn and mirror the preview at once, before any Return.
    const Pattern before = *form->ObjectPanel->selectedObject();
    key(Qt::Key_R);
    QVERIFY(*form->ObjectPanel->selectedObject() != before);
    QVERIFY(previewAt({5, 5}));
    key(Qt::Key_F);
    QVERIFY(previewAt({5, 5}));
    QCOMPARE(form->Cells.at(5, 5), std::uint8_t(csEmpty)); // nothing placed yet
    // The preview follows the cursor.
    key(Qt::Key_Left);
    QVERIFY(previewAt({5, 4}));
    key(Qt::Key_Return);
    const Pattern &placed = *form->ObjectPanel->selectedObject();
    for (int row = 0; row < placed.height(); ++row) {
        for (int column = 0; column < placed.width(); ++column) {
            QCOMPARE(form->Cells.at(5 - placed.height() / 2 + row, 4 - placed.width() / 2 + column),
                     std::uint8_t(placed.at(row, column) == csAlive ? csAlive : csEmpty));
        }
    }
}

QTEST_MAIN(TestFormKeyboard)
#include "tst_form_keyboard.moc"
