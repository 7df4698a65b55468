/*
 * A grid of cells on QAbstractScrollArea: leading fixed rows and columns stay put while the rest
 * scroll by whole cells, the scroll bars counting cells rather than pixels. The Private object
 * holds sizes, texts, styles, cursor and selection, and hands pixel geometry to the axis
 * functions, fed with the widths or heights and the first scrolling cell shown. Shape changes go
 * through shapeChanged, which resets the bars, calls placeEditor and repaints. Cell text can come
 * from an attached GridCellSource instead of the widget's own storage. Public calls take the
 * column before the row.
 */
#include "widgets/GridWidget.h"

#include "widgets/GridAccessible.h"
#include "widgets/GridWidgetPrivate.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>

namespace vigilo {

namespace {

const QColor kCellLineColor(0xC0, 0xC0, 0xC0);
const QColor kFixedLineColor(0x80, 0x80, 0x80);
const QColor kHighlightColor(0xFF, 0x00, 0xFF);
// Interval of the auto-scroll timer in milliseconds, set in the constructor.
constexpr int kAutoScrollMs = 60;

} // namespace

void GridWidget::Private::updateScrollBars()
{
    QScrollBar *h = grid->horizontalScrollBar();
    QScrollBar *v = grid->verticalScrollBar();
    // Measured without the bars first: bars shown while the grid was
    // smaller must not keep themselves alive once everything fits.
    QSize vp = grid->maximumViewportSize();
    // Only when either axis needs scrolling at the full size is the measure taken from the current
    // viewport, with the room the bars take.
    if (axis::scrollMaximum(colW, fixedCols, vp.width()) > 0 || axis::scrollMaximum(rowH, fixedRows, vp.height()) > 0)
        vp = grid->viewport()->size();
    // Ranges count scrolling cells: value v makes cell fixedCount + v the first one shown.
    h->setRange(0, axis::scrollMaximum(colW, fixedCols, vp.width()));
    v->setRange(0, axis::scrollMaximum(rowH, fixedRows, vp.height()));
    h->setPageStep(axis::wholeCellsShown(colW, fixedCols, leftCol(), vp.width()));
    v->setPageStep(axis::wholeCellsShown(rowH, fixedRows, topRow(), vp.height()));
    h->setSingleStep(1);
    v->setSingleStep(1);
}

void GridWidget::Private::ensureVisible(QPoint cell)
{
    // Before the first layout the viewport's size means nothing.
    if (!grid->isVisible())
        return;
    const QSize vp = grid->viewport()->size();
    QScrollBar *h = grid->horizontalScrollBar();
    QScrollBar *v = grid->verticalScrollBar();
    // valueShowing moves a bar only as far as needed; a new value calls scrollContentsBy, which
    // repaints.
    h->setValue(axis::valueShowing(colW, fixedCols, h->value(), cell.x(), vp.width()));
    v->setValue(axis::valueShowing(rowH, fixedRows, v->value(), cell.y(), vp.height()));
}

const QFont &GridWidget::Private::cellFont(int c, int r) const
{
    const CellStyle *st = grid->cellStyle(c, r);
    return st && st->font ? *st->font : grid->font();
}

Qt::Alignment GridWidget::Private::cellAlignment(int c, int r) const
{
    // Any style, even one created just for a highlight, decides the alignment alone; only unstyled
    // cells get the defaults: centred when fixed, else horizontally centred with plainVAlign.
    if (const CellStyle *st = grid->cellStyle(c, r))
        return st->alignment;
    return isFixed(c, r) ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignHCenter | plainVAlign);
}

