/*
 * Shrinks the frame to the available area first, then clamps its corner into that area; shrinking
 * first keeps std::clamp's upper bound at or above its lower bound.
 */
#include "store/geometry/ScreenFit.h"

#include <algorithm>

namespace vigilo {

QRect FitFrameOnScreen(const QRect &available, const QRect &frame)
{
    if (available.isEmpty())
        return frame;
    const int width = std::min(frame.width(), available.width());
    const int height = std::min(frame.height(), available.height());
    const int left = std::clamp(frame.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(frame.top(), available.top(), available.top() + available.height() - height);
    return {left, top, width, height};
}

} // namespace vigilo
