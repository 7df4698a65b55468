/*
 * Places day captions centred over their column spans and narrows crowded labels step by step
 * until neighbours keep kDayLabelGap between them. FitDayLabels measures every label at its
 * current level through widthAt, places it, then asks labelToShrink for one label to raise a
 * level, and repeats. The loop ends when no pair overlaps or every crowded label has reached
 * kDayLabelMaxLevel.
 */
#include "store/output/DayLabelFit.h"

#include <algorithm>

namespace vigilo {

QString ShortDayCaption(const QString &caption)
{
    // Drops everything up to the first slash: "6/14(金)" becomes "14(金)"; a caption with no slash
    // is kept whole.
    const qsizetype slash = caption.indexOf(QLatin1Char('/'));
    return slash < 0 ? caption : caption.mid(slash + 1);
}

namespace {

struct Placed {
    int left = 0;
    int width = 0;
    int overhang = 0; // how much wider than its own span
};

Placed place(const DayLabelSpans &spans, int i, int width)
{
    // Overhang is negative when the label is narrower than its span.
    const int room = spans.edges[i + 1] - spans.edges[i];
    return {CentredLabelLeft(spans.edges[i], spans.edges[i + 1], width), width, width - room};
}

// The first pair of labels with text that stand too close: the index of the
// label to give up more, or -1 when every pair has room.
int labelToShrink(const std::array<Placed, kDays> &placed, const std::array<int, kDays> &level, int count)
{
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        // Zero-width labels are skipped, so each label with text is compared with the nearest
        // earlier one with text, across empty days.
        if (placed[i].width == 0)
            continue;
        if (previous >= 0 && placed[previous].left + placed[previous].width + kDayLabelGap > placed[i].left) {
            // The label that spills further over its own span gives up first; on a tie the later
            // one does. When both are at the maximum level, the scan moves on to the next pair.
            const bool previousFirst = placed[previous].overhang > placed[i].overhang;
            const int first = previousFirst ? previous : i;
            const int second = previousFirst ? i : previous;
            if (level[first] < kDayLabelMaxLevel)
                return first;
            if (level[second] < kDayLabelMaxLevel)
                return second;
        }
        previous = i;
    }
    return -1;
}

} // namespace

DayLabelFit FitDayLabels(const DayLabelSpans &spans, const DayLabelWidth &widthAt)
{
    DayLabelFit fit;
    // Spans beyond kDays are ignored because the result arrays hold kDays entries.
    const int count = std::min(spans.count, kDays);
    // Each round raises one level, and levels stop at kDayLabelMaxLevel, so the loop always ends.
    for (;;) {
        std::array<Placed, kDays> placed{};
        for (int i = 0; i < count; ++i) {
            placed[i] = place(spans, i, widthAt(i, fit.level[i]));
            fit.left[i] = placed[i].left;
        }
        const int shrink = labelToShrink(placed, fit.level, count);
        if (shrink < 0)
            return fit;
        ++fit.level[shrink];
    }
}

} // namespace vigilo
