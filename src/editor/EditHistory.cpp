#include "editor/EditHistory.h"

#include <QLoggingCategory>
#include <QUndoCommand>
#include <QUndoStack>

#include <exception>

namespace vigilo {

namespace {

// Enough for a morning's work; a step holds the pages it changed, whose
// texts are shared with the document, not copied.
constexpr int kUndoLimit = 200;

Q_LOGGING_CATEGORY(lcHistory, "vigilo.history")

} // namespace

// One step: what the document operations changed, the place shown and the
// counter before and after.
class YearStepCommand : public QUndoCommand {
public:
    YearStepCommand(EditHistory &history, const QString &caption, DocumentChange change,
                    EditHistory::Place placeBefore, EditHistory::Place placeAfter, const EntryMode &modeBefore,
                    const EntryMode &modeAfter)
        : QUndoCommand(caption), m_history(history), m_change(std::move(change)), m_placeBefore(placeBefore),
          m_placeAfter(placeAfter), m_modeBefore(modeBefore), m_modeAfter(modeAfter)
    {
    }
    void undo() override { apply(true); }
    void redo() override
    {
        if (m_done) // pushed after the edit was made
            apply(false);
        m_done = true;
    }

private:
    void apply(bool undo)
    {
        ++m_history.m_replaying;
        m_history.m_doc.applyChange(m_change, undo);
        if (!(m_modeBefore == m_modeAfter))
            m_history.restoreEntryMode(undo ? m_modeBefore : m_modeAfter);
        if (m_history.m_showPlace)
            m_history.m_showPlace(shownPlace(undo));
        --m_history.m_replaying;
    }
    // The place the teacher made the edit on; for an edit that reached other
    // pages only (a fill from another page), the first page it changed.
    EditHistory::Place shownPlace(bool undo) const
    {
        const EditHistory::Place place = undo ? m_placeBefore : m_placeAfter;
        const auto touched = m_change.place();
        if (!touched || touched->first == place.grade || m_change.masterBefore)
            return place;
        return {touched->first, std::max(touched->second, 0)};
    }

    EditHistory &m_history;
    DocumentChange m_change;
    EditHistory::Place m_placeBefore;
    EditHistory::Place m_placeAfter;
    EntryMode m_modeBefore;
    EntryMode m_modeAfter;
    bool m_done = false;
};

EditHistory::EditHistory(SchoolYearDocument &document, QObject *parent)
    : QObject(parent), m_doc(document), m_stack(new QUndoStack(this))
{
    m_stack->setUndoLimit(kUndoLimit);
}

EditHistory::~EditHistory() = default;

void EditHistory::setPlaceAccess(std::function<Place()> read, std::function<void(const Place &)> show)
{
    m_readPlace = std::move(read);
    m_showPlace = std::move(show);
}

void EditHistory::setEntryModeAccess(std::function<EntryMode()> read, std::function<void(const EntryMode &)> restore)
{
    m_readMode = std::move(read);
    m_restoreMode = std::move(restore);
}

EditHistory::Place EditHistory::currentPlace() const
{
    return m_readPlace ? m_readPlace() : Place();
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
    if (m_depth > 0 || isReplaying()) {
        ++m_depth;
        return;
    }
    m_placeBefore = currentPlace();
    m_modeBefore = currentEntryMode();
    m_caption = caption;
    m_doc.beginEdit();
    ++m_depth;
}

void EditHistory::end() noexcept
{
    if (--m_depth > 0 || isReplaying())
        return;
    try {
        DocumentChange change = m_doc.endEdit();
        const EntryMode modeAfter = currentEntryMode();
        if (change.isEmpty() && modeAfter == m_modeBefore)
            return;
        m_stack->push(new YearStepCommand(*this, m_caption, std::move(change), m_placeBefore, currentPlace(),
                                          m_modeBefore, modeAfter));
    } catch (const std::exception &e) {
        // The edit stands in the document and in its files; only its undo
        // step is lost.
        qCCritical(lcHistory, "the step '%s' could not be recorded: %s", qUtf8Printable(m_caption), e.what());
    }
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
