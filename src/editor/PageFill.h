#pragma once

#include "store/planning/FairFill.h"

#include <optional>

class QWidget;

namespace vigilo {

class PageEditor;

// What the automatic fill places classes into.
enum class FillReach {
    Selection, // the period columns of the selection on the page shown
    Page,      // every period column of the page shown
    Grade,     // every page of the grade
};

// The teacher's choices in the fill's dialog: where to fill, whose duties
// the fairness weighs, and the most duties of a teacher on one exam day
// (0: no cap).
struct FillChoice {
    FillReach reach = FillReach::Page;
    FairCountScope scope = FairCountScope::Grade;
    int dayCap = 0;
    bool operator==(const FillChoice &) const = default;
};

// The period columns of the grid's selection when it holds more than one
// cell and reaches a period column; none otherwise.
std::optional<FillColumns> SelectedFillColumns(PageEditor &editor);

// The request for a choice made on page `page` of the grade. Without
// selected columns a choice of the selection fills the page.
FairFillRequest FillRequestOf(const SchoolYearDocument &doc, int grade, int page,
                              const std::optional<FillColumns> &selection, const FillChoice &choice);

// Writes the plan into the grade's pages as one undo step, the pages not
// shown included; undo puts every page back and shows the page that was
// shown.
void ApplyFairFillPlan(PageEditor &editor, const FairFillPlan &plan);

// "自動配置": the dialog of choices and the plan they give; OK fills. When
// the grade has no class without a proctor the teacher is told so instead.
// The choices are remembered while the program runs.
void RunAutoFill(PageEditor &editor, QWidget *parent);

} // namespace vigilo
