/*
 * Keeps a fixed table of tool-bar tiles, each a name, one glyph and a colour, and draws any of
 * them as a square pixmap. byName finds a tile by its ASCII name, all hands out the whole table in
 * order, and paint renders a tile at any size, in grey when disabled.
 */
#include "widgets/IconTiles.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cstring>
#include <stdexcept>

namespace vigilo::IconTiles {

namespace {

constexpr Tile kTiles[] = {
    {"program", u'監', qRgb(0x1f, 0x3a, 0x80)},
    {"exit", u'終', qRgb(0xb0, 0x30, 0x30)},
    {"settings", u'設', qRgb(0x50, 0x60, 0x70)},
    {"save", u'保', qRgb(0x1f, 0x6f, 0x4f)},
    {"add-page", u'追', qRgb(0x2e, 0x7d, 0x32)},
    {"delete-page", u'削', qRgb(0xc6, 0x5a, 0x11)},
    {"page-name", u'名', qRgb(0x2e, 0x6d, 0xa4)},
    {"dates", u'日', qRgb(0x6a, 0x3d, 0x9a)},
    {"subjects", u'科', qRgb(0x00, 0x83, 0x8f)},
    {"timetable", u'割', qRgb(0x5d, 0x40, 0x37)},
    {"delete-name", u'消', qRgb(0xc6, 0x5a, 0x11)},
    {"pick-name", u'師', qRgb(0x2e, 0x6d, 0xa4)},
    {"coverage-check", u'検', qRgb(0xb7, 0x79, 0x00)},
    {"duty-counts", u'回', qRgb(0x37, 0x47, 0x4f)},
    {"duty-slips", u'個', qRgb(0x1f, 0x5f, 0x80)},
    {"export-csv", u'表', qRgb(0x1f, 0x6f, 0x4f)},
    {"undo", u'戻', qRgb(0x45, 0x5a, 0x64)},
    {"redo", u'進', qRgb(0x45, 0x5a, 0x64)},
    {"auto-fill", u'配', qRgb(0x00, 0x79, 0x6b)},
    {"patrol-list", u'巡', qRgb(0x55, 0x6b, 0x2f)},
};

} // namespace

std::span<const Tile> all() { return kTiles; }

const Tile &byName(const char *name)
{
    // A linear strcmp scan: the first tile whose name matches is returned.
    for (const Tile &t : kTiles)
        if (std::strcmp(t.name, name) == 0)
            return t;
    // An unknown name is a programming error, so it throws and the message carries the name.
    throw std::logic_error(std::string("no icon tile named ") + name);
}

QPixmap paint(const Tile &tile, int size, bool disabled)
{
    QPixmap pm(size, size);
    // Clears the pixmap so that the corners outside the rounded tile stay transparent.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor fill = disabled ? QColor(0xb0, 0xb0, 0xb0) : QColor(tile.colour);
    p.setPen(QPen(fill.darker(130), 1));
    p.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel border inside the pixmap, and the corner radius is a
    // fifth of the size: 6.4 for a 32-pixel tile.
    p.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont f(QStringLiteral("ＭＳ ゴシック"));
    // Integer arithmetic gives a glyph three quarters of the tile: 16 gives 12 pixels, 24 gives
    // 18.
    f.setPixelSize(size * 3 / 4);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString(QChar(tile.glyph)));
    return pm;
}

} // namespace vigilo::IconTiles
