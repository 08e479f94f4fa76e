/*
 * Runs the real main window under Qt Test and compares the help system with the program's own
 * menu, shortcut list, rules and object names. A fresh TForm1 is built before each test row and
 * destroyed after it, so the rows share no window state. Tables of functors open the different
 * windows, and tables of page names are read from the resource folder. Page content is checked in
 * two forms: the HTML that loadResource() returns, and the plain text the browser shows after
 * setSource().
 */
#include "app/dialogs/infobox.h"
#include "app/dialogs/patternlibrarywindow.h"
#include "app/dialogs/ruledialog.h"
#include "app/help/helpbrowser.h"
#include "app/help/helpwindow.h"
#include "app/series/censuswindow.h"
#include "app/series/seriesdialog.h"
#include "app/series/seriesresults.h"
#include "app/window/experiments.h"
#include "app/window/popupmenu.h"
#include "app/window/shortcutlist.h"
#include "app/window/statusbar.h"
#include "app/window/tform1.h"
#include "formtesting.h"
#include "sim/census/objectcensus.h"
#include "sim/field/objectnames.h"
#include "sim/field/patternlibrary.h"
#include "view/colours.h"
#include "view/largeview.h"
#include "view/paintbox.h"

#include <QAction>
#include <QCheckBox>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>

#include <functional>
#include <memory>

using Opener = std::function<void(TForm1 &)>;
// Lets addColumn() and QFETCH carry the functor through a test table. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(Opener)
// Opens one of the program's windows and returns it.
using WindowOpener = std::function<QWidget *(TForm1 &)>;
// These rows hand the opened window back, because the test must activate it and close it.
Q_DECLARE_METATYPE(WindowOpener)

// The help window: the ways to open it, its pages and links, the tables it
// makes from the program's own menu and shortcut list, and the popup menu by
// keyboard.
class TestHelp : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opens_data();
    void opens();
    void opensOverAModalDialog();
    void f1OpensTheWindowsOwnPage_data();
    void f1OpensTheWindowsOwnPage();
    void everyPageLoadsAndEveryLinkResolves_data();
    void everyPageLoadsAndEveryLinkResolves();
    void everyPageIsInTheContents();
    void backAndForward();
    void shortcutTableIsExactlyWhatTheWindowBinds();
    void firstPageShowsTheMenu();
    void rulesPageNamesEveryNamedRule();
    void objectPictures();
    void objectNamesComeFromTheList_data();
    void objectNamesComeFromTheList();
    void censusPageNamesEveryKindOfTheCensus();
    void popupMenuByKeyboard_data();
    void popupMenuByKeyboard();
    void editKeepsItsOwnMenuOnTheRightButton();
    void surfaceHintNamesTheMenuAndF1();

private:
    // Owned here and replaced by init() for each row. cleanup() resets it before looking for
    // windows left behind.
    std::unique_ptr<TForm1> form;
};

namespace {

// Goes through a browser of its own, so the result is what loadResource() delivers and not the raw
// resource file. The menu is used during the call.
QString pageText(const QString &page, const QMenu &menu)
{
    THelpBrowser browser(menu);
    return browser.loadResource(QTextDocument::HtmlResource, THelpWindow::pageUrl(page)).toString();
}

// Drops scheme, folder and fragment, so a URL ending in "regeln.html#rand" compares equal to
// "regeln.html".
QString pageFile(const QUrl &url)
{
    return url.fileName();
}

} // namespace

