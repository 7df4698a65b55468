#pragma once

#include "store/planning/FairFill.h"
#include "store/model/SchoolYearDocument.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

namespace vigilo {

// The greedy fill the benchmark weighs the fair fill (store/planning/FairFill)
// against; the program itself no longer uses it. One page at a time: every class of a period column with a
// subject that no teacher row holds gets a teacher who is free then.
//
// A teacher (a name in column 0) is free in a column when every row bearing
// that name is empty there: a mark or a text of the teacher's own means not
// available. Of the free teachers, a class goes to the one with the fewest
// duties in the grade (counting what the fill has placed so far), then the
// fewest on this page, then the one whose last duty earlier the same exam
// day lies furthest back (none that day is furthest), then the first in row
// order. Columns are filled left to right, classes in number order, so the
// same page always gives the same plan.

struct FillPlacement {
    int col = 0;
    int row = 0;
    int cls = 0;
    bool operator==(const FillPlacement &) const = default;
};

// Classes of a column that no free teacher was left for.
struct FillGap {
    int col = 0;
    QList<int> classes;
    bool operator==(const FillGap &) const = default;
};

// Duties of one teacher of the page in the whole grade, before and after.
struct FillCount {
    QString name;
    int before = 0;
    int after = 0;
};

struct FillPlan {
    std::vector<FillPlacement> placements; // in the order they were chosen
    std::vector<FillGap> gaps;
    std::vector<FillCount> counts;         // teachers of the page in row order
};

// The plan for page `page` of the grade's pages. Nothing is changed.
FillPlan PlanFill(const std::vector<Page> &pages, int page, int classCount,
                  FillColumns columns = {});

// Writes the plan's class numbers into the page. Cells that are no longer
// empty are left alone.
void ApplyFill(PageGrid &page, const FillPlan &plan);

} // namespace vigilo
