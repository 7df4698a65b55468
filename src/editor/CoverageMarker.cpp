#include "editor/CoverageMarker.h"

#include "editor/PageEditor.h"
#include "widgets/GridWidget.h"

#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>

namespace vigilo {

CoverageMarker::CoverageMarker(PageEditor &editor) : QObject(&editor), m_editor(editor)
{
    GridWidget &grid = m_editor.grid();
    grid.viewport()->installEventFilter(this);
    connect(&m_editor, &PageEditor::columnsChanged, this, &CoverageMarker::refresh);
    // A lowered class count leaves numbers above it in pages already filled.
    connect(&m_editor.document(), &SchoolYearDocument::masterDataChanged, this, &CoverageMarker::refresh);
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

namespace {

// What tints a column's header: a class without a proctor, or one the grade
// lacks. Doubles have their own fuchsia in the cells.
bool flagsHeader(const ColumnCoverage &coverage)
{
    return coverage.hasGaps() || !coverage.beyond.isEmpty();
}

} // namespace

void CoverageMarker::refresh()
{
    GridWidget &grid = m_editor.grid();
    const int classCount = m_editor.classCount();
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const ColumnCheck check = m_editor.columnCheck(c);
        m_columns[c] = CheckColumnCoverage(check, classCount);
        tintHeader(c, flagsHeader(m_columns[c]));
        tintBeyondCells(c, check);
    }
    grid.viewport()->update();
    updateStatusText();
}

void CoverageMarker::tintHeader(int col, bool on)
{
    GridWidget &grid = m_editor.grid();
    for (int r = kPeriodRow; r <= kSubjectRow; ++r) {
        if (!on) {
            grid.clearCellStyle(col, r);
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
        grid.setCellStyle(col, r, style);
    }
}

void CoverageMarker::tintBeyondCells(int col, const ColumnCheck &check)
{
    GridWidget &grid = m_editor.grid();
    const QList<int> &numbers = m_columns[col].beyond;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const bool beyond = !numbers.isEmpty() && numbers.contains(check.values[r]);
        const CellStyle *old = grid.cellStyle(col, r);
        if (beyond == (old && old->background == gapColor()))
            continue;
        // The page editor owns the rest of the style (alignment, the
        // duplicate flag, which still paints over this tint).
        CellStyle style = old ? *old : CellStyle();
        if (beyond) {
            style.background = gapColor();
            style.foreground = QColor(Qt::black);
            QFont bold = grid.font();
            bold.setBold(true);
            style.font = bold;
        } else {
            style.background.reset();
            style.foreground.reset();
            style.font.reset();
        }
        grid.setCellStyle(col, r, style);
    }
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
    const QString tip = toolTipAt(m_editor.grid().cellAt(help->pos()));
    if (!tip.isEmpty()) {
        QToolTip::showText(help->globalPos(), tip, m_editor.grid().viewport());
        return true;
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

QString CoverageMarker::toolTipAt(const QPoint &cell) const
{
    if (cell.x() < kFirstPeriodCol || cell.x() >= kCols)
        return QString();
    const ColumnCoverage &coverage = m_columns[cell.x()];
    if (cell.y() >= kPeriodRow && cell.y() <= kSubjectRow) {
        QStringList lines;
        if (coverage.hasGaps())
            lines << QStringLiteral("未配置: ") + ClassListText(coverage.uncovered);
        if (!coverage.beyond.isEmpty())
            lines << QStringLiteral("学級数を超える番号: ") + ClassListText(coverage.beyond);
        return lines.join(QLatin1Char('\n'));
    }
    if (cell.y() >= kFirstTeacherRow && cell.y() < kRows && !coverage.beyond.isEmpty()) {
        const int value = m_editor.columnCheck(cell.x()).values[cell.y()];
        if (coverage.beyond.contains(value))
            return QStringLiteral("この学年の学級数は %1 です。%2組の監督表は印刷されません。")
                .arg(m_editor.classCount())
                .arg(value);
    }
    return QString();
}

} // namespace vigilo
