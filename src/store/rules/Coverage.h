#pragma once

#include "store/model/SchoolYearDocument.h"
#include "store/rules/PageRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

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

// --- a teacher wanted elsewhere at the time of a class of theirs

// A class a teacher holds in another grade at the same exam period (the
// same date caption and period number) as a class of theirs: the two tests
// are written at once, and nobody proctors two rooms.
struct ClashingDuty {
    int grade = 0; // 1..3
    int page = 0;  // 0..11
    int row = 0;
    int col = 0;
    int cls = 0;   // the class held there
    bool operator==(const ClashingDuty &) const = default;
};
// The classes the teacher at (row, col) of a grade's page holds in the other
// grades at that cell's period, in grade, page and column order; empty when
// the cell holds no class or the teacher is free in every other grade then.
std::vector<ClashingDuty> ClashingDutiesOf(const SchoolYearDocument &doc, int grade, int page, int row, int col);
// "2年 中間"
QString GradePageText(const SchoolYearDocument &doc, int grade, int page);

// The teacher's subjects (TeacherSubjects) that send them round the rooms
// in a period whose row 1 reads periodSubject; empty when none does. This
// and PatrolFlagsOf are defined with the patrol rule, in Patrols.cpp.
QStringList PatrolSubjectsOf(const SchoolYearDocument &doc, const QString &name, QStringView periodSubject);
// The cells of a page that hold a class given to a teacher who patrols in
// that period (IsPatrolConflict), for a mark drawn on each edit: the
// teachers' subjects are read once per column.
using CellFlags = std::array<std::array<bool, kCols>, kRows>; // [row][col]
using DutyFlags = CellFlags; // the editor's older name for it
DutyFlags PatrolFlagsOf(const SchoolYearDocument &doc, int grade, int page);

// A class of a grade's page given to a teacher who is wanted elsewhere then:
// in another grade's room (a clash, which has to be mended), or going round
// the rooms of their own subject's test (a patrol, which is only a warning:
// a school may let the subject teacher proctor). NoPatrol is a period whose
// subject's teachers are all away, so that nobody goes round (a warning; the
// row is -1, name and class are empty).
struct DutyConflict {
    enum Kind { OtherGrade, Patrol, NoPatrol };
    Kind kind = OtherGrade;
    int page = 0;   // 0..11
    int column = 0; // 1..14
    int row = 0;    // teacher row
    PeriodPlace place;
    QString date;     // date caption of the period's day, empty when none
    QString subject;  // row 1 of the column
    QString name;     // the teacher
    int cls = 0;      // the class held
    std::vector<ClashingDuty> others; // OtherGrade: the classes held in the other grades
    QStringList subjects;             // Patrol: the teacher's subjects that send them round
    QStringList away;                 // NoPatrol: the subject's teachers, all away
};
// Every such class of every page of a grade, in page, column and row order
// (a cell that is both is listed twice, the clash first; a period nobody
// patrols comes before the classes of its column).
std::vector<DutyConflict> ListDutyConflicts(const SchoolYearDocument &doc, int grade);
// What the check window says of one, e.g.
// "他学年と重複: 田中 1組（2年 中間 でも 3組）" or
// "巡回の時限に監督: 佐藤 2組（担当教科 数）" or
// "巡回できる先生がいません（社: 田中 不在）".
QString DutyConflictText(const SchoolYearDocument &doc, const DutyConflict &conflict);

} // namespace vigilo
