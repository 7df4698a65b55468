#pragma once

#include <span>

namespace vigilo::PrebuiltTiles {

// A tool-bar tile drawn at build time, as PNG bytes: drawing the kanji at
// start-up cost about a tenth of the start.
struct Image {
    const char *name;
    int size;
    bool disabled;
    const unsigned char *png;
    unsigned length;
};

// Empty where the build could not run its painter (a cross build).
std::span<const Image> images();

} // namespace vigilo::PrebuiltTiles
