#pragma once

// Kept apart from the program's headers: Xlib's macros (Button1, ...) would
// clash with the window's control names.

// Lets a second thread use its own connection to the X server.
void prepareXThreads();

// Presses and releases the left button at screen position (x, y) through
// XTest on a connection of its own, then reads that pixel of the screen until
// it has the colour 0xRRGGBB. Milliseconds from the press to that moment, or
// a negative number when the pixel did not take the colour within 5 seconds.
double pressAndWatch(int x, int y, unsigned long colour);
