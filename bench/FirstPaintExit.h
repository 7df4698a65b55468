#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>

namespace vigilo::bench {

// Ends the process as soon as a window accepted by isMain has been painted
// and flushed, so that a start-up measured from outside stops at the first
// picture and not at the teardown. Installed before the window exists,
// because showing it may already paint.
class FirstPaintExit : public QObject {
public:
    explicit FirstPaintExit(std::function<bool(QWidget *)> isMain) : m_isMain(std::move(isMain))
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_armed && event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *w = static_cast<QWidget *>(watched);
            if (m_isMain(w->window())) {
                m_armed = true;
                // The rest of the window paints and flushes in the same pass;
                // a zero timer runs after it.
                QTimer::singleShot(0, [] { std::_Exit(0); });
            }
        }
        return false;
    }

private:
    std::function<bool(QWidget *)> m_isMain;
    bool m_armed = false;
};

} // namespace vigilo::bench
