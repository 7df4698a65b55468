#pragma once

#include <QElapsedTimer>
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
// (in the mode the number palette holds), class numbers typed as digits,
// text editing on double click, Delete, the teacher column's pop-up, and the
// subject palette's subject-entry mode.
//
// A digit typed on a cell enters that class as the palette's number button
// would in manual mode, in either mode; in automatic mode the counter then
// goes on from the class entered. A second digit typed on the same cell
// within kSecondDigitMs makes a two-digit class (1 then 2: 12) when the
// grade has that class; otherwise it is an entry of its own. A digit for a
// class the grade lacks, or on a cell that takes no numbers, beeps and
// enters nothing, as the palette does.
class GridInput : public QObject {
    Q_OBJECT
public:
    GridInput(PageEditor &editor, NumberPalette &palette, QObject *parent = nullptr);

    static constexpr int kSecondDigitMs = 1000;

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
    void typeDigit(int digit);
    // Class n into (col, row) as one step; in automatic mode the counter
    // goes on from n.
    void enterTypedNumber(int col, int row, int n);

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

    // The last digit typed, while a second one may still join it.
    struct TypedDigit {
        QPoint cell;
        int digit = 0;
        int stepIndex = 0;  // the undo stack's index after its entry
        bool stepped = false; // its entry was a step of its own (to take back)
        QElapsedTimer since;
    };
    std::optional<TypedDigit> m_lastDigit;
};

} // namespace vigilo
