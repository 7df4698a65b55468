#pragma once

#include <array>

namespace vigilo {

class SchoolYearDocument;

// The order of work of a first test period, as the welcome above the grid
// leads through it.
enum class FirstStep { Classes, Roster, ExamDays, Subjects, Absences, Duties, Check, Print };
inline constexpr int kFirstStepCount = 8;

using FirstStepsDone = std::array<bool, kFirstStepCount>;

// The steps whose work shows in the data of the grade and its page shown:
// a class count, a name in the grade's roster, a name for the test (not
// "新規") with dates or period numbers, a subject, a mark in a teacher's
// period (an absence; a school with none goes on, and a class number counts
// for it too), a class number in a teacher's row. The check and the
// printing leave nothing in the data; they are false here.
FirstStepsDone FirstStepsDoneIn(const SchoolYearDocument &doc, int grade, int page);

} // namespace vigilo
