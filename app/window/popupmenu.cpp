/*
 * Builds the complete popup menu in the constructor, where the order of the calls is the order on
 * screen. Apart from submenus and separators, entries are made by item, which names the action and
 * binds its keys, or by option, which also makes it checkable. Nothing is connected to a handler
 * here. The menus own their actions, so the member pointers stay valid as long as the menu exists.
 */
#include "app/window/popupmenu.h"

#include "app/window/shortcutlist.h"
#include "sim/run/runpacer.h"

#include <QAction>
#include <QActionGroup>

namespace {

// An item with the keys the shortcut list has for it, if any.
QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    // Comes after the name is set: bindShortcut receives nothing but the action, so whatever
    // identifies it has to be on it by now.
    bindShortcut(action);
    return action;
}

// The item starts unchecked. Qt flips the check mark before it emits triggered, so a handler
// already sees the new state.
QAction *option(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = item(menu, name, caption);
    action->setCheckable(true);
    return action;
}

} // namespace

TPopupMenu::TPopupMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("PopupMenu1"));
    Feldgenerieren2 = item(this, "Feldgenerieren2", QStringLiteral("Feld generieren"));
    Start2 = item(this, "Start2", QStringLiteral("Start"));
    Stop2 = item(this, "Stop2", QStringLiteral("Stop"));
    // Nothing runs when the window opens, so there is nothing to stop yet.
    Stop2->setEnabled(false);
    SingleStep = item(this, "SingleStep", QStringLiteral("Einzelschritt"));
    TempoMenu = addMenu(QStringLiteral("Tempo"));
    TempoMenu->setObjectName(QStringLiteral("TempoMenu"));
    // An action group is exclusive by default: checking one tempo unchecks the one before, and
    // choosing the checked tempo again leaves it checked.
    auto *tempos = new QActionGroup(TempoMenu);
    for (const RunTempo tempo : AllTempos) {
        // The name is left empty because it depends on the item's number, which is set on the next
        // line.
        QAction *choice = option(TempoMenu, "", tempoCaption(tempo));
        // The size is read before the item is appended, so the first one is 0 + 1, "Tempo1", and
        // its index in TempoItems is 0.
        choice->setObjectName(QStringLiteral("Tempo%1").arg(TempoItems.size() + 1));
        // option has already bound the item, but under the empty name, so it is bound again under
        // its real one.
        bindShortcut(choice);
        choice->setChecked(tempo == DefaultTempo);
        tempos->addAction(choice);
        // Appended in the order of the loop, so an index here is also the tempo's position in
        // AllTempos.
        TempoItems << choice;
    }
    TempoMenu->addSeparator();
    // Faster and Slower stay outside the group and are not checkable; they are commands and must
    // not take the check mark from the current tempo.
    Faster = item(TempoMenu, "Faster", QStringLiteral("Schneller"));
    Slower = item(TempoMenu, "Slower", QStringLiteral("Langsamer"));

    addSeparator();
    Undo = item(this, "Undo", QStringLiteral("Rückgängig"));
    Redo = item(this, "Redo", QStringLiteral("Wiederholen"));
    BackToStart = item(this, "BackToStart", QStringLiteral("Zum Anfang"));

    addSeparator();
    Copy = item(this, "Copy", QStringLiteral("Kopieren"));
    Paste = item(this, "Paste", QStringLiteral("Einfügen"));
    // addMenu places the submenu at this point of the popup menu. The entries below name
    // SelectionMenu as their menu; with this they would land in the main list.
    SelectionMenu = addMenu(QStringLiteral("Auswahl"));
    SelectionMenu->setObjectName(QStringLiteral("SelectionMenu"));
    Cut = item(SelectionMenu, "Cut", QStringLiteral("Ausschneiden"));
    DeleteSelection = item(SelectionMenu, "DeleteSelection", QStringLiteral("Löschen"));
    SelectAll = item(SelectionMenu, "SelectAll", QStringLiteral("Alles auswählen"));
    SelectionMenu->addSeparator();
    TurnSelection = item(SelectionMenu, "TurnSelection", QStringLiteral("Drehen (eine Vierteldrehung nach rechts)"));
    MirrorSelection = item(SelectionMenu, "MirrorSelection", QStringLiteral("Spiegeln"));
    FillSelection = item(SelectionMenu, "FillSelection", QStringLiteral("Zufällig füllen"));
    ClearOutsideSelection = item(SelectionMenu, "ClearOutsideSelection", QStringLiteral("Außen leeren"));
    SaveSelection = item(SelectionMenu, "SaveSelection", QStringLiteral("Auswahl als Muster speichern…"));
    TakeSelectionAsObject = item(SelectionMenu, "TakeSelectionAsObject", QStringLiteral("Als Objekt übernehmen"));

    addSeparator();
    OpenPattern = item(this, "OpenPattern", QStringLiteral("Muster öffnen…"));
    PatternLibrary = item(this, "PatternLibrary", QStringLiteral("Musterbibliothek…"));
    SavePattern = item(this, "SavePattern", QStringLiteral("Muster speichern unter…"));
    SavePicture = item(this, "SavePicture", QStringLiteral("Bild speichern…"));
    SaveHistory = item(this, "SaveHistory", QStringLiteral("Verlauf speichern…"));

    addSeparator();
    CountObjects = item(this, "CountObjects", QStringLiteral("Objekte zählen"));
    RunSeries = item(this, "RunSeries", QStringLiteral("Versuchsreihe…"));

    addSeparator();
    ChooseRule = item(this, "ChooseRule", QStringLiteral("Regel wählen…"));
    // The check mark does not change by clicks alone: TPatternFiles::loadPattern sets it too when
    // a pattern brings its own edges, so it has to agree with the form's TorusOn.
    Torus = option(this, "Torus", QStringLiteral("Ränder verbinden (Torus)"));
    StopAtEndState = option(this, "StopAtEndState", QStringLiteral("Bei Endzustand anhalten"));
    ShowNextStep = option(this, "ShowNextStep", QStringLiteral("Nächste Generation zeigen"));

    addSeparator();
    OpenLargeView = item(this, "OpenLargeView", QStringLiteral("Großansicht"));
    // Checkable like the options above, but grouped with the large view it applies to.
    ProjectorColours = option(this, "ProjectorColours", QStringLiteral("Großansicht in Projektorfarben"));

    addSeparator();
    Help = item(this, "Help", QStringLiteral("Hilfe…"));
}