void GridWidget::Private::drawCell(QPainter &p, int c, int r, const QRect &rect, CellPaint &state) const
{
    const QPalette &pal = grid->palette();
    const bool fixed = isFixed(c, r);
    // Later steps win: palette defaults, the style's colours and caption, the highlight
    // background, then the selection for scrolling cells.
    QColor bg = pal.color(fixed ? QPalette::Button : QPalette::Base);
    QColor fg = pal.color(fixed ? QPalette::ButtonText : QPalette::Text);
    const QString own = cellText(c, r);
    const QString *text = &own;
    const CellStyle *st = grid->cellStyle(c, r);
    if (st) {
        if (st->background)
            bg = *st->background;
        if (st->foreground)
            fg = *st->foreground;
        if (st->caption)
            text = &*st->caption;
        if (st->highlight)
            bg = kHighlightColor;
    }
    // Active colours: the selection looks the same with or without focus.
    if (!fixed && sel.contains(c, r)) {
        bg = pal.color(QPalette::Active, QPalette::Highlight);
        fg = pal.color(QPalette::Active, QPalette::HighlightedText);
    }
    // The paint began by filling everything with the base colour.
    if (bg != state.base)
        p.fillRect(rect, bg);
    if (st && (st->frame || st->corner))
        drawMarks(p, *st, rect);
    if (text->isEmpty())
        return;
    const QFont &font = cellFont(c, r);
    // state carries font and pen across the cells of one paint, so the painter changes only when a
    // cell differs from the one before.
    if (!state.font || *state.font != font) {
        p.setFont(font);
        state.font = font;
    }
    if (state.pen != fg) {
        p.setPen(QPen(fg, 0));
        state.pen = fg;
    }
    textCache.draw(p, rect.adjusted(2, 1, -2, -1), int(cellAlignment(c, r)) | Qt::TextSingleLine, *text);
}

void GridWidget::Private::drawMarks(QPainter &p, const CellStyle &st, const QRect &rect) const
{
    // Filled shapes only: the pen the text is drawn with stays as it was.
    if (st.frame) {
        // Frame thickness is an eighth of the shorter side, at least 1 px: a 40 x 24 cell gets a
        // 3-px border on each edge.
        const int w = std::max(1, std::min(rect.width(), rect.height()) / 8);
        p.fillRect(rect.left(), rect.top(), rect.width(), w, *st.frame);
        p.fillRect(rect.left(), rect.bottom() - w + 1, rect.width(), w, *st.frame);
        p.fillRect(rect.left(), rect.top(), w, rect.height(), *st.frame);
        p.fillRect(rect.right() - w + 1, rect.top(), w, rect.height(), *st.frame);
    }
    if (st.corner) {
        // A right triangle in the top right, its legs half the shorter side and at least 3 px: 12
        // px for a 40 x 24 cell. right() + 1 is the outer edge, since QRect::right() is the last
        // pixel inside.
        const int side = std::max(3, std::min(rect.width(), rect.height()) / 2);
        QPainterPath triangle;
        triangle.moveTo(rect.right() + 1 - side, rect.top());
        triangle.lineTo(rect.right() + 1, rect.top());
        triangle.lineTo(rect.right() + 1, rect.top() + side);
        triangle.closeSubpath();
        p.fillPath(triangle, *st.corner);
    }
}

void GridWidget::Private::drawLines(QPainter &p, const std::vector<axis::Span> &colSpans,
                                    const std::vector<axis::Span> &rowSpans, bool fixedCells,
                                    const QColor &colour) const
{
    // The cells of one kind shown form at most two blocks (fixed rows across
    // the top, fixed columns down the side; or the scrolling cells), whose
    // lines are those between and around their cells.
    auto lines = [&](int c0, int c1, int r0, int r1) {
        if (c0 > c1 || r0 > r1)
            return;
        // The block's outline is the line just above its first row and the one just after its last
        // row and column: a row starting at 1 with height 20 has lines at 0 and 21.
        const int top = rowSpans[r0].start - 1;
        const int bottom = rowSpans[r1].start + rowH[rowSpans[r1].index];
        const int left = colSpans[c0].start - 1;
        const int right = colSpans[c1].start + colW[colSpans[c1].index];
        for (int i = c0; i <= c1; ++i)
            p.fillRect(colSpans[i].start - 1, top, 1, bottom - top + 1, colour);
        p.fillRect(right, top, 1, bottom - top + 1, colour);
        for (int i = r0; i <= r1; ++i)
            p.fillRect(left, rowSpans[i].start - 1, right - left + 1, 1, colour);
        p.fillRect(left, bottom, right - left + 1, 1, colour);
    };
    const int nc = int(colSpans.size());
    const int nr = int(rowSpans.size());
    int fc = 0; // fixed columns shown
    // visibleSpans lists fixed cells first, so fc and fr count the fixed spans at the front.
    while (fc < nc && colSpans[fc].index < fixedCols)
        ++fc;
    int fr = 0;
    while (fr < nr && rowSpans[fr].index < fixedRows)
        ++fr;
    if (fixedCells) {
        // The fixed band across the top spans all visible columns and the band down the side all
        // visible rows; their shared corner is drawn twice in one colour.
        lines(0, nc - 1, 0, fr - 1);
        lines(0, fc - 1, 0, nr - 1);
    } else {
        // With no scrolling cell shown on an axis the range is empty and lines draws nothing.
        lines(fc, nc - 1, fr, nr - 1);
    }
}

