/*
 * Resets parts of the model: empties all pages, clears the roster and class sizes, and writes one
 * page's name column from the current grade's teachers.
 */
#include "store/ModelReset.h"

namespace vigilo {

void ClearPages(Model &m)
{
    for (auto &page : m.PageCells)
        for (auto &row : page)
            for (auto &cell : row)
                cell.clear();
    for (auto &days : m.PageExtras)
        for (auto &caption : days)
            caption.clear();
}

void ClearRosterAndClasses(Model &m)
{
    for (auto &name : m.TeacherRoster)
        name.clear();
    for (auto &grade : m.ClassTable) {
        for (auto &rec : grade) {
            rec.GradeNo = 0;
            rec.ClassNo = 0;
            rec.Boys = 0;
            rec.Girls = 0;
        }
    }
}

void FillHeaderColumn(Model &m, int page)
{
    m.cell(page, 0, 0) = QStringLiteral("教師＼校時");
    m.cell(page, 1, 0) = QStringLiteral("教　科");
    // Rows 2..31 take teachers 1..30; teacher() throws RangeError when CurrentGrade is outside
    // 1..3.
    for (int i = 1; i <= kTeachersPerGrade; ++i)
        m.cell(page, i + 1, 0) = m.teacher(m.CurrentGrade, i);
}

} // namespace vigilo
