#include "store/rules/Patrols.h"

namespace vigilo {

bool Patrols(const SchoolYearDocument &doc, const Page &page, const QString &name, int col)
{
    const QString &subject = page.cells[kSubjectRow][checkRange(col, kFirstPeriodCol, kCols - 1)];
    return !name.isEmpty() && !subject.isEmpty() && doc.teacherSubjects().teaches(name, subject);
}

bool IsPatrolConflict(const SchoolYearDocument &doc, int grade, int page, int row, int col)
{
    const Page &p = doc.page(grade, page);
    checkRange(row, kFirstTeacherRow, kRows - 1);
    checkRange(col, kFirstPeriodCol, kCols - 1);
    return IsDuty(p.cells, row, col, doc.classCount(grade)) && Patrols(doc, p, p.cells[row][kNameCol], col);
}

std::vector<PatrolPeriod> ListPatrols(const SchoolYearDocument &doc, int grade, int page)
{
    const Page &p = doc.page(grade, page);
    QStringList names;
    for (int r = kFirstTeacherRow; r < kRows; ++r)
        if (const QString &name = p.cells[r][kNameCol]; !name.isEmpty() && !names.contains(name))
            names << name;
    const PeriodPlaces places = PeriodPlacesOf(p.cells);
    std::vector<PatrolPeriod> out;
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const QString &subject = p.cells[kSubjectRow][c];
        if (subject.isEmpty())
            continue;
        PatrolPeriod period{c, places[c], DatedPeriodOf(p, places[c]).date, subject, {}};
        for (const QString &name : names)
            if (doc.teacherSubjects().teaches(name, subject))
                period.teachers << name;
        out.push_back(std::move(period));
    }
    return out;
}

} // namespace vigilo
