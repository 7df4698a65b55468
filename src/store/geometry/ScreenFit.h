#pragma once

#include <QRect>

namespace vigilo {

// The frame a window gets on a screen whose available area (without the
// task bar) is given: no larger than that area, and moved the least way
// that puts it wholly on it. A window that fits stays where it is.
QRect FitFrameOnScreen(const QRect &available, const QRect &frame);

} // namespace vigilo
