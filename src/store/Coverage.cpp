/*
 * Checks whether each period column of an exam page gives every class of the grade exactly one
 * proctor. ColumnOf copies one column out of a page; CheckColumnCoverage works from CheckColumn's
 * reading of it (the value and duplicate flag of each row) and lists the classes missing, the
 * values held twice and the numbers above the class count. PeriodPlaceOf finds a column's day and
 * period from the "１" markers in the period row, the text functions put a result into words, and
 * ListCoverageProblems runs the check over every page and period column of a grade.
 */
#include "store/Coverage.h"

#include "store/PageRules.h"

#include <QStringList>

#include <algorithm>

namespace vigilo {

namespace {

// The mark in the period row that starts a new exam day.
const QString kDayStart = QStringLiteral("１");

} // namespace

PageColumn ColumnOf(const PageGrid &page, int col)
{
    // col must lie in 0..kCols-1.
    checkRange(col, 0, kCols - 1);
    PageColumn column;
    for (int r = 0; r < kRows; ++r)
        column[r] = page[r][col];
    return column;
}

ColumnCoverage CheckColumnCoverage(const PageColumn &column, int classCount)
{
    // A column without a subject returns unchecked before the full CheckColumn reading is made.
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

    // Capped at kMaxClasses so held, indexed by class number with slot 0 unused, is never overrun.
    // Values of 0 or below are ignored.
    const int classes = std::min(classCount, kMaxClasses);
    std::array<bool, kMaxClasses + 1> held{};
    // Sized kRows because each teacher row adds at most one value, and the linear find keeps each
    // value once. Example: rows holding 3, 5, 5 and 9 in a 4-class grade give beyond [5, 9] and
    // uncovered [1, 2, 4].
    std::array<int, kRows> beyond;
    int nBeyond = 0;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const int value = check.values[r];
        if (value >= 1 && value <= classes)
            held[value] = true;
        else if (value > classes && std::find(beyond.begin(), beyond.begin() + nBeyond, value)
                                        == beyond.begin() + nBeyond)
            beyond[nBeyond++] = value;
    }
    std::sort(beyond.begin(), beyond.begin() + nBeyond);
    out.beyond = QList<int>(beyond.begin(), beyond.begin() + nBeyond);
    // Gathered first and copied once: this runs for every column on each key.
    std::array<int, kMaxClasses> uncovered;
    int n = 0;
    for (int cls = 1; cls <= classes; ++cls)
        if (!held[cls])
            uncovered[n++] = cls;
    out.uncovered = QList<int>(uncovered.begin(), uncovered.begin() + n);

    // Takes the value of each row the duplicate check flagged, once each and sorted; it may
    // include numbers above the class count.
    std::array<int, kRows> doubled;
    n = 0;
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const int value = check.values[r];
        if (check.duplicates[r] && std::find(doubled.begin(), doubled.begin() + n, value) == doubled.begin() + n)
            doubled[n++] = value;
    }
    std::sort(doubled.begin(), doubled.begin() + n);
    out.doubled = QList<int>(doubled.begin(), doubled.begin() + n);
    return out;
}

// Walks from the first period column up to col: each "１" starts the next day at period 1, and
// every later column, empty or not, counts one period. Example: "１","２","１","２","３" puts the fifth
// column at day 2, period 3.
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

QString ClassListText(const QList<int> &classes)
{
    QStringList parts;
    for (int cls : classes)
        parts << QStringLiteral("%1組").arg(cls);
    // An empty list gives an empty text.
    return parts.join(QStringLiteral("・"));
}

QString CoverageSummary(const ColumnCoverage &coverage)
{
    QStringList parts;
    if (!coverage.uncovered.isEmpty())
        parts << QStringLiteral("未配置 ") + ClassListText(coverage.uncovered);
    if (!coverage.doubled.isEmpty())
        parts << QStringLiteral("重複 ") + ClassListText(coverage.doubled);
    if (!coverage.beyond.isEmpty())
        parts << QStringLiteral("学級数を超える番号 ") + ClassListText(coverage.beyond);
    // Parts come in the order uncovered, doubled, beyond, joined by a full-width space.
    if (parts.isEmpty())
        return QStringLiteral("全クラス配置済み");
    return parts.join(QStringLiteral("　"));
}

QString ColumnCoverageText(const PageColumn &column, const GridRow &row0, int col, int classCount)
{
    const ColumnCoverage coverage = CheckColumnCoverage(column, classCount);
    // An unchecked column stops here, so its place is never looked up.
    if (!coverage.checked)
        return QString();
    return ColumnCoverageText(coverage, PeriodPlaceOf(row0, col), column[kSubjectRow]);
}

QString ColumnCoverageText(const ColumnCoverage &coverage, const PeriodPlace &place, QStringView subject)
{
    if (!coverage.checked)
        return QString();
    QString text;
    // The day and period are left out for a column before the first day.
    if (place.day > 0)
        text = QStringLiteral("%1日目 %2時限 ").arg(place.day).arg(place.period);
    text += subject;
    text += QStringLiteral(": ");
    text += CoverageSummary(coverage);
    return text;
}

// Each column is checked against the grade's class count, and only those with a problem are kept.
std::vector<CoverageProblem> ListCoverageProblems(const SchoolYearDocument &doc, int grade)
{
    std::vector<CoverageProblem> out;
    const int classCount = doc.classCount(grade);
    for (int p = 0; p < doc.pageCount(grade); ++p) {
        const PageGrid &page = doc.page(grade, p).cells;
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            const PageColumn column = ColumnOf(page, c);
            ColumnCoverage coverage = CheckColumnCoverage(column, classCount);
            if (!coverage.hasProblems())
                continue;
            const PeriodPlace place = PeriodPlaceOf(page[kPeriodRow], c);
            // A fourth "１" cannot come from the date dialog; it has no date.
            const QString date = place.day >= 1 && place.day <= kDays ? doc.page(grade, p).captions[place.day - 1] : QString();
            // The coverage is moved, as nothing reads it after this.
            out.push_back({p, c, place, date, column[kSubjectRow].toString(), std::move(coverage)});
        }
    }
    return out;
}

} // namespace vigilo
