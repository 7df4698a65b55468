/*
 * Checks the period columns of exam pages: which classes of a grade lack a proctor, are held
 * twice, or lie above the class count, and where each column falls among the exam days, counted
 * from the day-start markers in the period row. ListCoverageProblems runs this check over every
 * column of a grade's pages. ClashingDutiesOf and ListDutyConflicts join cell findings with the
 * clash and patrol rules, matching periods across grades by date caption and period number rather
 * than by column. The remaining functions turn these results into the check window's Japanese
 * texts.
 */
#include "store/rules/Coverage.h"

#include "store/rules/Clashes.h"
#include "store/rules/ExamPeriods.h"
#include "store/rules/PageRules.h"
#include "store/rules/Patrols.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace vigilo {

namespace {

// The full-width one that opens each exam day in the period row; PeriodPlaceOf starts a new day at
// every column holding exactly this text.
const QString kDayStart = QStringLiteral("１");

} // namespace

PageColumn ColumnOf(const PageGrid &page, int col)
{
    // Precondition: col must lie in 0..kCols-1, the corner column included.
    checkRange(col, 0, kCols - 1);
    PageColumn column;
    for (int r = 0; r < kRows; ++r)
        column[r] = page[r][col];
    return column;
}

ColumnCoverage CheckColumnCoverage(const PageColumn &column, int classCount)
{
    // A column without subject text gives an unchecked, empty result without running the duplicate
    // check.
    if (column[kSubjectRow].isEmpty())
        return ColumnCoverage();
    return CheckColumnCoverage(CheckColumn(column), classCount);
}

ColumnCoverage CheckColumnCoverage(const ColumnCheck &check, int classCount)
{
    ColumnCoverage out;
    if (!check.hasSubject)
        return out;
    out.checked = true;

    // The count is capped at kMaxClasses so that held, indexed directly by class number
    // 1..classes, stays in range; a number above the cap then counts as beyond.
    const int classes = std::min(classCount, kMaxClasses);
    std::array<bool, kMaxClasses + 1> held{};
    // At most one entry per teacher row, and fewer teacher rows than kRows, so beyond cannot
    // overflow.
    std::array<int, kRows> beyond;
    int nBeyond = 0;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const int value = check.values[r];
        // Zero and negative values count as neither held nor beyond. Example with 4 classes and
        // rows 1, 2, 2, 5, 5, 0: held is 1 and 2, beyond is [5], uncovered is [3, 4].
        if (value >= 1 && value <= classes)
            held[value] = true;
        else if (value > classes && std::find(beyond.begin(), beyond.begin() + nBeyond, value)
                                        == beyond.begin() + nBeyond)
            beyond[nBeyond++] = value;
    }
    // Sorted so the texts list class numbers in ascending order.
    std::sort(beyond.begin(), beyond.begin() + nBeyond);
    out.beyond = QList<int>(beyond.begin(), beyond.begin() + nBeyond);
    // Gathered first and copied once: this runs for every column on each key.
    std::array<int, kMaxClasses> uncovered;
    int n = 0;
    for (int cls = 1; cls <= classes; ++cls)
        if (!held[cls])
            uncovered[n++] = cls;
    out.uncovered = QList<int>(uncovered.begin(), uncovered.begin() + n);

    std::array<int, kRows> doubled;
    n = 0;
    // Each row flagged by the duplicate check adds its value once, so three rows holding 2 give a
    // single 2; flagged values above the class count are listed here as well.
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const int value = check.values[r];
        if (check.duplicates[r] && std::find(doubled.begin(), doubled.begin() + n, value) == doubled.begin() + n)
            doubled[n++] = value;
    }
    std::sort(doubled.begin(), doubled.begin() + n);
    out.doubled = QList<int>(doubled.begin(), doubled.begin() + n);
    return out;
}

// Every column after the first day's marker adds a period, whatever its text, emptied columns
// included. Example: with １ ２ ３ １ ２ in columns 1..5, column 5 is day 2, period 2.
PeriodPlace PeriodPlaceOf(const GridRow &row0, int col)
{
    checkRange(col, kFirstPeriodCol, kCols - 1);
    PeriodPlace place;
    for (int c = kFirstPeriodCol; c <= col; ++c) {
        if (row0[c] == kDayStart) {
            ++place.day;
            place.period = 1;
        } else if (place.day > 0) {
            ++place.period;
        }
    }
    return place;
}

// An empty list gives an empty string.
QString ClassListText(const QList<int> &classes)
{
    QStringList parts;
    for (int cls : classes)
        parts << QStringLiteral("%1組").arg(cls);
    return parts.join(QStringLiteral("・"));
}

