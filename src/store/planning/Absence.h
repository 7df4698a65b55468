#pragma once

#include "store/rules/Coverage.h"
#include "store/planning/FairFill.h"
#include "store/model/SchoolYearDocument.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace vigilo {

// 当日欠勤: a teacher calls in sick on a test morning. The absent teacher's
// duties in a range of period columns of one page are listed, and each gets
// a proposed replacement among the teachers of the page who are free then
// (Availability, without a day cap): the one with the fewest duties as the fair fill counts them (by default
// every page of the grade, FairCountScope::Grade), ties going to the first
// in row order. A proposal counts as a duty for the later duties of the
// list, so that two periods of the absence spread over two teachers when
// they can. The absent teacher is never proposed.

// The period columns of an absence, inclusive.
struct AbsenceColumns {
    int first = kFirstPeriodCol;
    int last = kCols - 1;
    bool operator==(const AbsenceColumns &) const = default;
};

// The columns of exam day `day` (1..3) of a page, read from row 0; first >
// last when the page has no such day.
AbsenceColumns ExamDayColumns(const PageGrid &page, int day);
// How many exam days row 0 of a page starts (0..3).
int ExamDayCount(const PageGrid &page);

struct AbsenceRequest {
    int grade = 1;
    int page = 0;
    QString teacher;               // the absent teacher, by name
    AbsenceColumns columns;
    FairCountScope scope = FairCountScope::Grade;
};

// A teacher free for a duty: the first row bearing the name, and the duties
// counted for the choice (the fair fill's count, and the earlier duties of
// the absence proposed to the teacher).
struct FreeTeacher {
    QString name;
    int row = 0;
    int count = 0;
    bool operator==(const FreeTeacher &) const = default;
};

// One duty of the absent teacher: the class held at (row, col).
struct AbsentDuty {
    int col = 0;
    int row = 0;
    int cls = 0;
    QString subject;
    PeriodPlace place;   // day 0 for a column before the first "１"
    QString date;        // the day's date caption, empty when none
    std::vector<FreeTeacher> free; // fewest duties first, then row order
    QString proposed;    // empty when nobody is free
    bool operator==(const AbsentDuty &) const = default;
};

struct AbsencePlan {
    int grade = 1;
    int page = 0;
    QString teacher;
    AbsenceColumns columns;        // clamped to the period columns
    QList<int> rows;               // every row of the page bearing the name
    std::vector<AbsentDuty> duties; // column order, then row order
    QHash<QString, int> countsBefore; // the fair fill's counts the choices start from
};

// The plan; nothing is changed. Throws RangeError for a grade or page out of range.
AbsencePlan PlanAbsence(const SchoolYearDocument &doc, const AbsenceRequest &request);

// A teacher's count for duty `duty` of the plan when `chosen` (one name per
// duty, empty for a duty left open) are the replacements: the count before
// the absence and the earlier duties chosen for the teacher.
int ChoiceCount(const AbsencePlan &plan, const QStringList &chosen, int duty, const QString &name);

// "この時限に空いている先生がいません"
QString NobodyFreeText();

struct CellWrite {
    int col = 0;
    int row = 0;
    QString text;
    bool operator==(const CellWrite &) const = default;
};

// What the absence writes into the page: each chosen replacement's class
// number into the replacement's cell, and the mark into every open cell of
// the absent teacher's rows in the columns of the plan (a period with a
// subject) that holds no mark already: the duties given away or left open,
// and the empty periods, so that no later fill places the teacher that day.
// A chosen name that is not free for its duty is skipped.
std::vector<CellWrite> AbsenceWrites(const Page &page, const AbsencePlan &plan, const QStringList &chosen,
                                     const QString &mark);

// What the staff are told of an absence (変更のお知らせ): the test, when,
// who is absent and, for each duty, who takes it ("未定" when left open or
// when the chosen teacher is not free for it).
struct NoticeLine {
    QString when;        // "1時限", or "6/11(木) 1時限" when the absence spans days
    QString className;   // "2組"
    QString subject;
    QString replacement; // a name, or "未定"
    bool operator==(const NoticeLine &) const = default;
};

struct AbsenceNotice {
    int grade = 1;
    QString test;        // the page's name
    QString when;        // "6/10(水)　1〜4時限"; "1日目" for a day without a date
    QString teacher;
    std::vector<NoticeLine> lines;
    bool operator==(const AbsenceNotice &) const = default;
};

AbsenceNotice AbsenceNoticeOf(const SchoolYearDocument &doc, const AbsencePlan &plan, const QStringList &chosen);

// Whether name is free for duty `duty` of the plan.
bool IsFreeFor(const AbsencePlan &plan, int duty, const QString &name);

} // namespace vigilo