// Qt Test calls this before each data row. If a check in here fails, the test body of that row is
// not run.
void TestHelp::init()
{
    form = makeFormAtFullSpeed();
    form->show();
    form->activateWindow();
    // Keyboard focus belongs to the active window, so the tests that set focus and press keys need
    // this wait first.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestHelp::cleanup()
{
    // The form is itself a visible top-level window, so it has to go before the comparison below.
    form.reset();
    // A window that a test left open and that did not go down with the form fails the row here,
    // even when the test body returned early.
    QCOMPARE(visibleTopLevelWindows(), QStringList());
}

void TestHelp::opens_data()
{
    QTest::addColumn<Opener>("open");

    // The stream operator takes its type from the argument, which must match the column's type.
    // The lambda is therefore wrapped in Opener explicitly.
    QTest::newRow("F1 in an edit") << Opener([](TForm1 &f) {
        f.Edit1->setFocus();
        QTest::keyClick(f.Edit1, Qt::Key_F1);
    });
    QTest::newRow("F1 on a button") << Opener([](TForm1 &f) {
        f.Button4->setFocus();
        QTest::keyClick(f.Button4, Qt::Key_F1);
    });
    QTest::newRow("popup item") << Opener([](TForm1 &f) { f.PopupMenu1->Help->trigger(); });
    QTest::newRow("Hilfe in the info window") << Opener([](TForm1 &f) {
        f.Button9->click();
        // QVERIFY returns without a value on failure, which compiles here because an Opener
        // returns void.
        QVERIFY(QTest::qWaitForWindowExposed(f.InfoBox.get()));
        QTest::mouseClick(f.InfoBox->HelpButton, Qt::LeftButton);
    });
}

void TestHelp::opens()
{
    QFETCH(Opener, open);
    // The help window is made when first opened.
    QVERIFY(!form->HelpWindow);
    open(*form);
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow.get()));
    // All four ways lead to the first page. The button in the info window does too, although F1 in
    // that same window opens info.html.
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), QStringLiteral("index.html"));
    QVERIFY(form->HelpWindow->windowTitle().startsWith(QStringLiteral("Hilfe")));
    QVERIFY(!form->HelpWindow->isModal());
    QCOMPARE(form->HelpWindow->Contents->documentTitle(), QStringLiteral("Inhalt"));

    // It takes input while the info window keeps the main window disabled,
    // and closing it changes nothing there.
    QVERIFY(form->HelpWindow->isEnabled());
    // Read before Escape is pressed, so that one comparison fits the row with the info window and
    // the rows without it.
    const bool mainEnabled = form->isEnabled();
    QTest::keyClick(form->HelpWindow.get(), Qt::Key_Escape);
    // Escape hides the window but leaves the object in place, as the pointer is still used here.
    QVERIFY(!form->HelpWindow->isVisible());
    QCOMPARE(form->isEnabled(), mainEnabled);
    if (form->InfoBox)
        form->InfoBox->close();
}

void TestHelp::opensOverAModalDialog()
{
    // "Regel wählen" waits for its answer; F1 there shows the rules, in a
    // help window that can be read before the dialog is answered.
    TRuleDialog dialog(form->Rule, form->RecentRulesUsed.rules(), form.get());
    // Modality takes effect when a window is shown, so it is set before show(). exec() would block
    // in its own event loop and the test could not press F1.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(dialog.RuleList, Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow.get()));
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), QStringLiteral("regeln.html"));
    // An application-modal dialog blocks input to the other windows, so the help window has to be
    // modal as well to be usable above it.
    QVERIFY(form->HelpWindow->isModal());
    form->HelpWindow->close();
    // The dialog must be finished before the next F1, because a waiting dialog is what makes the
    // help window modal.
    dialog.reject();

    // Without a dialog waiting it is an ordinary window again.
    QTest::keyClick(form->Edit1, Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow.get()));
    QVERIFY(!form->HelpWindow->isModal());
    // The page went from regeln.html back to index.html, so it is chosen anew at each F1 and not
    // kept from the last opening.
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), QStringLiteral("index.html"));
    form->HelpWindow->close();
}

