#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <optional>

namespace vigilo {

class PageEditor;
class SubjectPalette;
class NumberPalette;

// What the main grid does with the user's mouse and keys: entries by click
// (in the mode the number palette holds), text editing on double click,
// Delete, the teacher column's pop-up, and the subject palette's
// subject-entry mode.
class GridInput : public QObject {
    Q_OBJECT
public:
    GridInput(PageEditor &editor, NumberPalette &palette, QObject *parent = nullptr);

    // Subject-entry mode: the subject palette shown (one at most).
    void openSubjectPalette();
    bool isSubjectPaletteOpen() const;
    SubjectPalette *subjectPalette() const;

    // Teacher column commands on the row of the last mouse press (grid only).
    void deleteTeacherName();
    void setTeacherName(const QString &name);

    int mouseCol() const { return m_mouseCol; }
    int mouseRow() const { return m_mouseRow; }

Q_SIGNALS:
    // Right button on a teacher name (column 0, row 2..31): the main window
    // shows its teacher pop-up there.
    void teacherMenuRequested(QPoint globalPos);

private:
    void enterByClick();
    void startTextEditing();
    void notePress(Qt::MouseButton button, int col, int row, const QPoint &globalPos);
    void handleKey(int key, Qt::KeyboardModifiers modifiers);
    void closeSubjectPaletteKeepingCell();
    void enterAutomatically();
    void showNumberPalette();
    void noteCommittedEdit(int col, int row);

    // The class number the last click entered automatically: when text typed
    // into that cell takes its place, the number is given back.
    struct AutoEntry {
        QPoint cell;
        QString number;
        int next = 0; // the counter right after the entry
    };

    PageEditor &m_editor;
    NumberPalette &m_numberPalette;
    QPointer<SubjectPalette> m_subjectPalette;
    int m_mouseCol = -1;
    int m_mouseRow = -1;
    std::optional<AutoEntry> m_lastAutoEntry;
};

} // namespace vigilo
