/*
 * Exercises the main window from outside: stamping library objects with the mouse, opening
 * patterns by dialog, drop and command line, and saving fields and pictures. init() sets up a
 * temporary folder, a watchdog for message boxes and a shown form, in that order, and cleanup()
 * takes form and watchdog down again. A test that expects a dialog or box creates its own answerer
 * before the action that opens it. A box that the watchdog had to answer makes the test fail in
 * cleanup(). Results are read from the form's public state, its widgets, its pixels and the files
 * written.
 */
#include "app/window/fieldlife.h"
#include "app/window/objectpanel.h"
#include "app/window/patternfiles.h"
#include "app/window/popupmenu.h"
#include "app/window/programstart.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "continentfiles.h"
#include "filedialoganswerer.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "view/colours.h"
#include "view/paintbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <memory>

namespace {

// An R-pentomino under HighLife on a bounded field of 20.
constexpr char PentominoRle[] = "#N R-Pentomino\n#C Ein Methusalem\nx = 3, y = 3, rule = B36/S23:P20,20\n"
                                "b2o$2o$bo!\n";

} // namespace

// The object library, pattern files and pictures on the real window.
class TestFormPatterns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void objectButtons();
    void oneObjectAtATime();
    void stampedObjectIsCentredAndTakenBack();
    void turnAndMirrorKeys();
    void previewFollowsThePointerOverTheField();
    void openThroughTheDialog();
    void patternWithoutSuffixTakesTheSizeInEdit1_data();
    void patternWithoutSuffixTakesTheSizeInEdit1();
    void badFileChangesNothing();
    void droppedFileIsOpened();
    void fileNamedOnTheCommandLine();
    void badFileNamedOnTheCommandLine_data();
    void badFileNamedOnTheCommandLine();
    void messagesNameTheFile_data();
    void messagesNameTheFile();
    void saveAsRleAndPlaintext();
    void savePicture();
    void pictureOfASmallerFieldHoldsOnlyItsCells();
    void patternSwitchesTheEnvironmentOff_data();
    void patternSwitchesTheEnvironmentOff();

private:
    QString writeFile(const QString &name, const QByteArray &bytes);
    void pressCell(int row, int column);

    // Replaced by the next init(), which removes the old folder with its files; nothing a test
    // writes there reaches the next one.
    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<TForm1> form;
    // Stands by for boxes that a test did not expect; its count must still be 0 in cleanup().
    std::unique_ptr<ModalBoxAnswerer> watchdog;
};

