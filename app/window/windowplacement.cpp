#include "app/window/windowplacement.h"

#include <algorithm>

namespace {

int placeAlong(int length, int first, int availableLength, int preferred)
{
    if (length >= availableLength)
        return first;
    return std::clamp(preferred, first, first + availableLength - length);
}

} // namespace

QPoint placeWindow(const QSize &frameSize, const QRect &available, const QPoint &preferred)
{
    return {placeAlong(frameSize.width(), available.left(), available.width(), preferred.x()),
            placeAlong(frameSize.height(), available.top(), available.height(), preferred.y())};
}
