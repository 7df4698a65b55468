#pragma once

#include <QFont>
#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class QRect;
class QTextLayout;

namespace vigilo {

// Draws one-line cell texts as QPainter::drawText(rect, flags, text) draws
// them, but lays each text out once per font: a grid shows the same few
// names, numbers and subjects over and over, and laying them out anew on
// every paint was most of the cost of a repaint.
class CellTextCache {
public:
    CellTextCache();
    ~CellTextCache();
    CellTextCache(const CellTextCache &) = delete;
    CellTextCache &operator=(const CellTextCache &) = delete;

    // flags: an alignment, with or without Qt::TextSingleLine; other flags,
    // right-to-left painting and texts with line breaks or tabs go to
    // QPainter::drawText.
    void draw(QPainter &p, const QRect &rect, int flags, const QString &text);

    void clear();

private:
    struct FontLayouts {
        QFont font;
        int dpi;
        QHash<QString, std::shared_ptr<QTextLayout>> layouts;
    };
    const QTextLayout &layoutFor(const QPainter &p, const QString &text);

    std::vector<FontLayouts> m_fonts;
    qsizetype m_count = 0;
};

} // namespace vigilo
