/*
 * Fills the empty name cells of a page from the roster. RosterFillsEmptyNames runs that fill on
 * each page of a grade and reports whether any page would change.
 */
#include "store/model/RosterNames.h"

namespace vigilo {

Page WithRosterNames(const Page &page, const Roster &roster, int grade)
{
    Page filled = page;
    for (int i = 1; i <= kTeachersPerGrade; ++i) {
        QString &cell = filled.cells[kFirstTeacherRow + i - 1][kNameCol];
        if (cell.isEmpty())
            cell = roster[RosterIndex(grade, i)];
    }
    return filled;
}

bool RosterFillsEmptyNames(const SchoolYearDocument &doc, int grade)
{
    for (const Page &page : doc.pages(grade))
        if (WithRosterNames(page, doc.roster(), grade) != page)
            return true;
    return false;
}

} // namespace vigilo
