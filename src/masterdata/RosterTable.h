#pragma once

#include <QTableWidget>

class QKeyEvent;

namespace vigilo {

class Messenger;

// The roster's grid: rows 0..29 are roster rows 1..30, column 0 the class
// numbers that suggest where each class's homeroom teacher goes, column 1
// the names; the header row is the table's header. Tab and Enter go down to
// the next name (Shift: up), committing a name being typed; a column of
// names pasted from a spreadsheet fills the rows from the current one down.
class RosterTable : public QTableWidget {
public:
    explicit RosterTable(QWidget *parent = nullptr);

    // The names of text (one a line; a single line of tab-separated names
    // is read across) into the rows from the current one down. What cannot
    // go in is said in one message.
    void pasteNames(const QString &text);
    // The next name row down (or up); false at the end.
    bool stepName(bool forward);

    // Class numbers on classBackground, names under the typed-text rule.
    void setUp(Messenger &messenger, const QBrush &classBackground);

    // Writes an open editor's text into its cell, as leaving the cell would.
    void commitOpenEditor();

protected:
    // Return edits the name (or picks it) rather than closing the dialog as
    // OK before anything was typed.
    void keyPressEvent(QKeyEvent *event) override;
    // The class-number column is never entered with the keyboard.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void setUpHeaders();

    Messenger *m_messenger = nullptr;
};

} // namespace vigilo
