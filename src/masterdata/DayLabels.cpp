/*
 * Puts the current page's day captions into the labels, then centres each label between two
 * neighbouring positions of the spans worked out from the main grid's row 0.
 */
#include "masterdata/DayLabels.h"

#include "store/ExamDays.h"
#include "widgets/GridWidget.h"

#include <QLabel>

namespace vigilo {

void PlaceDayLabels(const Model &m, const GridWidget &mainGrid, const std::array<QLabel *, 3> &dayLabels)
{
    for (int i = 0; i < kDays; ++i) {
        dayLabels[i]->setText(m.extra(m.CurrentPage, i));
        // Sized before placing, so the centring uses the width of the new caption.
        dayLabels[i]->adjustSize();
    }
    HeaderRow row0;
    for (int c = 0; c < kCols; ++c)
        row0[c] = mainGrid.text(c, 0);
    const DayLabelSpans spans = DayLabelSpansOf(row0);
    for (int i = 0; i < spans.m; ++i) {
        QLabel *label = dayLabels[i];
        label->move(CentredLabelLeft(spans.pos[i], spans.pos[i + 1], label->width()), label->y());
    }
}

} // namespace vigilo