void TestHelp::f1OpensTheWindowsOwnPage_data()
{
    QTest::addColumn<WindowOpener>("open");
    QTest::addColumn<QString>("page");

    // Finds the object through the form's child tree at the time a row runs. The lambdas below
    // capture it by value, since they outlive this function.
    auto experiments = [](TForm1 &f) { return f.findChild<TExperiments *>(); };
    QTest::newRow("series dialog") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.PopupMenu1->RunSeries->trigger();
        return f.findChild<TExperiments *>()->seriesDialog();
    }) << "versuchsreihe.html";
    // The results window is shown directly, so this row needs no series to be run first.
    QTest::newRow("results") << WindowOpener([experiments](TForm1 &f) -> QWidget * {
        TSeriesResults *results = experiments(f)->seriesResults();
        results->show();
        return results;
    }) << "ergebnisse.html";
    QTest::newRow("census") << WindowOpener([experiments](TForm1 &f) -> QWidget * {
        f.PopupMenu1->CountObjects->trigger();
        return experiments(f)->censusWindow();
    }) << "objekte-zaehlen.html";
    QTest::newRow("large view") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.PopupMenu1->OpenLargeView->trigger();
        return f.LargeView;
    }) << "grossansicht.html";
    QTest::newRow("info window") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.Button9->click();
        return f.InfoBox.get();
    }) << "info.html";
    QTest::newRow("pattern library") << WindowOpener([](TForm1 &f) -> QWidget * {
        f.PopupMenu1->PatternLibrary->trigger();
        return f.PatternLibraryWindow;
    }) << "musterbibliothek.html";
}

void TestHelp::f1OpensTheWindowsOwnPage()
{
    QFETCH(WindowOpener, open);
    QFETCH(QString, page);
    QWidget *window = open(*form);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // QApplication::focusWidget() reports the focus of the active window, so activation must be
    // complete before it is read.
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // A window in which no control has the focus receives the key itself.
    QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    // Makes sure the key does not go to a control of the main window, which would open that
    // window's page.
    QCOMPARE(focused->window(), window);
    QTest::keyClick(focused, Qt::Key_F1);
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow.get()));
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), page);
    form->HelpWindow->close();
    window->close();
    // Made when first shown.
    if (form->InfoBox)
        form->InfoBox->close();
}

void TestHelp::everyPageLoadsAndEveryLinkResolves_data()
{
    QTest::addColumn<QString>("page");
    // Without the subdirectory flag this lists the folder's direct entries. A new page gets its
    // own row with no change here, and a file that is not HTML fails the first check of the test.
    QDirIterator pages(QStringLiteral(":/hilfe"));
    while (pages.hasNext()) {
        const QString page = QFileInfo(pages.next()).fileName();
        QTest::newRow(qPrintable(page)) << page;
    }
}

void TestHelp::everyPageLoadsAndEveryLinkResolves()
{
    QFETCH(QString, page);
    QVERIFY(page.endsWith(QStringLiteral(".html")));

    THelpBrowser browser(*form->PopupMenu1);
    browser.setSource(THelpWindow::pageUrl(page));
    QVERIFY2(!browser.documentTitle().isEmpty(), "a page has a title");
    QVERIFY(!browser.toPlainText().trimmed().isEmpty());

    const QString html = pageText(page, *form->PopupMenu1);
    QVERIFY(!html.contains(QStringLiteral("<!--")));
    // Matches double-quoted attributes without spaces around the equals sign. The first capture is
    // the kind, the second the target as written.
    static const QRegularExpression reference(QStringLiteral("(href|src)=\"([^\"]*)\""));
    auto matches = reference.globalMatch(html);
    while (matches.hasNext()) {
        const auto match = matches.next();
        const QString kind = match.captured(1);
        // Relative targets are resolved against the page itself. In regeln.html, "tasten.html"
        // gives the file beside it, and "#rand" gives regeln.html with that fragment, so the page
        // is searched for its own anchor.
        const QUrl target = THelpWindow::pageUrl(page).resolved(QUrl(match.captured(2)));
        const QByteArray where = (page + QStringLiteral(": ") + match.captured(2)).toUtf8();
        // Web addresses are not fetched. They may be links but not pictures, so showing a page
        // needs no network.
        if (target.scheme() == QLatin1String("https")) {
            QCOMPARE(kind, QStringLiteral("href"));
            continue;
        }
        // Pictures are asked for through the same call the document uses, which covers drawn
        // "objekt:" pictures as well as stored ones.
        if (kind == QLatin1String("src")) {
            const QVariant picture = browser.loadResource(QTextDocument::ImageResource, target);
            QVERIFY2(picture.canConvert<QImage>() && !picture.value<QImage>().isNull(), where.constData());
            continue;
        }
        // Whatever is left must be a page inside the program; another scheme, such as http, fails.
        QCOMPARE(target.scheme(), QStringLiteral("qrc"));
        // The fragment is a place within the page and not part of the resource's name, so it is
        // removed before loading.
        const QString linked = browser.loadResource(QTextDocument::HtmlResource, target.adjusted(QUrl::RemoveFragment))
                                   .toString();
        QVERIFY2(!linked.isEmpty(), where.constData());
        // An anchor has to be written with a name attribute to be found; an id alone does not
        // pass.
        if (target.hasFragment())
            QVERIFY2(linked.contains(QStringLiteral("name=\"%1\"").arg(target.fragment())), where.constData());
    }
}

