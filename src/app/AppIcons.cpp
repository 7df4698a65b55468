/*
 * Each public function wraps a named tile in a TileEngine, which the QIcon takes over. For each
 * size and state asked for, the engine first looks for a matching prebuilt image, stored as PNG or
 * as raw premultiplied ARGB pixels. If none is found it paints the tile with IconTiles, and it
 * caches the result by side and disabled flag. The engine keeps only a reference to the tile from
 * IconTiles::byName, so that tile must outlive every icon.
 */
#include "app/AppIcons.h"

#include "app/PrebuiltTiles.h"
#include "widgets/IconTiles.h"

#include <QHash>
#include <QIconEngine>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace vigilo::AppIcons {

namespace {

// Needs an exact match of name, size and disabled flag. It returns a null pixmap when nothing
// matches, when PNG decoding fails or when a raw image has the wrong length, so the caller falls
// back to painting.
QPixmap prebuilt(const char *name, int size, bool disabled)
{
    QPixmap pm;
    for (const PrebuiltTiles::Image &image : PrebuiltTiles::images())
        if (image.size == size && image.disabled == disabled && std::strcmp(image.name, name) == 0) {
            // A raw image must hold four bytes per pixel: a 16-pixel tile needs 16*16*4 = 1024
            // bytes, or it is skipped.
            if (!image.raw)
                pm.loadFromData(image.bytes, image.length, "PNG");
            else if (image.length == unsigned(size * size * 4))
                pm = QPixmap::fromImage(
                    QImage(image.bytes, size, size, size * 4, QImage::Format_ARGB32_Premultiplied));
            break;
        }
    return pm;
}

// Hands out a tile per size and state: the build's own image where there is
// one, else one drawn when first asked for.
class TileEngine : public QIconEngine {
public:
    explicit TileEngine(const IconTiles::Tile &tile) : m_tile(tile) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        // A non-square request uses its shorter side, and a zero or negative size still gives one
        // pixel.
        const int side = qMax(1, qMin(size.width(), size.height()));
        const bool disabled = mode == QIcon::Disabled;
        // Two cache slots per side: side 24 is key 48 when normal and key 49 when disabled. Active
        // and selected modes share the normal slot, and the state is ignored.
        const int key = side * 2 + (disabled ? 1 : 0);
        auto it = m_tiles.constFind(key);
        if (it == m_tiles.constEnd()) {
            QPixmap pm = prebuilt(m_tile.name, side, disabled);
            if (pm.isNull())
                pm = IconTiles::paint(m_tile, side, disabled);
            // A painted fallback is cached too, so each side and state is built once per engine.
            it = m_tiles.insert(key, pm);
        }
        return *it;
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        // Only the prebuilt sizes are advertised, although pixmap() paints any other size it is
        // asked for.
        for (int s : IconTiles::kPrebuiltSizes)
            sizes << QSize(s, s);
        return sizes;
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }
    QString key() const override { return QStringLiteral("vigilo-tile"); }
    // The copy shares the same tile reference and starts with a copy of the cache.
    QIconEngine *clone() const override { return new TileEngine(*this); }

private:
    const IconTiles::Tile &m_tile;
    QHash<int, QPixmap> m_tiles;
};

QIcon make(const char *name)
{
    return QIcon(new TileEngine(IconTiles::byName(name)));
}

} // namespace

QIcon program() { return make("program"); }
QIcon exit() { return make("exit"); }
QIcon settings() { return make("settings"); }
QIcon save() { return make("save"); }
QIcon addPage() { return make("add-page"); }
QIcon deletePage() { return make("delete-page"); }
QIcon pageName() { return make("page-name"); }
QIcon dates() { return make("dates"); }
QIcon subjects() { return make("subjects"); }
QIcon timetable() { return make("timetable"); }
// The sheets icon reuses the program tile.
QIcon sheets() { return make("program"); }
QIcon deleteName() { return make("delete-name"); }
QIcon pickName() { return make("pick-name"); }
QIcon coverageCheck() { return make("coverage-check"); }
QIcon dutyCounts() { return make("duty-counts"); }
QIcon dutySlips() { return make("duty-slips"); }
QIcon exportCsv() { return make("export-csv"); }
QIcon undo() { return make("undo"); }
QIcon redo() { return make("redo"); }
QIcon autoFill() { return make("auto-fill"); }
QIcon patrolList() { return make("patrol-list"); }

} // namespace vigilo::AppIcons
