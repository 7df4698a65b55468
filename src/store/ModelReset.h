#pragma once

#include "store/Model.h"

namespace vigilo {

// Empties every page's cells and day captions.
void ClearPages(Model &m);

// Start-up only: empties the roster and zeroes GradeNo, ClassNo, Boys and Girls
// of every class record (Total and ClassCounts keep their values).
void ClearRosterAndClasses(Model &m);

// Header column of a new or blanked page: "教師＼校時", "教　科" and the 30
// teachers of the current grade, into column 0 of PageCells[page].
void FillHeaderColumn(Model &m, int page);

} // namespace vigilo
