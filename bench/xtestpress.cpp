#include "bench/xtestpress.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>

void prepareXThreads()
{
    XInitThreads();
}

double pressAndWatch(int x, int y, unsigned long colour)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return -1;
    const Window root = DefaultRootWindow(display);
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XSync(display, False);

    const auto pressed = std::chrono::steady_clock::now();
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XSync(display, False);

    double elapsedMs = -1;
    for (;;) {
        XImage *image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
        if (image)
            XDestroyImage(image);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - pressed).count();
        if (pixel == colour) {
            elapsedMs = ms;
            break;
        }
        if (ms > 5000)
            break;
    }
    XCloseDisplay(display);
    return elapsedMs;
}
