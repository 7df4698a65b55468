#include "editor/EditHistory.h"

#include "editor/PageEditor.h"
#include "widgets/GridWidget.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace vigilo {

namespace {

// Enough for a morning's slips; each step holds two pages whose texts are
// shared with the model, not copied.
constexpr int kUndoLimit = 200;

} // namespace

// Marks the history as replaying for the length of an undo or redo, so that
// the page it shows records nothing of its own.
class ReplayGuard {
public:
    explicit ReplayGuard(EditHistory &h) : m_h(h) { ++m_h.m_replaying; }
    ~ReplayGuard() { --m_h.m_replaying; }

private:
    EditHistory &m_h;
};

// An edit inside one page: the page and the counter before and after.
class PageStepCommand : public QUndoCommand {
public:
    PageStepCommand(EditHistory &history, const QString &caption, int page, PageState before, PageState after,
                    const EntryMode &modeBefore, const EntryMode &modeAfter)
        : QUndoCommand(caption), m_history(history), m_page(page), m_before(std::move(before)),
          m_after(std::move(after)), m_modeBefore(modeBefore), m_modeAfter(modeAfter)
    {
    }
    void undo() override { apply(m_before, m_modeBefore); }
    void redo() override
    {
        if (m_done) // pushed after the edit was made
            apply(m_after, m_modeAfter);
        m_done = true;
    }

private:
    void apply(const PageState &state, const EntryMode &mode)
    {
        const ReplayGuard guard(m_history);
        m_history.m_editor.restorePage(m_page, state);
        if (!(m_modeBefore == m_modeAfter))
            m_history.restoreEntryMode(mode);
    }

    EditHistory &m_history;
    int m_page;
    PageState m_before;
    PageState m_after;
    EntryMode m_modeBefore;
    EntryMode m_modeAfter;
    bool m_done = false;
};

class AddedPageCommand : public QUndoCommand {
public:
    AddedPageCommand(EditHistory &history, int page, int shownBefore)
        : QUndoCommand(QStringLiteral("ページの追加")), m_history(history), m_page(page),
          m_shownBefore(shownBefore), m_state(PageStateOf(history.m_editor.model(), page))
    {
    }
    void undo() override
    {
        const ReplayGuard guard(m_history);
        m_history.m_editor.storeGrid();
        m_state = PageStateOf(m_history.m_editor.model(), m_page);
        m_history.m_editor.removePage(m_page, m_shownBefore);
    }
    void redo() override
    {
        if (m_done) {
            const ReplayGuard guard(m_history);
            m_history.m_editor.insertPage(m_page, m_state);
        }
        m_done = true;
    }

private:
    EditHistory &m_history;
    int m_page;
    int m_shownBefore;
    PageState m_state;
    bool m_done = false;
};

class DeletedPageCommand : public QUndoCommand {
public:
    DeletedPageCommand(EditHistory &history, int page, PageState state, int shownAfter)
        : QUndoCommand(QStringLiteral("ページの削除")), m_history(history), m_page(page),
          m_state(std::move(state)), m_shownAfter(shownAfter)
    {
    }
    void undo() override
    {
        const ReplayGuard guard(m_history);
        m_history.m_editor.insertPage(m_page, m_state);
    }
    void redo() override
    {
        if (m_done) {
            const ReplayGuard guard(m_history);
            m_history.m_editor.removePage(m_page, m_shownAfter);
        }
        m_done = true;
    }

private:
    EditHistory &m_history;
    int m_page;
    PageState m_state;
    int m_shownAfter;
    bool m_done = false;
};

EditHistory::EditHistory(PageEditor &editor) : QObject(&editor), m_editor(editor), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(kUndoLimit);
}

EditHistory::~EditHistory() = default;

void EditHistory::setEntryModeAccess(std::function<EntryMode()> read, std::function<void(const EntryMode &)> restore)
{
    m_readMode = std::move(read);
    m_restoreMode = std::move(restore);
}

EntryMode EditHistory::currentEntryMode() const
{
    return m_readMode ? m_readMode() : EntryMode();
}

void EditHistory::restoreEntryMode(const EntryMode &mode) const
{
    if (m_restoreMode)
        m_restoreMode(mode);
}

void EditHistory::begin(const QString &caption)
{
    if (m_depth++ > 0 || isReplaying())
        return;
    m_caption = caption;
    m_page = m_editor.model().CurrentPage;
    m_before = m_basePage == m_page ? m_base : shownState();
    m_modeBefore = currentEntryMode();
}

PageState EditHistory::shownState() const
{
    const Model &model = m_editor.model();
    PageState state = PageStateOf(model, model.CurrentPage);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            state.cells[r][c] = m_editor.grid().text(c, r);
    return state;
}

void EditHistory::rebase()
{
    m_basePage = m_editor.model().CurrentPage;
    m_base = shownState();
}

void EditHistory::end()
{
    if (--m_depth > 0 || isReplaying())
        return;
    const Model &model = m_editor.model();
    // An edit never leaves its page, but a page that went away takes its
    // step with it.
    if (m_page >= model.pageCount() || m_page != model.CurrentPage)
        return;
    PageState after = shownState();
    m_basePage = m_page;
    m_base = after;
    const EntryMode modeAfter = currentEntryMode();
    if (after == m_before && modeAfter == m_modeBefore)
        return;
    m_stack->push(new PageStepCommand(*this, m_caption, m_page, std::move(m_before), std::move(after),
                                      m_modeBefore, modeAfter));
}

void EditHistory::recordAddedPage(int page, int shownBefore)
{
    rebase();
    if (!isReplaying())
        m_stack->push(new AddedPageCommand(*this, page, shownBefore));
}

void EditHistory::recordDeletedPage(int page, const PageState &state, int shownAfter)
{
    if (!isReplaying())
        m_stack->push(new DeletedPageCommand(*this, page, state, shownAfter));
}

void EditHistory::clear()
{
    m_stack->clear();
}

EditHistory::Step::Step(EditHistory &history, const QString &caption) : m_history(history)
{
    m_history.begin(caption);
}

EditHistory::Step::~Step()
{
    m_history.end();
}

} // namespace vigilo