// Parts appear in the fixed order uncovered, doubled, beyond, joined by an ideographic space.
QString CoverageSummary(const ColumnCoverage &coverage)
{
    QStringList parts;
    if (!coverage.uncovered.isEmpty())
        parts << QStringLiteral("未配置 ") + ClassListText(coverage.uncovered);
    if (!coverage.doubled.isEmpty())
        parts << QStringLiteral("重複 ") + ClassListText(coverage.doubled);
    if (!coverage.beyond.isEmpty())
        parts << QStringLiteral("学級数を超える番号 ") + ClassListText(coverage.beyond);
    if (parts.isEmpty())
        return QStringLiteral("全クラス配置済み");
    return parts.join(QStringLiteral("　"));
}

// Returns an empty string for a column without a subject, so callers can drop such columns by
// testing isEmpty.
QString ColumnCoverageText(const PageColumn &column, const GridRow &row0, int col, int classCount)
{
    const ColumnCoverage coverage = CheckColumnCoverage(column, classCount);
    if (!coverage.checked)
        return QString();
    return ColumnCoverageText(coverage, PeriodPlaceOf(row0, col), column[kSubjectRow]);
}

QString ColumnCoverageText(const ColumnCoverage &coverage, const PeriodPlace &place, QStringView subject)
{
    if (!coverage.checked)
        return QString();
    QString text;
    // A column before the first day has no day prefix and starts with its subject.
    if (place.day > 0)
        text = QStringLiteral("%1日目 %2時限 ").arg(place.day).arg(place.period);
    text += subject;
    text += QStringLiteral(": ");
    text += CoverageSummary(coverage);
    return text;
}

std::vector<CoverageProblem> ListCoverageProblems(const SchoolYearDocument &doc, int grade)
{
    std::vector<CoverageProblem> out;
    const int classCount = doc.classCount(grade);
    for (int p = 0; p < doc.pageCount(grade); ++p) {
        const PageGrid &page = doc.page(grade, p).cells;
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            const PageColumn column = ColumnOf(page, c);
            // Left non-const so it can be moved into the result below.
            ColumnCoverage coverage = CheckColumnCoverage(column, classCount);
            // Unchecked columns have empty lists, so they are skipped here as well.
            if (!coverage.hasProblems())
                continue;
            // The date is taken from the page's caption for the day index.
            const PeriodPlace place = PeriodPlaceOf(page[kPeriodRow], c);
            // A fourth "１" cannot come from the date dialog; it has no date.
            const QString date = place.day >= 1 && place.day <= kDays ? doc.page(grade, p).captions[place.day - 1] : QString();
            out.push_back({p, c, place, date, column[kSubjectRow].toString(), std::move(coverage)});
        }
    }
    return out;
}

// Returns empty when the row has no name, the cell is not a duty, or its day has no date caption.
// A match needs the same date text and period number, so period 2 of one date in grade 1 matches
// period 2 of that date in grade 2 even when the two stand in different columns or under different
// day indexes.
std::vector<ClashingDuty> ClashingDutiesOf(const SchoolYearDocument &doc, int grade, int page, int row, int col)
{
    const Page &own = doc.page(grade, page);
    checkRange(row, kFirstTeacherRow, kRows - 1);
    checkRange(col, kFirstPeriodCol, kCols - 1);
    std::vector<ClashingDuty> out;
    const QString &name = own.cells[row][kNameCol];
    if (name.isEmpty() || !IsDuty(own.cells, row, col, doc.classCount(grade)))
        return out;
    const DatedPeriod when = DatedPeriodOf(own, PeriodPlaceOf(own.cells[kPeriodRow], col));
    if (!when.isDated())
        return out;
    for (int g = 1; g <= kGrades; ++g) {
        if (g == grade)
            continue;
        const int classCount = doc.classCount(g);
        for (int p = 0; p < doc.pageCount(g); ++p) {
            const Page &other = doc.page(g, p);
            // This caption test is cheaper than placing all the columns of the page, and it drops
            // pages that do not hold the date.
            if (std::find(other.captions.begin(), other.captions.end(), when.date) == other.captions.end())
                continue;
            const PeriodPlaces places = PeriodPlacesOf(other.cells);
            for (int c = kFirstPeriodCol; c < kCols; ++c) {
                if (DatedPeriodOf(other, places[c]) != when)
                    continue;
                for (int r = kFirstTeacherRow; r < kRows; ++r)
                    if (other.cells[r][kNameCol] == name && IsDuty(other.cells, r, c, classCount))
                        out.push_back({g, p, r, c, CellValue(other.cells[r][c])});
            }
        }
    }
    return out;
}

QString GradePageText(const SchoolYearDocument &doc, int grade, int page)
{
    return QStringLiteral("%1年 %2").arg(QString::number(grade), doc.page(grade, page).name);
}

