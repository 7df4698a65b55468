#pragma once

#include "store/planning/Absence.h"

#include <QString>

#include <vector>

namespace vigilo {

// 不在・出張: a teacher known to be away (on business, on leave) for days
// or periods of a test, entered before the fill. The mark goes into every
// period of the range (a column with a subject) where the teacher holds no
// class, in every row bearing the name, so that neither the fill nor the
// patrol list counts on the teacher there. A class the teacher already
// holds in the range is left as it is and listed, for 当日欠勤 to hand on.

struct PlannedAbsence {
    QString teacher;
    std::vector<AbsenceColumns> ranges; // the days or the periods chosen, inclusive
    QString mark;                       // ×, 出張, 休 or a mark of the school's own
};

struct HeldClass {
    int col = 0;
    int row = 0;
    int cls = 0;
    bool operator==(const HeldClass &) const = default;
};

struct PlannedAbsenceWrites {
    std::vector<CellWrite> writes; // column order, then row order
    std::vector<HeldClass> held;   // the classes kept, column order
};

// What entering the absence writes into a page; a cell that holds the mark
// already is not written again, a cell with another mark gets this one.
PlannedAbsenceWrites PlanPlannedAbsence(const Page &page, const PlannedAbsence &absence);

// "2日目 1時限 国 2組"
QString HeldClassText(const Page &page, const HeldClass &held);

} // namespace vigilo