void GridWidget::Private::resizeCells(int newCols, int newRows)
{
    newCols = std::max(0, newCols);
    newRows = std::max(0, newRows);
    // The editor is closed before the storage it edits is replaced.
    if (editing)
        closeEditor(true, true);
    std::vector<QString> t(size_t(newCols) * size_t(newRows));
    std::vector<std::optional<CellStyle>> s(t.size());
    // Only the overlap of old and new shapes is kept; as a cell's place depends on the column
    // count, each moves to r * newCols + c, so column 1, row 1 lands at 3 when newCols is 2.
    for (int r = 0; r < std::min(rows, newRows); ++r)
        for (int c = 0; c < std::min(cols, newCols); ++c) {
            t[size_t(r) * newCols + c] = std::move(texts[index(c, r)]);
            s[size_t(r) * newCols + c] = std::move(styles[index(c, r)]);
        }
    texts = std::move(t);
    styles = std::move(s);
    // Added columns and rows take the current default size; existing ones keep theirs.
    colW.resize(size_t(newCols), defaultW);
    rowH.resize(size_t(newRows), defaultH);
    cols = newCols;
    rows = newRows;
    // Fixed counts shrink with the grid, then clampSelection runs against the new shape.
    fixedCols = std::min(fixedCols, cols);
    fixedRows = std::min(fixedRows, rows);
    clampSelection();
    shapeChanged();
}

void GridWidget::Private::shapeChanged()
{
    // setRange may clamp a bar's value, so the editor is placed only after the ranges are reset.
    updateScrollBars();
    placeEditor();
    grid->viewport()->update();
}

GridWidget::GridWidget(int cols, int rows, QWidget *parent)
    : QAbstractScrollArea(parent), m_d(std::make_unique<Private>(this))
{
    installGridAccessibility();
    // A 1-px frame: fullGridWidth() counts exactly this much around the cells.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    QFrame::setLineWidth(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    m_d->autoScroll.setInterval(kAutoScrollMs);
    connect(&m_d->autoScroll, &QTimer::timeout, this, [this] { m_d->autoScrollStep(); });
    // resizeCells builds storage, sizes and scroll bars before the cursor and selection are set at
    // the top-left cell.
    m_d->resizeCells(cols, rows);
    m_d->cur = m_d->ext = QPoint(0, 0);
    m_d->sel = QRect(m_d->cur, m_d->cur);
    m_d->clampSelection();
}

GridWidget::~GridWidget() = default;

// --- shape

int GridWidget::colCount() const { return m_d->cols; }
int GridWidget::rowCount() const { return m_d->rows; }
void GridWidget::setColCount(int n) { m_d->resizeCells(n, m_d->rows); }
void GridWidget::setRowCount(int n) { m_d->resizeCells(m_d->cols, n); }
int GridWidget::fixedCols() const { return m_d->fixedCols; }
int GridWidget::fixedRows() const { return m_d->fixedRows; }

void GridWidget::setFixedCols(int n)
{
    // Clamped to 0..cols; an edit in a column that turns fixed is closed first.
    n = std::clamp(n, 0, m_d->cols);
    if (m_d->editing && m_d->editCell.x() < n)
        m_d->closeEditor(true, true);
    m_d->fixedCols = n;
    m_d->clampSelection();
    m_d->shapeChanged();
}

void GridWidget::setFixedRows(int n)
{
    n = std::clamp(n, 0, m_d->rows);
    if (m_d->editing && m_d->editCell.y() < n)
        m_d->closeEditor(true, true);
    // The signal fires only on a real change, though selection and layout are redone either way.
    const bool changed = m_d->fixedRows != n;
    m_d->fixedRows = n;
    m_d->clampSelection();
    m_d->shapeChanged();
    if (changed)
        Q_EMIT fixedRowsChanged(n);
}

int GridWidget::colWidth(int col) const
{
    return col >= 0 && col < m_d->cols ? m_d->colW[col] : 0;
}

int GridWidget::rowHeight(int row) const
{
    return row >= 0 && row < m_d->rows ? m_d->rowH[row] : 0;
}

