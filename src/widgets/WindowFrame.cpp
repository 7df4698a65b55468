#include "widgets/WindowFrame.h"

#include "store/geometry/ScreenFit.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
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

namespace {

// A framed window of the program, whose frame an unframed one will get.
const QWidget *framedWindow()
{
    for (const QWidget *w : QApplication::topLevelWidgets()) {
        if (!frame::marginsOf(w).isNull())
            return w;
    }
    return nullptr;
}

// The screen a window belongs to: the one under its centre, else its own.
QScreen *screenOf(const QWidget *window)
{
    if (QScreen *under = QGuiApplication::screenAt(window->frameGeometry().center()))
        return under;
    return window->screen();
}

QRect availableFor(const QWidget *window)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->availableGeometry() : QRect();
}

// Where a frame of the window's size may stand at framePos on its screen.
QPoint fittedFramePos(const QWidget *window, const QPoint &framePos, const QMargins &margins)
{
    const QRect frameRect(framePos, frame::around(QRect(QPoint(), window->size()), margins).size());
    return FitFrameOnScreen(availableFor(window), frameRect).topLeft();
}

// The row of buttons at the foot of a dialog's layout: a button box, or a
// layout of push buttons (OK, キャンセル) laid out by hand.
bool isButtonRow(QLayoutItem *item)
{
    if (qobject_cast<QDialogButtonBox *>(item->widget()))
        return true;
    const QLayout *row = item->layout();
    if (!row)
        return false;
    for (int i = 0; i < row->count(); ++i) {
        if (qobject_cast<QPushButton *>(row->itemAt(i)->widget()))
            return true;
    }
    return false;
}

// Moves the dialog's content into a scroll area, its row of buttons (when
// its layout ends with one) kept below it, always in sight.
void scrollContent(QWidget *window)
{
    QLayout *inner = window->layout();
    if (!inner || window->property("vigiloScrolls").toBool())
        return;
    window->setProperty("vigiloScrolls", true);
    QLayoutItem *buttons = nullptr;
    for (int i = inner->count() - 1; i >= 0 && !buttons; --i) {
        QLayoutItem *item = inner->itemAt(i);
        if (item->spacerItem())
            continue;
        if (isButtonRow(item))
            buttons = inner->takeAt(i);
        break;
    }
    const QMargins margins = inner->contentsMargins();
    auto *content = new QWidget;
    content->setLayout(inner); // takes the layout and its widgets off the window
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("windowScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setWidget(content);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, buttons ? margins.bottom() : 0);
    outer->addWidget(scroll, 1);
    if (buttons) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(margins.left(), 0, margins.right(), 0);
        if (QWidget *box = buttons->widget()) {
            row->addWidget(box);
            delete buttons;
        } else {
            row->addLayout(buttons->layout());
        }
        outer->addLayout(row);
    }
}

bool isPlainWindow(const QWidget *w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet)
           && !(w->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
}

class ScreenKeeper : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (isPlainWindow(w)) {
                fitOnScreen(w);
                // The platform may still place a new window of its own
                // accord (Windows centres a window on its owner, Wine and
                // X11 window managers place it once framed): the place it
                // got is checked again once the system has given it.
                const QPointer<QWidget> shown(w);
                for (int delay : {0, 250}) {
                    QTimer::singleShot(delay, w, [shown] {
                        if (shown && shown->isVisible())
                            fitOnScreen(shown);
                    });
                }
            }
        }
        return false;
    }
};

} // namespace

void fitOnScreen(QWidget *window)
{
    const QRect available = availableFor(window);
    if (available.isEmpty() || !isPlainWindow(window))
        return;
    const QMargins margins = frame::expectedMargins(window, framedWindow());
    const QSize room = available.size().shrunkBy(margins);
    QSize size = window->size();
    if (size.height() > room.height() || size.width() > room.width()) {
        const QSize needed = window->layout() ? window->layout()->totalMinimumSize() : window->minimumSize();
        if (qobject_cast<QDialog *>(window)
            && (needed.height() > room.height() || needed.width() > room.width()))
            scrollContent(window);
        window->setMinimumSize(window->minimumSize().boundedTo(room));
        if (window->layout())
            window->layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        size = size.boundedTo(room);
        window->resize(size);
    }
    const QPoint framePos = window->geometry().topLeft() - QPoint(margins.left(), margins.top());
    const QPoint fitted = fittedFramePos(window, framePos, margins);
    if (fitted != framePos)
        window->setGeometry(frame::clientFor(fitted, window->size(), margins));
}

void keepWindowsOnScreen(QObject *application)
{
    application->installEventFilter(new ScreenKeeper(application));
}

// Places the frame where target() says (kept on the screen), with the
// margins expected now, and asks target() again once the window manager
// has framed the window.
static void placeFrameBy(QWidget *window, const std::function<QPoint()> &wanted, const QWidget *like)
{
    const QPointer<const QWidget> likeWindow(like);
    const auto target = [window, wanted, likeWindow] {
        return fittedFramePos(window, wanted(), frame::expectedMargins(window, likeWindow));
    };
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
