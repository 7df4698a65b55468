/*
 * Places the day-caption labels above the main grid. PlaceDayLabels reads the page's period row
 * and measures where the grid draws each period column in the strip's coordinates. FitDayLabels
 * then picks, for each label, a level (full caption, short caption, then smaller fonts) and a left
 * edge. The labels are shown at those levels and moved there. PlaceDayLabelsWhileDating instead
 * steps the labels along by a fixed column pitch.
 */
#include "editor/DayLabels.h"

#include "store/output/DayLabelFit.h"
#include "store/rules/ExamDays.h"
#include "widgets/GridWidget.h"

#include <QFontInfo>
#include <QLabel>

namespace vigilo {

namespace {

// Where the period columns stand in the labels' strip, as the grid draws
// them (each column followed by its grid line).
ColumnEdges gridColumnEdges(const GridWidget &grid, const QWidget &strip)
{
    const QWidget *viewport = grid.viewport();
    // The viewport and the strip are different widgets, so each x goes through global coordinates;
    // viewport x = 0 lies inside the grid's frame.
    const auto stripX = [&](int viewportX) {
        return strip.mapFromGlobal(viewport->mapToGlobal(QPoint(viewportX, 0))).x();
    };
    ColumnEdges edges{};
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        edges[c] = stripX(grid.cellRect(c, 0).left());
    // right() is inclusive, so +1 gives the first pixel past the last column.
    edges[kCols] = stripX(grid.cellRect(kCols - 1, 0).right() + 1);
    return edges;
}

// The caption and font of a label at a level of DayLabelFit.
void showAtLevel(QLabel &label, const QString &caption, int level)
{
    label.setText(level == 0 ? caption : ShortDayCaption(caption));
    if (level < 2) {
        label.setFont(QFont()); // the strip's own
    } else {
        QFont smaller = label.parentWidget()->font();
        // From level 2 on, the strip's pixel size shrinks by level - 1: a 12 px font at level 3
        // becomes 10 px.
        smaller.setPixelSize(QFontInfo(smaller).pixelSize() - (level - 1));
        label.setFont(smaller);
    }
    label.adjustSize();
}

} // namespace

void PlaceDayLabels(const Page &page, const GridWidget &mainGrid, const std::array<QLabel *, kDays> &dayLabels)
{
    std::array<QString, kDays> captions;
    for (int i = 0; i < kDays; ++i) {
        captions[i] = page.captions[i];
        showAtLevel(*dayLabels[i], captions[i], 0);
    }
    HeaderRow row0;
    for (int c = 0; c < kCols; ++c)
        row0[c] = page.cells[kPeriodRow][c];
    const DayLabelSpans spans = DayLabelSpansOf(row0, gridColumnEdges(mainGrid, *dayLabels[0]->parentWidget()));
    const DayLabelFit fit = FitDayLabels(spans, [&](int i, int level) {
        // A label with no caption is measured as width 0.
        if (captions[i].isEmpty())
            return 0;
        showAtLevel(*dayLabels[i], captions[i], level);
        return dayLabels[i]->width();
    });
    for (int i = 0; i < spans.count; ++i) {
        QLabel *label = dayLabels[i];
        showAtLevel(*label, captions[i], fit.level[i]);
        label->move(fit.left[i], label->y());
    }
}

void PlaceDayLabelsWhileDating(const GridWidget &mainGrid, const std::array<QLabel *, kDays> &dayLabels,
                               const std::array<int, kDays> &periods)
{
    constexpr int kIndent = 10;
    const int line = mainGrid.lineWidth();
    // Half the width the frame takes, e.g. a 404 px grid with a 400 px viewport gives 2.
    const int frame = (mainGrid.width() - mainGrid.viewport()->width()) / 2;
    const int base = frame + mainGrid.colWidth(kNameCol) + line + kIndent;
    const int pitch = mainGrid.colWidth(kFirstPeriodCol) + line;
    const auto lefts = InterimLabelLefts(base, pitch, periods);
    for (int i = 0; i < kDays; ++i)
        dayLabels[i]->move(lefts[i], dayLabels[i]->y());
}

} // namespace vigilo