void GridWidget::setColWidth(int col, int w)
{
    if (col < 0 || col >= m_d->cols)
        return;
    // Negative sizes become 0; a zero-width column still takes its 1-px line.
    m_d->colW[col] = std::max(0, w);
    m_d->shapeChanged();
}

void GridWidget::setRowHeight(int row, int h)
{
    if (row < 0 || row >= m_d->rows)
        return;
    m_d->rowH[row] = std::max(0, h);
    m_d->shapeChanged();
}

void GridWidget::setDefaultColWidth(int w)
{
    m_d->defaultW = std::max(0, w);
    // Every existing column is reset too, not only those resizeCells adds later.
    std::fill(m_d->colW.begin(), m_d->colW.end(), m_d->defaultW);
    m_d->shapeChanged();
}

void GridWidget::setDefaultRowHeight(int h)
{
    m_d->defaultH = std::max(0, h);
    std::fill(m_d->rowH.begin(), m_d->rowH.end(), m_d->defaultH);
    m_d->shapeChanged();
}

int GridWidget::fullGridWidth() const
{
    int sum = 0;
    for (int w : m_d->colW)
        sum += w;
    // One line per column boundary plus the frame on both sides: with lineWidth 1, 3 columns of 50
    // give 4 + 2 + 150 = 156.
    return lineWidth() * (m_d->cols + 1) + 2 * lineWidth() + sum;
}

