#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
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

namespace vigilo {

// Where a window kept at framePos (its frame's top-left corner, as the
// settings file stores it) opens, frameSize large with a title bar
// captionHeight high, on screens whose available areas are given: where it
// was while its title bar lies wholly on them (on one screen or across
// neighbours); otherwise moved the least way onto the screen it shares most
// with (the nearest one when it shares none), so that the frame fits there
// where it can and at least its title bar does. A place kept on a larger
// screen or on another computer thus never leaves the title bar out of reach.
QPoint OnScreenFramePosition(const QList<QRect> &available, const QPoint &framePos, const QSize &frameSize,
                             int captionHeight);

} // namespace vigilo
