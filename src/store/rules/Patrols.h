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

// Whether a teacher of the page, by name, patrols in a period column.
bool Patrols(const SchoolYearDocument &doc, const Page &page, const QString &name, int col);

// Whether the class held at (row, col) of a grade's page was given to a
// teacher who patrols then: a hand entry to warn about. False for a cell
// that holds no class.
bool IsPatrolConflict(const SchoolYearDocument &doc, int grade, int page, int row, int col);

// One line of the printable patrol list: a period with a subject, and the
// teachers of the page (in row order, each name once) who patrol in it.
struct PatrolPeriod {
    int col = 0;
    PeriodPlace place;  // day 0 for a column before the first "１"
    QString date;       // the day's date caption, empty when none
    QString subject;
    QStringList teachers;
    bool operator==(const PatrolPeriod &) const = default;
};
// Every period of a page that has a subject, left to right (periods no
// teacher patrols included, so the list shows the whole test).
std::vector<PatrolPeriod> ListPatrols(const SchoolYearDocument &doc, int grade, int page);

} // namespace vigilo
