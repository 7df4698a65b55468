#pragma once

#include <QMargins>
#include <QRect>

namespace vigilo {

// Where the main window goes when it is maximised: it keeps its width and its
// left edge, its frame moves to the top of the screen's available area, and
// it grows as tall as that area allows, but no taller than the whole grid.
// All rectangles in screen coordinates; client is the window without its
// frame (QWidget::geometry), frame the frame's thickness on each side, and
// maxClientHeight the window's own height limit. Returns the new client
// rectangle.
QRect MaximisedClientGeometry(const QRect &available, const QMargins &frame, const QRect &client,
                              int maxClientHeight);

} // namespace vigilo
