#pragma once

#include "store/rules/ExamPeriods.h"
#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vigilo {

// 巡回: in a period whose subject a teacher teaches, that teacher goes round
// the classrooms writing the exam (to answer questions about it) instead of
// proctoring one. The teachers' subjects are the document's
// (TeacherSubjects); the subject of a period is row 1 of its column.

// Whether a teacher of the page, by name, patrols in a period column: the
// teacher's subjects cover the period's. This is the one patrol rule; the
// patrol marks of the grid (PatrolFlagsOf) and the fill read it too. Whether
// the teacher is there to patrol is Availability's question.
bool Patrols(const SchoolYearDocument &doc, const Page &page, const QString &name, int col);

// Whether the class held at (row, col) of a grade's page was given to a
// teacher who patrols then: a hand entry to warn about. False for a cell
// that holds no class.
bool IsPatrolConflict(const SchoolYearDocument &doc, int grade, int page, int row, int col);

// One line of the printable patrol list: a period with a subject, and the
// teachers of the page (in row order, each name once) who patrol in it. A
// teacher who is away then (a mark in the period: ×, 出張, 休, a mark of the
// school's own; see Availability::isAway) does not patrol and is listed
// under `away` instead.
struct PatrolPeriod {
    int col = 0;
    PeriodPlace place;  // day 0 for a column before the first "１"
    QString date;       // the day's date caption, empty when none
    QString subject;
    QStringList teachers;
    QStringList away;   // teachers of the subject who are away then
    // Teachers teach the subject, but none of them is there to go round.
    bool nobodyLeft() const { return teachers.isEmpty() && !away.isEmpty(); }
    bool operator==(const PatrolPeriod &) const = default;
};
// Every period of a page that has a subject, left to right (periods no
// teacher patrols included, so the list shows the whole test).
std::vector<PatrolPeriod> ListPatrols(const SchoolYearDocument &doc, int grade, int page);

// The periods of every page of a grade whose subject's teachers are all
// away, in page and column order, with the page (0..11) of each.
struct UnpatrolledPeriod {
    int page = 0;
    PatrolPeriod period;
    bool operator==(const UnpatrolledPeriod &) const = default;
};
std::vector<UnpatrolledPeriod> ListUnpatrolledPeriods(const SchoolYearDocument &doc, int grade);
// "巡回できる先生がいません"
QString NobodyToPatrolText();
// "2日目 2時限 社: 巡回できる先生がいません"
QString UnpatrolledPeriodText(const PatrolPeriod &period);

} // namespace vigilo
