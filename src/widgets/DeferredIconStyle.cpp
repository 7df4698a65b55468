#include "widgets/DeferredIconStyle.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>
#include <QWidget>

#include <functional>
#include <optional>

namespace vigilo {

namespace {

// Asks for the real icon the first time anything about it is wanted.
class DeferredIconEngine : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("vigilo-deferred"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    QIcon &icon()
    {
        if (m_make) {
            m_icon = m_make();
            m_make = nullptr;
        }
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

} // namespace

DeferredIconStyle::DeferredIconStyle(const QString &baseKey) : QProxyStyle(baseKey) {}

QIcon DeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    // An option lives only for this call. The tool bar's overflow button
    // and the line edits' clear button ask with one, of which their icons
    // read only the direction: a copy of the plain option goes with them. Any
    // other icon asked with an option is read at once.
    std::optional<QStyleOption> kept;
    if (option) {
        if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton
            && icon != SP_LineEditClearButton)
            return QProxyStyle::standardIcon(icon, option, widget);
        kept = QStyleOption(*option);
    }
    const QPointer<QStyle> base(baseStyle());
    const QPointer<const QWidget> asker(widget);
    return QIcon(new DeferredIconEngine([base, asker, icon, kept]() {
        return base ? base->standardIcon(icon, kept ? &*kept : nullptr, asker.data()) : QIcon();
    }));
}

} // namespace vigilo
