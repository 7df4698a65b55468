#include "editor/DayLabels.h"

#include "store/ExamDays.h"
#include "widgets/GridWidget.h"

#include <QLabel>

namespace vigilo {

void PlaceDayLabels(const Model &m, const GridWidget &mainGrid, const std::array<QLabel *, kDays> &dayLabels)
{
    for (int i = 0; i < kDays; ++i) {
        dayLabels[i]->setText(m.extra(m.CurrentPage, i));
        dayLabels[i]->adjustSize();
    }
    HeaderRow row0;
    for (int c = 0; c < kCols; ++c)
        row0[c] = mainGrid.text(c, kPeriodRow);
    const DayLabelSpans spans = DayLabelSpansOf(row0);
    for (int i = 0; i < spans.count; ++i) {
        QLabel *label = dayLabels[i];
        label->move(CentredLabelLeft(spans.edges[i], spans.edges[i + 1], label->width()), label->y());
    }
}

void PlaceDayLabelsWhileDating(const GridWidget &mainGrid, const std::array<QLabel *, kDays> &dayLabels,
                               const std::array<int, kDays> &periods)
{
    constexpr int kIndent = 10;
    const int line = mainGrid.lineWidth();
    const int frame = (mainGrid.width() - mainGrid.viewport()->width()) / 2;
    const int base = frame + mainGrid.colWidth(kNameCol) + line + kIndent;
    const int pitch = mainGrid.colWidth(kFirstPeriodCol) + line;
    const auto lefts = InterimLabelLefts(base, pitch, periods);
    for (int i = 0; i < kDays; ++i)
        dayLabels[i]->move(lefts[i], dayLabels[i]->y());
}

} // namespace vigilo
