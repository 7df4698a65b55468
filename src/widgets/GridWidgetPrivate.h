#pragma once

// The state behind a GridWidget, shared by the files that implement it:
// GridWidget.cpp (shape, content, painting), GridWidgetSelection.cpp (cursor,
// selection, mouse and keys) and GridWidgetEditing.cpp (the in-place editor).

#include "widgets/CellTextCache.h"
#include "widgets/GridAxis.h"
#include "widgets/GridWidget.h"

#include <QLineEdit>
#include <QPoint>
#include <QRect>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

namespace vigilo {

class TypedTextFilter;

enum class EditStart {
    AtEnd,     // F2, Enter: keep the text, cursor after it
    // A typed key or an input-method text, and the always-shown editor (the
    // main grid's double click): the text is selected, so typing replaces it.
    Replacing,
};

// What a paint has set on the painter so far, so that cells in the same
// font and colour do not set them again.
struct CellPaint {
    QColor base;
    std::optional<QFont> font;
    QColor pen;
};

struct GridWidget::Private {
    GridWidget *grid;
    int cols = 0;
    int rows = 0;
    int fixedCols = 0;
    int fixedRows = 0;
    int defaultW = 64;
    int defaultH = 24;
    std::vector<int> colW;
    std::vector<int> rowH;
    std::vector<QString> texts;                  // row-major; unused with a source
    GridCellSource *source = nullptr;
    std::vector<std::optional<CellStyle>> styles; // row-major
    Qt::Alignment plainVAlign = Qt::AlignVCenter;
    DrawHook hook;
    SelectFilter filter;

    // The cursor stays where a range selection started; ext is the corner
    // that the drag or Shift+arrows move.
    QPoint cur;
    QPoint ext;
    QRect sel;
    bool rangeSelect = false;

    bool editable = false;
    bool entryKeysMove = false;
    bool alwaysShow = false;
    bool editing = false;
    bool closingEditor = false; // the grid takes the focus back from it
    QLineEdit *editor = nullptr;
    TypedTextFilter *textFilter = nullptr;
    QPoint editCell;
    QString editOriginal;
    Messenger *messenger = nullptr;
    mutable CellTextCache textCache;

    bool selecting = false; // a left press was taken; its release ends the click
    QPoint lastMousePos;
    QTimer autoScroll;

    explicit Private(GridWidget *owner) : grid(owner) {}

    QString cellText(int c, int r) const { return source ? source->cellText(c, r) : texts[index(c, r)]; }
    bool valid(int c, int r) const { return c >= 0 && c < cols && r >= 0 && r < rows; }
    bool isFixed(int c, int r) const { return c < fixedCols || r < fixedRows; }
    bool selectable(int c, int r) const { return valid(c, r) && !isFixed(c, r); }
    qsizetype index(int c, int r) const { return qsizetype(r) * cols + c; }
    // The rows firstRow .. firstRow + count - 1 of column c that the grid
    // has, as [first, end); empty when the column or all of them lie outside.
    std::pair<qsizetype, qsizetype> rowsInside(int c, int firstRow, size_t count) const
    {
        if (c < 0 || c >= cols)
            return {0, 0};
        const qsizetype first = std::max(firstRow, 0);
        const qsizetype end = std::min(qsizetype(firstRow) + qsizetype(count), qsizetype(rows));
        return {first, std::max(first, end)};
    }
    int leftCol() const { return fixedCols + grid->horizontalScrollBar()->value(); }
    int topRow() const { return fixedRows + grid->verticalScrollBar()->value(); }

    int fixedWidth() const { return axis::fixedExtent(colW, fixedCols); }
    int fixedHeight() const { return axis::fixedExtent(rowH, fixedRows); }

    void updateScrollBars();

    void ensureVisible(QPoint cell);

    QPoint clampToSelectable(QPoint cell) const;

    static QRect spanning(QPoint a, QPoint b);

    // Puts cursor, far corner and selection back into the scrolling area
    // after the shape changed.
    void clampSelection();

    const QFont &cellFont(int c, int r) const;

    Qt::Alignment cellAlignment(int c, int r) const;

    void drawCell(QPainter &p, int c, int r, const QRect &rect, CellPaint &state) const;
    // A style's frame and corner mark, over the cell's background.
    void drawMarks(QPainter &p, const CellStyle &st, const QRect &rect) const;

    // The grid lines around the fixed cells, or around the scrolling ones.
    void drawLines(QPainter &p, const std::vector<axis::Span> &colSpans, const std::vector<axis::Span> &rowSpans,
                   bool fixedCells, const QColor &colour) const;

    // --- editor

    void ensureEditor();

    void setEditorTextQuietly(const QString &text);

    void placeEditor();

    void openEditor(EditStart how, QEvent *forward = nullptr);

    // refocus: give the keyboard back to the grid when the editor had it.
    void closeEditor(bool commit, bool refocus);

    // --- cursor

    // A move of the cursor by the user: asks the select filter, commits an
    // open editor and, with the editor always shown, opens it on the new cell.
    bool moveCursor(QPoint cell, bool askFilter);

    void setCursor(QPoint cell, QPoint corner, const QRect &selection);

    void notifyAccessibility(bool cursorMoved);

    void extendTo(QPoint cell);

    // Form mode: the next cell down (or right) that the select filter takes,
    // or back with forward false. False at the end.
    bool stepCursor(bool down, bool forward);

    // The cell that a drag at viewport point pos reaches: the fixed area and
    // the space past the edges count as the nearest scrolling cell shown.
    QPoint dragCell(QPoint pos) const;

    void dragTo(QPoint pos);

    void autoScrollStep();

    void resizeCells(int newCols, int newRows);

    void shapeChanged();
};

} // namespace vigilo
