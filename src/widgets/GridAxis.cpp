/*
 * Pixel geometry for one grid axis, used for layout, hit-testing, scrolling and painting. Most
 * functions walk the sizes forward from the leading line, adding each cell plus its 1-px line,
 * first through the fixed cells and then from the first scrolling cell shown, skipping the
 * scrolled-out ones.
 */
#include "widgets/GridAxis.h"

#include <algorithm>

namespace vigilo::axis {

int fixedExtent(const std::vector<int> &sizes, int fixedCount)
{
    // Example: sizes {20, 30}, both fixed, give 1 + 21 + 31 = 53.
    int x = 1;
    for (int i = 0; i < fixedCount; ++i)
        x += sizes[i] + 1;
    return x;
}

std::optional<int> start(const std::vector<int> &sizes, int fixedCount, int first, int i)
{
    if (i < 0 || i >= int(sizes.size()))
        return std::nullopt;
    if (i < fixedCount)
        return fixedExtent(sizes, i);
    if (i < first)
        return std::nullopt;
    int x = fixedExtent(sizes, fixedCount);
    for (int k = first; k < i; ++k)
        x += sizes[k] + 1;
    return x;
}

int indexAt(const std::vector<int> &sizes, int fixedCount, int first, int pos)
{
    int x = 1;
    for (int i = 0; i < fixedCount; ++i) {
        // The range takes in the line after the cell, so a click on it picks the cell; pos 0, the
        // leading line, matches none.
        if (pos >= x && pos <= x + sizes[i])
            return i;
        x += sizes[i] + 1;
    }
    for (int i = first; i < int(sizes.size()); ++i) {
        if (pos >= x && pos <= x + sizes[i])
            return i;
        x += sizes[i] + 1;
    }
    return -1;
}

int scrollMaximum(const std::vector<int> &sizes, int fixedCount, int available)
{
    const int count = int(sizes.size());
    if (count <= fixedCount)
        return 0;
    int extent = fixedExtent(sizes, fixedCount);
    int first = count;
    // Walks back from the last cell while cells still fit. Example: sizes {10,10,10,10}, 1 fixed,
    // available 35: 12, then 23, then 34, leaving first at 2, so the maximum is 1.
    while (first > fixedCount && extent + sizes[first - 1] + 1 <= available) {
        extent += sizes[first - 1] + 1;
        --first;
    }
    // When even the last cell does not fit, first stays at count and is clamped so the last cell
    // can still be scrolled to.
    return std::max(0, std::min(first, count - 1) - fixedCount);
}

int wholeCellsShown(const std::vector<int> &sizes, int fixedCount, int first, int available)
{
    int x = fixedExtent(sizes, fixedCount);
    int n = 0;
    for (int i = first; i < int(sizes.size()); ++i) {
        x += sizes[i] + 1;
        if (x > available)
            break;
        ++n;
    }
    // At least one, so the result is never zero.
    return std::max(1, n);
}

int valueShowing(const std::vector<int> &sizes, int fixedCount, int value, int i, int available)
{
    if (i < fixedCount)
        return value;
    if (i < fixedCount + value)
        return i - fixedCount;
    for (;;) {
        int end = fixedExtent(sizes, fixedCount);
        for (int k = fixedCount + value; k <= i; ++k)
            end += sizes[k] + 1;
        // Advances one cell at a time until cell i ends inside available, or until i is itself the
        // first scrolling cell, which ends the loop even when i is wider than the view.
        if (end <= available || fixedCount + value >= i)
            return value;
        ++value;
    }
}

int dragIndex(const std::vector<int> &sizes, int fixedCount, int first, int pos, int available)
{
    const int fixedEnd = fixedExtent(sizes, fixedCount);
    if (pos < fixedEnd)
        return first;
    // A pos past the view is held at its last pixel, so dragging outside picks the edge cell.
    const int i = indexAt(sizes, fixedCount, first, std::min(pos, available - 1));
    if (i >= 0)
        return i;
    int last = first;
    int x = fixedEnd;
    for (int k = first; k < int(sizes.size()) && x < available; ++k) {
        last = k;
        x += sizes[k] + 1;
    }
    return last;
}

std::vector<Span> visibleSpans(const std::vector<int> &sizes, int fixedCount, int first, int available)
{
    std::vector<Span> out;
    int x = 1;
    for (int i = 0; i < fixedCount && x < available; ++i) {
        out.push_back({i, x});
        x += sizes[i] + 1;
    }
    for (int i = first; i < int(sizes.size()) && x < available; ++i) {
        out.push_back({i, x});
        x += sizes[i] + 1;
    }
    return out;
}

} // namespace vigilo::axis
