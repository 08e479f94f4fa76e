#pragma once

#include <QString>

class QWidget;

// The program's own message boxes. Their captions and button texts are set
// here, in German, whatever Qt's translations provide.

// A plain message with one "OK" button, captioned with the application title.
void showMessage(QWidget *parent, const QString &text);

// A question with a question-mark icon, the caption "Bestätigung" and the
// buttons "&Ja" (the default) and "&Nein" (the answer to Escape). True when
// the answer is "&Ja"; closing the box answers "&Nein".
bool confirm(QWidget *parent, const QString &text);
