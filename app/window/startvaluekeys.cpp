#include "app/window/startvaluekeys.h"

#include "app/window/shortcutlist.h"

#include <QKeyEvent>
#include <QLineEdit>

TStartValueKeys::TStartValueKeys(const QList<QLineEdit *> &edits, QObject *parent)
    : QObject(parent)
{
    for (QLineEdit *edit : edits)
        edit->installEventFilter(this);
}

bool TStartValueKeys::isTableKeyOutsideNumbers(const QKeyEvent &event)
{
    // Shift and the keypad belong to the key itself: "+" is Shift+= on some
    // keyboards and has a key of its own on the keypad.
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (modifiers != Qt::NoModifier)
        return false;
    // Keys that type nothing visible (Entf's text is DEL) edit the text.
    const QString text = event.text();
    if (text.size() != 1 || !text.at(0).isPrint() || text.at(0).isDigit() || text.at(0) == QLatin1Char('-'))
        return false;
    for (const ShortcutEntry &entry : shortcutList()) {
        if (!entry.action)
            continue;
        for (const QKeySequence &keys : entry.keys) {
            if (keys.count() == 1 && keys[0].keyboardModifiers() == Qt::NoModifier && keys[0].key() == event.key())
                return true;
        }
    }
    return false;
}

bool TStartValueKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    if (!isTableKeyOutsideNumbers(*static_cast<QKeyEvent *>(event)))
        return false;
    // The override left unaccepted, the window's shortcut takes the key; the
    // press itself, which comes only when no action took it (one disabled,
    // R without an object), is never typed.
    return true;
}
