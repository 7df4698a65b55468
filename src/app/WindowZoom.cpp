#include "app/WindowZoom.h"

#include "store/MaximisedPlacement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

namespace vigilo {

namespace {

constexpr int kSettleMs = 250;
constexpr int kHoldPlaceMs = 800;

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
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowZoom::settle);
    m_normal = window.geometry();
    window.installEventFilter(this);
}

bool WindowZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (m_window.windowState() & Qt::WindowMaximized) {
            // After the state change has run its course in Qt.
            QMetaObject::invokeMethod(this, &WindowZoom::zoomOrRestore, Qt::QueuedConnection);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        if (!(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)))
            m_settle.start();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void WindowZoom::zoomOrRestore()
{
    if (!(m_window.windowState() & Qt::WindowMaximized))
        return;
    m_settle.stop();
    m_window.setWindowState(m_window.windowState() & ~Qt::WindowMaximized);
    if (m_zoomed) {
        m_zoomed = false;
        place(m_normal);
        return;
    }
    const QScreen *screen = m_window.screen();
    if (!screen)
        return;
    m_zoomed = true;
    place(MaximisedClientGeometry(screen->availableGeometry(), frameMargins(m_window), m_normal,
                                  m_window.maximumHeight()));
}

void WindowZoom::place(const QRect &clientGeometry)
{
    m_expected = clientGeometry;
    m_holdPlace.setRemainingTime(kHoldPlaceMs);
    m_window.setGeometry(clientGeometry);
}

void WindowZoom::settle()
{
    const QRect now = m_window.geometry();
    if (samePlace(now, m_expected))
        return;
    if (!m_holdPlace.hasExpired()) {
        m_window.setGeometry(QRect(m_expected.topLeft(), QSize(now.width(), m_expected.height())));
        return;
    }
    // Moved or resized by the teacher: that is the new normal place.
    m_zoomed = false;
    m_normal = now;
    m_expected = now;
}

} // namespace vigilo
