#pragma once

#include <QIcon>

// The program's icon, a glider on a piece of the field, in the sizes the
// desktop's icon theme gets. Built into the program, so a window shows it
// also when the program runs from the build tree without being installed.
QIcon applicationIcon();

