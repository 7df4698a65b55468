#pragma once

#include <array>

namespace vigilo {

class SchoolYearDocument;

// The order of work of a first test period, as the welcome above the grid
// leads through it.
enum class FirstStep { Classes, Roster, ExamDays, Subjects, Duties, Check, Print };
inline constexpr int kFirstStepCount = 7;

using FirstStepsDone = std::array<bool, kFirstStepCount>;

// The steps whose work shows in the data of the grade and its page shown:
// a class count, a name in the grade's roster, dates or period numbers, a
// subject, a class number in a teacher's row. The check and the printing
// leave nothing in the data; they are false here.
FirstStepsDone FirstStepsDoneIn(const SchoolYearDocument &doc, int grade, int page);

} // namespace vigilo
