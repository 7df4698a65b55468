#include "editor/GridClipboard.h"

#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "store/rules/CellPaste.h"
#include "store/files/TabText.h"
#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace vigilo::GridClipboard {

namespace {

// A block of a page's size is a page copied whole, names and header rows
// with it: it goes back in place wherever the cursor stands.
bool isWholePage(const CellBlock &block)
{
    return block.size() == kRows && BlockWidth(block) == kCols;
}

} // namespace

void copySelection(PageEditor &editor)
{
    const QRect sel = editor.grid().selection();
    if (sel.isEmpty())
        return;
    // The whole page (Ctrl+A) comes with its names and header rows, as a
    // table a spreadsheet reads on its own.
    const QRect area = editor.grid().isAllSelected() ? QRect(0, 0, kCols, kRows) : sel;
    const CellBlock block = CellsAsBlock(editor.shownPage().cells, area);
    auto *data = new QMimeData;
    data->setText(FormatTabText(block));
    data->setHtml(FormatHtmlTable(block));
    QGuiApplication::clipboard()->setMimeData(data);
}

void cutSelection(PageEditor &editor)
{
    copySelection(editor);
    const EditHistory::Step step(editor.history(), QStringLiteral("切り取り"));
    editor.clearSelection();
}

void pasteFromClipboard(PageEditor &editor)
{
    pasteText(editor, QGuiApplication::clipboard()->text());
}

void pasteText(PageEditor &editor, const QString &text)
{
    const CellBlock block = ParseTabText(text);
    if (block.isEmpty()) {
        editor.messenger().info(editor.window(), QStringLiteral("貼り付けるものがありません。\n"
                                                                "Excel などで欄を選んでコピーしてから、もう一度貼り付けてください。"));
        return;
    }
    GridWidget &grid = editor.grid();
    const QRect sel = grid.selection();
    const PageGrid &cells = editor.shownPage().cells;
    const bool oneValue = block.size() == 1 && block.front().size() == 1;
    const CellPastePlan plan = oneValue && sel.width() * sel.height() > 1
                                   ? PlanCellFill(cells, editor.classCount(), sel, block.front().front())
                                   : PlanCellPaste(cells, editor.classCount(),
                                                   isWholePage(block) ? QPoint(0, 0) : sel.topLeft(), block);
    if (!plan.writes.empty()) {
        // One step, and one change of the page for the windows that follow it.
        Page page = editor.shownPage();
        for (const CellPastePlan::Write &w : plan.writes)
            page.cells[w.row][w.col] = w.text;
        const EditHistory::Step step(editor.history(), QStringLiteral("貼り付け"));
        editor.document().setPage(editor.grade(), editor.page(), page);
    }
    const QString notice = CellPasteNotice(plan);
    if (!notice.isEmpty())
        editor.messenger().info(editor.window(), notice);
}

} // namespace vigilo::GridClipboard
