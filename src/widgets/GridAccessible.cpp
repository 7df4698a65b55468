/*
 * Shows a GridWidget to assistive technology as a table whose children are its cells, numbered row
 * by row. A factory builds one GridAccessible per grid. A GridCellAccessible is created for a cell
 * only when asked for, registered with QAccessible, and its id kept in a hash keyed by row and
 * column; all are deleted when the table goes. Cells read everything live from the grid, so they
 * follow scrolling, selection and style changes without events. Cell interfaces take (row,
 * column), while GridWidget calls take (column, row).
 */
#include "widgets/GridAccessible.h"

#include "widgets/GridWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace vigilo {

namespace {

// One cell of the grid, known only by its row and column; it keeps no copy of the cell's content.
class GridCellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    GridCellAccessible(GridWidget *grid, int row, int col) : g(grid), r(row), c(col) {}

    // Turns false once the grid is destroyed, since the QPointer then reads null, or once the grid
    // has shrunk below this cell.
    bool isValid() const override { return g && r < g->rowCount() && c < g->colCount(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return g ? g->window()->windowHandle() : nullptr; }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(g); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        const CellStyle *style = g->cellStyle(c, r);
        // A style caption, when set, is what is shown and so what is read out, in place of the
        // stored text; Name and Value return the same.
        return style && style->caption ? *style->caption : g->text(c, r);
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect cell = g->cellRect(c, r);
        if (!cell.isValid())
            return {};
        // cellRect is in viewport coordinates, but accessibility rectangles are global screen
        // ones; a scrolled-out cell gives an empty rect.
        return QRect(g->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }

    QAccessible::Role role() const override
    {
        // Fixed rows are checked first, so a corner cell in both a fixed row and a fixed column
        // reports ColumnHeader.
        if (isValid() && r < g->fixedRows())
            return QAccessible::ColumnHeader;
        if (isValid() && c < g->fixedCols())
            return QAccessible::RowHeader;
        return QAccessible::Cell;
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool fixed = r < g->fixedRows() || c < g->fixedCols();
        s.selectable = !fixed;
        s.focusable = !fixed;
        s.selected = isSelected();
        s.focused = g->hasFocus() && g->col() == c && g->row() == r;
        s.editable = !fixed && (g->isEditable() || g->alwaysShowEditor());
        s.invisible = !g->cellRect(c, r).isValid();
        return s;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        return nullptr;
    }

    bool isSelected() const override
    {
        // Fixed cells never count as selected, even when the selection rectangle covers them.
        return isValid() && r >= g->fixedRows() && c >= g->fixedCols() && g->selection().contains(c, r);
    }

    QList<QAccessibleInterface *> columnHeaderCells() const override;
    QList<QAccessibleInterface *> rowHeaderCells() const override;
    int columnIndex() const override { return c; }
    int rowIndex() const override { return r; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

private:
    QPointer<GridWidget> g;
    int r;
    int c;
};

// The table itself: QAccessibleWidget serves the grid widget, and the table interface adds its
// cells.
class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit GridAccessible(GridWidget *grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    ~GridAccessible() override
    {
        // QAccessible owns registered interfaces, so the cells are removed through their ids.
        for (QAccessible::Id id : std::as_const(cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    GridWidget *grid() const { return static_cast<GridWidget *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return grid()->rowCount() * grid()->colCount(); }
    QAccessibleInterface *child(int index) const override
    {
        const int cols = grid()->colCount();
        if (index < 0 || cols == 0 || index >= childCount())
            return nullptr;
        // Children run row by row: with 3 columns, index 7 is row 2, column 1.
        return cellAt(index / cols, index % cols);
    }
    int indexOfChild(const QAccessibleInterface *iface) const override
    {
        const QAccessibleTableCellInterface *cell =
            const_cast<QAccessibleInterface *>(iface)->tableCellInterface();
        if (!cell || iface->parent() != this)
            return -1;
        // The inverse of child(): row 2, column 1 with 3 columns gives 7. Interfaces of another
        // table give -1.
        return cell->rowIndex() * grid()->colCount() + cell->columnIndex();
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint cell = grid()->cellAt(grid()->viewport()->mapFromGlobal(QPoint(x, y)));
        // GridWidget::cellAt returns (column, row), hence the swap, and (-1, -1) when off the
        // cells.
        return cell.x() < 0 ? nullptr : cellAt(cell.y(), cell.x());
    }

    QAccessibleInterface *caption() const override { return nullptr; }
    QAccessibleInterface *summary() const override { return nullptr; }

    QAccessibleInterface *cellAt(int row, int col) const override
    {
        GridWidget *g = grid();
        if (row < 0 || col < 0 || row >= g->rowCount() || col >= g->colCount())
            return nullptr;
        // Row in the high 32 bits, column in the low: row 2, column 5 gives 0x200000005.
        const quint64 key = (quint64(row) << 32) | quint32(col);
        // Reusing the cached id keeps one interface, and so one identity for screen readers, per
        // cell while the table lives.
        if (const auto it = cells.constFind(key); it != cells.cend())
            return QAccessible::accessibleInterface(*it);
        auto *cell = new GridCellAccessible(g, row, col);
        cells.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int selectedCellCount() const override
    {
        const QRect s = grid()->selection();
        // QRect sizes are inclusive: columns 1..3 by rows 2..4 count 9 cells.
        return s.isValid() ? s.width() * s.height() : 0;
    }
    QList<QAccessibleInterface *> selectedCells() const override
    {
        QList<QAccessibleInterface *> out;
        const QRect s = grid()->selection();
        // The validity test in the outer condition makes an invalid selection yield no cells.
        for (int r = s.top(); s.isValid() && r <= s.bottom(); ++r)
            for (int c = s.left(); c <= s.right(); ++c)
                out << cellAt(r, c);
        return out;
    }

    // The fixed cells carry the headings: row 0 names the columns, column 0 the rows.
    QString columnDescription(int col) const override
    {
        return grid()->fixedRows() > 0 ? grid()->text(col, 0) : QString();
    }
    QString rowDescription(int row) const override
    {
        return grid()->fixedCols() > 0 ? grid()->text(0, row) : QString();
    }

    // Whole rows or columns are never selected on their own.
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return grid()->colCount(); }
    int rowCount() const override { return grid()->rowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent *) override {}

private:
    mutable QHash<quint64, QAccessible::Id> cells;
};

// Lists the header cells above this cell in its column; the loop ends at the cell's own row, so a
// header cell lists only the headers above it.
QList<QAccessibleInterface *> GridCellAccessible::columnHeaderCells() const
{
    QList<QAccessibleInterface *> out;
    if (!isValid())
        return out;
    auto *table = parent()->tableInterface();
    for (int row = 0; row < g->fixedRows() && row != r; ++row)
        out << table->cellAt(row, c);
    return out;
}

// The same for the fixed columns left of this cell in its row.
QList<QAccessibleInterface *> GridCellAccessible::rowHeaderCells() const
{
    QList<QAccessibleInterface *> out;
    if (!isValid())
        return out;
    auto *table = parent()->tableInterface();
    for (int col = 0; col < g->fixedCols() && col != c; ++col)
        out << table->cellAt(r, col);
    return out;
}

// Returning null for other objects leaves them to Qt's other factories.
QAccessibleInterface *gridFactory(const QString &, QObject *object)
{
    if (auto *grid = qobject_cast<GridWidget *>(object))
        return new GridAccessible(grid);
    return nullptr;
}

} // namespace

void installGridAccessibility()
{
    // A function-local static runs its initialiser once, so the factory is installed only on the
    // first call however many grids are made.
    static const bool installed = [] {
        QAccessible::installFactory(gridFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace vigilo
