#include "app/AppIcons.h"

#include <QFont>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace vigilo::AppIcons {

namespace {

constexpr int kOfferedSizes[] = {16, 24, 32, 48};

QPixmap tile(const QString &glyph, const QColor &colour, int size, bool disabled)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = disabled ? QColor(0xb0, 0xb0, 0xb0) : colour;
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    f.setPixelSize(size * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return pm;
}

// Draws a tile only when a size is first asked for: the tool bar shows one
// size, and drawing all of them at start cost a tenth of the start-up.
class TileEngine : public QIconEngine {
public:
    TileEngine(const QString &glyph, const QColor &colour) : m_glyph(glyph), m_colour(colour) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        const int side = qMax(1, qMin(size.width(), size.height()));
        const bool disabled = mode == QIcon::Disabled;
        const int key = side * 2 + (disabled ? 1 : 0);
        auto it = m_tiles.constFind(key);
        if (it == m_tiles.constEnd())
            it = m_tiles.insert(key, tile(m_glyph, m_colour, side, disabled));
        return *it;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int s : kOfferedSizes)
            sizes << QSize(s, s);
        return sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    QString key() const override { return QStringLiteral("vigilo-tile"); }
    QIconEngine *clone() const override { return new TileEngine(*this); }

private:
    QString m_glyph;
    QColor m_colour;
    QHash<int, QPixmap> m_tiles;
};

QIcon make(const QString &glyph, const QColor &colour)
{
    return QIcon(new TileEngine(glyph, colour));
}

const QColor kProgramColour(0x1f, 0x3a, 0x80);

} // namespace

QIcon program() { return make(QStringLiteral("監"), kProgramColour); }
QPixmap programPixmap(int size) { return tile(QStringLiteral("監"), kProgramColour, size, false); }
QIcon exit() { return make(QStringLiteral("終"), QColor(0xb0, 0x30, 0x30)); }
QIcon settings() { return make(QStringLiteral("設"), QColor(0x50, 0x60, 0x70)); }
QIcon save() { return make(QStringLiteral("保"), QColor(0x1f, 0x6f, 0x4f)); }
QIcon addPage() { return make(QStringLiteral("追"), QColor(0x2e, 0x7d, 0x32)); }
QIcon deletePage() { return make(QStringLiteral("削"), QColor(0xc6, 0x5a, 0x11)); }
QIcon pageName() { return make(QStringLiteral("名"), QColor(0x2e, 0x6d, 0xa4)); }
QIcon dates() { return make(QStringLiteral("日"), QColor(0x6a, 0x3d, 0x9a)); }
QIcon subjects() { return make(QStringLiteral("科"), QColor(0x00, 0x83, 0x8f)); }
QIcon timetable() { return make(QStringLiteral("割"), QColor(0x5d, 0x40, 0x37)); }
QIcon sheets() { return make(QStringLiteral("監"), QColor(0x1f, 0x3a, 0x80)); }
QIcon deleteName() { return make(QStringLiteral("消"), QColor(0xc6, 0x5a, 0x11)); }
QIcon pickName() { return make(QStringLiteral("師"), QColor(0x2e, 0x6d, 0xa4)); }
QIcon coverageCheck() { return make(QStringLiteral("検"), QColor(0xb7, 0x79, 0x00)); }
QIcon dutyCounts() { return make(QStringLiteral("回"), QColor(0x37, 0x47, 0x4f)); }
QIcon dutySlips() { return make(QStringLiteral("個"), QColor(0x1f, 0x5f, 0x80)); }
QIcon exportCsv() { return make(QStringLiteral("表"), QColor(0x1f, 0x6f, 0x4f)); }
QIcon undo() { return make(QStringLiteral("戻"), QColor(0x45, 0x5a, 0x64)); }
QIcon redo() { return make(QStringLiteral("進"), QColor(0x45, 0x5a, 0x64)); }
QIcon autoFill() { return make(QStringLiteral("配"), QColor(0x00, 0x79, 0x6b)); }

} // namespace vigilo::AppIcons
