#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

class QObject;
class QWidget;

namespace vigilo {

// Dialogs are placed by their window frames, title bar included, as a
// teacher sees them. Qt's move() means the frame only once the window
// manager has framed the window; before that (and for a dialog created but
// not yet shown) it places the client area, so a dialog stood one title bar
// too high. The arithmetic is kept apart from the widgets so that it can be
// checked with real frame margins, which the offscreen platform never has.
namespace frame {

// Title bar and borders of a shown top-level window; zero when the window
// has no frame (yet, or on a platform without one).
QMargins marginsOf(const QWidget *window);

// The frame around a client rectangle, and the client rectangle whose frame
// has its top-left corner at framePos.
QRect around(const QRect &client, const QMargins &margins);
QRect clientFor(const QPoint &framePos, const QSize &clientSize, const QMargins &margins);

// Frame positions relative to another window's frame.
QPoint centredOn(const QRect &anchorFrame, const QSize &frameSize);
QPoint below(const QRect &anchorFrame);        // left edges in line, just under it
QPoint rightOf(const QRect &anchorFrame);      // top edges in line, just beside it
QPoint insideTitleBar(const QRect &anchorFrame, int captionHeight); // one caption down and right

// The caption height of a framed window: its top frame margin, or the
// style's title bar height where the window has no frame of its own.
int captionHeight(const QWidget *window);

// The margins a window will have: its own once framed, else those of
// 'like', a framed window of the program under the same window manager.
QMargins expectedMargins(const QWidget *window, const QWidget *like);

} // namespace frame

// Moves a top-level window so that its frame's top-left corner lands on
// framePos, and puts it right once the window manager has framed it if its
// frame turned out different from the one expected.
void placeFrame(QWidget *window, const QPoint &framePos, const QWidget *like);

// Centres the window's frame on the anchor window's frame.
void centreFrameOn(QWidget *window, const QWidget *anchor);

// Keeps every top-level window the program shows wholly on the available
// area of its screen (without the task bar): a window larger than that area
// is made smaller, a dialog whose content then no longer fits scrolls it
// with its buttons kept below, and a window that would stand partly off the
// screen is moved the least way onto it. Installed once on the application:
// it watches every window as it is shown.
void keepWindowsOnScreen(QObject *application);

// The same for one window now, for a window that has changed its size while
// shown.
void fitOnScreen(QWidget *window);

// Dialog decorations: a title and a close button, never minimise or
// maximise, which mean nothing for a dialog.
void useDialogButtons(QWidget *dialog);

} // namespace vigilo
