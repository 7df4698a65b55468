// A cross build cannot run the painter on the build machine: the tiles are
// then drawn when first shown.
#include "app/PrebuiltTiles.h"

namespace vigilo::PrebuiltTiles {

std::span<const Image> images() { return {}; }

} // namespace vigilo::PrebuiltTiles
