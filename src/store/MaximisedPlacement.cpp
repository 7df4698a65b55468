/*
 * Computes the main window's maximised client rectangle.
 */
#include "store/MaximisedPlacement.h"

#include <algorithm>

namespace vigilo {

QRect MaximisedClientGeometry(const QRect &available, const QMargins &frame, const QRect &client,
                              int maxClientHeight)
{
    const int frameHeight = frame.top() + frame.bottom();
    // With an available height of 1040, a frame of 30 + 8 and a limit of 700, the outer height is
    // 738 and the client is 700 tall, starting at top + 30.
    const int outerHeight = std::min(available.height(), maxClientHeight + frameHeight);
    return QRect(client.left(), available.top() + frame.top(), client.width(), std::max(0, outerHeight - frameHeight));
}

} // namespace vigilo
