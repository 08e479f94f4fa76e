/*
 * Drives the pattern library window on a real TForm1 with simulated keys and compares what the
 * tree, the preview, the main field and the status bar then show. The framework runs init() before
 * a test and cleanup() after it, so a test starts with a new form and must leave no visible window
 * behind. Tests open the library by its shortcut through openLibrary() or by the menu action, then
 * work directly on its widgets. shownNames() turns the tree into a plain list, so that two states
 * of the search can be compared.
 */
#include "app/dialogs/patternlibrarywindow.h"
#include "app/help/helpbrowser.h"
#include "app/help/helpwindow.h"
#include "app/window/objectpanel.h"
#include "app/window/popupmenu.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "sim/field/patternlibrary.h"
#include "view/patternpreview.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <memory>

// "Musterbibliothek": opened by its key, searched, the preview, and a pattern
// put into the main field as an opened file is.
class TestFormPatternLibrary : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchShowsOnlyMatchingPatterns_data();
    void searchShowsOnlyMatchingPatterns();
    void returnPutsThePatternIntoTheField_data();
    void returnPutsThePatternIntoTheField();
    void previewRunsTheSelectedPattern();
    void keyboardAloneAndNamedControls();
    void objectButtonsDescribeTheirObjectsAsTheCollectionDoes();

private:
    TPatternLibraryWindow *openLibrary();

    // Owned here and made anew by init(). Raw pointers to the library window and its widgets are
    // good only until cleanup() resets it.
    std::unique_ptr<TForm1> form;
};

namespace {

// The names of the patterns the tree shows, and whether a kind without any
// shown is hidden itself.
QStringList shownNames(const QTreeWidget *tree)
{
    // A kind whose own visibility disagrees with its children replaces the whole result by one
    // message. The callers then fail, since that message is neither 70 names nor a name looked
    // for, and the failure output can show which kind was wrong.
    QStringList names;
    for (int k = 0; k < tree->topLevelItemCount(); ++k) {
        const QTreeWidgetItem *kind = tree->topLevelItem(k);
        int shown = 0;
        for (int e = 0; e < kind->childCount(); ++e) {
            if (!kind->child(e)->isHidden()) {
                names << kind->child(e)->text(0);
                ++shown;
            }
        }
        if (kind->isHidden() != (shown == 0))
            return {QStringLiteral("kind shown wrongly: ") + kind->text(0)};
    }
    return names;
}

} // namespace

void TestFormPatternLibrary::init()
{
    // Being shown is not enough: a shortcut such as Ctrl+B reaches its window only while that
    // window is active, so the wait belongs before the first key.
    form = makeFormAtFullSpeed();
    form->show();
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestFormPatternLibrary::cleanup()
{
    // The form goes before the check, which expects no visible top-level window at all, the form
    // itself included.
    form.reset();
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

TPatternLibraryWindow *TestFormPatternLibrary::openLibrary()
{
    // keyClick() returns after the key has been handled, so the pointer may be read right after
    // it. QVERIFY returns without a value and cannot be used in a function with a result; failure
    // is reported as null instead, and the callers check for that.
    QTest::keyClick(form.get(), Qt::Key_B, Qt::ControlModifier);
    TPatternLibraryWindow *library = form->PatternLibraryWindow;
    if (library && !QTest::qWaitForWindowActive(library))
        return nullptr;
    return library;
}

void TestFormPatternLibrary::searchShowsOnlyMatchingPatterns_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("notShown");

    QTest::newRow("lower case finds a name") << "gleiter" << "Gleiter" << "Block";
    // Ö has to match ö here, which a comparison that folds only ASCII letters would miss.
    QTest::newRow("upper case with an umlaut") << "BIENENKÖNIGIN" << "Bienenkönigin-Pendel" << "Gleiter";
    // The name "Segler" does not contain the typed text, so this row can pass only if the
    // description is searched too.
    QTest::newRow("description only") << "lightweight spaceship" << "Segler" << "Pulsar";
}

void TestFormPatternLibrary::searchShowsOnlyMatchingPatterns()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, notShown);

    TPatternLibraryWindow *library = openLibrary();
    QVERIFY(library);
    // Kept as the reference for the end of the test, when the search is cleared again.
    const QStringList everything = shownNames(library->Tree);
    // A lower bound, so that the collection may grow. It also rejects the one-item list by which
    // shownNames() reports an error.
    QVERIFY(everything.size() >= 70);

    QTest::keyClicks(library->Search, typed);
    const QStringList names = shownNames(library->Tree);
    QVERIFY2(names.contains(shown), qPrintable(names.join(QStringLiteral(", "))));
    QVERIFY(!names.contains(notShown));
    // The row names one pattern that must be left and one that must be gone. This loop holds the
    // other names to the same rule: the typed text occurs in the name or the description, whatever
    // its case.
    for (const QString &name : names) {
        QVERIFY(library->select(name));
        const CollectionEntry *entry = library->selectedEntry();
        QVERIFY(entry);
        QVERIFY2(entry->name.contains(typed, Qt::CaseInsensitive) || entry->description.contains(typed, Qt::CaseInsensitive),
                 qPrintable(name));
    }

    library->Search->clear();
    // Lists compare item by item, so the names must come back in the same order as well.
    QCOMPARE(shownNames(library->Tree), everything);
}

