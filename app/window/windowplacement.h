#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window opens: the top-left corner of its frame. At `preferred`
// where the frame fits the available area of the screen there; otherwise
// moved into that area, never beyond it. Along a side where the frame is
// larger than the area it starts at the area's left or top edge, so that
// the title bar and the window's top-left corner stay on the screen.
QPoint placeWindow(const QSize &frameSize, const QRect &available, const QPoint &preferred);
