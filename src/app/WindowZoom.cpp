#include "app/WindowZoom.h"

#include "store/geometry/MaximisedPlacement.h"
#include "widgets/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QWindowStateChangeEvent>

namespace vigilo {

namespace {

// Before the answer to the program's own request, a window manager reports
// its maximised geometry and the one it restores, each as a resize and a
// move; past a few more the window manager has put the window elsewhere of
// its own will, and it stays there.
constexpr int kMaxCorrections = 8;

QMargins frameMargins(const QWidget &w)
{
    const QRect outer = w.frameGeometry();
    const QRect inner = w.geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Where and how high: the width is the grid's to set (the scroll bar comes
// and goes with the height).
bool samePlace(const QRect &a, const QRect &b)
{
    return a.topLeft() == b.topLeft() && a.height() == b.height();
}

} // namespace

WindowZoom::WindowZoom(QWidget &window) : QObject(&window), m_window(window)
{
    window.installEventFilter(this);
    watchWindowSystem();
}

// The window's QWindow carries the window system's reports as they came;
// the widget's own geometry may already be that of a later request.
void WindowZoom::watchWindowSystem()
{
    QWindow *handle = m_window.windowHandle();
    if (!handle || handle == m_handle)
        return;
    m_handle = handle;
    m_reported = handle->geometry();
    handle->installEventFilter(this);
}

bool WindowZoom::isZoomed() const
{
    return m_zoomed.isValid() && samePlace(m_window.geometry(), m_zoomed);
}

bool WindowZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (m_handle && watched == m_handle)
        return reported(event);
    if (watched != &m_window)
        return false;
    switch (event->type()) {
    case QEvent::WinIdChange:
    case QEvent::Show:
        watchWindowSystem();
        break;
    case QEvent::WindowStateChange:
        if ((m_window.windowState() & Qt::WindowMaximized)
            && !(static_cast<QWindowStateChangeEvent *>(event)->oldState() & Qt::WindowMaximized)) {
            // The place and the frame as they were before the window
            // manager's answer: Qt keeps the normal geometry (on Windows it
            // asks the system), and the frame from the last geometry the
            // window system reported, which was still that of a normal window.
            const QRect normal = m_window.normalGeometry();
            answerMaximise(normal.isValid() ? normal : m_window.geometry(), frameMargins(m_window));
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        return keepPlace(event);
    default:
        break;
    }
    return false;
}

void WindowZoom::answerMaximise(const QRect &before, const QMargins &frame)
{
    watchWindowSystem();
    if (m_placing.isValid()) {
        // Still on the way to the last place: this is the window system
        // confirming a maximised state the program already left (when the
        // program itself asked for it), not a new request.
    } else if (m_zoomed.isValid() && samePlace(before, m_zoomed)) {
        m_placing = m_normal;
        m_otherHeight = m_zoomed.height();
        m_zoomed = QRect();
    } else if (const QScreen *screen = m_window.screen()) {
        m_normal = before;
        m_zoomed = MaximisedClientGeometry(screen->availableGeometry(), frame, before, m_window.maximumHeight());
        m_placing = m_zoomed;
        m_otherHeight = before.height();
    }
    m_corrections = 0;
    // First out of the maximised state, which the window manager answers by
    // putting the window back where it stood; then the place, which it
    // carries out after that.
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    if (m_placing.isValid())
        m_window.setGeometry(m_placing);
}

// A report of the window system, on the window's QWindow: a resize, then a
// move, each only when that part changed.
bool WindowZoom::reported(const QEvent *event)
{
    if (event->type() == QEvent::Resize)
        m_reported.setSize(static_cast<const QResizeEvent *>(event)->size());
    else if (event->type() == QEvent::Move)
        m_reported.moveTopLeft(static_cast<const QMoveEvent *>(event)->pos());
    else
        return false;
    if (m_placing.isValid() && samePlace(m_reported, m_placing)) {
        m_placed = m_placing;
        m_lateAnswers = kMaxCorrections;
        m_placing = QRect(); // there
    }
    return false;
}

// The same report as it reaches the widget. While the window system still
// reports earlier answers, the place is asked for again before the window
// acts on them; the window has had the events of that place instead.
bool WindowZoom::keepPlace(const QEvent *event)
{
    if (event->spontaneous() && !m_placing.isValid() && m_lateAnswers > 0 && !m_correcting
        && event->type() == QEvent::Resize) {
        const int height = static_cast<const QResizeEvent *>(event)->size().height();
        if (height == m_otherHeight && height != m_placed.height()) {
            --m_lateAnswers;
            m_correcting = true;
            m_window.setGeometry(m_placed);
            m_correcting = false;
            return true;
        }
        if (height != m_placed.height())
            m_lateAnswers = 0; // the teacher's own
    }
    if (!event->spontaneous() || !m_placing.isValid() || m_correcting
        || (m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
        return false;
    if (++m_corrections > kMaxCorrections) {
        m_placing = QRect();
        return false;
    }
    m_correcting = true;
    m_window.setGeometry(m_placing);
    m_correcting = false;
    return true;
}

} // namespace vigilo

namespace vigilo {

void KeepTitleBarOnScreen(QWidget &window)
{
    QList<QRect> available;
    for (const QScreen *screen : QGuiApplication::screens())
        available << screen->availableGeometry();
    const int caption = frame::captionHeight(&window);
    const QPoint kept = window.pos();
    const QPoint onScreen = OnScreenFramePosition(available, kept, window.size() + QSize(0, caption), caption);
    if (onScreen != kept)
        window.move(onScreen);
}

} // namespace vigilo
