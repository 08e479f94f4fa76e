#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The program's own message boxes. Their captions and button texts are set
// here, in German, whatever Qt's translations provide.

// A message with one "OK" button, captioned with the application title;
// plain unless an icon is given.
void showMessage(QWidget *parent, const QString &text, QMessageBox::Icon icon = QMessageBox::NoIcon);

// A question with a question-mark icon, the caption "Bestätigung" and the
// buttons "&Ja" (the default) and "&Nein" (the answer to Escape). True when
// the answer is "&Ja"; closing the box answers "&Nein".
bool confirm(QWidget *parent, const QString &text);
