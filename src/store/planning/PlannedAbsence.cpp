/*
 * Works out what entering a planned absence writes into one page. For each subject column inside
 * the chosen ranges, the teacher's held classes are listed, and only when there are none does the
 * mark go into each of the teacher's rows.
 */
#include "store/planning/PlannedAbsence.h"

#include "store/planning/FairFill.h"
#include "store/rules/Availability.h"
#include "store/rules/ExamPeriods.h"
#include "store/rules/PageRules.h"

#include <algorithm>

namespace vigilo {

PlannedAbsenceWrites PlanPlannedAbsence(const Page &page, const PlannedAbsence &absence)
{
    PlannedAbsenceWrites out;
    const QList<int> rows = RowsOf(page.cells, absence.teacher);
    // An unknown teacher or an empty mark yields no writes and no held classes.
    if (rows.isEmpty() || absence.mark.isEmpty())
        return out;
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const bool inRange = std::any_of(absence.ranges.begin(), absence.ranges.end(),
                                         [&](const AbsenceColumns &r) { return c >= r.first && c <= r.last; });
        if (!inRange || page.cells[kSubjectRow][c].isEmpty())
            continue;
        bool holds = false;
        for (int r : rows)
            if (CellValue(page.cells[r][c]) >= 1) { // a class, even one the grade lacks
                out.held.push_back(HeldClass{c, r, CellValue(page.cells[r][c])});
                holds = true;
            }
        // A class in any of the teacher's rows blocks the mark for the whole column, not just for
        // that row.
        if (holds)
            continue;
        for (int r : rows)
            if (page.cells[r][c] != absence.mark)
                out.writes.push_back(CellWrite{c, r, absence.mark});
    }
    return out;
}

QString HeldClassText(const Page &page, const HeldClass &held)
{
    return PeriodCaption(page.cells, held.col) + QStringLiteral(" %1組").arg(held.cls);
}

} // namespace vigilo
