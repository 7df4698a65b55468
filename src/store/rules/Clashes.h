#pragma once

#include "store/rules/ExamPeriods.h"
#include "store/model/SchoolYearDocument.h"

#include <QString>

#include <array>
#include <vector>

namespace vigilo {

// A teacher (matched by name, as the duty counts match teachers) holding a
// class in two grades at the same exam period: the same date caption and
// the same period number within that day (see DatedPeriod). Pages of
// different dates are different tests and never clash; a page without
// dates never clashes. Two pages of one grade on the same date are not
// compared with each other: only grades are.

struct ClashCell {
    int grade = 0; // 1..3
    int page = 0;  // 0..11
    int row = 0;
    int col = 0;
    bool operator==(const ClashCell &) const = default;
};

struct Clash {
    QString name;
    DatedPeriod when;
    std::vector<ClashCell> cells; // grade, page and column order; two grades or more
    bool operator==(const Clash &) const = default;
};

// Every clash of the school year, in the order their first cells appear
// (grade, page, column, row).
std::vector<Clash> ListClashes(const SchoolYearDocument &doc);

// Whether the class held at (row, col) of a grade's page clashes with
// another grade; false for a cell that holds no class.
bool HasClash(const SchoolYearDocument &doc, int grade, int page, int row, int col);

// The same for every cell of a page at once, for a tint drawn on each edit
// (CellFlags: Coverage.h).
CellFlags ClashFlagsOf(const SchoolYearDocument &doc, int grade, int page);

} // namespace vigilo