void TestFormPatternLibrary::returnPutsThePatternIntoTheField_data()
{
    QTest::addColumn<QString>("fieldSize");
    QTest::addColumn<int>("cellsPerRow");

    QTest::newRow("the field is large enough") << "20" << 20;
    // The glider's box is 3 x 3 and does not fit into 2, so the field is expected at 3.
    QTest::newRow("the field grows to the pattern") << "2" << 3;
}

void TestFormPatternLibrary::returnPutsThePatternIntoTheField()
{
    QFETCH(QString, fieldSize);
    QFETCH(int, cellsPerRow);

    // Read before the test overwrites the box: after the undo at the end Edit1 must show this
    // text, not the fieldSize set next.
    const QString sizeBefore = form->Edit1->text();
    form->Edit1->setText(fieldSize);
    // setChecked() emits no clicked() signal, so the handler is called by hand. Starting with the
    // box checked gives the later check, that loading unchecks it, something to prove.
    form->CheckBox1->setChecked(true);
    form->CheckBox1Click();
    TPatternLibraryWindow *library = openLibrary();
    QVERIFY(library);
    QTest::keyClicks(library->Search, QStringLiteral("gleiter"));
    QVERIFY(library->select(QStringLiteral("Gleiter")));
    library->Tree->setFocus();
    QTest::keyClick(library->Tree, Qt::Key_Return);

    QCOMPARE(int(form->CellsPerRow), cellsPerRow);
    QCOMPARE(form->Edit1->text(), QString::number(cellsPerRow));
    QVERIFY(!form->CheckBox1->isChecked());
    QCOMPARE(form->GenerationCount, 0);
    // The glider's box centred: top-left at (n - 3) div 2 + 1.
    const int corner = (cellsPerRow - 3) / 2 + 1;
    // For n = 20 the corner is 17 div 2 + 1 = 9 and the glider covers 9..11; for n = 3 it is 1 and
    // the box fills the field.
    const QStringList glider{".O.", "..O", "OOO"};
    int live = 0;
    // Dead cells are compared too, so anything left over from the earlier field fails as well as a
    // missing glider cell.
    for (int row = 1; row <= cellsPerRow; ++row) {
        for (int column = 1; column <= cellsPerRow; ++column) {
            const int r = row - corner;
            const int c = column - corner;
            const bool inGlider = r >= 0 && r < 3 && c >= 0 && c < 3 && glider[r][c] == QLatin1Char('O');
            QCOMPARE(form->Cells.at(row, column), std::uint8_t(inGlider ? csAlive : csEmpty));
            live += inGlider;
        }
    }
    // live counts the expected cells, not those read from the field. Less than 5 would mean that
    // the computed box sticks out of the field.
    QCOMPARE(live, 5);
    // Activation comes back from the window system with a delay, hence the retrying check.
    QTRY_VERIFY(form->isActiveWindow());

    // Like an opened file, it is a step of the history: undone, the field
    // before comes back.
    form->PopupMenu1->Undo->trigger();
    QCOMPARE(form->Edit1->text(), sizeBefore);
}

