#pragma once

#include <QString>

#include <functional>

class QWidget;

// Shows an error the way the program reports every failure that a handler
// does not deal with itself: a modal box captioned with the application
// title, an error icon, the message (with a full stop appended where the
// rule asks for one) and one "OK" button.
void showErrorBox(QWidget *parent, const QString &message);

// Runs an event handler and shows any error that escapes it in the error
// box; the program then goes on. Exceptions must not cross Qt's event loop,
// so every handler the windows bind is run through this.
void runGuarded(QWidget *parent, const std::function<void()> &handler);
