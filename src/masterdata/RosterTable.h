#pragma once

#include <QStringList>
#include <QTableWidget>

class QKeyEvent;

namespace vigilo {

class Messenger;

// The roster's grid: rows 0..29 are roster rows 1..30, column 0 the class
// numbers that suggest where each class's homeroom teacher goes, column 1
// the names, column 2 the subjects each teacher teaches ("数・理"); the header
// row is the table's header. Tab and Enter go down to the next row (Shift:
// up), committing a name being typed; a column of names pasted from a
// spreadsheet fills the rows from the current one down. The subjects are
// chosen in a small window (double click, Enter or F2) or typed.
class RosterTable : public QTableWidget {
public:
    static constexpr int kNameColumn = 1;
    static constexpr int kSubjectColumn = 2;

    explicit RosterTable(QWidget *parent = nullptr);

    // The subjects of a row, as set; the cell shows them as "数・理".
    QStringList rowSubjects(int row) const;
    void setRowSubjects(int row, const QStringList &subjects);
    // The subject window for a row, opened over the roster (not waited for);
    // a row without a name is refused with a message.
    void openSubjectPicker(int row);
    // Subjects from the clipboard, one row's a line, read as typed ones
    // into the rows from the current one down; what cannot go in is said
    // in one message.
    void pasteSubjects(const QString &text);
    // Subjects typed into a row's cell: taken when they read as subjects,
    // otherwise refused with a message and the row keeps its subjects.
    void takeTypedSubjects(int row, const QString &text);

    // The names of text (one a line; a single line of tab-separated names
    // is read across) into the rows from the current one down; a second
    // column (name and subjects, as copyRows gives them) goes into the
    // subjects. What cannot go in is said in one message.
    void pasteNames(const QString &text);
    // Every selected row (the current one when none is), name and subjects,
    // to the clipboard as tab text and an HTML table.
    void copyRows();
    // The next name row down (or up); false at the end.
    bool stepName(bool forward);

    // Class numbers on classBackground, names under the typed-text rule.
    void setUp(Messenger &messenger, const QBrush &classBackground);

    // Writes an open editor's text into its cell, as leaving the cell would.
    void commitOpenEditor();

protected:
    // A double click or F2 on the subjects opens their window; typing there
    // edits them as text.
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    // Return edits the name (or picks it) rather than closing the dialog as
    // OK before anything was typed.
    void keyPressEvent(QKeyEvent *event) override;
    // The class-number column is never entered with the keyboard.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    // Nor with the mouse: a click there chooses the row's name.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void setUpHeaders();
    bool refuseNameless(int row);

    Messenger *m_messenger = nullptr;
};

} // namespace vigilo