void TestFormPatternLibrary::previewRunsTheSelectedPattern()
{
    TPatternLibraryWindow *library = openLibrary();
    QVERIFY(library);
    QVERIFY(library->select(QStringLiteral("Gleiter")));
    QVERIFY(library->Facts->text().contains(QStringLiteral("c/4 diagonal")));
    QVERIFY(library->Description->text().contains(QStringLiteral("kleinste Raumschiff")));
    QVERIFY(library->LoadButton->isEnabled());

    TPatternPreview *preview = library->Preview;
    QVERIFY(preview->isRunning());
    const int n = preview->cellsPerRow();
    QVERIFY(n >= 12);
    // Collects row by row with x as the column. Moving a set of cells by one common offset keeps
    // this order, so the lists can be compared without sorting.
    auto liveCells = [&] {
        QList<QPoint> cells;
        for (int row = 1; row <= n; ++row) {
            for (int column = 1; column <= n; ++column) {
                if (preview->cells().at(row, column) == csAlive)
                    cells << QPoint(column, row);
            }
        }
        return cells;
    };
    const QList<QPoint> start = liveCells();
    QCOMPARE(start.size(), 5);
    // A speed of c/4 diagonal means one cell right and one down after 4 generations. The steps are
    // made by hand with no event loop between them, so the count must be exactly 4.
    for (int g = 0; g < 4; ++g)
        preview->advance();
    QCOMPARE(preview->generation(), 4);
    QList<QPoint> moved;
    for (const QPoint &cell : start)
        moved << cell + QPoint(1, 1);
    QCOMPARE(liveCells(), moved);

    // A kind is no pattern: nothing to run or to put into the field.
    library->Tree->setCurrentItem(library->Tree->topLevelItem(0));
    QVERIFY(!preview->isRunning());
    QVERIFY(!library->LoadButton->isEnabled());
}

void TestFormPatternLibrary::keyboardAloneAndNamedControls()
{
    // Opens by the menu action this time, so the wait for activation that openLibrary() does has
    // to be made here.
    form->PopupMenu1->PatternLibrary->trigger();
    TPatternLibraryWindow *library = form->PatternLibraryWindow;
    QVERIFY(library);
    QVERIFY(QTest::qWaitForWindowActive(library));
    QCOMPARE(library->windowTitle(), QStringLiteral("Musterbibliothek"));

    // Also the expected tab order, used again below; the accessible name is what a screen reader
    // announces.
    const QList<QWidget *> order{library->Search, library->Tree, library->Preview, library->LoadButton};
    for (QWidget *control : order)
        QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    library->Search->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), library->Search);
    // The button is enabled once a pattern is current.
    QVERIFY(library->select(QStringLiteral("Block")));
    library->Search->setFocus();
    // Starts at 1 because the search field already has the focus. Tab passes over disabled
    // widgets, so the load button at the end is reached only while a pattern is selected.
    for (qsizetype next = 1; next < order.size(); ++next) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[next]);
    }

    // Arrows in the tree go from pattern to pattern.
    library->Tree->setFocus();
    QTest::keyClick(library->Tree, Qt::Key_Down);
    // The null check must stand before the line that reads the name.
    QVERIFY(library->selectedEntry());
    QVERIFY(library->selectedEntry()->name != QLatin1String("Block"));

    QTest::keyClick(library->Tree, Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow.get()));
    QCOMPARE(form->HelpWindow->Pages->source().fileName(), QStringLiteral("musterbibliothek.html"));
    form->HelpWindow->close();
}

void TestFormPatternLibrary::objectButtonsDescribeTheirObjectsAsTheCollectionDoes()
{
    // The pointer over each button brings its description into the status
    // bar, the first time as every later time.
    const std::vector<LibraryObject> &library = patternLibrary();
    // Buttons and objects are paired by index alone, so equal sizes are needed before the loop may
    // index both.
    QCOMPARE(form->ObjectPanel->ObjectButtons.size(), library.size());
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < library.size(); ++i) {
            QPushButton *button = form->ObjectPanel->ObjectButtons[i];
            const CollectionEntry *entry = PatternCollection::builtIn().findByName(library[i].name);
            QVERIFY2(entry, qPrintable(library[i].name));
            QTest::mouseMove(button);
            runIdle();
            const QString hint = form->StatusBar1->panelText(0);
            // The hint may go on after the description, and the closing space demands that it
            // does; the text about F is looked for in what follows.
            QVERIFY2(hint.startsWith(entry->name + QStringLiteral(": ") + entry->description + QLatin1Char(' ')),
                     qPrintable(hint));
            QVERIFY2(hint.contains(QStringLiteral("F spiegelt")), qPrintable(hint));
        }
    }
}

QTEST_MAIN(TestFormPatternLibrary)
#include "tst_form_patternlibrary.moc"