void TestFormPatterns::initTestCase()
{
    // Expected texts such as "1,25 %" hold a decimal comma. Without a fixed locale they would
    // depend on the machine; it is set before the first form exists.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormPatterns::init()
{
    directory = std::make_unique<QTemporaryDir>();
    // "Kontinent laden" is clicked without naming a path, and its test writes Kontinent.txt into
    // this folder, so the folder has to be the current one.
    QVERIFY(QDir::setCurrent(directory->path()));
    // Made before the form, so that a box raised while the form is built or shown is answered too
    // and cannot block the run.
    watchdog = std::make_unique<ModalBoxAnswerer>(Qt::Key_Escape, 3000);
    form = makeFormAtFullSpeed();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TestFormPatterns::cleanup()
{
    // The form is destroyed while the watchdog still stands, so a box that comes up during the
    // destruction is counted as well.
    form.reset();
    QCOMPARE(watchdog->count, 0);
    watchdog.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

QString TestFormPatterns::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = directory->filePath(name);
    QFile file(path);
    // A short write counts as a failure like a file that cannot be opened; both give an empty
    // path. On success the QFile closes at the return, so the bytes are on disk when the caller
    // uses the path.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

// The leading :: picks the free helper function; without it, name lookup would stop at this
// method, which takes other arguments. The cell size is read at each call, so it fits the field of
// the moment.
void TestFormPatterns::pressCell(int row, int column)
{
    ::pressCell(form->PaintBox1, form->CellSize, row, column);
}

void TestFormPatterns::objectButtons()
{
    // The order matters beyond this test: others take the glider as button 0 and the pulsar as
    // button 2.
    const QStringList captions{"Gleiter", "Segler", "Pulsar", "Gleiterkanone", "R-Pentomino", "Eichel", "Diehard"};
    QCOMPARE(int(form->ObjectPanel->ObjectButtons.size()), captions.size());
    for (int i = 0; i < captions.size(); ++i) {
        QPushButton *button = form->ObjectPanel->ObjectButtons[std::size_t(i)];
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->parentWidget(), form->Panel4);
        QCOMPARE(button->size(), form->Button5->size());
        // geometry() is relative to the parent, so this comparison with the panel's rect() rests
        // on the parent check above.
        QVERIFY2(form->Panel4->rect().contains(button->geometry()), qPrintable(captions[i]));
        QTest::mouseMove(button);
        runIdle();
        QVERIFY2(form->StatusBar1->panelText(0).contains(QStringLiteral("R dreht")),
                 qPrintable(form->StatusBar1->panelText(0)));
        // Comparing with the earlier buttons alone covers each pair once, 21 pairs for 7 buttons.
        for (int j = 0; j < i; ++j)
            QVERIFY(!button->geometry().intersects(form->ObjectPanel->ObjectButtons[std::size_t(j)]->geometry()));
        QVERIFY(!button->geometry().intersects(form->Button5->geometry()));
    }
}

void TestFormPatterns::oneObjectAtATime()
{
    QPushButton *glider = form->ObjectPanel->ObjectButtons[0];
    QPushButton *pulsar = form->ObjectPanel->ObjectButtons[2];
    QTest::mouseClick(glider, Qt::LeftButton);
    QVERIFY(glider->isChecked());
    QVERIFY(form->ObjectPanel->selectedObject().has_value());
    QTest::mouseClick(pulsar, Qt::LeftButton);
    QVERIFY(!glider->isChecked() && pulsar->isChecked());
    // The glider is 3 cells wide, so a width of 13 shows that the selection itself changed, not
    // just the checked button.
    QCOMPARE(form->ObjectPanel->selectedObject()->width(), 13);
    // Blinker mode and a selected object exclude each other. This is tried in both directions:
    // Button5 drops the pulsar, and the glider then ends blinker mode.
    QTest::mouseClick(form->Button5, Qt::LeftButton);
    QVERIFY(form->BlinkerMode && form->Button5->isChecked() && !pulsar->isChecked());
    QVERIFY(!form->ObjectPanel->selectedObject());
    QTest::mouseClick(glider, Qt::LeftButton);
    QVERIFY(!form->BlinkerMode && !form->Button5->isChecked());
    // A second click on the chosen object takes it back and must not fall back into blinker mode.
    QTest::mouseClick(glider, Qt::LeftButton);
    QVERIFY(!glider->isChecked() && !form->ObjectPanel->selectedObject() && !form->BlinkerMode);
    // "Standard" returns to cycle mode.
    QTest::mouseClick(pulsar, Qt::LeftButton);
    form->Button10->click();
    QVERIFY(!pulsar->isChecked() && !form->ObjectPanel->selectedObject());
}

void TestFormPatterns::stampedObjectIsCentredAndTakenBack()
{
    form->Edit1->setText(QStringLiteral("10"));
    // A field filled with live cells makes the dead cells of the stamped box visible; on an empty
    // field they could not be told from cells left alone.
    form->Edit2->setText(QStringLiteral("100"));
    form->Button1->click();
    // A copy, not a reference, so it still holds the full field after the stamps.
    const TCellGrid full = form->Cells;
    QTest::mouseClick(form->ObjectPanel->ObjectButtons[0], Qt::LeftButton);
    // The glider's box is 3 x 3: its middle goes on the cell pressed; the
    // dead cells of the box become empty, the rest of the field stays.
    pressCell(5, 5);
    // Pressing (5, 5) puts the box on rows and columns 4..6. The text shows 3..7, so a ring of
    // untouched live cells must remain around it.
    QCOMPARE(gridText(form->Cells, 3, 3, 7, 7), patternText({"OOOOO", "O.O.O", "O..OO", "OOOOO", "OOOOO"}));
    // At the corner only what lies inside the field is written.
    pressCell(1, 10);
    // Pressing (1, 10) gives a box of rows 0..2 and columns 9..11, of which rows 1..2 and columns
    // 9..10 lie in the field. The glider's live cell meant for (1, 11) is cut off.
    QCOMPARE(gridText(form->Cells, 0, 8, 2, 11), patternText({"....", "O...", "OOO."}));
    // One undo for each stamp. The comparison runs from -1 to 102, so stray writes outside the 10
    // x 10 field would show too.
    form->PopupMenu1->Undo->trigger();
    form->PopupMenu1->Undo->trigger();
    QCOMPARE(gridText(form->Cells, -1, -1, 102, 102), gridText(full, -1, -1, 102, 102));
}

void TestFormPatterns::turnAndMirrorKeys()
{
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    QTest::mouseClick(form->ObjectPanel->ObjectButtons[0], Qt::LeftButton);
    form->ObjectPanel->ObjectButtons[0]->setFocus();
    QTest::keyClick(form->ObjectPanel->ObjectButtons[0], Qt::Key_R);
    pressCell(3, 3);
    // A quarter turn clockwise: the left column of the glider, read from the bottom up as "O..",
    // has become the top row.
    QCOMPARE(gridText(form->Cells, 2, 2, 4, 4), patternText({"O..", "O.O", "OO."}));
    QTest::keyClick(form->ObjectPanel->ObjectButtons[0], Qt::Key_F);
    pressCell(7, 7);
    // F mirrors left and right, and works on the turned shape: "O.." becomes "..O". Stamping has
    // not reset the orientation in between.
    QCOMPARE(gridText(form->Cells, 6, 6, 8, 8), patternText({"..O", "O.O", ".OO"}));
}

void TestFormPatterns::previewFollowsThePointerOverTheField()
{
    form->Edit1->setText(QStringLiteral("10"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    const QImage picture = form->PaintBox1->picture();
    // With 10 cells of 50 pixels, 225 div 50 = 4, so the pointer is over cell 5 in both
    // directions. It is there before the reference picture is taken, so that the two grabs differ
    // by the object alone.
    QTest::mouseMove(form->PaintBox1, QPoint(225, 225));
    const QImage withoutObject = form->PaintBox1->grab().toImage();

    QTest::mouseClick(form->ObjectPanel->ObjectButtons[0], Qt::LeftButton);
    QTest::mouseMove(form->PaintBox1, QPoint(225, 225));
    const QImage shown = form->PaintBox1->grab().toImage();
    QVERIFY(shown != withoutObject);
    // The glider's box covers cells 4..6 of rows and columns: x and y
    // 150..299; nothing is drawn outside it.
    QCOMPARE(shown.copy(0, 0, 150, 500), withoutObject.copy(0, 0, 150, 500));
    QCOMPARE(shown.copy(300, 0, 200, 500), withoutObject.copy(300, 0, 200, 500));
    QCOMPARE(form->PaintBox1->picture(), picture); // never into the field

    // Sent by hand, since the test does not move the real pointer out of the widget. The preview
    // must vanish and leave no trace.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(form->PaintBox1, &leave);
    QCOMPARE(form->PaintBox1->grab().toImage(), withoutObject);
}

void TestFormPatterns::openThroughTheDialog()
{
    // After 5 generations of the field before, the pattern is generation 0.
    form->Edit3->setText(QStringLiteral("5"));
    form->Button2->click();
    QCOMPARE(form->GenerationCount, 5);
    const QString path = writeFile(QStringLiteral("pentomino.rle"), PentominoRle);
    // Has to exist before the trigger, because the dialog opens and is answered while trigger() is
    // still running.
    FileDialogAnswerer answerer(path);
    form->PopupMenu1->OpenPattern->trigger();
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.caption, QStringLiteral("Muster öffnen"));
    QCOMPARE(answerer.filters.first(), QStringLiteral("Muster (*.rle *.rle.gz *.cells *.lif *.life *.txt)"));
    QCOMPARE(answerer.filters.last(), QStringLiteral("Alle Dateien (*)"));

    QCOMPARE(form->CellsPerRow, std::uint8_t(20));
    QCOMPARE(form->Edit1->text(), QStringLiteral("20"));
    // 500 pixels divided by 20 cells.
    QCOMPARE(form->CellSize, 25u);
    QCOMPARE(formatRule(form->Rule), QStringLiteral("B36/S23"));
    QVERIFY(!form->CheckBox2->isChecked());
    QVERIFY(!form->TorusOn);
    QCOMPARE(form->GenerationCount, 0);
    QCOMPARE(form->Label2->text(), QStringLiteral("momentan 0. Generation"));
    // 5 live cells of 20 x 20 = 400 are 1.25 %.
    QCOMPARE(form->Label6->text(), QStringLiteral("momentan 1,25 % Bevölkerung"));
    // Box 3 x 3 centred: top-left at row and column (20 - 3) div 2 + 1 = 9.
    QCOMPARE(gridText(form->Cells, 8, 8, 12, 12), patternText({".....", "..OO.", ".OO..", "..O..", "....."}));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 5);
    QCOMPARE(form->StatusBar1->panelText(0), QStringLiteral("pentomino.rle: R-Pentomino, 3 × 3 Zellen – Umwelt "
                                                            "ausgeschaltet, damit das Muster ungestört läuft"));
    // The centre of the cell in row 9, column 10: cells count from 1 and pixels from 0, so 9 whole
    // cells lie to its left and 8 above it. It is the first live cell of the pattern's top row.
    QCOMPARE(form->PaintBox1->picture().pixel(9 * 25 + 12, 8 * 25 + 12), toQRgb(form->StateColours[csAlive]));
    // A single entry shows that the series starts anew and the five generations from before are
    // gone.
    QCOMPARE(form->FieldLife->series().size(), std::size_t(1));
}

void TestFormPatterns::patternWithoutSuffixTakesTheSizeInEdit1_data()
{
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("n");

    const QByteArray glider = "x = 3, y = 3\nbo$2bo$3o!\n";
    QTest::newRow("fits in 50") << "50" << glider << 50;
    // Text that is no number and a size below 3 have the same outcome: the field takes the size of
    // the pattern's box.
    QTest::newRow("no valid size") << "abc" << glider << 3;
    QTest::newRow("too small for the box") << "2" << glider << 3;
    // A size given in the file wins over Edit1, though 50 would hold the pattern easily.
    QTest::newRow("torus suffix") << "50" << QByteArray("x = 3, y = 3, rule = B3/S23:T7,7\nbo$2bo$3o!\n") << 7;
}

void TestFormPatterns::patternWithoutSuffixTakesTheSizeInEdit1()
{
    QFETCH(QString, edit1);
    QFETCH(QByteArray, file);
    QFETCH(int, n);

    form->Edit1->setText(edit1);
    form->PatternFiles->openPatternFile(writeFile(QStringLiteral("g.rle"), file));
    QCOMPARE(int(form->CellsPerRow), n);
    QCOMPARE(form->Edit1->text(), QString::number(n));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 5);
    // The expectation comes from the file's own text, so just the row with the suffix wants a
    // torus. The menu item must agree with the flag.
    QCOMPARE(form->TorusOn, file.contains(":T"));
    QCOMPARE(form->PopupMenu1->Torus->isChecked(), form->TorusOn);
}

void TestFormPatterns::badFileChangesNothing()
{
    form->Edit1->setText(QStringLiteral("10"));
    form->Button1->click();
    // A rule unlike the usual B3/S23, so that a reset to it during the failed load would be
    // noticed.
    form->setRule(*parseRule(QStringLiteral("B2/S")));
    const TCellGrid cells = form->Cells;
    const QImage picture = form->PaintBox1->picture();
    // The fault stands in the last line, after two good rows: a loader that wrote cells while
    // still reading would leave a part of the glider behind.
    const QString path = writeFile(QStringLiteral("muster.rle"), "x = 3, y = 3\nbo$2bo$\n3o q!\n");

    // Two answerers are needed: the file dialog closes with the path, and then the message box
    // with the error comes up.
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    FileDialogAnswerer dialog(path);
    form->PopupMenu1->OpenPattern->trigger();
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, QStringLiteral("muster.rle, Zeile 3, Spalte 4: Unbekanntes Zeichen 'q'"));
    QCOMPARE(gridText(form->Cells, -1, -1, 102, 102), gridText(cells, -1, -1, 102, 102));
    QCOMPARE(form->CellsPerRow, std::uint8_t(10));
    QCOMPARE(form->Edit1->text(), QStringLiteral("10"));
    QCOMPARE(formatRule(form->Rule), QStringLiteral("B2/S"));
    QCOMPARE(form->PaintBox1->picture(), picture);
    QVERIFY(!form->PopupMenu1->Redo->isEnabled());
}

