#include "app/program/applicationtitle.h"
#include "app/window/tform1.h"
#include "continentfiles.h"
#include "formtesting.h"
#include "gridtext.h"
#include "io/continentfile.h"
#include "modalboxanswerer.h"
#include "sim/field/numbers.h"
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
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
    void refusedFilesChangeNothing_data();
    void refusedFilesChangeNothing();
    void loadDuringARunGoesOnFromTheLoadedField();
    void cleanUpDuringARunTakesTheSizeInEdit1();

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
    form = makeFormAtFullSpeed();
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
    // Beyond the 250 x 250 pixels the surface is left clear for the window
    // colour: nothing of the 50-cell field's picture stays, and nothing of
    // what the grid holds there (cells (31, 32) and (1, 27)) is painted.
    QVERIFY(patternState(31, 32) != csEmpty && patternState(1, 27) != csEmpty);
    for (const QPoint at : {QPoint(315, 305), QPoint(265, 5), QPoint(250, 250), QPoint(5, 250)})
        QCOMPARE(qAlpha(pixel(at.x(), at.y())), 0);
    QCOMPARE(pixel(245, 245), toQRgb(form->StateColours[patternState(25, 25)]));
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
    QCOMPARE(answerer.text, QStringLiteral("Kontinent.txt ist keine normale Datei."));
    QCOMPARE(QDir(directory->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Kontinent.txt")});
    QVERIFY(QFileInfo(directory->filePath(QStringLiteral("Kontinent.txt"))).isDir());
}

enum class RefusedFile { LinkToDevZero, Pipe, Directory, Device, FiftyMegabytes, ReadOnly, UnstorableText };
Q_DECLARE_METATYPE(RefusedFile)

void TestFormContinent::refusedFilesChangeNothing_data()
{
    QTest::addColumn<RefusedFile>("kind");
    QTest::addColumn<QPushButton *TForm1::*>("button");
    QTest::addColumn<QString>("shown");

    const QString notRegular = QStringLiteral("Kontinent.txt ist keine normale Datei.");
    QTest::newRow("load a link to /dev/zero") << RefusedFile::LinkToDevZero << &TForm1::Button11 << notRegular;
    QTest::newRow("load a pipe") << RefusedFile::Pipe << &TForm1::Button11 << notRegular;
    QTest::newRow("load a directory") << RefusedFile::Directory << &TForm1::Button11 << notRegular;
    QTest::newRow("load a device") << RefusedFile::Device << &TForm1::Button11 << notRegular;
    QTest::newRow("load 50 MB") << RefusedFile::FiftyMegabytes << &TForm1::Button11
                                << "Kontinent.txt ist zu groß: Erlaubt sind höchstens 1 MiB.";
    QTest::newRow("save over a link to /dev/zero") << RefusedFile::LinkToDevZero << &TForm1::Button12 << notRegular;
    QTest::newRow("save over a pipe") << RefusedFile::Pipe << &TForm1::Button12 << notRegular;
    QTest::newRow("save over a read-only file") << RefusedFile::ReadOnly << &TForm1::Button12
                                                << "Dateizugriff verweigert.";
    QTest::newRow("save a CR in the field size") << RefusedFile::UnstorableText << &TForm1::Button12
                                                 << "„Kästchen pro Reihe“ lässt sich nicht in Kontinent.txt "
                                                    "speichern: '4\\x0D' ist kein gültiger Integerwert.";
}

void TestFormContinent::refusedFilesChangeNothing()
{
    // The message in the box; the field, the picture and whatever stands
    // under the name stay as they were.
    QFETCH(RefusedFile, kind);
    QFETCH(QPushButton *TForm1::*, button);
    QFETCH(QString, shown);

    const QByteArray name("Kontinent.txt");
    const QByteArray earlier = patternFile("25");
    switch (kind) {
    case RefusedFile::LinkToDevZero:
        QVERIFY(::symlink("/dev/zero", name.constData()) == 0);
        break;
    case RefusedFile::Pipe:
        QVERIFY(::mkfifo(name.constData(), 0600) == 0);
        break;
    case RefusedFile::Directory:
        QVERIFY(::mkdir(name.constData(), 0700) == 0);
        break;
    case RefusedFile::Device:
        if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
            QSKIP("no device can be made here");
        break;
    case RefusedFile::FiftyMegabytes:
        QVERIFY(writeContinentFileIn(directory->path(), earlier));
        QVERIFY(::truncate(name.constData(), 50 * 1000 * 1000) == 0);
        break;
    case RefusedFile::ReadOnly:
        QVERIFY(writeContinentFileIn(directory->path(), earlier));
        QVERIFY(::chmod(name.constData(), 0444) == 0);
        break;
    case RefusedFile::UnstorableText:
        QVERIFY(writeContinentFileIn(directory->path(), earlier));
        break;
    }
    struct stat before;
    QVERIFY(::lstat(name.constData(), &before) == 0);
    const QByteArray bytesBefore =
        kind == RefusedFile::FiftyMegabytes || !S_ISREG(before.st_mode) ? QByteArray() : continentFileIn(".");

    form->Edit1->setText(QStringLiteral("40"));
    form->Button4->click();
    placePattern(form->Cells, 1, 1, {"O2", "34"});
    form->DrawField();
    if (kind == RefusedFile::UnstorableText)
        form->Edit1->setText(QStringLiteral("4\r"));
    const TCellGrid cells = form->Cells;
    const QImage picture = form->PaintBox1->picture();

    ModalBoxAnswerer answerer(QStringLiteral("OK"));
    (form.get()->*button)->click();

    QCOMPARE(answerer.count, 1);
    QCOMPARE(answerer.text, shown);
    QCOMPARE(answerer.icon, QMessageBox::Critical);
    QVERIFY(std::memcmp(&form->Cells, &cells, sizeof cells) == 0);
    QCOMPARE(int(form->CellsPerRow), 40);
    QVERIFY(form->PaintBox1->picture() == picture);
    struct stat after;
    QVERIFY(::lstat(name.constData(), &after) == 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_size, before.st_size);
    if (!bytesBefore.isEmpty())
        QCOMPARE(continentFileIn("."), bytesBefore);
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

void TestFormContinent::cleanUpDuringARunTakesTheSizeInEdit1()
{
    // A field of 10 loaded while Edit1 says 20: until the pointer moves, the
    // step counts 10 x 10 cells but cleans up the ring of the 20-cell field.
    // A block in rows 11 and 12, the ring of the loaded field, keeps the
    // counts of 3 that the steps at 20 left under it and so stays.
    form->Edit1->setText(QStringLiteral("20"));
    form->Edit3->setText(QStringLiteral("6"));
    form->EnvironmentOn = false;
    TCellGrid block{};
    placePattern(block, 11, 3, {"OO", "OO"});
    form->Cells = block;
    QVERIFY(writeContinentFileIn(directory->path(), continentFileContents(QStringLiteral("10"), block)));

    std::int32_t loadedAfter = -1;
    QTimer::singleShot(0, form.get(), [&] {
        loadedAfter = form->GenerationCount;
        form->Button11->click();
    });
    form->Button2->click();

    QVERIFY(loadedAfter >= 1 && loadedAfter < 6);
    QCOMPARE(form->GenerationCount, 6);
    QCOMPARE(int(form->CellsPerRow), 10);
    QCOMPARE(gridText(form->Cells, 0, 0, 21, 21), gridText(block, 0, 0, 21, 21));
}

QTEST_MAIN(TestFormContinent)
#include "tst_form_continent.moc"
