/*
 * Places the main window on screen. MaximisedClientGeometry sizes the maximised client area from
 * the available area and the frame margins. OnScreenFramePosition cuts every screen's available
 * area out of the title bar with cutOut and keeps the stored position when nothing remains.
 * Otherwise it picks the screen that shares the most area with the frame, or the nearest one by
 * gap, and moves the position into it with clampInto.
 */
#include "store/geometry/MaximisedPlacement.h"

#include <algorithm>

namespace vigilo {

QRect MaximisedClientGeometry(const QRect &available, const QMargins &frame, const QRect &client,
                              int maxClientHeight)
{
    const int frameHeight = frame.top() + frame.bottom();
    // Example: available top 40 and height 1000, frame margins 30 and 8, maxClientHeight 700: the
    // outer height is min(1000, 738) = 738, so the client is 700 high from y 70.
    const int outerHeight = std::min(available.height(), maxClientHeight + frameHeight);
    return QRect(client.left(), available.top() + frame.top(), client.width(), std::max(0, outerHeight - frameHeight));
}

} // namespace vigilo

namespace vigilo {

namespace {

// What is left of rects once area is cut out of them.
QList<QRect> cutOut(const QList<QRect> &rects, const QRect &area)
{
    QList<QRect> left;
    for (const QRect &r : rects) {
        const QRect common = r.intersected(area);
        if (common.isEmpty()) {
            left << r;
            continue;
        }
        // QRect's right() and bottom() are inclusive, hence the +1. The side pieces span only the
        // rows of the overlap, so no two pieces overlap.
        if (common.top() > r.top()) // above
            left << QRect(r.left(), r.top(), r.width(), common.top() - r.top());
        if (common.bottom() < r.bottom()) // below
            left << QRect(r.left(), common.bottom() + 1, r.width(), r.bottom() - common.bottom());
        if (common.left() > r.left()) // beside, left
            left << QRect(r.left(), common.top(), common.left() - r.left(), common.height());
        if (common.right() < r.right()) // beside, right
            left << QRect(common.right() + 1, common.top(), r.right() - common.right(), common.height());
    }
    return left;
}

qint64 area(const QRect &r)
{
    // The product is taken in qint64, so large rectangles do not overflow int.
    return r.isEmpty() ? 0 : qint64(r.width()) * r.height();
}

// How far apart two rectangles lie (0 when they touch or overlap).
qint64 gap(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const qint64 dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

// Example: pos 1500, length 800, first 0, room 1920 gives min(1500, 1120) = 1120.
int clampInto(int pos, int length, int first, int room)
{
    // At the start of the room when it is too small.
    return std::max(first, std::min(pos, first + room - length));
}

} // namespace

QPoint OnScreenFramePosition(const QList<QRect> &available, const QPoint &framePos, const QSize &frameSize,
                             int captionHeight)
{
    if (available.isEmpty())
        return framePos;
    // The title bar is at least 1 by 1, so even a zero-size frame leaves something to test.
    const QRect titleBar(framePos, QSize(std::max(1, frameSize.width()), std::max(1, captionHeight)));
    QList<QRect> uncovered{titleBar};
    for (const QRect &screen : available)
        uncovered = cutOut(uncovered, screen);
    if (uncovered.isEmpty())
        return framePos;

    const QRect frame(framePos, frameSize);
    const QRect *best = &available.first();
    for (const QRect &screen : available) {
        const qint64 shared = area(screen.intersected(frame));
        const qint64 bestShared = area(best->intersected(frame));
        // Equal shared areas keep the earlier screen, unless both share nothing; then the smaller
        // squared gap wins.
        if (shared > bestShared || (shared == bestShared && shared == 0 && gap(screen, frame) < gap(*best, frame)))
            best = &screen;
    }
    return {clampInto(framePos.x(), frameSize.width(), best->left(), best->width()),
            clampInto(framePos.y(), frameSize.height(), best->top(), best->height())};
}

} // namespace vigilo
