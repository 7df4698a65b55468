/*
 * Runs the automatic fill from the grid editor. RunAutoFill first uses ListCoverageProblems to
 * check whether the grade has any class with gaps. It then opens the fill dialog with a starting
 * reach worked out from the remembered choice and the current selection. If OK is pressed and the
 * plan has placements, it hands the plan to ApplyFairFillPlan. The last dialog choice lives in a
 * RememberedChoice child of the editor, so it lasts as long as the editor. ApplyFairFillPlan
 * applies the plan to a copy of the grade's pages and writes back, in one undo step, only the
 * pages that differ.
 */
#include "editor/PageFill.h"

#include "editor/AutoFillDialog.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "store/rules/Coverage.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <algorithm>

namespace vigilo {

namespace {

// The last choices of the fill's dialog, kept beside the page editor for as
// long as the window lives.
class RememberedChoice : public QObject {
public:
    explicit RememberedChoice(QObject *parent) : QObject(parent) {}
    // Finds the RememberedChoice among the editor's children and creates one only when none exists
    // yet, so later calls get back the same choice. The editor, as its parent, deletes it.
    static RememberedChoice *of(PageEditor &editor)
    {
        for (QObject *child : editor.children())
            if (auto *remembered = dynamic_cast<RememberedChoice *>(child))
                return remembered;
        return new RememberedChoice(&editor);
    }
    FillChoice choice;
    bool used = false;
};

} // namespace

std::optional<FillColumns> SelectedFillColumns(PageEditor &editor)
{
    const QRect selection = editor.grid().selection();
    // A one-cell selection, or one lying wholly left of the period columns, gives no columns. A
    // wider selection is clipped: one from column 0 to kCols + 3 becomes kFirstPeriodCol .. kCols
    // - 1.
    if (selection.width() * selection.height() <= 1 || selection.right() < kFirstPeriodCol)
        return std::nullopt;
    return FillColumns{std::max(selection.left(), kFirstPeriodCol), std::min(selection.right(), kCols - 1)};
}

FairFillRequest FillRequestOf(const SchoolYearDocument &doc, int grade, int page,
                              const std::optional<FillColumns> &selection, const FillChoice &choice)
{
    FairFillRequest request;
    switch (choice.reach) {
    case FillReach::Selection:
        // A Selection reach with no usable selection falls back to filling the whole page shown.
        request = selection ? FairFillRequest::forColumns(grade, page, selection->first, selection->last)
                            : FairFillRequest::forPage(grade, page);
        break;
    case FillReach::Page:
        request = FairFillRequest::forPage(grade, page);
        break;
    case FillReach::Grade:
        request = FairFillRequest::forGrade(doc, grade);
        break;
    }
    // Scope and day cap come from the choice whatever the reach.
    request.scope = choice.scope;
    request.dayCap = choice.dayCap;
    return request;
}

void ApplyFairFillPlan(PageEditor &editor, const FairFillPlan &plan)
{
    editor.endTextEditing();
    SchoolYearDocument &doc = editor.document();
    const int grade = editor.grade();
    // The plan is applied to a copy of the pages, so each page can then be compared with the
    // document before it is written.
    std::vector<Page> pages = doc.pages(grade);
    ApplyFairFill(pages, plan);
    // One page at a time: the windows that follow the document redraw once
    // per page, not once per class.
    const EditHistory::Step step(editor.history(), QStringLiteral("自動配置"));
    // Pages the plan left equal to the document are skipped, so undo and the windows following the
    // document see only the pages that changed.
    for (int p = 0; p < int(pages.size()); ++p)
        if (!(pages[p] == doc.page(grade, p)))
            doc.setPage(grade, p, pages[p]);
}

void RunAutoFill(PageEditor &editor, QWidget *parent)
{
    editor.endTextEditing();
    const SchoolYearDocument &doc = editor.document();
    const int grade = editor.grade();
    const auto problems = ListCoverageProblems(doc, grade);
    // Only gaps count here: a grade whose problems all lack gaps gets the notice and no dialog.
    if (std::none_of(problems.begin(), problems.end(),
                     [](const CoverageProblem &problem) { return problem.coverage.hasGaps(); })) {
        editor.messenger().info(parent, QStringLiteral("この学年には、監督の先生が決まっていないクラスはありません。"));
        return;
    }

    RememberedChoice *remembered = RememberedChoice::of(editor);
    const std::optional<FillColumns> selection = SelectedFillColumns(editor);
    FillChoice initial = remembered->choice;
    // A remembered Grade reach is kept. Any other reach, or the first run, is replaced by what the
    // grid shows: Selection when SelectedFillColumns found columns, Page otherwise.
    if (!remembered->used || initial.reach != FillReach::Grade)
        initial.reach = selection ? FillReach::Selection : FillReach::Page;

    AutoFillDialog dialog(doc, grade, editor.page(), selection, initial, parent);
    const int answer = dialog.exec();
    // The choice is remembered even when the dialog is cancelled.
    remembered->choice = dialog.choice();
    remembered->used = true;
    // An accepted plan with no placements writes nothing and makes no undo step.
    if (answer == QDialog::Accepted && !dialog.plan().placements.empty())
        ApplyFairFillPlan(editor, dialog.plan());
}

} // namespace vigilo
