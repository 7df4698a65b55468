#pragma once

#include "store/model/EntryMode.h"
#include "store/model/SchoolYearDocument.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QUndoStack;

namespace vigilo {

class PageEditor;

// The undo history of the grade shown. An edit is recorded as a step around
// the document operations that make it: the page before, the page after and,
// when it moved, the automatic counter. Steps nest; the outermost names the
// step, so an edit over a range is one step however many cells it writes.
// A step that ends by an exception records what its operations changed
// before it, and the history goes on recording.
class EditHistory : public QObject {
    Q_OBJECT
public:
    explicit EditHistory(PageEditor &editor);
    ~EditHistory() override;

    QUndoStack &stack() const { return *m_stack; }

    // The number palette's counter, read around each step and put back by
    // undo and redo.
    void setEntryModeAccess(std::function<EntryMode()> read, std::function<void(const EntryMode &)> restore);
    void restoreEntryMode(const EntryMode &mode) const;

    // What a step records: the page shown, or every page of the grade for an
    // edit that reaches pages the teacher is not looking at.
    enum class Scope { ShownPage, AllPages };

    // A scoped step: records what changed on the current page (or the pages
    // of the grade) between its construction and its end.
    class Step {
    public:
        Step(EditHistory &history, const QString &caption, Scope scope = Scope::ShownPage);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        EditHistory &m_history;
    };

    // Page commands that change the list of pages, recorded after they ran.
    void recordAddedPage(int page, int shownBefore);
    void recordDeletedPage(int page, const Page &state, int shownAfter);

    // While a step is being undone or redone nothing new is recorded.
    bool isReplaying() const { return m_replaying > 0; }
    void clear();

private:
    friend class ReplayGuard;
    void begin(const QString &caption, Scope scope);
    void end() noexcept;
    void record();
    void recordPages();
    EntryMode currentEntryMode() const;

    PageEditor &m_editor;
    QUndoStack *m_stack;
    std::function<EntryMode()> m_readMode;
    std::function<void(const EntryMode &)> m_restoreMode;
    int m_depth = 0;
    int m_replaying = 0;
    QString m_caption;
    int m_page = 0;
    Page m_before;
    Scope m_scope = Scope::ShownPage;
    std::vector<Page> m_pagesBefore; // Scope::AllPages only
    EntryMode m_modeBefore;
    friend class PageStepCommand;
    friend class GradeStepCommand;
    friend class AddedPageCommand;
    friend class DeletedPageCommand;
};

} // namespace vigilo
