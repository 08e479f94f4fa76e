#include "bench/xwindowwait.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <thread>

namespace {

bool belongsTo(Display *display, Window window, Atom pidAtom, long long pid)
{
    Atom type = None;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char *value = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &value)
            != Success
        || !value)
        return false;
    const bool same = format == 32 && items == 1 && static_cast<long long>(*reinterpret_cast<unsigned long *>(value)) == pid;
    XFree(value);
    return same;
}

bool viewableWindowOf(Display *display, Atom pidAtom, long long pid)
{
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return false;
    bool found = false;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes attributes;
        found = XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable
                && belongsTo(display, children[i], pidAtom, pid);
    }
    if (children)
        XFree(children);
    return found;
}

} // namespace

bool waitForWindowOfProcess(long long pid, int timeoutMs)
{
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < end) {
        shown = viewableWindowOf(display, pidAtom, pid);
        if (!shown)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    XCloseDisplay(display);
    return shown;
}
