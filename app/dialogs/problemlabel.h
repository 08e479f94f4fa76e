#pragma once

class QLabel;
class QWidget;

// The line under a dialog's inputs that says in dark red, wrapped to the
// dialog's width, what is wrong with them; empty while nothing is. Named
// "Problem" for the tests and assistive technology.
QLabel *newProblemLabel(QWidget *dialog);
