#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class QLineEdit;

namespace vigilo {

class Messenger;

// Where a grid's texts come from when the grid shows data held elsewhere:
// the grid reads every cell through it and hands edits made in it (typed
// text committed in place) back to it instead of keeping them.
class GridCellSource {
public:
    virtual ~GridCellSource() = default;
    virtual QString cellText(int col, int row) const = 0;
    virtual void setCellText(int col, int row, const QString &text) = 0;
};

// How one cell is drawn. Cells without a style use the grid's defaults
// (fixed cells: button face, centred; others: the palette's base colour,
// centred horizontally, top or centred vertically as set by
// setPlainCellVAlign). Selected cells are drawn in the highlight colours
// over any style.
struct CellStyle {
    Qt::Alignment alignment = Qt::AlignCenter;
    std::optional<QColor> background;   // default: fixed/window colour
    std::optional<QColor> foreground;   // default: window text
    std::optional<QFont> font;          // default: the widget's font
    std::optional<QString> caption;     // drawn instead of the cell text
    bool highlight = false;             // duplicate flag: drawn on highlightColor()
    // Marks drawn over the cell's colours, the selection's included, so that
    // they stay in sight under the cursor: a frame just inside the cell's
    // edge, and a triangle in its top right corner.
    std::optional<QColor> frame;
    std::optional<QColor> corner;
};

// The string grid used by the main window, the class-size list and the
// previews: frozen leading rows and columns (their count can change at run
// time), range selection, a per-cell style with a highlight flag, a draw hook,
// an in-place QLineEdit editor and a "clicked" notification at the end of a
// mouse selection and on every keyboard move. Columns and rows are 0-based;
// (col, row) order as in the rest of the program.
class GridWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit GridWidget(int cols, int rows, QWidget *parent = nullptr);
    // One cell to start with, for dialog forms, which make widgets from their
    // parent alone.
    explicit GridWidget(QWidget *parent = nullptr) : GridWidget(1, 1, parent) {}
    ~GridWidget() override;

    // --- shape
    int colCount() const;
    int rowCount() const;
    void setColCount(int n);
    void setRowCount(int n);
    int fixedCols() const;
    int fixedRows() const;
    void setFixedCols(int n);
    void setFixedRows(int n); // keeps the current cell out of the fixed area
    int colWidth(int col) const;
    int rowHeight(int row) const;
    void setColWidth(int col, int w);
    void setRowHeight(int row, int h);
    void setDefaultColWidth(int w); // all columns
    void setDefaultRowHeight(int h); // all rows
    int lineWidth() const { return 1; }

    // Size of the whole grid with its lines and frame, no scroll bars:
    // lineWidth * (count + 1) + 2 * lineWidth (frame) + sum of sizes.
    int fullGridWidth() const;
    int fullGridHeight() const;
    bool hasVerticalScrollRange() const;
    bool hasHorizontalScrollRange() const;

    // --- content
    // With a source the grid is a view: it keeps no texts of its own, and
    // the owner of the data calls cellsChanged when they change. Without
    // one (nullptr) the grid holds its texts itself.
    void setCellSource(GridCellSource *source);
    GridCellSource *cellSource() const;
    void cellsChanged(); // repaints, and follows the data in an open editor
    QString text(int col, int row) const;
    void setText(int col, int row, const QString &text); // through the source, if any
    void clearTexts(); // every cell; not with a source

