#include "app/popupmenu.h"

#include <QAction>

namespace {

QAction *item(QMenu *menu, const char *name, const QString &caption)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    return action;
}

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
    Stop2->setEnabled(false);
    SingleStep = item(this, "SingleStep", QStringLiteral("Einzelschritt"));
    SingleStep->setShortcut(Qt::Key_N);

    addSeparator();
    Undo = item(this, "Undo", QStringLiteral("Rückgängig"));
    Undo->setShortcut(QKeySequence::Undo);
    Redo = item(this, "Redo", QStringLiteral("Wiederholen"));
    Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    addSeparator();
    OpenPattern = item(this, "OpenPattern", QStringLiteral("Muster öffnen…"));
    OpenPattern->setShortcut(QKeySequence::Open);
    SavePattern = item(this, "SavePattern", QStringLiteral("Muster speichern unter…"));
    SavePattern->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    SavePicture = item(this, "SavePicture", QStringLiteral("Bild speichern…"));
    SaveHistory = item(this, "SaveHistory", QStringLiteral("Verlauf speichern…"));

    addSeparator();
    CountObjects = item(this, "CountObjects", QStringLiteral("Objekte zählen"));
    CountObjects->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    RunSeries = item(this, "RunSeries", QStringLiteral("Versuchsreihe…"));
    RunSeries->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));

    addSeparator();
    Torus = option(this, "Torus", QStringLiteral("Ränder verbinden (Torus)"));
    StopAtEndState = option(this, "StopAtEndState", QStringLiteral("Bei Endzustand anhalten"));
    ShowNextStep = option(this, "ShowNextStep", QStringLiteral("Nächste Generation zeigen"));
}
