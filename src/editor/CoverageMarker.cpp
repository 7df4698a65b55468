#include "editor/CoverageMarker.h"

#include "editor/PageEditor.h"
#include "widgets/GridWidget.h"

#include <QHelpEvent>
#include <QToolTip>

namespace vigilo {

CoverageMarker::CoverageMarker(PageEditor &editor) : QObject(&editor), m_editor(editor)
{
    GridWidget &grid = m_editor.grid();
    grid.viewport()->installEventFilter(this);
    connect(&m_editor, &PageEditor::columnsChanged, this, &CoverageMarker::refresh);
    connect(&grid, &GridWidget::clicked, this, &CoverageMarker::updateStatusText);
    // The program moves the cursor too (the check window's "go to").
    connect(&grid, &GridWidget::currentCellChanged, this, &CoverageMarker::updateStatusText);
    // Row 1 turns from a header into an ordinary row and back with the
    // subject palette; its tint is drawn as such a row's cells are.
    connect(&grid, &GridWidget::fixedRowsChanged, this, &CoverageMarker::refresh);
}

QColor CoverageMarker::gapColor()
{
    // Amber: far from fuchsia and from the selection blue for every common
    // kind of colour blindness, and dark text stays readable on it.
    return QColor(0xff, 0xc0, 0x00);
}

const ColumnCoverage &CoverageMarker::coverageOf(int col) const
{
    return m_columns[checkRange(col, kFirstPeriodCol, kCols - 1)];
}

void CoverageMarker::refresh()
{
    GridWidget &grid = m_editor.grid();
    const int classCount = m_editor.classCount();
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        m_columns[c] = CheckColumnCoverage(m_editor.columnCheck(c), classCount);
        for (int r = kPeriodRow; r <= kSubjectRow; ++r) {
            if (!m_columns[c].hasGaps()) {
                grid.clearCellStyle(c, r);
                continue;
            }
            CellStyle style;
            // Row 1 is an ordinary cell while subjects are entered; keep its
            // text where such cells have it.
            style.alignment = r < grid.fixedRows() ? Qt::AlignCenter : (Qt::AlignHCenter | Qt::AlignTop);
            style.background = gapColor();
            style.foreground = QColor(Qt::black);
            QFont bold = grid.font();
            bold.setBold(true);
            style.font = bold;
            grid.setCellStyle(c, r, style);
        }
    }
    grid.viewport()->update();
    updateStatusText();
}

void CoverageMarker::updateStatusText()
{
    GridWidget &grid = m_editor.grid();
    const int col = grid.col();
    // The cursor moves far more often than the text changes: word it only
    // when what it says did.
    StatusInputs inputs;
    if (col >= kFirstPeriodCol && col < kCols) {
        inputs.coverage = CheckColumnCoverage(m_editor.columnCheck(col),
                                              m_editor.classCount());
        if (inputs.coverage.checked) {
            GridRow row0;
            for (int c = 0; c < kCols; ++c)
                row0[c] = grid.text(c, kPeriodRow);
            inputs.place = PeriodPlaceOf(row0, col);
            inputs.subject = grid.text(col, kSubjectRow);
        }
    }
    if (inputs == m_statusInputs)
        return;
    m_statusInputs = inputs;
    const QString text = ColumnCoverageText(inputs.coverage, inputs.place, inputs.subject);
    if (text != m_statusText) {
        m_statusText = text;
        Q_EMIT statusTextChanged(text);
    }
}

bool CoverageMarker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ToolTip || watched != m_editor.grid().viewport())
        return QObject::eventFilter(watched, event);
    auto *help = static_cast<QHelpEvent *>(event);
    const QPoint cell = m_editor.grid().cellAt(help->pos());
    if (cell.y() >= kPeriodRow && cell.y() <= kSubjectRow && cell.x() >= kFirstPeriodCol && cell.x() < kCols
        && m_columns[cell.x()].hasGaps()) {
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("未配置: ") + ClassListText(m_columns[cell.x()].uncovered),
                           m_editor.grid().viewport());
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

} // namespace vigilo