void TestHelp::everyPageIsInTheContents()
{
    const QString contents = pageText(QStringLiteral("inhalt.html"), *form->PopupMenu1);
    QDirIterator pages(QStringLiteral(":/hilfe"));
    int count = 0;
    while (pages.hasNext()) {
        const QString page = QFileInfo(pages.next()).fileName();
        // The contents page need not link to itself.
        if (page == QLatin1String("inhalt.html"))
            continue;
        ++count;
        // The closing quote is part of the search, so a link to a section of the page does not
        // count as its entry.
        QVERIFY2(contents.contains(QStringLiteral("href=\"%1\"").arg(page)), qPrintable(page));
    }
    // An empty or misnamed resource folder would let the loop pass without checking a page. The
    // lower bound catches that and leaves room for more pages.
    QVERIFY(count >= 11);
}

void TestHelp::backAndForward()
{
    // helpWindow() is called first because the HelpWindow member is null until the window has been
    // made.
    form->helpWindow().showPage();
    QVERIFY(QTest::qWaitForWindowExposed(form->HelpWindow.get()));
    // Loading the first page must not leave an entry to go back to.
    QVERIFY(!form->HelpWindow->BackButton->isEnabled());
    // Emitting the signal stands in for a click on the link and needs no pixel position. The page
    // has to appear in Pages, not in the contents list.
    emit form->HelpWindow->Contents->anchorClicked(THelpWindow::pageUrl(QStringLiteral("regeln.html")));
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), QStringLiteral("regeln.html"));
    QCOMPARE(form->HelpWindow->windowTitle(), QStringLiteral("Hilfe – Regeln und Ränder"));
    QVERIFY(form->HelpWindow->BackButton->isEnabled());
    QTest::mouseClick(form->HelpWindow->BackButton, Qt::LeftButton);
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), QStringLiteral("index.html"));
    QVERIFY(form->HelpWindow->ForwardButton->isEnabled());
    QTest::mouseClick(form->HelpWindow->ForwardButton, Qt::LeftButton);
    QCOMPARE(pageFile(form->HelpWindow->Pages->source()), QStringLiteral("regeln.html"));
    form->HelpWindow->close();
}