    // --- display
    void setCellStyle(int col, int row, const CellStyle &style);
    void clearCellStyle(int col, int row);
    const CellStyle *cellStyle(int col, int row) const; // nullptr when none
    void setHighlight(int col, int row, bool on); // creates a default style if needed
    // The same for rows firstRow, firstRow + 1, ... of one column.
    void setColumnHighlights(int col, int firstRow, std::span<const bool> on);
    bool highlight(int col, int row) const;
    QColor highlightColor() const;               // fuchsia
    // Vertical alignment of non-fixed cells without a style (main grid: top).
    void setPlainCellVAlign(Qt::Alignment a);
    // Called after each non-fixed and fixed cell is drawn, with the cell's
    // rectangle (grid line excluded) in viewport coordinates: the grid line
    // right of the cell is the column x = cellRect.right() + 1, the one below
    // it the row y = cellRect.bottom() + 1. Every grid line is drawn before
    // the first hook runs, so a hook may paint over them. The painter is not
    // clipped to the cell. The hook runs for every cell of every paint, so
    // the grid does not save the painter for it: a hook that changes the
    // painter's state restores it (QPainter::save and restore).
    using DrawHook = std::function<void(QPainter &, int col, int row, const QRect &cellRect)>;
    void setDrawHook(DrawHook hook);
    // Cell rectangle in viewport coordinates (invalid when scrolled out above
    // or left; a cell past the right or bottom edge keeps its rectangle).
    // Column c of width w starts at x = 1 + sum over the columns shown before
    // it of (width + 1): x = 0 is the leading grid line, and each cell is
    // followed by its 1-px grid line. Rows likewise.
    QRect cellRect(int col, int row) const;
    // Cell under a viewport point (a cell owns the grid line right of and
    // below it); -1, -1 outside the cells.
    QPoint cellAt(const QPoint &viewportPos) const;

    // --- cursor and selection (never inside the fixed area)
    int col() const;
    int row() const;
    void setCurrentCell(int col, int row); // collapses the selection
    // Selected rectangle: left = first column, top = first row, right/bottom inclusive.
    QRect selection() const;
    void setSelection(const QRect &cells, int currentCol, int currentRow);
    void setRangeSelect(bool on);
    // Every cell outside the fixed area (Ctrl+A), the cursor kept; only
    // with range selection.
    void selectAll();
    bool isAllSelected() const;
    // A left click on a fixed column's cell (a row caption) moves the
    // cursor to that row in its column, without a clicked() signal.
    // Asked before the cursor moves to a cell; false refuses the move.
    using SelectFilter = std::function<bool(int col, int row)>;
    void setSelectFilter(SelectFilter filter);

    // --- editing
    // Typing, F2 or Enter open the in-place editor (class-size list, roster).
    void setEditable(bool on);
    bool isEditable() const;
    // The editor stays open on the current cell and follows it (main grid's
    // text-editing mode). Switching it off commits and closes the editor.
    void setAlwaysShowEditor(bool on);
    bool alwaysShowEditor() const;
    bool isEditing() const;
    QLineEdit *editor() const; // nullptr while not editing
    // Both close the editor; with the editor always shown it opens again on
    // the same cell at once.
    void commitEditor();       // writes the editor text into its cell, closes it
    void cancelEditor();       // closes it, the cell gets its text from before the edit back
    // Form mode: Enter goes down to the next cell (after the last row, to the
    // top of the next column) and Tab to the right (after the last column,
    // to the start of the next row), committing an open editor first;
    // Shift goes back. Enter never reaches the dialog's OK; Tab on the last
    // cell leaves the grid as usual.
    void setEntryKeysMove(bool on);
    bool entryKeysMove() const;
    // Typed text passes through AcceptTypedText (comma → "，", look-alikes);
    // a text CP932 cannot hold is refused with the messenger's beep.
    void setMessenger(Messenger *messenger);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool eventFilter(QObject *watched, QEvent *event) override; // the editor's keys and focus

Q_SIGNALS:
    // A left-button selection ended (press, optional drag, release) or the
    // cursor was moved with the keyboard. With the editor always shown it
    // comes at the press already.
    void clicked();
    void doubleClicked();
    // Any mouse press on the viewport (the second press of a double click
    // too), before selection handling.
    void mousePressed(Qt::MouseButton button, int col, int row, const QPoint &globalPos);
    // The current cell moved, by the user or by the program.
    void currentCellChanged(int col, int row);
    // The number of fixed rows changed (cells may change from fixed to
    // ordinary and back).
    void fixedRowsChanged(int fixedRows);
    // Key presses the grid does not use itself (Delete among them).
    void keyPressed(int key, Qt::KeyboardModifiers modifiers);
    // Every change of an edited cell's text while typing (cell already
    // updated; with a source only when the editor closes and reverts).
    void cellTextEdited(int col, int row, const QString &text);
    // The editor closed and its text was written into the cell.
    void editCommitted(int col, int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Private;
    std::unique_ptr<Private> m_d;
};

} // namespace vigilo
