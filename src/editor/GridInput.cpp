#include "editor/GridInput.h"

#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "editor/PageEditor.h"
#include "editor/SubjectPalette.h"
#include "editor/NumberPalette.h"

#include <QLineEdit>

namespace vigilo {

GridInput::GridInput(PageEditor &editor, NumberPalette &palette, QObject *parent)
    : QObject(parent), ed(editor), number(palette)
{
    GridWidget &grid = ed.grid();
    // Typed cell text follows the same rule as every other typed text.
    grid.setMessenger(&ed.messenger());
    connect(&grid, &GridWidget::clicked, this, &GridInput::gridClick);
    connect(&grid, &GridWidget::doubleClicked, this, &GridInput::gridDoubleClick);
    connect(&grid, &GridWidget::mousePressed, this, &GridInput::gridMousePress);
    connect(&grid, &GridWidget::keyPressed, this, &GridInput::gridKey);
    connect(&grid, &GridWidget::editCommitted, this, [this](int, int) { ed.CheckDuplicates(); });
}

bool GridInput::isSubjectPaletteOpen() const
{
    return !kyoka.isNull();
}

SubjectPalette *GridInput::subjectPalette() const
{
    return kyoka.data();
}

void GridInput::openSubjectPalette()
{
    GridWidget &grid = ed.grid();
    grid.setFixedRows(1);
    grid.setCurrentCell(kyoka ? grid.col() : 1, 1);
    number.hide();
    if (kyoka)
        return;
    kyoka = new SubjectPalette(ed, ed.window());
    // Forgotten at the close already: the window itself is deleted later.
    connect(kyoka, &SubjectPalette::closing, this, [this] { kyoka = nullptr; });
    kyoka->show();
}

void GridInput::closeSubjectPaletteKeepingCell()
{
    // Closing puts the cursor on column 1, row 2; the click is meant for the
    // cell the user chose, so that cell and its selection are put back.
    GridWidget &grid = ed.grid();
    QRect sel = grid.selection();
    const int c = grid.col();
    const int r = grid.row();
    kyoka->close();
    sel.setTop(qMax(sel.top(), 2));
    grid.setSelection(sel, c, r);
}

void GridInput::showPalette()
{
    number.show();
    number.raise();
    number.activateWindow();
}

void GridInput::gridClick()
{
    GridWidget &grid = ed.grid();
    if (grid.row() <= 1)
        return;
    if (kyoka)
        closeSubjectPaletteKeepingCell();
    if (grid.alwaysShowEditor()) {
        grid.setAlwaysShowEditor(false);
        ed.CheckDuplicates();
        return;
    }
    showPalette();
    if (number.isAutomatic()) {
        automaticEntry();
        ed.CheckDuplicates();
        return;
    }
    const QString mark = number.downMarkCaption();
    if (mark.isEmpty())
        return;
    ed.writeIntoOpenSelection(mark);
    ed.CheckDuplicates();
}

void GridInput::automaticEntry()
{
    GridWidget &grid = ed.grid();
    const int c = grid.col();
    const int r = grid.row();
    // The class count may have changed since the counter was set.
    if (!number.fitAutoNumberToClassCount() || !ed.isOpen(c, r)) {
        ed.messenger().beep();
        return;
    }
    ed.writeCell(c, r, QString::number(number.autoNumber()));
    number.advanceAutoNumber();
}

void GridInput::gridDoubleClick()
{
    GridWidget &grid = ed.grid();
    grid.setAlwaysShowEditor(true);
    // The first click of the pair handed the keyboard to the palette.
    grid.activateWindow();
    if (QLineEdit *editor = grid.editor())
        editor->setFocus(Qt::MouseFocusReason);
}

void GridInput::gridMousePress(Qt::MouseButton button, int col, int row, const QPoint &globalPos)
{
    if (ed.grid().fixedRows() != 2)
        return;
    MouseCol = col;
    MouseRow = row;
    if (button == Qt::RightButton && MouseCol == 0 && MouseRow >= 2)
        Q_EMIT teacherMenuRequested(globalPos);
}

void GridInput::gridKey(int key, Qt::KeyboardModifiers)
{
    if (key == Qt::Key_Delete)
        ed.ClearSelection();
}

void GridInput::deleteTeacherName()
{
    if (MouseRow >= 2)
        ed.grid().setText(0, MouseRow, QString());
}

void GridInput::setTeacherName(const QString &name)
{
    if (MouseRow >= 2)
        ed.grid().setText(0, MouseRow, name);
}

} // namespace vigilo