void TestHelp::shortcutTableIsExactlyWhatTheWindowBinds()
{
    // Every action of the window with keys, by name, against the list.
    QMap<QString, QList<QKeySequence>> bound;
    // The search is recursive, so actions owned by the popup menu and other children of the form
    // are included.
    QList<QAction *> actions = form->findChildren<QAction *>();
    for (QAction *action : std::as_const(actions)) {
        if (action->shortcuts().isEmpty())
            continue;
        // The map is keyed by object name, and a second action with the same name would silently
        // replace the first.
        QVERIFY2(!bound.contains(action->objectName()), qPrintable(action->objectName()));
        QVERIFY2(form->actions().contains(action), "its keys work while the menu is closed");
        bound.insert(action->objectName(), action->shortcuts());
    }
    QMap<QString, QList<QKeySequence>> listed;
    for (const ShortcutEntry &entry : shortcutList()) {
        QVERIFY(!entry.keys.isEmpty());
        QVERIFY(!entry.description.isEmpty());
        // Entries without an action name describe keys that are not bound through a QAction. They
        // must be on the page but have no partner in the other map.
        if (entry.action)
            listed.insert(QLatin1String(entry.action), entry.keys);
    }
    // Fails in both directions: for a bound key that is not listed and for a listed key that is
    // not bound. The order of the keys within one action counts too.
    QCOMPARE(bound, listed);

    // The page shows one row for each entry, with its keys and its words.
    THelpBrowser browser(*form->PopupMenu1);
    const QString html = pageText(QStringLiteral("tasten.html"), *form->PopupMenu1);
    // The extra row is the table's heading, so 20 entries give 21 rows.
    QCOMPARE(html.count(QStringLiteral("<tr>")), int(shortcutList().size()) + 1);
    // The words are compared in the plain text, where HTML escapes have already been turned back
    // into characters.
    browser.setSource(THelpWindow::pageUrl(QStringLiteral("tasten.html")));
    const QString shown = browser.toPlainText();
    for (const ShortcutEntry &entry : shortcutList()) {
        QVERIFY2(shown.contains(shortcutText(entry.keys)), qPrintable(shortcutText(entry.keys)));
        QVERIFY2(shown.contains(entry.description), qPrintable(entry.description));
    }
    QVERIFY(shown.contains(QStringLiteral("F1")));
    QVERIFY(shown.contains(QKeySequence(Qt::SHIFT | Qt::Key_F10).toString(QKeySequence::NativeText)));
}

void TestHelp::firstPageShowsTheMenu()
{
    THelpBrowser browser(*form->PopupMenu1);
    browser.setSource(THelpWindow::pageUrl(QStringLiteral("index.html")));
    const QString shown = browser.toPlainText();
    int items = 0;
    for (const QAction *action : form->PopupMenu1->actions()) {
        if (action->isSeparator())
            continue;
        ++items;
        QVERIFY2(shown.contains(action->text()), qPrintable(action->text()));
        // Plain text puts each table cell on its own line, so the newline between the two shows
        // that the keys stand in the cell right after the item's text.
        if (!action->shortcuts().isEmpty())
            QVERIFY(shown.contains(action->text() + QLatin1Char('\n') + shortcutText(action->shortcuts())));
    }
    // Guards against a menu with few or no items, for which the loop would prove little.
    QVERIFY(items >= 14);
    QVERIFY(shown.contains(QStringLiteral("rechten Maustaste")));

    // A submenu's items follow its own, indented.
    QMenu menu;
    QMenu *sub = menu.addMenu(QStringLiteral("Tempo"));
    sub->addAction(QStringLiteral("10 pro Sekunde"));
    const QString rows = THelpBrowser::menuTable(menu);
    QVERIFY(rows.contains(QStringLiteral("<td>Tempo</td>")));
    // One level of nesting is four non-breaking spaces; ordinary spaces would collapse in HTML.
    QVERIFY(rows.contains(QStringLiteral("<td>&nbsp;&nbsp;&nbsp;&nbsp;10 pro Sekunde</td>")));
}

void TestHelp::rulesPageNamesEveryNamedRule()
{
    const QString html = pageText(QStringLiteral("regeln.html"), *form->PopupMenu1);
    for (const NamedRule &named : namedRules()) {
        // The row is left open after the second cell, so further cells may follow. Passing both
        // values to one arg() call keeps a percent sign in a name from being taken as a
        // placeholder.
        const QString row = QStringLiteral("<tr><td>%1</td><td><code>%2</code></td>")
                                .arg(named.name.toHtmlEscaped(), formatRule(named.rule));
        QVERIFY2(html.contains(row), qPrintable(row));
    }
}

