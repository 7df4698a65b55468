#pragma once

#include <optional>
#include <vector>

namespace vigilo::axis {

// One axis of the grid (columns or rows) as pure geometry: sizes[i] is the
// width or height of cell i, the first fixedCount cells are frozen, and the
// scrolling cells shown start at index first. Position 0 is the leading 1-px
// grid line; every cell is followed by its own 1-px line.

// Start of the first scrolling cell, after the leading line and the fixed
// cells with their lines.
int fixedExtent(const std::vector<int> &sizes, int fixedCount);

// Start of cell i; nullopt when it is scrolled out (or no cell).
std::optional<int> start(const std::vector<int> &sizes, int fixedCount, int first, int i);

// Cell whose span (the cell and the line after it) holds pos; -1 when none.
int indexAt(const std::vector<int> &sizes, int fixedCount, int first, int pos);

// The scroll bar maximum: the first scrolling index from which all the rest
// (with their lines) fit into available, counted from the first scrolling cell.
int scrollMaximum(const std::vector<int> &sizes, int fixedCount, int available);

// How many scrolling cells from first show whole (at least one).
int wholeCellsShown(const std::vector<int> &sizes, int fixedCount, int first, int available);

// The scroll value that shows cell i whole, starting from value.
int valueShowing(const std::vector<int> &sizes, int fixedCount, int value, int i, int available);

// The cell a drag at pos reaches: the fixed area counts as the first scrolling
// cell shown, the space past the end as the last cell that starts inside.
int dragIndex(const std::vector<int> &sizes, int fixedCount, int first, int pos, int available);

// The cells that are painted, fixed ones first, with their starts.
struct Span {
    int index;
    int start;
    bool operator==(const Span &) const = default;
};
std::vector<Span> visibleSpans(const std::vector<int> &sizes, int fixedCount, int first, int available);

} // namespace vigilo::axis
