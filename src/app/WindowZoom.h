#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QRect>
#include <QTimer>

class QWidget;

namespace vigilo {

// Maximising the main window, whoever asks (the title bar's button, a double
// click on the title, the window manager): the window is not left to the
// window manager, which treats a window of fixed width each in its own way,
// but placed by MaximisedClientGeometry. It then stays a normal window, so a
// second request (the same button) puts it back where it stood before.
class WindowZoom : public QObject {
    Q_OBJECT
public:
    explicit WindowZoom(QWidget &window);

    bool isZoomed() const { return m_zoomed; }
    // Where the window stood before it was maximised.
    QRect restoreGeometry() const { return m_normal; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void zoomOrRestore();
    void place(const QRect &clientGeometry);
    void settle();

    QWidget &m_window;
    bool m_zoomed = false;
    QRect m_normal;    // last place the window settled in, not maximised
    QRect m_expected;  // where this class put it last
    // A move or resize counts once it has stood a moment: the window
    // manager's own maximised geometry may come just before its state.
    QTimer m_settle;
    // Right after placing, a window manager may still answer the state
    // change with a geometry of its own; it is put right again.
    QDeadlineTimer m_holdPlace;
};

} // namespace vigilo
