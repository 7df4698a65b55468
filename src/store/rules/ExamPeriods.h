#pragma once

#include "store/rules/Coverage.h"
#include "store/model/SchoolYearDocument.h"

#include <QString>

#include <array>

namespace vigilo {

// Where each period column of a page stands among its exam days (row 0),
// read in one pass; [0] is unused.
using PeriodPlaces = std::array<PeriodPlace, kCols>;
PeriodPlaces PeriodPlacesOf(const PageGrid &page);

// An exam period as the school knows it across grades: the date caption of
// its day and its number within that day. Two grades' pages that name the
// same date hold the same day's periods; a day without a caption (and a
// column before the first "１") has no date and is no shared period.
struct DatedPeriod {
    QString date;
    int period = 0;
    bool isDated() const { return !date.isEmpty(); }
    bool operator==(const DatedPeriod &) const = default;
};
DatedPeriod DatedPeriodOf(const Page &page, const PeriodPlace &place);

// A duty as the duty counts read it: a class number 1..classCount in a
// column with a subject.
bool IsDuty(const PageGrid &page, int row, int col, int classCount);

} // namespace vigilo
