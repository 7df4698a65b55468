#include "widgets/GridWidget.h"

#include "widgets/GridAccessible.h"
#include "widgets/Messenger.h"
#include "widgets/TypedTextFilter.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace vigilo {

namespace {

const QColor kCellLineColor(0xC0, 0xC0, 0xC0);
const QColor kFixedLineColor(0x80, 0x80, 0x80);
const QColor kHighlightColor(0xFF, 0x00, 0xFF);
constexpr int kAutoScrollMs = 60;

enum class EditStart {
    AtEnd,     // F2, Enter, double click: keep the text, cursor after it
    Replacing, // a typed key or an input-method text: it replaces the text
};

} // namespace

struct GridWidget::Private {
    GridWidget *q;
    int cols = 0;
    int rows = 0;
    int fixedCols = 0;
    int fixedRows = 0;
    int defaultW = 64;
    int defaultH = 24;
    std::vector<int> colW;
    std::vector<int> rowH;
    std::vector<QString> texts;                  // row-major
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
    bool alwaysShow = false;
    bool editing = false;
    bool closingEditor = false; // the grid takes the focus back from it
    QLineEdit *editor = nullptr;
    TypedTextFilter *textFilter = nullptr;
    QPoint editCell;
    QString editOriginal;
    Messenger *messenger = nullptr;

    bool selecting = false; // a left press was taken; its release ends the click
    QPoint lastMousePos;
    QTimer autoScroll;

    explicit Private(GridWidget *grid) : q(grid) {}

    bool valid(int c, int r) const { return c >= 0 && c < cols && r >= 0 && r < rows; }
    bool isFixed(int c, int r) const { return c < fixedCols || r < fixedRows; }
    bool selectable(int c, int r) const { return valid(c, r) && !isFixed(c, r); }
    qsizetype index(int c, int r) const { return qsizetype(r) * cols + c; }
    int leftCol() const { return fixedCols + q->horizontalScrollBar()->value(); }
    int topRow() const { return fixedRows + q->verticalScrollBar()->value(); }

    // Start of the first scrolling column / row, after the leading line and
    // the fixed cells with their lines.
    static int fixedExtent(const std::vector<int> &sizes, int fixedCount)
    {
        int x = 1;
        for (int i = 0; i < fixedCount; ++i)
            x += sizes[i] + 1;
        return x;
    }
    int fixedWidth() const { return fixedExtent(colW, fixedCols); }
    int fixedHeight() const { return fixedExtent(rowH, fixedRows); }

    // Start of column/row i in viewport coordinates; nullopt when scrolled out.
    static std::optional<int> start(const std::vector<int> &sizes, int fixedCount, int first, int i)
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