void TestFormPatterns::droppedFileIsOpened()
{
    const QString path = writeFile(QStringLiteral("dropped.rle"), PentominoRle);
    // Drag and drop events keep just a pointer to the data. It has to outlive both events and
    // stays the test's to delete.
    auto *data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    const QPoint where(600, 300);
    // A drop reaches a widget in Qt only after it has accepted the drag entering, so the test
    // keeps this order and checks both.
    QDragEnterEvent enter(where, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(where, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(form->CellsPerRow, std::uint8_t(20));
    QCOMPARE(countState(form->Cells, csAlive, -1, 102), 5);
    delete data;
}

void TestFormPatterns::fileNamedOnTheCommandLine()
{
    // showMainWindow() makes a window of its own, so the one from init() goes first. The new one
    // is a local that is destroyed before cleanup() looks for visible windows.
    form.reset();
    const QString path = writeFile(QStringLiteral("gun.rle"),
                                   "#N Gosper glider gun\nx = 36, y = 9, rule = B3/S23\n"
                                   "24bo$22bobo$12b2o6b2o12b2o$11bo3bo4b2o12b2o$2o8bo5bo3b2o$"
                                   "2o8bo3bob2o4bobo$10bo5bo7bo$11bo3bo$12b2o!\n");
    const std::unique_ptr<TForm1> started = showMainWindow(path);
    QVERIFY(started->isVisible());
    // The gun has 36 live cells; that its box is 36 wide as well is chance.
    QCOMPARE(countState(started->Cells, csAlive, -1, 102), 36);
    QCOMPARE(started->StatusBar1->panelText(0), QStringLiteral("gun.rle: Gosper glider gun, 36 × 9 Zellen – Umwelt "
                                                               "ausgeschaltet, damit das Muster ungestört läuft"));
    QVERIFY(!started->CheckBox1->isChecked());
    QVERIFY(!started->EnvironmentOn);
}

void TestFormPatterns::badFileNamedOnTheCommandLine_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contents"); // empty: no such file
    QTest::addColumn<QString>("shown");

    QTest::newRow("missing file") << "fehlt.rle" << QByteArray() << "fehlt.rle: Datei nicht gefunden.";
    QTest::newRow("missing folder") << "fehlt/muster.rle" << QByteArray() << "muster.rle: Ordner nicht gefunden.";
    QTest::newRow("no pattern format") << "notiz" << QByteArray("Hallo Welt\n")
                                       << "notiz ist kein Musterformat, das Cellwright lesen kann (RLE, Plaintext, "
                                          "Life 1.05/1.06).";
}

void TestFormPatterns::badFileNamedOnTheCommandLine()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, contents);
    QFETCH(QString, shown);

    if (!contents.isEmpty())
        QVERIFY(!writeFile(name, contents).isEmpty());
    form.reset();
    // The message appears inside showMainWindow(), so the answerer must stand before that call.
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    const std::unique_ptr<TForm1> started = showMainWindow(directory->filePath(name));
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, shown);
    QVERIFY(started->isVisible());
    // The window opens in spite of the error, but no field has been made.
    QCOMPARE(started->CellsPerRow, std::uint8_t(0));
}

