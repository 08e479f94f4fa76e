#pragma once

// Kept apart from the program's headers for the reason given in xtestpress.h.

// Waits until a top-level window of process `pid` is viewable on the X
// display, looking every millisecond on a connection of its own (by the
// window's _NET_WM_PID, which Qt sets). Whether one came within `timeoutMs`.
bool waitForWindowOfProcess(long long pid, int timeoutMs);
