#pragma once

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class QWindow;

namespace vigilo {

// Maximising the main window, whoever asks (the title bar's button, a double
// click on the title, a task bar or wmctrl through the window manager): the
// window is not left maximised by the window manager, which would put it at
// the screen's left edge, but placed by MaximisedClientGeometry. It then is a
// normal window again, so the same request a second time puts it back where
// it stood before.
//
// Nothing here waits for time to pass; the window system's reports decide.
// The maximised state is answered the moment Qt reports it, before the
// window manager's maximised geometry reaches the window (on X11 the state
// comes first; a resize of the window while it is maximised would otherwise
// drop the state in Qt alone): the window leaves that state, which the
// window manager answers by putting it back where it stood, and asks for its
// place, which the window manager carries out after that. Until the window
// system reports the window at that place, any other geometry it reports is
// one of those earlier answers; the place is asked for again at once, before
// the window acts on it (the main window sets its width by its height, and a
// resize carries the position Qt last heard of), so that the window
// manager's last word is the program's place.
class WindowZoom : public QObject {
    Q_OBJECT
public:
    explicit WindowZoom(QWidget &window);

    // The window stands where the last maximise request put it.
    bool isZoomed() const;
    // Where the window stood before that.
    QRect restoreGeometry() const { return m_normal; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchWindowSystem();
    void answerMaximise(const QRect &before, const QMargins &frame);
    void place(const QRect &clientGeometry);
    bool reported(const QEvent *event);
    bool keepPlace(const QEvent *event);

    QWidget &m_window;
    QPointer<QWindow> m_handle;
    QRect m_normal;   // where it stood before the last zoom
    QRect m_zoomed;   // where the last zoom put it
    QRect m_reported; // the geometry the window system last reported
    QRect m_placing;  // the place asked for, until the window system reports it
    // After a place was reported, a late report of the other state's height
    // (the window manager's answer to an earlier request) is not the
    // teacher's: the place is asked for again, a few times at most.
    QRect m_placed;
    int m_otherHeight = 0;
    int m_lateAnswers = 0;
    int m_corrections = 0;
    bool m_correcting = false;
};

} // namespace vigilo

namespace vigilo {

// Moves a window placed at a kept frame position, not yet shown, back onto
// the screens when its title bar would not be on them (a place kept on a
// larger screen or another computer): see OnScreenFramePosition. Its frame
// is not known before it is shown; the style's title bar stands for it.
void KeepTitleBarOnScreen(QWidget &window);

} // namespace vigilo
