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

    addSeparator();
    Torus = option(this, "Torus", QStringLiteral("Ränder verbinden (Torus)"));
}
