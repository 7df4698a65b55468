#pragma once

#include "store/model/EntryMode.h"
#include "store/model/SchoolYearDocument.h"

#include <QObject>
#include <QString>

#include <functional>

class QUndoStack;

namespace vigilo {

// The undo history of the school year: one history for every grade and
// page, beside the document it records (QUndoStack lives in QtGui, which
// the store does without). A step wraps document operations: the document
// tells once, at the step's end, what they touched, and hands over the
// states before and after. Steps nest; the outermost names the step, so an
// edit over a range is one step however many cells it writes. Undo and redo
// show the grade and page of the step, as a spreadsheet shows the sheet it
// takes an edit back on, and put back the number palette's counter.
class EditHistory : public QObject {
    Q_OBJECT
public:
    // Where the teacher is: a grade (1..3) and a page index.
    struct Place {
        int grade = 1;
        int page = 0;
        bool operator==(const Place &) const = default;
    };

    explicit EditHistory(SchoolYearDocument &document, QObject *parent = nullptr);
    ~EditHistory() override;

    SchoolYearDocument &document() const { return m_doc; }
    QUndoStack &stack() const { return *m_stack; }

    // What is shown, read when a step begins and ends, and shown again by
    // undo (the place before) and redo (the place after).
    void setPlaceAccess(std::function<Place()> read, std::function<void(const Place &)> show);
    // The number palette's counter, read around each step and put back by
    // undo and redo.
    void setEntryModeAccess(std::function<EntryMode()> read, std::function<void(const EntryMode &)> restore);
    void restoreEntryMode(const EntryMode &mode) const;

    // A scoped step: records what the document operations between its
    // construction and its end changed, anywhere in the school year.
    class Step {
    public:
        Step(EditHistory &history, const QString &caption);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        EditHistory &m_history;
    };

    // While a step is being undone or redone nothing new is recorded.
    bool isReplaying() const { return m_replaying > 0; }

private:
    friend class YearStepCommand;
    void begin(const QString &caption);
    void end() noexcept;
    Place currentPlace() const;
    EntryMode currentEntryMode() const;

    SchoolYearDocument &m_doc;
    QUndoStack *m_stack;
    std::function<Place()> m_readPlace;
    std::function<void(const Place &)> m_showPlace;
    std::function<EntryMode()> m_readMode;
    std::function<void(const EntryMode &)> m_restoreMode;
    int m_depth = 0;
    int m_replaying = 0;
    QString m_caption;
    Place m_placeBefore;
    EntryMode m_modeBefore;
};

} // namespace vigilo
