/*
 * Keeps PageNames, PageCells and PageExtras of the current grade in step: page k's name, cells and
 * captions sit at index k of all three, so every change that moves pages shifts the arrays and
 * edits the name list together. The cell and caption arrays always hold kMaxPages slots; only the
 * name list says how many of them are in use.
 */
#include "store/PageList.h"

#include "store/ModelReset.h"

namespace vigilo {

void StartWithOneNewPage(Model &m)
{
    m.PageNames = QStringList{kNewPageName};
    m.setCurrentPage(0);
    FillHeaderColumn(m, 0);
}

void KeepPagesUsable(Model &m)
{
    // For example, 14 names read from a file are cut back to 12.
    while (m.PageNames.size() > kMaxPages)
        m.PageNames.removeLast();
    if (m.PageNames.isEmpty())
        StartWithOneNewPage(m);
}

int AppendNewPage(Model &m)
{
    checkRange(m.pageCount(), 0, kMaxPages - 1);
    m.PageNames.append(kNewPageName);
    return m.pageCount() - 1;
}

int RemovePage(Model &m, int page)
{
    const int count = m.pageCount();
    checkRange(count, 2, kMaxPages);
    checkRange(page, 0, count - 1);
    // Removing page 1 of 3 moves page 2 to slot 1, empties slot 2 and returns 0.
    for (int k = page; k < count - 1; ++k) {
        m.PageCells[k] = m.PageCells[k + 1];
        m.PageExtras[k] = m.PageExtras[k + 1];
    }
    m.PageCells[count - 1] = PageGrid{};
    m.PageExtras[count - 1] = DayCaptions{};
    m.PageNames.removeAt(page);
    return page > 0 ? page - 1 : 0;
}

void BlankOnlyPage(Model &m)
{
    checkRange(m.pageCount(), 1, 1);
    m.PageNames[0] = kNewPageName;
    // Rows 0 and 1 are cleared too, so the period numbers and subjects go with the periods.
    for (auto &row : m.PageCells[0])
        for (int c = kFirstPeriodCol; c < kCols; ++c)
            row[c].clear();
    // The dates go with the periods: a page without periods shows no dates.
    m.PageExtras[0] = DayCaptions{};
    FillHeaderColumn(m, 0);
}

PageState PageStateOf(const Model &m, int page)
{
    checkRange(page, 0, m.pageCount() - 1);
    return PageState{m.PageNames[page], m.PageCells[page], m.PageExtras[page]};
}

void RestorePageState(Model &m, int page, const PageState &state)
{
    checkRange(page, 0, m.pageCount() - 1);
    m.PageNames[page] = state.name;
    m.PageCells[page] = state.cells;
    m.PageExtras[page] = state.extras;
}

void InsertPage(Model &m, int page, const PageState &state)
{
    const int count = m.pageCount();
    checkRange(count, 0, kMaxPages - 1);
    checkRange(page, 0, count);
    // Copying from the end downward moves each page before its slot is overwritten; count is at
    // most 11, so slot count exists.
    for (int k = count; k > page; --k) {
        m.PageCells[k] = m.PageCells[k - 1];
        m.PageExtras[k] = m.PageExtras[k - 1];
    }
    m.PageNames.insert(page, state.name);
    m.PageCells[page] = state.cells;
    m.PageExtras[page] = state.extras;
}

} // namespace vigilo
