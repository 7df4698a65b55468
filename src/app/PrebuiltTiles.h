#pragma once

#include <span>

namespace vigilo::PrebuiltTiles {

// A tool-bar tile drawn at build time: drawing the kanji at start-up cost
// about a tenth of the start. Small tiles are raw premultiplied ARGB32 rows,
// the larger ones PNG bytes.
struct Image {
    const char *name;
    int size;
    bool disabled;
    bool raw;
    const unsigned char *bytes;
    unsigned length;
};

// Empty where the build could not run its painter (a cross build).
std::span<const Image> images();

} // namespace vigilo::PrebuiltTiles
