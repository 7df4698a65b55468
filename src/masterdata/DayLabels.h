#pragma once

#include "store/Model.h"

#include <array>

class QLabel;

namespace vigilo {

class GridWidget;

// Shows the day captions of the current page in the three labels above the
// main grid and centres each over its day's period columns, as read from
// row 0 of the grid. The labels live in a strip whose x = 0 is the grid's
// left edge.
void PlaceDayLabels(const Model &m, const GridWidget &mainGrid, const std::array<QLabel *, 3> &dayLabels);

} // namespace vigilo
