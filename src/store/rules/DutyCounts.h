#pragma once

#include "store/model/SchoolYearDocument.h"

#include <QString>
#include <QStringList>

#include <array>
#include <map>
#include <vector>

namespace vigilo {

// How often one teacher proctors. A duty is a cell holding a class number
// 1..class count in a period column with a subject; any other text there (a
// mark of the palette or the user's own) is counted per text beside the
// duties, never as one. Numbers outside the grade's classes count as neither.
struct TeacherDuties {
    QString name;
    std::vector<int> perPage;           // one entry per page of the grade
    int gradeTotal = 0;
    int schoolTotal = 0;                // every grade whose roster holds the same name
    std::map<QString, int> marks;       // mark text -> cells
    int marksOf(const QString &mark) const
    {
        const auto it = marks.find(mark);
        return it == marks.end() ? 0 : it->second;
    }
};

// The duty counts of one grade's pages, one entry per teacher name in the
// order the names first appear (page by page, row by row). Rows without a
// name are skipped; a name that stands in two rows counts once, with both
// rows' cells. schoolTotal starts equal to gradeTotal.
std::vector<TeacherDuties> CountGradeDuties(const std::vector<Page> &pages,
                                            int classCount);

// Sets each teacher's schoolTotal to the sum of the grade totals of every
// grade where that name appears.
void AddSchoolTotals(std::array<std::vector<TeacherDuties>, kGrades> &grades);

// Every mark text of the teachers, the palette's marks "☆", "×", "仲" first,
// then the others in text order.
QStringList MarksOf(const std::vector<TeacherDuties> &teachers);

// The mean, the smallest and the largest of a column of counts.
struct CountSpread {
    double mean = 0;
    int min = 0;
    int max = 0;
    bool operator==(const CountSpread &) const = default;
};
CountSpread SpreadOf(const std::vector<int> &counts);

// A count that stands out: above the mean by more than one.
bool StandsOut(int count, const CountSpread &spread);

} // namespace vigilo
