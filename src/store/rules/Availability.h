#pragma once

#include "store/rules/ExamPeriods.h"
#include "store/model/SchoolYearDocument.h"

#include <QList>
#include <QSet>
#include <QString>

namespace vigilo {

// Whether a teacher may take a duty in a period column of a page: the one
// rule that the fill, 当日欠勤, the check and the patrol list all ask.
//
// A teacher (matched by name, every row of the page bearing it) is free in a
// column when
//  - every row bearing the name is empty there (a class means proctoring, any
//    other text — ×, 出張, 休, a mark of the school's own — means away),
//  - the teacher does not patrol the period (teaches its subject),
//  - the teacher holds nothing in another grade at the same dated period
//    (a class, a mark, or a patrol there),
//  - with a cap per exam day, has fewer duties than the cap on that day.

// A teacher at a dated period: the key every rule matches duties across
// grades by.
struct DutyKey {
    QString date;
    int period = 0;
    QString name;
    bool operator==(const DutyKey &) const = default;
};
size_t qHash(const DutyKey &key, size_t seed = 0);
DutyKey DutyKeyOf(const DatedPeriod &when, const QString &name);

// Why a teacher could not take a duty in a period.
enum class NotFree {
    Free,        // none
    Proctoring,  // holds a class in this period already
    Marked,      // any other text in the period: away
    Patrolling,  // teaches the period's subject
    OtherGrade,  // holds something or patrols in another grade at that time
    DayCap,      // has the most duties the cap allows on that exam day
};
QString NotFreeWord(NotFree reason); // 監督中, 印あり, 巡回, 他学年, 1日の上限

// Every row of a page bearing the name, in row order.
QList<int> RowsOf(const PageGrid &cells, const QString &name);

// What the rows of a teacher hold in one column: Proctoring for a class,
// Marked for any other text, Free when all are empty.
NotFree OwnCellsIn(const PageGrid &cells, const QList<int> &rows, int col);

class Availability {
public:
    // Reads once what the teachers hold in the grades other than `grade` on
    // the given dates; a period on another date is never taken elsewhere.
    Availability(const SchoolYearDocument &doc, int grade, const QSet<QString> &dates);
    // The same for the dates of the given pages of the grade.
    static Availability forPages(const SchoolYearDocument &doc, int grade, const QList<int> &pages);

    // Why the teacher may not take a duty in column col of a page of the
    // grade (rows: every row of the page bearing the name). dutiesThatDay and
    // dayCap apply the cap (0: no cap).
    NotFree reason(const Page &page, const QList<int> &rows, const QString &name, int col,
                   int dutiesThatDay = 0, int dayCap = 0) const;
    // The same, the rows found by name.
    NotFree reason(const Page &page, const QString &name, int col) const;

    // Whether the teacher is away in that period: a mark in a row bearing
    // the name, or a mark in another grade at the same dated period. A
    // teacher who is away neither proctors nor patrols.
    bool isAway(const Page &page, const QList<int> &rows, const QString &name, int col) const;

private:
    const SchoolYearDocument &m_doc;
    QSet<DutyKey> m_taken; // holding, marked or patrolling in another grade
    QSet<DutyKey> m_away;  // marked in another grade
};

} // namespace vigilo