void TestHelp::objectPictures()
{
    QStringList names{QStringLiteral("Blinker")};
    for (const LibraryObject &object : patternLibrary())
        names << object.caption;
    const QString html = pageText(QStringLiteral("objekte.html"), *form->PopupMenu1);
    for (const QString &name : names)
        QVERIFY2(html.contains(QStringLiteral("src=\"objekt:%1\"").arg(name)), qPrintable(name));

    // The glider's picture: its cells in the live colour, one empty cell
    // around them, each cell 9 pixels with a frame of one.
    const QImage glider = THelpBrowser::objectPicture(QStringLiteral("Gleiter"));
    // The glider is 3 by 3 cells, and the empty border makes it 5 by 5. Each cell brings its own
    // left and top line, and the added pixel closes the right and bottom edges, giving 46 by 46.
    QCOMPARE(glider.size(), QSize(5 * 9 + 1, 5 * 9 + 1));
    const QStringList rows{".....", "..O..", "...O.", ".OOO.", "....."};
    for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 5; ++column) {
            const TCellState state = rows[row][column] == QLatin1Char('O') ? csAlive : csEmpty;
            // An offset of 5 lies well inside a cell whose frame lines are at 0 and 9. The live
            // cell in row 1, column 2 is sampled at x 23, y 14.
            QCOMPARE(QColor(glider.pixel(column * 9 + 5, row * 9 + 5)), toQColor(DefaultStateColours[state]));
            // A cell's origin is where its frame lines cross, so it is black for live and empty
            // cells alike.
            QCOMPARE(QColor(glider.pixel(column * 9, row * 9)), QColor(Qt::black));
        }
    }
    // An unknown name gives a null image and not an empty grid, which is how the link test notices
    // a misspelt picture.
    QVERIFY(THelpBrowser::objectPicture(QStringLiteral("Kein Objekt")).isNull());
}

void TestHelp::objectNamesComeFromTheList_data()
{
    // Adds the same "page" column and rows, so both tests cover the same set of pages.
    everyPageLoadsAndEveryLinkResolves_data();
}

void TestHelp::objectNamesComeFromTheList()
{
    QFETCH(QString, page);
    THelpBrowser browser(*form->PopupMenu1);
    browser.setSource(THelpWindow::pageUrl(page));
    // Line breaks and runs of spaces become single spaces, so a name of several words is found
    // even where the text wraps.
    const QString text = browser.toPlainText().simplified();
    for (const QString &retired : retiredLifeObjectNames()) {
        // Whole words are wanted: a search for "Block" must not hit "Blockade". The Unicode option
        // makes umlauts count as letters, otherwise a word boundary would be seen beside them.
        const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(QRegularExpression::escape(retired)),
                                      QRegularExpression::UseUnicodePropertiesOption);
        const QRegularExpressionMatch match = word.match(text);
        // The message shows up to 80 characters from the hit, enough to find the passage on the
        // page.
        QVERIFY2(!match.hasMatch(), qPrintable(retired + QStringLiteral(" in: ") + text.mid(match.capturedStart(), 80)));
    }

    // Every object the page pictures is named as in the list.
    const QString html = pageText(page, *form->PopupMenu1);
    static const QRegularExpression picture(QStringLiteral("src=\"objekt:([^\"]*)\""));
    for (auto matches = picture.globalMatch(html); matches.hasNext();) {
        const QString name = matches.next().captured(1);
        QVERIFY2(lifeObjectNames().contains(name), qPrintable(name));
    }
}

