/*
 * Cursor, range selection, and mouse and keyboard navigation of the grid. moveCursor and extendTo
 * clamp each target into the scrolling area; moveCursor asks the select filter and passes the
 * result to setCursor, the one place that sets cur, ext and sel together, commits an edit left
 * behind, scrolls, repaints, notifies accessibility and emits currentCellChanged. extendTo moves
 * only the far corner ext, with cur as the anchor. A left press sets selecting until its release,
 * with a timer that scrolls while the pointer is outside the scrolling area; in form mode Enter
 * and Tab walk the cells through stepCursor.
 */
#include "widgets/GridWidgetPrivate.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace vigilo {

QPoint GridWidget::Private::clampToSelectable(QPoint cell) const
{
    // std::clamp needs its lower bound at or below its upper one, so the upper bound is raised to
    // fixedCols when there is no scrolling column; the result is then a fixed cell, which
    // selectable refuses. Example: cols 3, fixedCols 1: x 7 gives 2, x -1 gives 1.
    return {std::clamp(cell.x(), fixedCols, std::max(fixedCols, cols - 1)),
            std::clamp(cell.y(), fixedRows, std::max(fixedRows, rows - 1))};
}

QRect GridWidget::Private::spanning(QPoint a, QPoint b)
{
    // Orders the corners, so either may come first: (5,2) and (3,4) give left 3, top 2, right 5,
    // bottom 4.
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void GridWidget::Private::clampSelection()
{
    cur = clampToSelectable(cur);
    ext = clampToSelectable(ext);
    const QRect area(QPoint(fixedCols, fixedRows), QPoint(cols - 1, rows - 1));
    sel = sel.intersected(area);
    // A selection cut so that it lost the cursor is rebuilt from the cursor to the far corner.
    if (!sel.contains(cur))
        sel = spanning(cur, ext);
}

bool GridWidget::Private::moveCursor(QPoint cell, bool askFilter)
{
    cell = clampToSelectable(cell);
    if (!selectable(cell.x(), cell.y()))
        return false;
    // Only user moves ask the filter; setCurrentCell and stepCursor pass false.
    if (askFilter && filter && !filter(cell.x(), cell.y()))
        return false;
    setCursor(cell, cell, QRect(cell, cell));
    return true;
}

void GridWidget::Private::setCursor(QPoint cell, QPoint corner, const QRect &selection)
{
    // Read before the close below clears editing.
    const bool reopen = editing && alwaysShow;
    // Leaving the edited cell commits it; a new selection on the same cell keeps the edit open.
    if (editing && editCell != cell)
        closeEditor(true, true);
    const bool moved = cur != cell;
    cur = cell;
    ext = corner;
    sel = selection;
    ensureVisible(cur);
    if (reopen || (alwaysShow && !editing && grid->isVisible()))
        openEditor(EditStart::Replacing);
    grid->viewport()->update();
    // Accessibility hears of every call, as the selection may change without the cursor;
    // currentCellChanged only when the cursor moved.
    notifyAccessibility(true);
    if (moved)
        Q_EMIT grid->currentCellChanged(cur.x(), cur.y());
}

void GridWidget::Private::notifyAccessibility(bool cursorMoved)
{
    if (!QAccessible::isActive())
        return;
    if (cursorMoved && grid->hasFocus() && valid(cur.x(), cur.y())) {
        QAccessibleEvent focus(grid, QAccessible::Focus);
        // The child number is the row-major index: with 5 columns, cell (2,3) is 17.
        focus.setChild(int(index(cur.x(), cur.y())));
        QAccessible::updateAccessibility(&focus);
    }
    QAccessibleEvent selection(grid, QAccessible::SelectionWithin);
    QAccessible::updateAccessibility(&selection);
}

void GridWidget::Private::extendTo(QPoint cell)
{
    ext = clampToSelectable(cell);
    sel = spanning(cur, ext);
    // Scrolls to the moving corner, not the anchor, so the corner being extended stays in sight.
    ensureVisible(ext);
    grid->viewport()->update();
    notifyAccessibility(false);
}

bool GridWidget::Private::stepCursor(bool down, bool forward)
{
    const int step = forward ? 1 : -1;
    QPoint cell = cur;
    // Example: rows 10, fixedRows 1, stepping down from (2,9) gives (3,1); back up from (2,1)
    // gives (1,9), which with fixedCols 2 is fixed, so the walk ends with false. Cells the filter
    // refuses are skipped, and the walk ends at the grid's edge.
    for (;;) {
        if (down) {
            cell.ry() += step;
            if (cell.y() >= rows) {
                cell = QPoint(cell.x() + 1, fixedRows);
            } else if (cell.y() < fixedRows) {
                cell = QPoint(cell.x() - 1, rows - 1);
            }
        } else {
            cell.rx() += step;
            if (cell.x() >= cols) {
                cell = QPoint(fixedCols, cell.y() + 1);
            } else if (cell.x() < fixedCols) {
                cell = QPoint(cols - 1, cell.y() - 1);
            }
        }
        if (!selectable(cell.x(), cell.y()))
            return false; // past the first or the last cell
        if (!filter || filter(cell.x(), cell.y()))
            break;
    }
    if (editing)
        closeEditor(true, true);
    // The filter was already asked in the loop.
    moveCursor(cell, false);
    // Reported like any keyboard move.
    Q_EMIT grid->clicked();
    return true;
}

QPoint GridWidget::Private::dragCell(QPoint pos) const
{
    const QSize vp = grid->viewport()->size();
    return {axis::dragIndex(colW, fixedCols, leftCol(), pos.x(), vp.width()),
            axis::dragIndex(rowH, fixedRows, topRow(), pos.y(), vp.height())};
}

void GridWidget::Private::dragTo(QPoint pos)
{
    const QPoint cell = dragCell(pos);
    // With range selection a drag moves the far corner; without it the cursor itself follows,
    // through the filter.
    if (rangeSelect) {
        if (cell != ext)
            extendTo(cell);
    } else if (cell != cur) {
        moveCursor(cell, true);
    }
}

void GridWidget::Private::autoScrollStep()
{
    const QSize vp = grid->viewport()->size();
    const QPoint p = lastMousePos;
    // One cell per tick toward the pointer: with fixedWidth 60, x 30 gives dx -1; an x past the
    // viewport's right edge gives 1.
    const int dx = p.x() < fixedWidth() ? -1 : (p.x() >= vp.width() ? 1 : 0);
    const int dy = p.y() < fixedHeight() ? -1 : (p.y() >= vp.height() ? 1 : 0);
    // Stops once the press has ended or the pointer is back over the scrolling cells.
    if (!selecting || (dx == 0 && dy == 0)) {
        autoScroll.stop();
        return;
    }
    QScrollBar *h = grid->horizontalScrollBar();
    QScrollBar *v = grid->verticalScrollBar();
    h->setValue(h->value() + dx);
    v->setValue(v->value() + dy);
    // After the scroll the same point lies over another cell, so the drag is resolved again.
    dragTo(p);
}

// --- cursor and selection

int GridWidget::col() const { return m_d->cur.x(); }
int GridWidget::row() const { return m_d->cur.y(); }

void GridWidget::setCurrentCell(int col, int row)
{
    // A program move: no filter and no clicked().
    m_d->moveCursor(QPoint(col, row), false);
}

QRect GridWidget::selection() const
{
    return m_d->sel;
}

void GridWidget::setSelection(const QRect &cells, int currentCol, int currentRow)
{
    const QPoint cell = m_d->clampToSelectable(QPoint(currentCol, currentRow));
    // Out-of-range cursors are clamped first; with no scrolling cell nothing changes.
    if (!m_d->selectable(cell.x(), cell.y()))
        return;
    const QRect area(QPoint(m_d->fixedCols, m_d->fixedRows), QPoint(m_d->cols - 1, m_d->rows - 1));
    // Example: cells (2,2)-(4,5) with cursor (6,3) give (2,2)-(6,5); the cursor is on the right
    // edge and not on the bottom one, so the far corner is (2,5).
    QRect s = Private::spanning(cells.topLeft(), cells.bottomRight()).intersected(area).united(QRect(cell, cell));
    // The far corner is the one opposite the cursor, so that Shift+arrows go on from there.
    const QPoint corner(cell.x() == s.right() ? s.left() : s.right(),
                        cell.y() == s.bottom() ? s.top() : s.bottom());
    m_d->setCursor(cell, corner, s);
}

void GridWidget::selectAll()
{
    // Nothing to select without a scrolling row and column.
    if (!m_d->rangeSelect || m_d->cols <= m_d->fixedCols || m_d->rows <= m_d->fixedRows)
        return;
    const QRect all(QPoint(m_d->fixedCols, m_d->fixedRows), QPoint(m_d->cols - 1, m_d->rows - 1));
    m_d->setCursor(m_d->cur, all.bottomRight() == m_d->cur ? all.topLeft() : all.bottomRight(), all);
    // setCursor scrolls to the cursor; the corner stays where it was.
}

bool GridWidget::isAllSelected() const
{
    // A single cell does not count, so a 1×1 scrolling area with its cursor is never reported as
    // all selected.
    return m_d->sel == QRect(QPoint(m_d->fixedCols, m_d->fixedRows), QPoint(m_d->cols - 1, m_d->rows - 1))
           && m_d->sel.width() * m_d->sel.height() > 1;
}

void GridWidget::setRangeSelect(bool on)
{
    m_d->rangeSelect = on;
    // Off collapses the selection to the cursor; on changes nothing until the next Shift move.
    if (!on) {
        m_d->ext = m_d->cur;
        m_d->sel = QRect(m_d->cur, m_d->cur);
        viewport()->update();
    }
}

void GridWidget::setSelectFilter(SelectFilter filter)
{
    m_d->filter = std::move(filter);
}

void GridWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint cell = cellAt(pos);
    Q_EMIT mousePressed(event->button(), cell.x(), cell.y(), event->globalPosition().toPoint());
    event->accept();
    // A press on a fixed column's cell whose row is a scrolling one.
    if (event->button() == Qt::LeftButton && m_d->valid(cell.x(), cell.y()) && cell.x() < m_d->fixedCols
        && m_d->selectable(m_d->fixedCols, cell.y())) {
        // A row's caption (a teacher's name) makes its row the current one,
        // in the column the cursor stands in, so that a paste or a key that
        // follows goes into the row clicked. No click is reported: nothing
        // is entered into the cell.
        const QPoint target(std::max(m_d->cur.x(), m_d->fixedCols), cell.y());
        // A press on the current row, with nothing else selected, changes nothing.
        if (target != m_d->cur || m_d->sel != QRect(target, target))
            m_d->moveCursor(target, true);
        return;
    }
    // Other buttons, and presses on cells in fixed rows, end with the mousePressed signal.
    if (event->button() != Qt::LeftButton || !m_d->selectable(cell.x(), cell.y()))
        return;
    m_d->lastMousePos = pos;
    if (m_d->alwaysShow) {
        // Text editing: the click is complete at the press.
        if (m_d->moveCursor(cell, true))
            Q_EMIT clicked();
        return;
    }
    // Shift+click extends from the anchor. A move refused by the filter sets no selecting, so its
    // release emits no clicked().
    if (m_d->rangeSelect && (event->modifiers() & Qt::ShiftModifier))
        m_d->extendTo(cell);
    else if (!m_d->moveCursor(cell, true))
        return;
    m_d->selecting = true;
}