int GridWidget::fullGridHeight() const
{
    int sum = 0;
    for (int h : m_d->rowH)
        sum += h;
    return lineWidth() * (m_d->rows + 1) + 2 * lineWidth() + sum;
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

void GridWidget::setCellSource(GridCellSource *source)
{
    m_d->source = source;
    cellsChanged();
}

GridCellSource *GridWidget::cellSource() const
{
    return m_d->source;
}

void GridWidget::cellsChanged()
{
    if (m_d->editing) {
        const QString text = m_d->cellText(m_d->editCell.x(), m_d->editCell.y());
        // The editor follows the source only while it does not report itself modified, so typing
        // in progress is kept.
        if (m_d->source && m_d->editor->text() != text && !m_d->editor->isModified())
            m_d->setEditorTextQuietly(text);
    }
    viewport()->update();
}

QString GridWidget::text(int col, int row) const
{
    return m_d->valid(col, row) ? m_d->cellText(col, row) : QString();
}

void GridWidget::setText(int col, int row, const QString &text)
{
    if (!m_d->valid(col, row))
        return;
    // With a source the text is handed to it and not stored in the widget.
    if (m_d->source) {
        m_d->source->setCellText(col, row, text); // the source's owner repaints
        return;
    }
    m_d->texts[m_d->index(col, row)] = text;
    if (m_d->editing && m_d->editCell == QPoint(col, row) && m_d->editor->text() != text)
        m_d->setEditorTextQuietly(text);
    viewport()->update();
}

void GridWidget::clearTexts()
{
    // Only the widget's own texts are emptied; an open editor is emptied too.
    std::fill(m_d->texts.begin(), m_d->texts.end(), QString());
    if (m_d->editing)
        m_d->setEditorTextQuietly(QString());
    viewport()->update();
}

// --- display

void GridWidget::setCellStyle(int col, int row, const CellStyle &style)
{
    if (!m_d->valid(col, row))
        return;
    m_d->styles[m_d->index(col, row)] = style;
    viewport()->update();
}

void GridWidget::clearCellStyle(int col, int row)
{
    if (!m_d->valid(col, row))
        return;
    auto &style = m_d->styles[m_d->index(col, row)];
    if (!style)
        return; // the checks clear every column's header on each key
    style.reset();
    viewport()->update();
}

const CellStyle *GridWidget::cellStyle(int col, int row) const
{
    if (!m_d->valid(col, row))
        return nullptr;
    const auto &style = m_d->styles[m_d->index(col, row)];
    // The pointer points into the widget's storage, so it lasts only until that style is cleared
    // or the grid is resized.
    return style ? &*style : nullptr;
}

void GridWidget::setHighlight(int col, int row, bool on)
{
    if (!m_d->valid(col, row))
        return;
    auto &style = m_d->styles[m_d->index(col, row)];
    // A default style is created only to switch a highlight on; switching off a cell with no style
    // does nothing.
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

void GridWidget::setColumnHighlights(int col, int firstRow, std::span<const bool> on)
{
    // on[k] belongs to row firstRow + k; the loop covers only rows first to end - 1 from
    // rowsInside, and repaints once at the end if any flag changed.
    const auto [first, end] = m_d->rowsInside(col, firstRow, on.size());
    bool changed = false;
    for (qsizetype row = first; row < end; ++row) {
        const bool flag = on[size_t(row - firstRow)];
        auto &style = m_d->styles[size_t(m_d->index(col, int(row)))];
        if (!style) {
            if (!flag)
                continue;
            style.emplace();
        }
        changed |= style->highlight != flag;
        style->highlight = flag;
    }
    if (changed)
        viewport()->update();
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
    // Only the vertical bits are kept; plain cells are always centred horizontally.
    m_d->plainVAlign = a & Qt::AlignVertical_Mask;
    viewport()->update();
}

void GridWidget::setDrawHook(DrawHook hook)
{
    // The hook runs after each painted cell, so it can draw over the cell and its lines.
    m_d->hook = std::move(hook);
    viewport()->update();
}

QRect GridWidget::cellRect(int col, int row) const
{
    const auto x = axis::start(m_d->colW, m_d->fixedCols, m_d->leftCol(), col);
    const auto y = axis::start(m_d->rowH, m_d->fixedRows, m_d->topRow(), row);
    // Empty when either index is outside the grid or scrolled out; a cell cut off at the viewport
    // edge still gets its full rect.
    if (!x || !y)
        return {};
    return QRect(*x, *y, m_d->colW[col], m_d->rowH[row]);
}

QPoint GridWidget::cellAt(const QPoint &pos) const
{
    const int c = axis::indexAt(m_d->colW, m_d->fixedCols, m_d->leftCol(), pos.x());
    const int r = axis::indexAt(m_d->rowH, m_d->fixedRows, m_d->topRow(), pos.y());
    // (-1, -1) when the point lies on the leading line or past the last cell on either axis.
    if (c < 0 || r < 0)
        return {-1, -1};
    return {c, r};
}

// --- events

void GridWidget::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QColor base = palette().color(QPalette::Base);
    // The dirty area starts in the base colour, which lets drawCell skip its own fill.
    p.fillRect(event->rect(), base);

    const QSize vp = viewport()->size();
    using axis::Span;
    const auto colSpans = axis::visibleSpans(m_d->colW, m_d->fixedCols, m_d->leftCol(), vp.width());
    const auto rowSpans = axis::visibleSpans(m_d->rowH, m_d->fixedRows, m_d->topRow(), vp.height());
    auto rectOf = [this](const Span &c, const Span &r) {
        return QRect(c.start, r.start, m_d->colW[c.index], m_d->rowH[r.index]);
    };

    // The lines first: each cell is framed by the lines around it, the fixed
    // cells' darker lines winning where the two meet. Cells then cover only
    // their insides, and the hooks may paint over any line.
    m_d->drawLines(p, colSpans, rowSpans, false, kCellLineColor);
    m_d->drawLines(p, colSpans, rowSpans, true, kFixedLineColor);

    CellPaint state;
    state.base = base;
    for (const Span &r : rowSpans)
        for (const Span &c : colSpans) {
            const QRect rect = rectOf(c, r);
            // A cell is redrawn only if it or the lines around it touch the dirty area.
            if (!rect.adjusted(-1, -1, 1, 1).intersects(event->rect()))
                continue;
            m_d->drawCell(p, c.index, r.index, rect, state);
            if (m_d->hook)
                m_d->hook(p, c.index, r.index, rect);
        }

    // The dotted cursor frame is drawn inside the current cell only with focus and no open editor.
    if (hasFocus() && !m_d->editing) {
        const QRect r = cellRect(m_d->cur.x(), m_d->cur.y());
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
    // A new size changes how many cells fit, so ranges, page steps and the editor's place are
    // redone.
    m_d->updateScrollBars();
    m_d->placeEditor();
}

void GridWidget::scrollContentsBy(int, int)
{
    // Scrolling goes by whole cells; the bars' values are cell counts.
    m_d->updateScrollBars();
    m_d->placeEditor();
    viewport()->update();
}

bool GridWidget::viewportEvent(QEvent *event)
{
    // Cell fonts and colours default to the widget's font and palette, so a change to either
    // repaints the cells.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        viewport()->update();
    return QAbstractScrollArea::viewportEvent(event);
}

} // namespace vigilo
