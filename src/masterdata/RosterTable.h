#pragma once

#include <QTableWidget>

class QKeyEvent;

namespace vigilo {

class Messenger;

// The roster's grid: rows 0..29 are roster rows 1..30, column 0 the class
// numbers, column 1 the names; the header row is the table's header.
class RosterTable : public QTableWidget {
public:
    explicit RosterTable(QWidget *parent = nullptr);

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
};

} // namespace vigilo
