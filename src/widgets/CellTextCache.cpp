/*
 * Caches one-line QTextLayouts per font, logical DPI and text, and draws them aligned in a
 * rectangle. draw sends unhandled flags, right-to-left painting and texts with control or
 * line-separator characters to QPainter::drawText. Otherwise layoutFor finds or builds the layout,
 * and draw places it from the line's metrics. m_count counts layouts across all font tables;
 * reaching kMaxLayouts, or a ninth font arriving, makes clear drop every table.
 */
#include "widgets/CellTextCache.h"

#include <QPainter>
#include <QPaintDevice>
#include <QRect>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

namespace vigilo {

namespace {

// Enough for every text of a school's grids in two or three fonts; past it
// the cache starts again rather than grow without end.
constexpr qsizetype kMaxLayouts = 4096;
// A ninth distinct font and DPI pair clears the cache, and its table then becomes the only one.
constexpr size_t kMaxFonts = 8;

// Left alignment is the default when no horizontal flag is set. Any other flag, such as
// Qt::TextWordWrap, goes to drawText.
constexpr int kHandledFlags = Qt::AlignLeft | Qt::AlignRight | Qt::AlignHCenter | Qt::AlignVertical_Mask
    | Qt::TextSingleLine;

bool plainLine(const QString &text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Tabs, newlines and the Unicode line and paragraph separators would break or shape the
        // line differently, so such texts are not cached.
        if (u < 0x20 || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

} // namespace

CellTextCache::CellTextCache() = default;
CellTextCache::~CellTextCache() = default;

void CellTextCache::clear()
{
    m_fonts.clear();
    m_count = 0;
}

const QTextLayout &CellTextCache::layoutFor(const QPainter &p, const QString &text)
{
    const QFont &font = p.font();
    const int dpi = p.device()->logicalDpiY();
    auto it = std::find_if(m_fonts.begin(), m_fonts.end(),
                           [&](const FontLayouts &f) { return f.dpi == dpi && f.font == font; });
    if (it == m_fonts.end()) {
        if (m_fonts.size() >= kMaxFonts)
            clear();
        m_fonts.push_back({font, dpi, {}});
        it = m_fonts.end() - 1;
    }
    // operator[] inserts a null slot for a new text; the slot is filled below.
    std::shared_ptr<QTextLayout> &slot = it->layouts[text];
    if (!slot) {
        if (m_count >= kMaxLayouts) {
            // The slot belongs to the table being dropped: start again.
            clear();
            // clear destroys the table that slot refers to. The second call starts from empty with
            // m_count at 0, so it cannot come back here.
            return layoutFor(p, text);
        }
        ++m_count;
        // As drawText lays out a line that does not wrap.
        auto layout = std::make_shared<QTextLayout>(text, font, p.device());
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        // A width no cell reaches keeps the whole text on one line.
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        layout->endLayout();
        slot = std::move(layout);
    }
    return *slot;
}

void CellTextCache::draw(QPainter &p, const QRect &rect, int flags, const QString &text)
{
    if (text.isEmpty())
        return;
    if ((flags & ~kHandledFlags) != 0 || p.layoutDirection() == Qt::RightToLeft || !plainLine(text)) {
        p.drawText(rect, flags, text);
        return;
    }
    const QTextLine line = layoutFor(p, text).lineAt(0);
    // The natural width places the clip bounds. The advance, which includes trailing spaces,
    // places the drawing point: right-aligned in a width of 100 with an advance of 40, drawing
    // starts at 60.
    const qreal height = line.ascent() + line.descent();
    const qreal width = line.naturalTextWidth();
    const qreal advance = line.horizontalAdvance();
    qreal yoff = 0;
    // With top alignment or no vertical flag, the text starts at the rectangle's top.
    if (flags & Qt::AlignBottom)
        yoff = rect.height() - height;
    else if (flags & Qt::AlignVCenter)
        yoff = (rect.height() - height) / 2;
    qreal boundsX = 0;
    qreal drawX = 0;
    if (flags & Qt::AlignRight) {
        boundsX = rect.width() - width;
        drawX = rect.width() - advance;
    } else if (flags & Qt::AlignHCenter) {
        boundsX = (rect.width() - width) / 2;
        drawX = (rect.width() - advance) / 2;
    }
    // A text wider or taller than its cell is cut at the cell's edges.
    const QRectF bounds(rect.x() + boundsX, rect.y() + yoff, width, height);
    // Clipping, with its save and restore, happens only when the text overflows the cell.
    const bool clip = !QRectF(rect).contains(bounds);
    if (clip) {
        p.save();
        p.setClipRect(rect, Qt::IntersectClip);
    }
    line.draw(&p, QPointF(rect.x() + drawX, rect.y() + yoff));
    if (clip)
        p.restore();
}

} // namespace vigilo
