#pragma once

#include "store/SchoolYearDocument.h"
#include "store/PageRules.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace vigilo {

// Views into the page's texts of one period column.
PageColumn ColumnOf(const PageGrid &page, int col);

// Whether every class of the grade has a proctor in one period column, and
// no row holds a class the grade does not have (a 5 typed in a 4-class grade,
// or left after the count was lowered): the sheets print classes 1..count
// only, so such an entry would silently vanish from them. Only columns with
// a subject are checked; any teacher row counts, as it does for the
// duplicate highlight.
struct ColumnCoverage {
    bool checked = false;  // the column has a subject
    QList<int> uncovered;  // classes 1..class count that no teacher row holds
    QList<int> doubled;    // values held by two rows or more (the duplicate rule)
    QList<int> beyond;     // class numbers above the class count, which no sheet prints
    bool hasGaps() const { return !uncovered.isEmpty(); }
    bool hasProblems() const { return !uncovered.isEmpty() || !doubled.isEmpty() || !beyond.isEmpty(); }
    bool operator==(const ColumnCoverage &) const = default;
};
ColumnCoverage CheckColumnCoverage(const PageColumn &column, int classCount);
// The same from what the duplicate check has read of the column already.
ColumnCoverage CheckColumnCoverage(const ColumnCheck &check, int classCount);

// Where a period column stands among the exam days of its page, read from
// row 0: day 1..3 and the period within it, counted from the day's "１".
// Day and period are 0 for a column before the first day.
struct PeriodPlace {
    int day = 0;
    int period = 0;
    bool operator==(const PeriodPlace &) const = default;
};
PeriodPlace PeriodPlaceOf(const GridRow &row0, int col);

// "4組・7組"
QString ClassListText(const QList<int> &classes);
// What is wrong, in a few words: "未配置 4組・7組　重複 2組　学級数を超える番号 9組",
// or "全クラス配置済み" when nothing is.
QString CoverageSummary(const ColumnCoverage &coverage);
// "2日目 3時限 英: 未配置 4組・7組"; empty for a column without a subject.
QString ColumnCoverageText(const PageColumn &column, const GridRow &row0, int col, int classCount);
// The same from a checked column, its place and its subject.
QString ColumnCoverageText(const ColumnCoverage &coverage, const PeriodPlace &place, QStringView subject);

// A period of a page with an uncovered or a double-booked class, or a class
// above the class count.
struct CoverageProblem {
    int page = 0;       // 0..11
    int column = 0;     // 1..14
    PeriodPlace place;
    QString date;       // date caption of the period's day, empty when none
    QString subject;
    ColumnCoverage coverage;
};
// Every such period of every page of a grade, in page and column order.
std::vector<CoverageProblem> ListCoverageProblems(const SchoolYearDocument &doc, int grade);

} // namespace vigilo
