#pragma once

#include "store/model/SchoolYearDocument.h"

#include <array>

class QLabel;

namespace vigilo {

class GridWidget;

// The three labels above the main grid show the day captions of the current
// page. They live in a strip whose x = 0 is the grid's left edge.

// Sets the captions of the page and centres each label over its day's period
// columns, as read from the page's row 0.
void PlaceDayLabels(const Page &page, const GridWidget &mainGrid, const std::array<QLabel *, kDays> &dayLabels);

// Where the labels stand while the exam days are being entered: each day
// after the periods of the days before it (see InterimLabelLefts).
void PlaceDayLabelsWhileDating(const GridWidget &mainGrid, const std::array<QLabel *, kDays> &dayLabels,
                               const std::array<int, kDays> &periods);

} // namespace vigilo
