#pragma once

namespace vigilo {

// Screen readers see a GridWidget as a table of cells (fixed rows as column
// headers, fixed columns as row headers). Installed once, by the first grid.
void installGridAccessibility();

} // namespace vigilo
