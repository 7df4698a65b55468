#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>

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

    // Action TestSub: subject-entry mode, the subject palette shown (one at most).
    void openSubjectPalette();
    bool isSubjectPaletteOpen() const;
    SubjectPalette *subjectPalette() const;

    // Teacher column commands on the row of the last mouse press (grid only).
    void deleteTeacherName();
    void setTeacherName(const QString &name);

    int mouseCol() const { return MouseCol; }
    int mouseRow() const { return MouseRow; }

Q_SIGNALS:
    // Right button on a teacher name (column 0, row 2..31): the main window
    // shows its teacher pop-up there.
    void teacherMenuRequested(QPoint globalPos);

private:
    void gridClick();
    void gridDoubleClick();
    void gridMousePress(Qt::MouseButton button, int col, int row, const QPoint &globalPos);
    void gridKey(int key, Qt::KeyboardModifiers modifiers);
    void closeSubjectPaletteKeepingCell();
    void automaticEntry();
    void showPalette();

    PageEditor &ed;
    NumberPalette &number;
    QPointer<SubjectPalette> kyoka;
    int MouseCol = -1;
    int MouseRow = -1;
};

} // namespace vigilo
