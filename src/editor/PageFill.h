#pragma once

#include "store/AutoFill.h"

class QWidget;

namespace vigilo {

class PageEditor;

// The automatic fill of the page shown: the columns of the selection when
// more than one cell is selected, else every column.
FillColumns FillColumnsOfSelection(PageEditor &editor);
FillPlan PlanFillOfShownPage(PageEditor &editor);
// Writes the plan into the grid and the page as one undo step.
void ApplyFillPlan(PageEditor &editor, const FillPlan &plan);

// "自動配置": plans, shows the plan for confirmation and fills on OK. When
// nothing can be placed the teacher is told why instead.
void RunAutoFill(PageEditor &editor, QWidget *parent);

} // namespace vigilo