void TestFormPatterns::messagesNameTheFile_data()
{
    QTest::addColumn<QAction *TPopupMenu::*>("action");
    // A pointer to member, because the data function runs before init() has made a form. The test
    // applies it to the menu of its own form.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("save a pattern into a missing folder")
        << &TPopupMenu::SavePattern << "fehlt/muster.rle" << "muster.rle: Ordner nicht gefunden.";
    QTest::newRow("save a picture into a missing folder")
        << &TPopupMenu::SavePicture << "fehlt/bild.png" << "bild.png: Ordner nicht gefunden.";
}

void TestFormPatterns::messagesNameTheFile()
{
    QFETCH(QAction *TPopupMenu::*, action);
    QFETCH(QString, name);
    QFETCH(QString, shown);

    form->Edit1->setText(QStringLiteral("5"));
    form->Button1->click();
    FileDialogAnswerer dialog(directory->filePath(name));
    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    (form->PopupMenu1->*action)->trigger();
    QCOMPARE(dialog.count, 1);
    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, shown);
    // The folder must be as empty as before: no half-written or hidden temporary file, and the
    // missing folder has not been created on the way.
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestFormPatterns::saveAsRleAndPlaintext()
{
    form->Edit1->setText(QStringLiteral("5"));
    form->Edit2->setText(QStringLiteral("0"));
    form->Button1->click();
    pressCell(2, 3);
    form->setRule(*parseRule(QStringLiteral("B36/S23")));
    form->PopupMenu1->Torus->trigger();
    {
        // The name is given without a suffix. The chosen filter supplies it, which is why feld.rle
        // is read below.
        FileDialogAnswerer answerer(directory->filePath(QStringLiteral("feld")), QStringLiteral("RLE-Muster (*.rle)"));
        form->PopupMenu1->SavePattern->trigger();
        QCOMPARE(answerer.count, 1);
        QCOMPARE(answerer.filters,
                 QStringList({"RLE-Muster (*.rle)", "Plaintext-Muster (*.cells)", "Kontinent-Datei (*.txt)"}));
    }
    QFile rle(directory->filePath(QStringLiteral("feld.rle")));
    QVERIFY(rle.open(QIODevice::ReadOnly));
    const QByteArray bytes = rle.readAll();
    QVERIFY2(bytes.startsWith("#N feld\n"), bytes.constData());
    // The suffix :T5,5 comes from the torus switched on above, and 5 is the field's size, not that
    // of the single live cell.
    QVERIFY2(bytes.contains("\nx = 5, y = 5, rule = B36/S23:T5,5\n"), bytes.constData());

    {
        // No filter is chosen here; the suffix in the name decides for plaintext.
        FileDialogAnswerer answerer(directory->filePath(QStringLiteral("feld.cells")));
        form->PopupMenu1->SavePattern->trigger();
    }
    QFile cells(directory->filePath(QStringLiteral("feld.cells")));
    QVERIFY(cells.open(QIODevice::ReadOnly));
    const QByteArray plain = cells.readAll();
    // Rows 1 to 3 in full width: the dead cells right of the last live one and the empty rows are
    // written out too.
    QVERIFY2(plain.contains("\n.....\n..O..\n.....\n"), plain.constData());
}