    // Index whose cell (with the line after it) holds pos; -1 when none.
    static int indexAt(const std::vector<int> &sizes, int fixedCount, int first, int pos)
    {
        int x = 1;
        for (int i = 0; i < fixedCount; ++i) {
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

    // The scroll bar maximum: the first scrolling index from which all the
    // rest (with their lines) fit into the viewport.
    static int scrollMaximum(const std::vector<int> &sizes, int fixedCount, int available)
    {
        const int count = int(sizes.size());
        if (count <= fixedCount)
            return 0;
        int extent = fixedExtent(sizes, fixedCount);
        int first = count;
        while (first > fixedCount && extent + sizes[first - 1] + 1 <= available) {
            extent += sizes[first - 1] + 1;
            --first;
        }
        return std::max(0, std::min(first, count - 1) - fixedCount);
    }

    // How many scrolling cells from `first` show whole (at least one).
    static int wholeCellsShown(const std::vector<int> &sizes, int fixedCount, int first, int available)
    {
        int x = fixedExtent(sizes, fixedCount);
        int n = 0;
        for (int i = first; i < int(sizes.size()); ++i) {
            x += sizes[i] + 1;
            if (x > available)
                break;
            ++n;
        }
        return std::max(1, n);
    }

    // The scroll value that shows index i whole, starting from `value`.
    static int valueShowing(const std::vector<int> &sizes, int fixedCount, int value, int i, int available)
    {
        if (i < fixedCount)
            return value;
        if (i < fixedCount + value)
            return i - fixedCount;
        for (;;) {
            int end = fixedExtent(sizes, fixedCount);
            for (int k = fixedCount + value; k <= i; ++k)
                end += sizes[k] + 1;
            if (end <= available || fixedCount + value >= i)
                return value;
            ++value;
        }
    }

    void updateScrollBars()
    {
        QScrollBar *h = q->horizontalScrollBar();
        QScrollBar *v = q->verticalScrollBar();
        // Measured without the bars first: bars shown while the grid was
        // smaller must not keep themselves alive once everything fits.
        QSize vp = q->maximumViewportSize();
        if (scrollMaximum(colW, fixedCols, vp.width()) > 0 || scrollMaximum(rowH, fixedRows, vp.height()) > 0)
            vp = q->viewport()->size();
        h->setRange(0, scrollMaximum(colW, fixedCols, vp.width()));
        v->setRange(0, scrollMaximum(rowH, fixedRows, vp.height()));
        h->setPageStep(wholeCellsShown(colW, fixedCols, leftCol(), vp.width()));
        v->setPageStep(wholeCellsShown(rowH, fixedRows, topRow(), vp.height()));
        h->setSingleStep(1);
        v->setSingleStep(1);
    }

    void ensureVisible(QPoint cell)
    {
        // Before the first layout the viewport's size means nothing.
        if (!q->isVisible())
            return;
        const QSize vp = q->viewport()->size();
        QScrollBar *h = q->horizontalScrollBar();
        QScrollBar *v = q->verticalScrollBar();
        h->setValue(valueShowing(colW, fixedCols, h->value(), cell.x(), vp.width()));
        v->setValue(valueShowing(rowH, fixedRows, v->value(), cell.y(), vp.height()));
    }

    QPoint clampToSelectable(QPoint cell) const
    {
        return {std::clamp(cell.x(), fixedCols, std::max(fixedCols, cols - 1)),
                std::clamp(cell.y(), fixedRows, std::max(fixedRows, rows - 1))};
    }

    static QRect spanning(QPoint a, QPoint b)
    {
        return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                     QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
    }

    // Puts cursor, far corner and selection back into the scrolling area
    // after the shape changed.
    void clampSelection()
    {
        cur = clampToSelectable(cur);
        ext = clampToSelectable(ext);
        const QRect area(QPoint(fixedCols, fixedRows), QPoint(cols - 1, rows - 1));
        sel = sel.intersected(area);
        if (!sel.contains(cur))
            sel = spanning(cur, ext);
    }

    QFont cellFont(int c, int r) const
    {
        const CellStyle *st = q->cellStyle(c, r);
        return st && st->font ? *st->font : q->font();
    }

    Qt::Alignment cellAlignment(int c, int r) const
    {
        if (const CellStyle *st = q->cellStyle(c, r))
            return st->alignment;
        return isFixed(c, r) ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignHCenter | plainVAlign);
    }

    void drawCell(QPainter &p, int c, int r, const QRect &rect) const
    {
        const QPalette &pal = q->palette();
        const bool fixed = isFixed(c, r);
        QColor bg = pal.color(fixed ? QPalette::Button : QPalette::Base);
        QColor fg = pal.color(fixed ? QPalette::ButtonText : QPalette::Text);
        QString text = texts[index(c, r)];
        const CellStyle *st = q->cellStyle(c, r);
        if (st) {
            if (st->background)
                bg = *st->background;
            if (st->foreground)
                fg = *st->foreground;
            if (st->caption)
                text = *st->caption;
            if (st->highlight)
                bg = kHighlightColor;
        }
        // Active colours: the selection looks the same with or without focus.
        if (!fixed && sel.contains(c, r)) {
            bg = pal.color(QPalette::Active, QPalette::Highlight);
            fg = pal.color(QPalette::Active, QPalette::HighlightedText);
        }
        p.fillRect(rect, bg);
        if (text.isEmpty())
            return;
        p.setFont(cellFont(c, r));
        p.setPen(QPen(fg, 0));
        p.drawText(rect.adjusted(2, 1, -2, -1), int(cellAlignment(c, r)) | Qt::TextSingleLine, text);
    }

    // --- editor

    void ensureEditor()
    {
        if (editor)
            return;
        editor = new QLineEdit(q->viewport());
        editor->setObjectName(QStringLiteral("gridEditor"));
        editor->setFrame(false);
        editor->hide();
        textFilter = installTypedTextFilter(editor, messenger);
        editor->installEventFilter(q);
        QObject::connect(editor, &QLineEdit::textEdited, q, [this](const QString &text) {
            if (!editing)
                return;
            QString &cell = texts[index(editCell.x(), editCell.y())];
            if (cell == text)
                return; // a refused edit reports the old text again
            cell = text;
            Q_EMIT q->cellTextEdited(editCell.x(), editCell.y(), text);
        });
    }

    void setEditorTextQuietly(const QString &text)
    {
        textFilter->setQuiet(true);
        editor->setText(text);
        textFilter->setQuiet(false);
    }

    void placeEditor()
    {
        if (!editing)
            return;
        const QRect r = q->cellRect(editCell.x(), editCell.y());
        // Scrolled out: keep it open (and focused) but out of sight.
        editor->setGeometry(r.isValid() ? r : QRect(QPoint(-10000, -10000), editor->size()));
    }

    void openEditor(EditStart how, QEvent *forward = nullptr)
    {
        if (editing || !selectable(cur.x(), cur.y()))
            return;
        ensureEditor();
        editing = true;
        editCell = cur;
        editOriginal = texts[index(cur.x(), cur.y())];
        editor->setFont(cellFont(cur.x(), cur.y()));
        editor->setAlignment((cellAlignment(cur.x(), cur.y()) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
        setEditorTextQuietly(editOriginal);
        if (how == EditStart::Replacing)
            editor->selectAll();
        else
            editor->end(false);
        placeEditor();
        editor->show();
        editor->setFocus(Qt::OtherFocusReason);
        if (forward)
            QCoreApplication::sendEvent(editor, forward);
    }

    // refocus: give the keyboard back to the grid when the editor had it.
    void closeEditor(bool commit, bool refocus)
    {
        if (!editing)
            return;
        // A composition still open belongs to the text being committed.
        if (commit && editor->hasFocus())
            QGuiApplication::inputMethod()->commit();
        editing = false;
        const QPoint c = editCell;
        QString &cell = texts[index(c.x(), c.y())];
        bool reverted = false;
        if (commit) {
            cell = editor->text();
        } else if (cell != editOriginal) {
            cell = editOriginal;
            reverted = true;
        }
        if (refocus && editor->hasFocus()) {
            const QScopedValueRollback<bool> guard(closingEditor, true);
            q->setFocus(Qt::OtherFocusReason);
        }
        editor->hide();
        q->viewport()->update();
        if (reverted)
            Q_EMIT q->cellTextEdited(c.x(), c.y(), cell);
        if (commit)
            Q_EMIT q->editCommitted(c.x(), c.y());
    }

    // --- cursor

    // A move of the cursor by the user: asks the select filter, commits an
    // open editor and, with the editor always shown, opens it on the new cell.
    bool moveCursor(QPoint cell, bool askFilter)
    {
        cell = clampToSelectable(cell);
        if (!selectable(cell.x(), cell.y()))
            return false;
        if (askFilter && filter && !filter(cell.x(), cell.y()))
            return false;
        setCursor(cell, cell, QRect(cell, cell));
        return true;
    }

    void setCursor(QPoint cell, QPoint corner, const QRect &selection)
    {
        const bool reopen = editing && alwaysShow;
        if (editing && editCell != cell)
            closeEditor(true, true);
        cur = cell;
        ext = corner;
        sel = selection;
        ensureVisible(cur);
        if (reopen || (alwaysShow && !editing && q->isVisible()))
            openEditor(EditStart::AtEnd);
        q->viewport()->update();
        notifyAccessibility(true);
    }

    void notifyAccessibility(bool cursorMoved)
    {
        if (!QAccessible::isActive())
            return;
        if (cursorMoved && q->hasFocus() && valid(cur.x(), cur.y())) {
            QAccessibleEvent focus(q, QAccessible::Focus);
            focus.setChild(int(index(cur.x(), cur.y())));
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(q, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&selection);
    }

    void extendTo(QPoint cell)
    {
        ext = clampToSelectable(cell);
        sel = spanning(cur, ext);
        ensureVisible(ext);
        q->viewport()->update();
        notifyAccessibility(false);
    }

    // The cell that a drag at viewport point pos reaches: the fixed area and
    // the space past the edges count as the nearest scrolling cell shown.
    QPoint dragCell(QPoint pos) const
    {
        const QSize vp = q->viewport()->size();
        auto axis = [](const std::vector<int> &sizes, int fixedCount, int first, int fixedEnd,
                       int p, int available) {
            if (p < fixedEnd)
                return first;
            const int i = indexAt(sizes, fixedCount, first, std::min(p, available - 1));
            if (i >= 0)
                return i;
            // Past the last cell shown: the last one that starts inside.
            int last = first;
            int x = fixedEnd;
            for (int k = first; k < int(sizes.size()) && x < available; ++k) {
                last = k;
                x += sizes[k] + 1;
            }
            return last;
        };
        return {axis(colW, fixedCols, leftCol(), fixedWidth(), pos.x(), vp.width()),
                axis(rowH, fixedRows, topRow(), fixedHeight(), pos.y(), vp.height())};
    }

    void dragTo(QPoint pos)
    {
        const QPoint cell = dragCell(pos);
        if (rangeSelect) {
            if (cell != ext)
                extendTo(cell);
        } else if (cell != cur) {
            moveCursor(cell, true);
        }
    }

    void autoScrollStep()
    {
        const QSize vp = q->viewport()->size();
        const QPoint p = lastMousePos;
        const int dx = p.x() < fixedWidth() ? -1 : (p.x() >= vp.width() ? 1 : 0);
        const int dy = p.y() < fixedHeight() ? -1 : (p.y() >= vp.height() ? 1 : 0);
        if (!selecting || (dx == 0 && dy == 0)) {
            autoScroll.stop();
            return;
        }
        QScrollBar *h = q->horizontalScrollBar();
        QScrollBar *v = q->verticalScrollBar();
        h->setValue(h->value() + dx);
        v->setValue(v->value() + dy);
        dragTo(p);
    }

    void resizeCells(int newCols, int newRows)
    {
        newCols = std::max(0, newCols);
        newRows = std::max(0, newRows);
        if (editing)
            closeEditor(true, true);
        std::vector<QString> t(size_t(newCols) * size_t(newRows));
        std::vector<std::optional<CellStyle>> s(t.size());
        for (int r = 0; r < std::min(rows, newRows); ++r)
            for (int c = 0; c < std::min(cols, newCols); ++c) {
                t[size_t(r) * newCols + c] = std::move(texts[index(c, r)]);
                s[size_t(r) * newCols + c] = std::move(styles[index(c, r)]);
            }
        texts = std::move(t);
        styles = std::move(s);
        colW.resize(size_t(newCols), defaultW);
        rowH.resize(size_t(newRows), defaultH);
        cols = newCols;
        rows = newRows;
        fixedCols = std::min(fixedCols, cols);
        fixedRows = std::min(fixedRows, rows);
        clampSelection();
        shapeChanged();
    }

    void shapeChanged()
    {
        updateScrollBars();
        placeEditor();
        q->viewport()->update();
    }
};

GridWidget::GridWidget(int cols, int rows, QWidget *parent)
    : QAbstractScrollArea(parent), d(new Private(this))
{
    installGridAccessibility();
    // A 1-px frame: fullGridWidth() counts exactly this much around the cells.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QFrame::setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    d->autoScroll.setInterval(kAutoScrollMs);
    connect(&d->autoScroll, &QTimer::timeout, this, [this] { d->autoScrollStep(); });
    d->resizeCells(cols, rows);
    d->cur = d->ext = QPoint(0, 0);
    d->sel = QRect(d->cur, d->cur);
    d->clampSelection();
}

GridWidget::~GridWidget()
{
    delete d;
}

// --- shape

int GridWidget::colCount() const { return d->cols; }
int GridWidget::rowCount() const { return d->rows; }
void GridWidget::setColCount(int n) { d->resizeCells(n, d->rows); }
void GridWidget::setRowCount(int n) { d->resizeCells(d->cols, n); }
int GridWidget::fixedCols() const { return d->fixedCols; }
int GridWidget::fixedRows() const { return d->fixedRows; }

void GridWidget::setFixedCols(int n)
{
    n = std::clamp(n, 0, d->cols);
    if (d->editing && d->editCell.x() < n)
        d->closeEditor(true, true);
    d->fixedCols = n;
    d->clampSelection();
    d->shapeChanged();
}

void GridWidget::setFixedRows(int n)
{
    n = std::clamp(n, 0, d->rows);
    if (d->editing && d->editCell.y() < n)
        d->closeEditor(true, true);
    d->fixedRows = n;
    d->clampSelection();
    d->shapeChanged();
}

int GridWidget::colWidth(int col) const
{
    return col >= 0 && col < d->cols ? d->colW[col] : 0;
}

int GridWidget::rowHeight(int row) const
{
    return row >= 0 && row < d->rows ? d->rowH[row] : 0;
}

void GridWidget::setColWidth(int col, int w)
{
    if (col < 0 || col >= d->cols)
        return;
    d->colW[col] = std::max(0, w);
    d->shapeChanged();
}

void GridWidget::setRowHeight(int row, int h)
{
    if (row < 0 || row >= d->rows)
        return;
    d->rowH[row] = std::max(0, h);
    d->shapeChanged();
}

void GridWidget::setDefaultColWidth(int w)
{
    d->defaultW = std::max(0, w);
    std::fill(d->colW.begin(), d->colW.end(), d->defaultW);
    d->shapeChanged();
}

void GridWidget::setDefaultRowHeight(int h)
{
    d->defaultH = std::max(0, h);
    std::fill(d->rowH.begin(), d->rowH.end(), d->defaultH);
    d->shapeChanged();
}

int GridWidget::fullGridWidth() const
{
    int sum = 0;
    for (int w : d->colW)
        sum += w;
    return lineWidth() * (d->cols + 1) + 2 * lineWidth() + sum;
}

int GridWidget::fullGridHeight() const
{
    int sum = 0;
    for (int h : d->rowH)
        sum += h;
    return lineWidth() * (d->rows + 1) + 2 * lineWidth() + sum;
}

bool GridWidget::hasVerticalScrollRange() const
{
    return verticalScrollBar()->maximum() > 0;
}

bool GridWidget::hasHorizontalScrollRange() const
{
    return horizontalScrollBar()->maximum() > 0;
}

// --- content

QString GridWidget::text(int col, int row) const
{
    return d->valid(col, row) ? d->texts[d->index(col, row)] : QString();
}

void GridWidget::setText(int col, int row, const QString &text)
{
    if (!d->valid(col, row))
        return;
    d->texts[d->index(col, row)] = text;
    if (d->editing && d->editCell == QPoint(col, row) && d->editor->text() != text)
        d->setEditorTextQuietly(text);
    viewport()->update();
}

void GridWidget::clearTexts()
{
    std::fill(d->texts.begin(), d->texts.end(), QString());
    if (d->editing)
        d->setEditorTextQuietly(QString());
    viewport()->update();
}

// --- display

void GridWidget::setCellStyle(int col, int row, const CellStyle &style)
{
    if (!d->valid(col, row))
        return;
    d->styles[d->index(col, row)] = style;
    viewport()->update();
}

void GridWidget::clearCellStyle(int col, int row)
{
    if (!d->valid(col, row))
        return;
    d->styles[d->index(col, row)].reset();
    viewport()->update();
}

const CellStyle *GridWidget::cellStyle(int col, int row) const
{
    if (!d->valid(col, row))
        return nullptr;
    const auto &style = d->styles[d->index(col, row)];
    return style ? &*style : nullptr;
}

void GridWidget::setHighlight(int col, int row, bool on)
{
    if (!d->valid(col, row))
        return;
    auto &style = d->styles[d->index(col, row)];
    if (!style) {
        if (!on)
            return;
        style.emplace();
    }
    if (style->highlight != on) {
        style->highlight = on;
        viewport()->update();
    }
}

bool GridWidget::highlight(int col, int row) const
{
    const CellStyle *style = cellStyle(col, row);
    return style && style->highlight;
}

QColor GridWidget::highlightColor() const
{
    return kHighlightColor;
}

void GridWidget::setPlainCellVAlign(Qt::Alignment a)
{
    d->plainVAlign = a & Qt::AlignVertical_Mask;
    viewport()->update();
}

void GridWidget::setDrawHook(DrawHook hook)
{
    d->hook = std::move(hook);
    viewport()->update();
}

QRect GridWidget::cellRect(int col, int row) const
{
    const auto x = Private::start(d->colW, d->fixedCols, d->leftCol(), col);
    const auto y = Private::start(d->rowH, d->fixedRows, d->topRow(), row);
    if (!x || !y)
        return {};
    return QRect(*x, *y, d->colW[col], d->rowH[row]);
}

QPoint GridWidget::cellAt(const QPoint &pos) const
{
    const int c = Private::indexAt(d->colW, d->fixedCols, d->leftCol(), pos.x());
    const int r = Private::indexAt(d->rowH, d->fixedRows, d->topRow(), pos.y());
    if (c < 0 || r < 0)
        return {-1, -1};
    return {c, r};
}

// --- cursor and selection

int GridWidget::col() const { return d->cur.x(); }
int GridWidget::row() const { return d->cur.y(); }

void GridWidget::setCurrentCell(int col, int row)
{
    d->moveCursor(QPoint(col, row), false);
}

QRect GridWidget::selection() const
{
    return d->sel;
}

void GridWidget::setSelection(const QRect &cells, int currentCol, int currentRow)
{
    const QPoint cell = d->clampToSelectable(QPoint(currentCol, currentRow));
    if (!d->selectable(cell.x(), cell.y()))
        return;
    const QRect area(QPoint(d->fixedCols, d->fixedRows), QPoint(d->cols - 1, d->rows - 1));
    QRect s = Private::spanning(cells.topLeft(), cells.bottomRight()).intersected(area).united(QRect(cell, cell));
    // The far corner is the one opposite the cursor, so that Shift+arrows go on from there.
    const QPoint corner(cell.x() == s.right() ? s.left() : s.right(),
                        cell.y() == s.bottom() ? s.top() : s.bottom());
    d->setCursor(cell, corner, s);
}

void GridWidget::setRangeSelect(bool on)
{
    d->rangeSelect = on;
    if (!on) {
        d->ext = d->cur;
        d->sel = QRect(d->cur, d->cur);
        viewport()->update();
    }
}

void GridWidget::setSelectFilter(SelectFilter filter)
{
    d->filter = std::move(filter);
}

// --- editing

void GridWidget::setEditable(bool on)
{
    d->editable = on;
    if (!on && d->editing && !d->alwaysShow)
        d->closeEditor(true, true);
    setAttribute(Qt::WA_InputMethodEnabled, d->editable || d->alwaysShow);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool GridWidget::isEditable() const
{
    return d->editable;
}

void GridWidget::setAlwaysShowEditor(bool on)
{
    d->alwaysShow = on;
    if (on)
        d->openEditor(EditStart::AtEnd);
    else
        d->closeEditor(true, true);
    setAttribute(Qt::WA_InputMethodEnabled, d->editable || d->alwaysShow);
    if (hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled);
}

bool GridWidget::alwaysShowEditor() const
{
    return d->alwaysShow;
}

bool GridWidget::isEditing() const
{
    return d->editing;
}

QLineEdit *GridWidget::editor() const
{
    return d->editing ? d->editor : nullptr;
}

void GridWidget::commitEditor()
{
    d->closeEditor(true, true);
    if (d->alwaysShow)
        d->openEditor(EditStart::AtEnd);
}

void GridWidget::cancelEditor()
{
    d->closeEditor(false, true);
    if (d->alwaysShow)
        d->openEditor(EditStart::AtEnd);
}

void GridWidget::setMessenger(Messenger *messenger)
{
    d->messenger = messenger;
    if (d->textFilter)
        d->textFilter->setMessenger(messenger);
}

QVariant GridWidget::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled:
        return d->editable || d->alwaysShow;
    case Qt::ImCursorRectangle:
    case Qt::ImAnchorRectangle: {
        QRect r = cellRect(d->cur.x(), d->cur.y());
        return r.isValid() ? r.translated(viewport()->pos()) : QRect();
    }
    case Qt::ImHints:
        return int(Qt::ImhNone);
    default:
        return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// --- events

void GridWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    p.fillRect(event->rect(), palette().color(QPalette::Base));

    const QSize vp = viewport()->size();
    struct Span {
        int index;
        int start;
    };
    auto spans = [](const std::vector<int> &sizes, int fixedCount, int first, int available) {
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
    };
    const auto colSpans = spans(d->colW, d->fixedCols, d->leftCol(), vp.width());
    const auto rowSpans = spans(d->rowH, d->fixedRows, d->topRow(), vp.height());
    auto rectOf = [this](const Span &c, const Span &r) {
        return QRect(c.start, r.start, d->colW[c.index], d->rowH[r.index]);
    };

    // Lines first, each cell filling its frame of lines; fixed cells last so
    // that their darker lines win where the two meet. Cells then cover only
    // their insides, and the hooks may paint over any line.
    for (bool fixedPass : {false, true})
        for (const Span &r : rowSpans)
            for (const Span &c : colSpans)
                if (d->isFixed(c.index, r.index) == fixedPass)
                    p.fillRect(rectOf(c, r).adjusted(-1, -1, 1, 1),
                               fixedPass ? kFixedLineColor : kCellLineColor);

    for (const Span &r : rowSpans)
        for (const Span &c : colSpans) {
            const QRect rect = rectOf(c, r);
            if (!rect.adjusted(-1, -1, 1, 1).intersects(event->rect()))
                continue;
            p.save();
            d->drawCell(p, c.index, r.index, rect);
            p.restore();
            if (d->hook) {
                p.save();
                d->hook(p, c.index, r.index, rect);
                p.restore();
            }
        }

    if (hasFocus() && !d->editing) {
        const QRect r = cellRect(d->cur.x(), d->cur.y());
        if (r.isValid()) {
            QPen pen(palette().color(QPalette::Active, QPalette::HighlightedText), 0, Qt::DotLine);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
}

void GridWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    d->updateScrollBars();
    d->placeEditor();
}

void GridWidget::scrollContentsBy(int, int)
{
    // Scrolling goes by whole cells; the bars' values are cell counts.
    d->updateScrollBars();
    d->placeEditor();
    viewport()->update();
}

bool GridWidget::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
    return QAbstractScrollArea::viewportEvent(event);
}

void GridWidget::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint cell = cellAt(pos);
    Q_EMIT mousePressed(event->button(), cell.x(), cell.y(), event->globalPosition().toPoint());
    event->accept();
    if (event->button() != Qt::LeftButton || !d->selectable(cell.x(), cell.y()))
        return;
    d->lastMousePos = pos;
    if (d->alwaysShow) {
        // Text editing: the click is complete at the press.
        if (d->moveCursor(cell, true))
            Q_EMIT clicked();
        return;
    }
    if (d->rangeSelect && (event->modifiers() & Qt::ShiftModifier))
        d->extendTo(cell);
    else if (!d->moveCursor(cell, true))
        return;
    d->selecting = true;
}

void GridWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->selecting || !(event->buttons() & Qt::LeftButton))
        return;
    d->lastMousePos = event->position().toPoint();
    d->dragTo(d->lastMousePos);
    const QSize vp = viewport()->size();
    const QPoint p = d->lastMousePos;
    const bool outside = p.x() < d->fixedWidth() || p.x() >= vp.width() || p.y() < d->fixedHeight()
                         || p.y() >= vp.height();
    if (outside && !d->autoScroll.isActive())
        d->autoScroll.start();
    else if (!outside)
        d->autoScroll.stop();
}

void GridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !d->selecting)
        return;
    d->selecting = false;
    d->autoScroll.stop();
    Q_EMIT clicked();
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPoint cell = cellAt(event->position().toPoint());
    Q_EMIT mousePressed(event->button(), cell.x(), cell.y(), event->globalPosition().toPoint());
    event->accept();
    if (event->button() == Qt::LeftButton)
        Q_EMIT doubleClicked();
}

