#include "store/Coverage.h"

#include "store/PageRules.h"

#include <QStringList>

#include <algorithm>

namespace vigilo {

namespace {

const QString kDayStart = QStringLiteral("１");

} // namespace

PageColumn ColumnOf(const PageGrid &page, int col)
{
    checkRange(col, 0, kCols - 1);
    PageColumn column;
    for (int r = 0; r < kRows; ++r)
        column[r] = page[r][col];
    return column;
}

ColumnCoverage CheckColumnCoverage(const PageColumn &column, int classCount)
{
    ColumnCoverage out;
    if (column[kSubjectRow].isEmpty())
        return out;
    out.checked = true;

    const ColumnValues values = CellValues(column);
    std::array<bool, kMaxClasses + 1> held{};
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const int value = values[r];
        if (value >= 1 && value <= std::min(classCount, kMaxClasses))
            held[value] = true;
    }
    for (int cls = 1; cls <= std::min(classCount, kMaxClasses); ++cls)
        if (!held[cls])
            out.uncovered.append(cls);

    const auto flags = DuplicateFlags(values);
    for (int r = kFirstTeacherRow; r < kRows; ++r) {
        const int value = values[r];
        if (flags[r] && !out.doubled.contains(value))
            out.doubled.append(value);
    }
    std::sort(out.doubled.begin(), out.doubled.end());
    return out;
}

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
    return parts.join(QStringLiteral("・"));
}

QString CoverageSummary(const ColumnCoverage &coverage)
{
    QStringList parts;
    if (!coverage.uncovered.isEmpty())
        parts << QStringLiteral("未配置 ") + ClassListText(coverage.uncovered);
    if (!coverage.doubled.isEmpty())
        parts << QStringLiteral("重複 ") + ClassListText(coverage.doubled);
    if (parts.isEmpty())
        return QStringLiteral("全クラス配置済み");
    return parts.join(QStringLiteral("　"));
}

QString ColumnCoverageText(const PageColumn &column, const GridRow &row0, int col, int classCount)
{
    const ColumnCoverage coverage = CheckColumnCoverage(column, classCount);
    if (!coverage.checked)
        return QString();
    const PeriodPlace place = PeriodPlaceOf(row0, col);
    QString where;
    if (place.day > 0)
        where = QStringLiteral("%1日目 %2時限 ").arg(place.day).arg(place.period);
    return where + column[kSubjectRow].toString() + QStringLiteral(": ") + CoverageSummary(coverage);
}

std::vector<CoverageProblem> ListCoverageProblems(const Model &m, const PageGrid &shownPage)
{
    std::vector<CoverageProblem> out;
    const int classCount = m.classCount(m.CurrentGrade);
    for (int p = 0; p < std::min(m.pageCount(), kMaxPages); ++p) {
        const PageGrid &page = p == m.CurrentPage ? shownPage : m.PageCells[p];
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            const PageColumn column = ColumnOf(page, c);
            ColumnCoverage coverage = CheckColumnCoverage(column, classCount);
            if (!coverage.hasProblems())
                continue;
            const PeriodPlace place = PeriodPlaceOf(page[kPeriodRow], c);
            // A fourth "１" cannot come from the date dialog; it has no date.
            const QString date = place.day >= 1 && place.day <= kDays ? m.extra(p, place.day - 1) : QString();
            out.push_back({p, c, place, date, column[kSubjectRow].toString(), std::move(coverage)});
        }
    }
    return out;
}

} // namespace vigilo
