#include "app/applicationtitle.h"
#include "app/tform1.h"
#include "io/continentfile.h"
#include "continentfiles.h"
#include "formtesting.h"
#include "gridtext.h"
#include "modalboxanswerer.h"
#include "sim/numbers.h"
#include "view/paintbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <memory>

// "Kontinent laden" and "Kontinent speichern" in the main window.
class TestFormContinent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void saveThenLoadThroughTheButtons();
    void savedAtTwentyHoldsAllRows();
    void loadedSizePaintsWithTheCellSizeInForce();
    void badFilesChangeNothing_data();
    void badFilesChangeNothing();
    void failedSaveShowsTheErrorBox();
    void loadDuringARunGoesOnFromTheLoadedField();

private:
    QRgb pixel(int x, int y) const { return form->PaintBox1->picture().pixel(x, y); }

    std::unique_ptr<QTemporaryDir> directory;
    std::unique_ptr<WorkingDirectory> workingDirectory;
    std::unique_ptr<ModalBoxAnswerer> watchdog;
    std::unique_ptr<TForm1> form;
};

void TestFormContinent::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestFormContinent::init()
{
    directory = std::make_unique<QTemporaryDir>();
    QVERIFY(directory->isValid());
    workingDirectory = std::make_unique<WorkingDirectory>(directory->path());
    QVERIFY(workingDirectory->entered());
    // Answers boxes that no test expects, so that such a test fails instead
    // of hanging.
    watchdog = std::make_unique<ModalBoxAnswerer>(Qt::Key_Escape, 3000);
    form = std::make_unique<TForm1>();
}

void TestFormContinent::cleanup()
{
    form.reset();
    QCOMPARE(watchdog->count, 0);
    watchdog.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
    workingDirectory.reset();
    directory.reset();
}

void TestFormContinent::saveThenLoadThroughTheButtons()
{
    form->Button4->click(); // n = 50, cell size 10
    form->Cells = patternGrid();
    const TCellGrid saved = form->Cells;

    form->Button12->click();
    QCOMPARE(continentFileIn(directory->path()), patternFile("50"));

    // Edit1 changed but not read: the load takes n from the file and keeps
    // Edit1 and the cell size.
    form->Edit1->setText(QStringLiteral("30"));
    form->Cells = TCellGrid{};
    form->Button11->click();
    QCOMPARE(gridText(form->Cells, 1, 1, 100, 100), gridText(saved, 1, 1, 100, 100));
    QCOMPARE(int(form->CellsPerRow), 50);
    QCOMPARE(form->Edit1->text(), QStringLiteral("30"));
    QCOMPARE(int(form->CellSize), 10);
    // The field was painted: the inside of cell (50, 48), a meltdown.
    QCOMPARE(patternState(50, 48), std::uint8_t(csMeltdown));
    QCOMPARE(pixel(475, 495), toQRgb(form->StateColours[csMeltdown]));
}

void TestFormContinent::savedAtTwentyHoldsAllRows()
{
    form->Edit1->setText(QStringLiteral("20"));
    form->Button4->click();
    QCOMPARE(int(form->CellsPerRow), 20);
    form->Cells.at(91, 95) = csAlive;
    form->Cells.at(100, 100) = csMeltdown;

    form->Button12->click();

    QList<QByteArray> lines{"20"};
    for (int r = 1; r <= 100; ++r)
        lines << QByteArray(100, '0');
    lines[91][94] = '1';
    lines[100][99] = '4';
    QCOMPARE(continentFileIn(directory->path()), joinLines(lines));
}