void TestFormPatterns::savePicture()
{
    form->Edit1->setText(QStringLiteral("25"));
    form->Button1->click();
    const QString path = directory->filePath(QStringLiteral("bild.png"));
    FileDialogAnswerer answerer(path);
    form->PopupMenu1->SavePicture->trigger();
    QCOMPARE(answerer.count, 1);
    QImage saved(path);
    QCOMPARE(saved.size(), QSize(500, 500));
    // Both sides are brought to one format first, since images that differ in pixel format do not
    // compare equal.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             form->PaintBox1->grab().toImage().convertToFormat(QImage::Format_RGB32));
}

void TestFormPatterns::pictureOfASmallerFieldHoldsOnlyItsCells()
{
    // 25 cells of 20 pixels fill the surface; 7 cells of 71 pixels cover
    // 497, and the old field's last pixels stay beside them on the surface.
    form->Edit1->setText(QStringLiteral("25"));
    form->Button1->click();
    form->Edit1->setText(QStringLiteral("7"));
    form->Button4->click();
    // 500 div 7 = 71, with 3 pixels left over at the right and bottom edges.
    QCOMPARE(form->CellSize, 71u);
    const QString path = directory->filePath(QStringLiteral("bild.png"));
    {
        FileDialogAnswerer answerer(path);
        form->PopupMenu1->SavePicture->trigger();
        QCOMPARE(answerer.count, 1);
    }
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    // 7 x 71 = 497, so the leftover strip must not be in the file.
    QCOMPARE(saved.size(), QSize(497, 497));
    QCOMPARE(saved, form->PaintBox1->grab(QRect(0, 0, 497, 497)).toImage().convertToFormat(QImage::Format_RGB32));
    // Each square in its state's colour inside its frame, up to the last
    // pixel row and column.
    for (int r = 1; r <= 7; ++r) {
        for (int c = 1; c <= 7; ++c) {
            const QRgb colour = toQRgb(form->StateColours[form->Cells.at(r, c)]);
            // Offsets 0 and 70 of a 71 pixel square belong to the frame. 1 and 69 are the first
            // and last pixel inside it, and 35 is the middle.
            for (const int inside : {1, 35, 69}) {
                const QPoint at((c - 1) * 71 + inside, (r - 1) * 71 + inside);
                QCOMPARE(saved.pixel(at), colour);
            }
            // The frame's lower right corner. For row and column 7 this is pixel 496, the last of
            // the picture, so a picture cut one pixel short would fail.
            QCOMPARE(saved.pixel(c * 71 - 1, r * 71 - 1), qRgb(0, 0, 0));
        }
    }
}