void GridWidget::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods & Qt::ShiftModifier;
    const bool ctrl = mods & Qt::ControlModifier;
    const bool extend = shift && d->rangeSelect;
    const QPoint from = extend ? d->ext : d->cur;
    const int lastCol = d->cols - 1;
    const int lastRow = d->rows - 1;
    const int page = Private::wholeCellsShown(d->rowH, d->fixedRows, d->topRow(), viewport()->height());

    std::optional<QPoint> to;
    if (!(mods & (Qt::AltModifier | Qt::MetaModifier))) {
        switch (event->key()) {
        case Qt::Key_Left: to = from + QPoint(-1, 0); break;
        case Qt::Key_Right: to = from + QPoint(1, 0); break;
        case Qt::Key_Up: to = from + QPoint(0, -1); break;
        case Qt::Key_Down: to = from + QPoint(0, 1); break;
        case Qt::Key_PageUp: to = from + QPoint(0, -page); break;
        case Qt::Key_PageDown: to = from + QPoint(0, page); break;
        case Qt::Key_Home: to = ctrl ? QPoint(d->fixedCols, d->fixedRows) : QPoint(d->fixedCols, from.y()); break;
        case Qt::Key_End: to = ctrl ? QPoint(lastCol, lastRow) : QPoint(lastCol, from.y()); break;
        default: break;
        }
    }
    if (to) {
        event->accept();
        const QPoint target = d->clampToSelectable(*to);
        if (target == from || !d->selectable(target.x(), target.y()))
            return;
        if (extend) {
            d->extendTo(target);
        } else if (!d->moveCursor(target, true)) {
            return;
        }
        Q_EMIT clicked();
        return;
    }

    if (d->editable && !d->editing && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int key = event->key();
        if (key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            d->openEditor(EditStart::AtEnd);
            return;
        }
        const QString text = event->text();
        if (!text.isEmpty() && text.at(0).isPrint()) {
            event->accept();
            d->openEditor(EditStart::Replacing, event);
            return;
        }
    }
    Q_EMIT keyPressed(event->key(), mods);
    // Left to the parents too (Esc and Enter of a dialog).
    event->ignore();
}