void TestFormContinent::loadedSizePaintsWithTheCellSizeInForce()
{
    form->Button4->click(); // 50 x 50 empty cells of 10 pixels
    const QRgb empty = toQRgb(form->StateColours[csEmpty]);
    QCOMPARE(pixel(305, 305), empty);
    QVERIFY(writeContinentFileIn(directory->path(), patternFile("25")));

    form->Button11->click();

    QCOMPARE(int(form->CellsPerRow), 25);
    QCOMPARE(int(form->CellSize), 10);
    QCOMPARE(form->Edit1->text(), QStringLiteral("50"));
    for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 25; ++c) {
            const QRgb expected = toQRgb(form->StateColours[patternState(r, c)]);
            const int x = (c - 1) * 10;
            const int y = (r - 1) * 10;
            if (pixel(x + 5, y + 5) != expected || pixel(x, y) != toQRgb(clBlack))
                QFAIL(qPrintable(QStringLiteral("cell %1, %2").arg(r).arg(c)));
        }
    }
    // Beyond the 250 x 250 pixels the picture of the 50-cell field stays,
    // although the grid holds other states there now: cells (31, 32) and
    // (1, 27).
    QVERIFY(patternState(31, 32) != csEmpty && patternState(1, 27) != csEmpty);
    QCOMPARE(pixel(315, 305), empty);
    QCOMPARE(pixel(265, 5), empty);
    QCOMPARE(pixel(250, 250), toQRgb(clBlack));
}

void TestFormContinent::badFilesChangeNothing_data()
{
    addBadContinentFileRows();
}

void TestFormContinent::badFilesChangeNothing()
{
    QFETCH(bool, present);
    QFETCH(QByteArray, file);
    QFETCH(QString, message);

    form->Edit1->setText(QStringLiteral("40"));
    form->Button4->click();
    placePattern(form->Cells, 1, 1, {"O2", "34"});
    form->Cells.at(100, 100) = csAlive;
    form->DrawField();
    const TCellGrid cells = form->Cells;
    const QImage picture = form->PaintBox1->picture();
    if (present)
        QVERIFY(writeContinentFileIn(directory->path(), file));

    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    form->Button11->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.caption, applicationTitle());
    QCOMPARE(answerer.text, numbers::errorDisplayText(message));
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QVERIFY(std::memcmp(&form->Cells, &cells, sizeof cells) == 0);
    QCOMPARE(int(form->CellsPerRow), 40);
    QCOMPARE(int(form->CellSize), 12);
    QCOMPARE(form->Edit1->text(), QStringLiteral("40"));
    QVERIFY(form->PaintBox1->picture() == picture);
}

void TestFormContinent::failedSaveShowsTheErrorBox()
{
    // A directory in the file's place: the save is refused and the
    // directory stays as it was.
    QVERIFY(QDir(directory->path()).mkdir(QStringLiteral("Kontinent.txt")));

    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    form->Button12->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, QStringLiteral("E/A-Fehler %1.").arg(EISDIR));
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Kontinent.txt")});
    QVERIFY(QFileInfo(directory->filePath(QStringLiteral("Kontinent.txt"))).isDir());
}

void TestFormContinent::loadDuringARunGoesOnFromTheLoadedField()
{
    // The field before the load is empty and would stay so; the file holds
    // a vertical blinker and a block.
    form->Edit1->setText(QStringLiteral("20"));
    form->Edit3->setText(QStringLiteral("7"));
    form->EnvironmentOn = false;
    TCellGrid loaded{};
    placePattern(loaded, 3, 4, {"O", "O", "O"});
    placePattern(loaded, 10, 11, {"OO", "OO"});
    QVERIFY(writeContinentFileIn(directory->path(), continentFileContents(QStringLiteral("20"), loaded)));

    std::int32_t loadedAfter = -1;
    QTimer::singleShot(0, form.get(), [&] {
        loadedAfter = form->GenerationCount;
        form->Button11->click();
    });
    form->Button2->click();

    QCOMPARE(form->GenerationCount, 7);
    QVERIFY(loadedAfter >= 1 && loadedAfter < 7);
    TCellGrid expected{};
    if ((7 - loadedAfter) % 2 == 0)
        placePattern(expected, 3, 4, {"O", "O", "O"});
    else
        placePattern(expected, 4, 3, {"OOO"});
    placePattern(expected, 10, 11, {"OO", "OO"});
    QCOMPARE(gridText(form->Cells, 1, 1, 100, 100), gridText(expected, 1, 1, 100, 100));
    // The last generation was painted: the blinker's middle cell is alive.
    QCOMPARE(pixel(3 * 25 + 12, 3 * 25 + 12), toQRgb(form->StateColours[csAlive]));
}

QTEST_MAIN(TestFormContinent)
#include "tst_form_continent.moc"
