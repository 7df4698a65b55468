#pragma once

#include "store/model/SchoolYearDocument.h"

namespace vigilo {

// The page with its empty name cells filled from the roster: teacher i of
// grade (1..3) into row i+1. A name already in a row stays, even where the
// roster now says otherwise: the teacher may have typed it on purpose.
Page WithRosterNames(const Page &page, const Roster &roster, int grade);

// Whether the roster would fill a name cell of any page of grade.
bool RosterFillsEmptyNames(const SchoolYearDocument &doc, int grade);

} // namespace vigilo