void TestHelp::censusPageNamesEveryKindOfTheCensus()
{
    THelpBrowser browser(*form->PopupMenu1);
    browser.setSource(THelpWindow::pageUrl(QStringLiteral("objekte-zaehlen.html")));
    // Depends on the page's wording: the list of names must stand between these two phrases in one
    // sentence.
    static const QRegularExpression listed(QStringLiteral("Erkannt werden (.*), in jeder Lage"));
    const QRegularExpressionMatch match = listed.match(browser.toPlainText().simplified());
    QVERIFY(match.hasMatch());
    // Splits at commas and at the final "und", so "Block, Blinker und Gleiter" gives three names.
    const QStringList named = match.captured(1).split(QRegularExpression(QStringLiteral(", | und ")));
    QStringList kinds;
    // Takes the enum values from 0 up to but not including Other, so the named kinds must be
    // numbered without gaps and stand before it.
    for (int kind = 0; kind < int(CensusKind::Other); ++kind)
        kinds << censusKindName(CensusKind(kind));
    // The lists are compared element by element, so the page has to name the kinds in the order of
    // the enum.
    QCOMPARE(named, kinds);
}

void TestHelp::popupMenuByKeyboard_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    // The casts give each value exactly the type of its column, which the table checks. The first
    // value is the object name of the control.
    QTest::newRow("Shift+F10 in an edit") << "Edit3" << int(Qt::Key_F10) << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("menu key in an edit") << "Edit1" << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
    QTest::newRow("Shift+F10 on a check box") << "CheckBox1" << int(Qt::Key_F10)
                                             << Qt::KeyboardModifiers(Qt::ShiftModifier);
    QTest::newRow("menu key on a button") << "Button2" << int(Qt::Key_Menu) << Qt::KeyboardModifiers();
}

void TestHelp::popupMenuByKeyboard()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    auto *focused = form->findChild<QWidget *>(focus);
    QVERIFY(focused);
    focused->setFocus();
    // The macro keeps processing events until the focus has arrived or its time is up.
    QTRY_COMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, Qt::Key(key), modifiers);
    QTRY_VERIFY(form->PopupMenu1->isVisible());
    // Under the control, so that it covers nothing the user looks at there;
    // where the screen has no room for the whole menu below it, lifted just
    // enough to end at the screen's bottom.
    const QPoint below = focused->mapToGlobal(QPoint(0, focused->height()));
    // QRect::bottom() is the last row inside the rectangle, so one is added to get the first row
    // past it.
    const int screenEnd = focused->screen()->availableGeometry().bottom() + 1;
    const int menuHeight = form->PopupMenu1->height();
    // With the control's lower edge at 1000, a menu 300 high and the screen ending at 1080, the
    // menu starts at 780. The horizontal position stays the same.
    const QPoint expected = below.y() + menuHeight <= screenEnd ? below : QPoint(below.x(), screenEnd - menuHeight);
    QCOMPARE(form->PopupMenu1->pos(), expected);
    // The menu is taken down so that the form is not destroyed with an open popup.
    form->PopupMenu1->hide();
}

void TestHelp::editKeepsItsOwnMenuOnTheRightButton()
{
    // The event is built by hand to carry the reason Mouse, which sets it apart from the keyboard
    // requests in the test above.
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), form->Edit2->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form->Edit2, &rightClick);
    // sendEvent() delivers at once, so the popup is already open here and no wait is needed.
    QWidget *opened = QApplication::activePopupWidget();
    QVERIFY(opened);
    QVERIFY(opened != form->PopupMenu1);
    QVERIFY(!form->PopupMenu1->isVisible());
    opened->close();
}

void TestHelp::surfaceHintNamesTheMenuAndF1()
{
    // The panel is empty at start, whatever the pointer's place.
    QCOMPARE(form->StatusBar1->panelText(0), QString());
    QTest::mouseMove(form->PaintBox1);
    // The panel is read after an idle pass, which gives the program the chance to notice the
    // pointer's new place.
    runIdle();
    const QString hint = form->StatusBar1->panelText(0);
    QVERIFY2(hint.contains(QStringLiteral("rechte Maustaste")), qPrintable(hint));
    QVERIFY2(hint.contains(QStringLiteral("F1")), qPrintable(hint));
    QTest::mouseMove(form->Label2);
    runIdle();
    // Over a label without a hint the panel must be cleared, not keep the text of the surface.
    QCOMPARE(form->StatusBar1->panelText(0), QString());
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