// The list is built in three passes: clashes across the whole year, patrol flags page by page,
// then periods nobody patrols. A stable sort follows, and only then are the display fields filled
// from the page cells.
std::vector<DutyConflict> ListDutyConflicts(const SchoolYearDocument &doc, int grade)
{
    std::vector<DutyConflict> out;
    // The year's clashes are found once; this grade's cells of them are
    // listed with the other grades' cells.
    for (const Clash &clash : ListClashes(doc)) {
        // These are built once per clash from its cells outside this grade and copied into each of
        // this grade's cells of that clash.
        std::vector<ClashingDuty> others;
        for (const ClashCell &cell : clash.cells)
            if (cell.grade != grade)
                others.push_back({cell.grade, cell.page, cell.row, cell.col,
                                  CellValue(doc.cell(cell.grade, cell.page, cell.row, cell.col))});
        for (const ClashCell &cell : clash.cells) {
            if (cell.grade != grade)
                continue;
            DutyConflict conflict;
            conflict.kind = DutyConflict::OtherGrade;
            conflict.page = cell.page;
            conflict.column = cell.col;
            conflict.row = cell.row;
            conflict.others = others;
            out.push_back(std::move(conflict));
        }
    }
    for (int p = 0; p < doc.pageCount(grade); ++p) {
        const DutyFlags patrols = PatrolFlagsOf(doc, grade, p);
        for (int c = kFirstPeriodCol; c < kCols; ++c)
            for (int r = kFirstTeacherRow; r < kRows; ++r)
                if (patrols[r][c]) {
                    DutyConflict conflict;
                    conflict.kind = DutyConflict::Patrol;
                    conflict.page = p;
                    conflict.column = c;
                    conflict.row = r;
                    out.push_back(std::move(conflict));
                }
    }
    for (UnpatrolledPeriod &period : ListUnpatrolledPeriods(doc, grade)) {
        DutyConflict conflict;
        conflict.kind = DutyConflict::NoPatrol;
        conflict.page = period.page;
        conflict.column = period.period.col;
        // Row -1 sorts this entry before every teacher row of the same column; the fill loop below
        // never reads cells from it.
        conflict.row = -1;
        conflict.away = std::move(period.period.away);
        out.push_back(std::move(conflict));
    }
    // On equal page, column and row, the enum order puts OtherGrade before Patrol, so a cell that
    // is both lists the clash first.
    std::stable_sort(out.begin(), out.end(), [](const DutyConflict &a, const DutyConflict &b) {
        return std::tie(a.page, a.column, a.row, a.kind) < std::tie(b.page, b.column, b.row, b.kind);
    });
    // What every line shows of its cell, read once the cells are known.
    for (DutyConflict &conflict : out) {
        const Page &page = doc.page(grade, conflict.page);
        conflict.place = PeriodPlaceOf(page.cells[kPeriodRow], conflict.column);
        // The date is left empty when the day has no caption.
        conflict.date = DatedPeriodOf(page, conflict.place).date;
        conflict.subject = page.cells[kSubjectRow][conflict.column];
        // NoPatrol stops here because its row of -1 cannot index the grid.
        if (conflict.kind == DutyConflict::NoPatrol)
            continue;
        conflict.name = page.cells[conflict.row][kNameCol];
        conflict.cls = CellValue(page.cells[conflict.row][conflict.column]);
        if (conflict.kind == DutyConflict::Patrol)
            conflict.subjects = PatrolSubjectsOf(doc, conflict.name, conflict.subject);
    }
    return out;
}

// OtherGrade is the case left after the two early returns.
QString DutyConflictText(const SchoolYearDocument &doc, const DutyConflict &conflict)
{
    if (conflict.kind == DutyConflict::NoPatrol)
        return NobodyToPatrolText()
               + QStringLiteral("（%1: %2 不在）").arg(conflict.subject, conflict.away.join(QStringLiteral("・")));
    if (conflict.kind == DutyConflict::Patrol)
        return QStringLiteral("巡回の時限に監督: %1 %2組（担当教科 %3）")
            .arg(conflict.name, QString::number(conflict.cls), conflict.subjects.join(QStringLiteral("・")));
    // Each other grade's cell becomes one "page でも class" phrase, and the phrases are joined with
    // "、".
    QStringList others;
    for (const ClashingDuty &other : conflict.others)
        others << QStringLiteral("%1 でも %2組").arg(GradePageText(doc, other.grade, other.page),
                                                     QString::number(other.cls));
    return QStringLiteral("他学年と重複: %1 %2組（%3）")
        .arg(conflict.name, QString::number(conflict.cls), others.join(QStringLiteral("、")));
}

} // namespace vigilo
