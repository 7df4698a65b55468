#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

#include <span>

namespace vigilo::IconTiles {

// One tool-bar icon: a kanji in white on a rounded tile of its colour.
struct Tile {
    const char *name; // ASCII key of the prebuilt images
    char16_t glyph;
    QRgb colour;
};

// Every tile of the program, in a fixed order.
std::span<const Tile> all();
const Tile &byName(const char *name);

// The sizes drawn ahead at build time; other sizes are drawn when asked for.
inline constexpr int kPrebuiltSizes[] = {16, 24, 32, 48};

// Draws a tile; a disabled tile is grey.
QPixmap paint(const Tile &tile, int size, bool disabled);

} // namespace vigilo::IconTiles