void TestFormPatterns::patternSwitchesTheEnvironmentOff_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("byButton"); // "Kontinent laden" rather than "Muster öffnen…"
    QTest::addColumn<bool>("isPattern");

    QTest::newRow("RLE") << QStringLiteral("pentomino.rle") << QByteArray(PentominoRle) << false << true;
    QTest::newRow("plaintext") << QStringLiteral("glider.cells") << QByteArray("!Name: Glider\n.O\n..O\nOOO\n") << false << true;
    QTest::newRow("field file opened") << QStringLiteral("Kontinent.txt") << patternFile("30") << false << false;
    // The same contents as in the row before under another name: what counts as a pattern must not
    // hang on the name Kontinent.txt.
    QTest::newRow("field file by another name") << QStringLiteral("insel.txt") << patternFile("30") << false << false;
    QTest::newRow("Kontinent laden") << QStringLiteral("Kontinent.txt") << patternFile("30") << true << false;
}

void TestFormPatterns::patternSwitchesTheEnvironmentOff()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, file);
    QFETCH(bool, byButton);
    QFETCH(bool, isPattern);

    const QString path = writeFile(name, file);
    // The starting state is checked first; with the environment off from the start, the checks
    // after loading would prove nothing.
    QVERIFY(form->CheckBox1->isChecked());
    QVERIFY(form->EnvironmentOn);
    if (byButton)
        form->Button11->click();
    else
        form->PatternFiles->openPatternFile(path);
    // The box and the flag behind it must change together, and a field file leaves both on.
    QCOMPARE(form->CheckBox1->isChecked(), !isPattern);
    QCOMPARE(form->EnvironmentOn, !isPattern);
    QCOMPARE(form->StatusBar1->panelText(0).endsWith(
                 QStringLiteral(" – Umwelt ausgeschaltet, damit das Muster ungestört läuft")),
             isPattern);

    if (isPattern) {
        // Switched on again, it works as always, and a second pattern
        // switches it off again.
        QTest::mouseClick(form->CheckBox1, Qt::LeftButton);
        QVERIFY(form->CheckBox1->isChecked());
        QVERIFY(form->EnvironmentOn);
        // The same message from the first load would otherwise still stand there and satisfy the
        // check below.
        form->StatusBar1->setPanelText(0, QString());
        form->PatternFiles->openPatternFile(path);
        QVERIFY(!form->EnvironmentOn);
        QVERIFY(form->StatusBar1->panelText(0).contains(QStringLiteral("Umwelt ausgeschaltet")));
        // Already off: nothing to say.
        form->PatternFiles->openPatternFile(path);
        QVERIFY(!form->StatusBar1->panelText(0).contains(QStringLiteral("Umwelt")));
    }
}

QTEST_MAIN(TestFormPatterns)
#include "tst_form_patterns.moc"
