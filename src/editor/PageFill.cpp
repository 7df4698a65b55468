#include "editor/PageFill.h"

#include "editor/AutoFillDialog.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

namespace vigilo {

FillColumns FillColumnsOfSelection(PageEditor &editor)
{
    const QRect selection = editor.grid().selection();
    if (selection.width() * selection.height() <= 1)
        return FillColumns{};
    return FillColumns{selection.left(), selection.right()};
}

FillPlan PlanFillOfShownPage(PageEditor &editor)
{
    editor.endTextEditing();
    return PlanFill(editor.document().pages(editor.grade()), editor.page(), editor.classCount(),
                    FillColumnsOfSelection(editor));
}

void ApplyFillPlan(PageEditor &editor, const FillPlan &plan)
{
    const EditHistory::Step step(editor.history(), QStringLiteral("自動配置"));
    for (const FillPlacement &p : plan.placements)
        if (editor.grid().text(p.col, p.row).isEmpty())
            editor.writeCell(p.col, p.row, QString::number(p.cls));
    editor.checkDuplicates();
}

void RunAutoFill(PageEditor &editor, QWidget *parent)
{
    const FillPlan plan = PlanFillOfShownPage(editor);
    const PageGrid &shown = editor.shownPage().cells;
    if (plan.placements.empty()) {
        editor.messenger().info(parent, plan.gaps.empty()
                                            ? QStringLiteral("配置されていないクラスはありません。")
                                            : QStringLiteral("空いている先生がいないため、配置できません。\n\n%1")
                                                  .arg(AutoFillDialog::gapsText(shown, plan.gaps)));
        return;
    }
    AutoFillDialog dialog(shown, plan, parent);
    if (dialog.exec() == QDialog::Accepted)
        ApplyFillPlan(editor, plan);
}

} // namespace vigilo