void GridWidget::inputMethodEvent(QInputMethodEvent *event)
{
    const bool typing = !event->commitString().isEmpty() || !event->preeditString().isEmpty();
    if (!typing || !(d->editable || d->alwaysShow)) {
        event->ignore();
        return;
    }
    if (!d->editing)
        d->openEditor(EditStart::Replacing);
    if (d->editing)
        QCoreApplication::sendEvent(d->editor, event);
    event->accept();
}

void GridWidget::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (d->editing && event->reason() != Qt::BacktabFocusReason)
        d->editor->setFocus(event->reason());
    else if (d->alwaysShow && !d->editing && !d->closingEditor)
        d->openEditor(EditStart::AtEnd);
    viewport()->update();
}

void GridWidget::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    const Qt::FocusReason why = event->reason();
    if (d->editing && why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason
        && QApplication::focusWidget() != d->editor)
        d->closeEditor(true, false);
    viewport()->update();
}

bool GridWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != d->editor || !d->editing)
        return QAbstractScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            commitEditor();
            return true;
        case Qt::Key_Escape:
            cancelEditor();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            keyPressEvent(key);
            return true;
        default:
            break;
        }
        break;
    }
    case QEvent::MouseButtonPress:
        // With the editor always shown, a click on the cell being edited is a
        // click on the grid like any other (it ends the main grid's text
        // editing). Queued: the handler may close this very editor.
        if (d->alwaysShow && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            QMetaObject::invokeMethod(this, [this] { Q_EMIT clicked(); }, Qt::QueuedConnection);
            return true;
        }
        break;
    case QEvent::FocusOut: {
        // Into the grid (a click on it) or a menu or another window: the
        // edit goes on. Anywhere else ends it, keeping the text.
        const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
        if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            break;
        if (QApplication::focusWidget() == this)
            break;
        d->closeEditor(true, false);
        break;
    }
    default:
        break;
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

} // namespace vigilo
