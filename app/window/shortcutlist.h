#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <vector>

class QAction;

// Every key the main window binds, in one table: the actions take their keys
// from it and the help shows it as its table of keys, so the two always
// agree.
//
// To give an action keys, add one line to the table in shortcutlist.cpp,
//     {"ObjectName", {Qt::Key_Plus}, "Was die Taste tut"},
// with the objectName of the QAction, and call bindShortcut(action) where
// the action is created (instead of QAction::setShortcut). The action must be
// one of the main window's (added to it or to its popup menu). The order of
// the table is the order of the help's table.
struct ShortcutEntry
{
    // The objectName of the action the keys trigger; null for the keys the
    // window's default and cancel buttons take themselves (Return, Escape).
    const char *action;
    QList<QKeySequence> keys;
    // What the keys do, in German, as the help shows it.
    QString description;
};

const std::vector<ShortcutEntry> &shortcutList();

// The keys the list gives the action named `action`; none for a name it lacks.
QList<QKeySequence> shortcutKeys(const QString &action);

// Gives `action` the keys the list has for its objectName.
void bindShortcut(QAction *action);

// The keys of an entry as the help and the menu show them ("Strg+Y, Strg+Umschalt+Z").
QString shortcutText(const QList<QKeySequence> &keys);