void GridWidget::mouseMoveEvent(QMouseEvent *event)
{
    // Moves without a press taken by the grid, or after the button was released, are ignored.
    if (!m_d->selecting || !(event->buttons() & Qt::LeftButton))
        return;
    m_d->lastMousePos = event->position().toPoint();
    m_d->dragTo(m_d->lastMousePos);
    const QSize vp = viewport()->size();
    const QPoint p = m_d->lastMousePos;
    // In the frozen strip or past the viewport's edge the timer keeps scrolling while the pointer
    // rests there; the move itself has already dragged once.
    const bool outside = p.x() < m_d->fixedWidth() || p.x() >= vp.width() || p.y() < m_d->fixedHeight()
                         || p.y() >= vp.height();
    if (outside && !m_d->autoScroll.isActive())
        m_d->autoScroll.start();
    else if (!outside)
        m_d->autoScroll.stop();
}

void GridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the release that ends a press the grid took reports a click.
    if (event->button() != Qt::LeftButton || !m_d->selecting)
        return;
    m_d->selecting = false;
    m_d->autoScroll.stop();
    Q_EMIT clicked();
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    Q_EMIT mousePressed(event->button(), cell.x(), cell.y(), event->globalPosition().toPoint());
    event->accept();
    // Only the signals: the cursor was already moved by the first press.
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void GridWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    // Shift extends only with range selection; otherwise Shift+arrows move the cursor.
    const bool extend = shift && m_d->rangeSelect;
    // Extending moves from the far corner, so repeated Shift+arrows grow the selection from where
    // it ended.
    const QPoint from = extend ? m_d->ext : m_d->cur;
    const int lastCol = m_d->cols - 1;
    const int lastRow = m_d->rows - 1;
    // The number of rows wholly shown from the top scrolling row.
    const int page = axis::wholeCellsShown(m_d->rowH, m_d->fixedRows, m_d->topRow(), viewport()->height());

    if (m_d->rangeSelect && event->matches(QKeySequence::SelectAll)) {
        event->accept();
        selectAll();
        return;
    }
    std::optional<QPoint> to;
    // Alt or Meta combinations are no moves; they go out through keyPressed.
    if (!(mods & (Qt::AltModifier | Qt::MetaModifier))) {
        switch (event->key()) {
        case Qt::Key_Left: to = from + QPoint(-1, 0); break;
        case Qt::Key_Right: to = from + QPoint(1, 0); break;
        case Qt::Key_Up: to = from + QPoint(0, -1); break;
        case Qt::Key_Down: to = from + QPoint(0, 1); break;
        case Qt::Key_PageUp: to = from + QPoint(0, -page); break;
        case Qt::Key_PageDown: to = from + QPoint(0, page); break;
        // Ctrl+Home: the first scrolling cell; Home: the first scrolling column of the row.
        case Qt::Key_Home: to = ctrl ? QPoint(m_d->fixedCols, m_d->fixedRows) : QPoint(m_d->fixedCols, from.y()); break;
        case Qt::Key_End: to = ctrl ? QPoint(lastCol, lastRow) : QPoint(lastCol, from.y()); break;
        default: break;
        }
    }
    if (to) {
        event->accept();
        const QPoint target = m_d->clampToSelectable(*to);
        // A key that cannot move, like Down on the last row, whose target clamps back to the same
        // cell, is accepted with no clicked().
        if (target == from || !m_d->selectable(target.x(), target.y()))
            return;
        if (extend) {
            m_d->extendTo(target);
        } else if (!m_d->moveCursor(target, true)) {
            return;
        }
        Q_EMIT clicked();
        return;
    }

    const bool plainOrShift = !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    // Tested before the editable branch, so in form mode Enter steps and never opens the editor.
    if (m_d->entryKeysMove && plainOrShift && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        m_d->stepCursor(true, !shift);
        return;
    }
    if (m_d->editable && !m_d->editing && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int key = event->key();
        // F2 and Enter open the editor with the text kept and the text cursor at its end.
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            m_d->openEditor(EditStart::AtEnd);
            return;
        }
        const QString text = event->text();
        // A printable first character opens the editor in replacing mode and is passed on,
        // becoming its first character; control keys such as Tab or Backspace fall through.
        if (!text.isEmpty() && text.at(0).isPrint()) {
            event->accept();
            m_d->openEditor(EditStart::Replacing, event);
            return;
        }
    }
    Q_EMIT keyPressed(event->key(), mods);
    // Left to the parents too (Esc and Enter of a dialog).
    event->ignore();
}

bool GridWidget::focusNextPrevChild(bool next)
{
    // Tab in the grid or in its editor (which asks its parents).
    if (m_d->entryKeysMove && m_d->stepCursor(false, next))
        return true;
    // Tab past the last cell commits an open edit before the focus leaves the grid.
    if (m_d->entryKeysMove && m_d->editing)
        m_d->closeEditor(true, true);
    return QAbstractScrollArea::focusNextPrevChild(next);
}

void GridWidget::setEntryKeysMove(bool on)
{
    // Read by the key handlers and focusNextPrevChild; the change takes effect at the next key.
    m_d->entryKeysMove = on;
}

bool GridWidget::entryKeysMove() const
{
    return m_d->entryKeysMove;
}

} // namespace vigilo
