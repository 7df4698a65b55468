#include "widgets/WindowFrame.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QStyle>
#include <QWidget>

#include <functional>

namespace vigilo {

namespace frame {

QMargins marginsOf(const QWidget *window)
{
    if (!window || !window->isVisible())
        return {};
    const QRect f = window->frameGeometry();
    const QRect c = window->geometry();
    return {c.left() - f.left(), c.top() - f.top(), f.right() - c.right(), f.bottom() - c.bottom()};
}

QRect around(const QRect &client, const QMargins &margins)
{
    return client.marginsAdded(margins);
}

QRect clientFor(const QPoint &framePos, const QSize &clientSize, const QMargins &margins)
{
    return {framePos + QPoint(margins.left(), margins.top()), clientSize};
}

QPoint centredOn(const QRect &anchorFrame, const QSize &frameSize)
{
    return {anchorFrame.left() + (anchorFrame.width() - frameSize.width()) / 2,
            anchorFrame.top() + (anchorFrame.height() - frameSize.height()) / 2};
}

QPoint below(const QRect &anchorFrame)
{
    return {anchorFrame.left(), anchorFrame.top() + anchorFrame.height()};
}

QPoint rightOf(const QRect &anchorFrame)
{
    return {anchorFrame.left() + anchorFrame.width(), anchorFrame.top()};
}

QPoint insideTitleBar(const QRect &anchorFrame, int captionHeight)
{
    return anchorFrame.topLeft() + QPoint(captionHeight, captionHeight);
}

int captionHeight(const QWidget *window)
{
    const int top = marginsOf(window).top();
    if (top > 0)
        return top;
    return (window ? window->style() : QApplication::style())->pixelMetric(QStyle::PM_TitleBarHeight);
}

QMargins expectedMargins(const QWidget *window, const QWidget *like)
{
    const QMargins own = marginsOf(window);
    return own.isNull() ? marginsOf(like) : own;
}

} // namespace frame

namespace {

// Puts the frame where it belongs once the window manager has framed the
// window, then leaves it to the teacher.
class FrameKeeper : public QObject {
public:
    static constexpr const char *kName = "frameKeeper";

    // target: where the frame belongs, asked again once the frame is known.
    FrameKeeper(QWidget *window, std::function<QPoint()> target)
        : QObject(window), m_window(window), m_target(std::move(target))
    {
        setObjectName(QLatin1String(kName));
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_window && (event->type() == QEvent::Move || event->type() == QEvent::Paint)
            && !frame::marginsOf(m_window).isNull()) {
            const QPoint framePos = m_target();
            if (m_window->frameGeometry().topLeft() != framePos)
                m_window->move(framePos); // a framed window's move() places its frame
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWidget> m_window;
    std::function<QPoint()> m_target;
};

} // namespace

// Places the frame where target() says, with the margins expected now, and
// asks target() again once the window manager has framed the window.
static void placeFrameBy(QWidget *window, const std::function<QPoint()> &target, const QWidget *like)
{
    const QMargins margins = frame::expectedMargins(window, like);
    window->setGeometry(frame::clientFor(target(), window->size(), margins));
    // Only the latest place counts.
    delete window->findChild<QObject *>(QLatin1String(FrameKeeper::kName), Qt::FindDirectChildrenOnly);
    if (!window->isVisible() || frame::marginsOf(window).isNull())
        new FrameKeeper(window, target);
}

void placeFrame(QWidget *window, const QPoint &framePos, const QWidget *like)
{
    placeFrameBy(window, [framePos] { return framePos; }, like);
}

void centreFrameOn(QWidget *window, const QWidget *anchor)
{
    // The frame's size is known for certain only once it is framed.
    const QPointer<const QWidget> anchorWindow(anchor);
    placeFrameBy(
        window,
        [window, anchorWindow] {
            const QMargins margins = frame::expectedMargins(window, anchorWindow);
            const QSize frameSize = frame::around(QRect(QPoint(), window->size()), margins).size();
            return anchorWindow ? frame::centredOn(anchorWindow->frameGeometry(), frameSize) : window->pos();
        },
        anchor);
}

void useDialogButtons(QWidget *dialog)
{
    const bool shown = dialog->isVisible();
    dialog->setWindowFlags((dialog->windowFlags() & ~(Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint))
                           | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    if (shown)
        dialog->show();
}

} // namespace vigilo
