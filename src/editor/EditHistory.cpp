#include "editor/EditHistory.h"

#include "editor/PageEditor.h"
#include "widgets/GridWidget.h"

#include <QUndoCommand>
#include <QUndoStack>

namespace vigilo {

namespace {

// Enough for a morning's slips; each step holds two pages whose texts are
// shared with the document, not copied.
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
    PageStepCommand(EditHistory &history, const QString &caption, int page, Page before, Page after,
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
    void apply(const Page &state, const EntryMode &mode)
    {
        const ReplayGuard guard(m_history);
        m_history.m_editor.restorePage(m_page, state);
        if (!(m_modeBefore == m_modeAfter))
            m_history.restoreEntryMode(mode);
    }

    EditHistory &m_history;
    int m_page;
    Page m_before;
    Page m_after;
    EntryMode m_modeBefore;
    EntryMode m_modeAfter;
    bool m_done = false;
};

// An edit over several pages of the grade: each changed page before and
// after; the page that was shown is shown again.
class GradeStepCommand : public QUndoCommand {
public:
    struct Change {
        int page;
        Page before;
        Page after;
    };
    GradeStepCommand(EditHistory &history, const QString &caption, int shown, std::vector<Change> changes)
        : QUndoCommand(caption), m_history(history), m_shown(shown), m_changes(std::move(changes))
    {
    }
    void undo() override { apply(&Change::before); }
    void redo() override
    {
        if (m_done)
            apply(&Change::after);
        m_done = true;
    }

private:
    void apply(Page Change::*state)
    {
        const ReplayGuard guard(m_history);
        for (const Change &change : m_changes)
            m_history.m_editor.restorePage(change.page, change.*state);
        m_history.m_editor.goToPage(m_shown);
    }

    EditHistory &m_history;
    int m_shown;
    std::vector<Change> m_changes;
    bool m_done = false;
};

class AddedPageCommand : public QUndoCommand {
public:
    AddedPageCommand(EditHistory &history, int page, int shownBefore)
        : QUndoCommand(QStringLiteral("ページの追加")), m_history(history), m_page(page),
          m_shownBefore(shownBefore), m_state(history.m_editor.document().page(history.m_editor.grade(), page))
    {
    }
    void undo() override
    {
        const ReplayGuard guard(m_history);
        m_state = m_history.m_editor.document().page(m_history.m_editor.grade(), m_page);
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
    Page m_state;
    bool m_done = false;
};

class DeletedPageCommand : public QUndoCommand {
public:
    DeletedPageCommand(EditHistory &history, int page, Page state, int shownAfter)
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
    Page m_state;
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

void EditHistory::begin(const QString &caption, Scope scope)
{
    if (m_depth > 0 || isReplaying()) {
        ++m_depth;
        return;
    }
    // Read before counting the step open: a step that cannot start leaves
    // nothing to end.
    m_before = m_editor.shownPage();
    m_page = m_editor.page();
    m_scope = scope;
    m_pagesBefore.clear();
    if (scope == Scope::AllPages)
        m_pagesBefore = m_editor.document().pages(m_editor.grade());
    m_modeBefore = currentEntryMode();
    m_caption = caption;
    ++m_depth;
}

void EditHistory::end() noexcept
{
    if (--m_depth > 0 || isReplaying())
        return;
    try {
        record();
    } catch (...) {
        // Nothing to undo is better than a step that puts back the wrong page.
    }
}

void EditHistory::record()
{
    // An edit never leaves its page, but a page that went away takes its
    // step with it.
    if (m_page >= m_editor.document().pageCount(m_editor.grade()) || m_page != m_editor.page())
        return;
    if (m_scope == Scope::AllPages) {
        recordPages();
        return;
    }
    Page after = m_editor.shownPage();
    const EntryMode modeAfter = currentEntryMode();
    if (after == m_before && modeAfter == m_modeBefore)
        return;
    m_stack->push(new PageStepCommand(*this, m_caption, m_page, std::move(m_before), std::move(after),
                                      m_modeBefore, modeAfter));
}

void EditHistory::recordPages()
{
    const std::vector<Page> &after = m_editor.document().pages(m_editor.grade());
    if (after.size() != m_pagesBefore.size()) // a step changes pages, never their number
        return;
    std::vector<GradeStepCommand::Change> changes;
    for (size_t p = 0; p < after.size(); ++p)
        if (!(after[p] == m_pagesBefore[p]))
            changes.push_back({int(p), std::move(m_pagesBefore[p]), after[p]});
    m_pagesBefore.clear();
    if (!changes.empty())
        m_stack->push(new GradeStepCommand(*this, m_caption, m_page, std::move(changes)));
}

void EditHistory::recordAddedPage(int page, int shownBefore)
{
    if (!isReplaying())
        m_stack->push(new AddedPageCommand(*this, page, shownBefore));
}

void EditHistory::recordDeletedPage(int page, const Page &state, int shownAfter)
{
    if (!isReplaying())
        m_stack->push(new DeletedPageCommand(*this, page, state, shownAfter));
}

void EditHistory::clear()
{
    m_stack->clear();
}

EditHistory::Step::Step(EditHistory &history, const QString &caption, Scope scope) : m_history(history)
{
    m_history.begin(caption, scope);
}

EditHistory::Step::~Step()
{
    m_history.end();
}

} // namespace vigilo
