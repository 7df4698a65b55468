#include "editor/CoverageMarker.h"

#include "editor/PageEditor.h"
#include "store/rules/Clashes.h"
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
    // A class or a date of another grade makes or ends a clash here. The
    // grade shown is followed through columnsChanged.
    SchoolYearDocument &doc = m_editor.document();
    const auto followOtherGrade = [this](int grade) {
        if (grade != m_editor.grade())
            refresh();
    };
    connect(&doc, &SchoolYearDocument::cellsChanged, this, [followOtherGrade](int grade, int, const QRect &) {
        followOtherGrade(grade);
    });
    connect(&doc, &SchoolYearDocument::pageChanged, this, [followOtherGrade](int grade, int) { followOtherGrade(grade); });
    connect(&doc, &SchoolYearDocument::pagesChanged, this, followOtherGrade);
}

QColor CoverageMarker::gapColor()
{
    // Amber: far from fuchsia and from the selection blue for every common
    // kind of colour blindness, and dark text stays readable on it.
    return QColor(0xff, 0xc0, 0x00);
}

QColor CoverageMarker::clashColor()
{
    // Teal: apart from the amber, the fuchsia and the selection blue in hue,
    // and in shape by the frame and the bold text.
    return QColor(0x80, 0xDE, 0xCF);
}

QColor CoverageMarker::clashFrameColor()
{
    return QColor(0x00, 0x69, 0x5C);
}

QColor CoverageMarker::patrolColor()
{
    return QColor(0xD0, 0x10, 0x10);
}

bool CoverageMarker::clashAt(int col, int row) const
{
    return m_clashes[checkRange(row, kFirstTeacherRow, kRows - 1)][checkRange(col, kFirstPeriodCol, kCols - 1)];
}

bool CoverageMarker::patrolAt(int col, int row) const
{
    return m_patrols[checkRange(row, kFirstTeacherRow, kRows - 1)][checkRange(col, kFirstPeriodCol, kCols - 1)];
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
    const SchoolYearDocument &doc = m_editor.document();
    const int grade = m_editor.grade();
    if (m_editor.page() >= doc.pageCount(grade))
        return; // pages being replaced: the page editor shows one and calls back
    const int classCount = m_editor.classCount();
    // Both read the page once (and the other grades' pages of its dates),
    // not once per cell: this runs on each key.
    m_clashes = ClashFlagsOf(doc, grade, m_editor.page());
    m_patrols = PatrolFlagsOf(doc, grade, m_editor.page());
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const ColumnCheck check = m_editor.columnCheck(c);
        m_columns[c] = CheckColumnCoverage(check, classCount);
        tintHeader(c, flagsHeader(m_columns[c]));
        markCells(c, check);
        m_conflicts[c] = conflictText(c);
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

namespace {

bool sameMarks(const CellStyle &a, const CellStyle &b)
{
    return a.background == b.background && a.foreground == b.foreground && a.font == b.font && a.frame == b.frame
        && a.corner == b.corner;
}

} // namespace

void CoverageMarker::markCells(int col, const ColumnCheck &check)
{
    GridWidget &grid = m_editor.grid();
    const QList<int> &numbers = m_columns[col].beyond;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const bool beyond = !numbers.isEmpty() && numbers.contains(check.values[r]);
        const CellStyle *old = grid.cellStyle(col, r);
        if (!old && !beyond && !m_clashes[r][col] && !m_patrols[r][col])
            continue;
        // The page editor owns the rest of the style (alignment, the
        // duplicate flag, which still paints over the tints).
        CellStyle style = old ? *old : CellStyle();
        style.background.reset();
        style.foreground.reset();
        style.font.reset();
        style.frame.reset();
        style.corner.reset();
        // A number above the class count is no class and clashes with nothing.
        if (beyond || m_clashes[r][col]) {
            style.background = beyond ? gapColor() : clashColor();
            style.foreground = QColor(Qt::black);
            QFont bold = grid.font();
            bold.setBold(true);
            style.font = bold;
        }
        if (m_clashes[r][col])
            style.frame = clashFrameColor();
        if (m_patrols[r][col])
            style.corner = patrolColor();
        if (!old || !sameMarks(*old, style))
            grid.setCellStyle(col, r, style);
    }
}

QString CoverageMarker::conflictText(int col) const
{
    // Each teacher once, as the rows of the column name them.
    const SchoolYearDocument &doc = m_editor.document();
    const Page &page = m_editor.shownPage();
    QStringList clashes;
    QStringList patrols;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const QString &name = page.cells[r][kNameCol];
        if (m_clashes[r][col]) {
            QStringList grades;
            for (const ClashingDuty &other : ClashingDutiesOf(doc, m_editor.grade(), m_editor.page(), r, col))
                if (const QString g = QStringLiteral("%1年").arg(other.grade); !grades.contains(g))
                    grades << g;
            const QString text = QStringLiteral("%1（%2）").arg(name, grades.join(QStringLiteral("・")));
            if (!clashes.contains(text))
                clashes << text;
        }
        if (m_patrols[r][col]) {
            const QString text = QStringLiteral("%1（%2）")
                                     .arg(name, PatrolSubjectsOf(doc, name, page.cells[kSubjectRow][col])
                                                    .join(QStringLiteral("・")));
            if (!patrols.contains(text))
                patrols << text;
        }
    }
    QStringList parts;
    if (!clashes.isEmpty())
        parts << QStringLiteral("他学年と重複: ") + clashes.join(QStringLiteral("・"));
    if (!patrols.isEmpty())
        parts << QStringLiteral("巡回の時限に監督: ") + patrols.join(QStringLiteral("・"));
    return parts.join(QStringLiteral("　"));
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
            inputs.conflicts = m_conflicts[col];
        }
    }
    if (inputs == m_statusInputs)
        return;
    m_statusInputs = inputs;
    QString text = ColumnCoverageText(inputs.coverage, inputs.place, inputs.subject);
    if (!inputs.conflicts.isEmpty())
        text += QStringLiteral("　") + inputs.conflicts;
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
    if (cell.y() >= kFirstTeacherRow && cell.y() < kRows)
        return cellToolTip(cell.x(), cell.y());
    return QString();
}

QString CoverageMarker::cellToolTip(int col, int row) const
{
    const SchoolYearDocument &doc = m_editor.document();
    QStringList lines;
    if (m_clashes[row][col])
        for (const ClashingDuty &other : ClashingDutiesOf(doc, m_editor.grade(), m_editor.page(), row, col))
            lines << QStringLiteral("%1 でも同じ時限に監督しています（%2組）")
                         .arg(GradePageText(doc, other.grade, other.page), QString::number(other.cls));
    if (m_patrols[row][col]) {
        const Page &page = m_editor.shownPage();
        const QStringList subjects
            = PatrolSubjectsOf(doc, page.cells[row][kNameCol], page.cells[kSubjectRow][col]);
        lines << QStringLiteral("この時限は担当教科（%1）の巡回です").arg(subjects.join(QStringLiteral("・")));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace vigilo
