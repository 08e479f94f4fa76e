#pragma once

#include <QIcon>

// The program's icon, a glider on a piece of the field, as its windows show
// it: in the sizes window managers draw a window's icon in, 16 to 64 pixels.
// Built into the program, so a window shows it also when the program runs
// from the build tree without being installed. The window system is handed
// every size of it when a window is shown, so the theme's larger sizes (128
// and 256, installed for menus and software centres, which take the icon
// from the theme) are left out: they took more time at start than all the
// others together.
QIcon applicationIcon();

