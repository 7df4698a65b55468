#include "editor/GridInput.h"

#include "widgets/GridWidget.h"
#include "widgets/Messenger.h"
#include "editor/EditHistory.h"
#include "editor/PageEditor.h"
#include "editor/SubjectPalette.h"
#include "editor/NumberPalette.h"
#include "store/model/Limits.h"

#include <QLineEdit>
#include <QUndoStack>

namespace vigilo {

GridInput::GridInput(PageEditor &editor, NumberPalette &palette, QObject *parent)
    : QObject(parent), m_editor(editor), m_numberPalette(palette)
{
    GridWidget &grid = m_editor.grid();
    // Typed cell text follows the same rule as every other typed text.
    grid.setMessenger(&m_editor.messenger());
    Messenger *msg = &m_editor.messenger();
    QWidget *window = m_editor.window();
    connect(&grid, &GridWidget::clicked, this, guarded(msg, window, [this] { enterByClick(); }));
    connect(&grid, &GridWidget::doubleClicked, this, guarded(msg, window, [this] { startTextEditing(); }));
    connect(&grid, &GridWidget::mousePressed, this,
            guarded(msg, window, [this](Qt::MouseButton button, int col, int row, const QPoint &globalPos) {
                notePress(button, col, row, globalPos);
            }));
    connect(&grid, &GridWidget::keyPressed, this,
            guarded(msg, window, [this](int key, Qt::KeyboardModifiers modifiers) { handleKey(key, modifiers); }));
    // Inside the typed text's undo step, so that a class number given back
    // to the counter is taken back with it.
    connect(&editor, &PageEditor::typedTextCommitted, this, &GridInput::noteCommittedEdit);
    m_editor.history().setEntryModeAccess([this] { return m_numberPalette.entryMode(); },
                                          [this](const EntryMode &mode) { m_numberPalette.restoreEntryMode(mode); });
}

bool GridInput::isSubjectPaletteOpen() const
{
    return !m_subjectPalette.isNull();
}

SubjectPalette *GridInput::subjectPalette() const
{
    return m_subjectPalette.data();
}

void GridInput::openSubjectPalette()
{
    GridWidget &grid = m_editor.grid();
    grid.setFixedRows(kSubjectRow); // only row 0 frozen: the subject row can be chosen
    grid.setCurrentCell(m_subjectPalette ? grid.col() : kFirstPeriodCol, kSubjectRow);
    m_numberPalette.hide();
    if (m_subjectPalette)
        return;
    m_subjectPalette = new SubjectPalette(m_editor, m_editor.window());
    // Forgotten at the close already: the window itself is deleted later.
    connect(m_subjectPalette, &SubjectPalette::closing, this, [this] { m_subjectPalette = nullptr; });
    m_subjectPalette->show();
}

void GridInput::closeSubjectPaletteKeepingCell()
{
    // Closing puts the cursor on column 1, row 2; the click is meant for the
    // cell the user chose, so that cell and its selection are put back.
    GridWidget &grid = m_editor.grid();
    QRect sel = grid.selection();
    const int c = grid.col();
    const int r = grid.row();
    m_subjectPalette->close();
    sel.setTop(qMax(sel.top(), kFirstTeacherRow));
    grid.setSelection(sel, c, r);
}

void GridInput::showNumberPalette()
{
    // Never activated: the keyboard stays with the grid.
    m_numberPalette.show();
    m_numberPalette.raise();
}

void GridInput::enterByClick()
{
    GridWidget &grid = m_editor.grid();
    if (grid.row() < kFirstTeacherRow)
        return;
    if (m_subjectPalette)
        closeSubjectPaletteKeepingCell();
    m_lastDigit.reset();
    if (grid.alwaysShowEditor()) {
        grid.setAlwaysShowEditor(false);
        m_lastAutoEntry.reset();
        return;
    }
    m_lastAutoEntry.reset();
    showNumberPalette();
    if (m_numberPalette.isAutomatic()) {
        enterAutomatically();
        return;
    }
    const QString mark = m_numberPalette.downMarkCaption();
    if (mark.isEmpty())
        return;
    m_editor.writeIntoOpenSelection(mark);
}

void GridInput::enterAutomatically()
{
    GridWidget &grid = m_editor.grid();
    const int c = grid.col();
    const int r = grid.row();
    // The class count may have changed since the counter was set.
    if (!m_numberPalette.fitAutoNumberToClassCount() || !m_editor.isOpen(c, r)) {
        m_editor.messenger().beep();
        return;
    }
    // The counter moves with the entry, and an undo takes both back.
    const QString number = QString::number(m_numberPalette.autoNumber());
    const EditHistory::Step step(m_editor.history(), QStringLiteral("%1の入力").arg(number));
    m_editor.writeCell(c, r, number);
    m_numberPalette.advanceAutoNumber();
    m_lastAutoEntry = AutoEntry{QPoint(c, r), number, m_numberPalette.autoNumber()};
}

void GridInput::noteCommittedEdit(int col, int row)
{
    // A double click enters a number with its first click before the editor
    // opens. Text typed over that number means the class was not entered
    // there, so the counter goes back and the class is not skipped; text
    // added after the number keeps the entry.
    const std::optional<AutoEntry> entry = m_lastAutoEntry;
    if (entry && entry->cell == QPoint(col, row) && !m_editor.grid().text(col, row).startsWith(entry->number)
        && m_numberPalette.isAutomatic() && m_numberPalette.autoNumber() == entry->next) {
        m_lastAutoEntry.reset();
        m_numberPalette.giveBackAutoNumber(entry->number.toInt());
    }
}

void GridInput::startTextEditing()
{
    GridWidget &grid = m_editor.grid();
    m_lastDigit.reset();
    grid.setAlwaysShowEditor(true);
    // In case the window system gave the keyboard elsewhere meanwhile.
    grid.activateWindow();
    if (QLineEdit *editor = grid.editor())
        editor->setFocus(Qt::MouseFocusReason);
}

void GridInput::notePress(Qt::MouseButton button, int col, int row, const QPoint &globalPos)
{
    if (m_editor.grid().fixedRows() != kHeaderRows) // subject-entry mode
        return;
    m_mouseCol = col;
    m_mouseRow = row;
    if (button == Qt::RightButton && m_mouseCol == kNameCol && m_mouseRow >= kFirstTeacherRow)
        Q_EMIT teacherMenuRequested(globalPos);
}

void GridInput::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_Delete) {
        m_lastDigit.reset();
        m_editor.clearSelection();
        return;
    }
    const bool plain = !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && key >= Qt::Key_0 && key <= Qt::Key_9)
        typeDigit(key - Qt::Key_0);
}

void GridInput::typeDigit(int digit)
{
    GridWidget &grid = m_editor.grid();
    const int c = grid.col();
    const int r = grid.row();
    const QPoint cell(c, r);
    std::optional<TypedDigit> first = std::exchange(m_lastDigit, std::nullopt);
    // The subject row takes subjects only; other closed cells take nothing.
    if (m_subjectPalette || !m_editor.isOpen(c, r)) {
        m_editor.messenger().beep();
        return;
    }
    showNumberPalette();
    m_lastAutoEntry.reset();
    const int classes = m_editor.classCount();
    QUndoStack &stack = m_editor.history().stack();
    if (first && first->cell == cell && first->since.elapsed() < kSecondDigitMs && first->stepIndex == stack.index()
        && m_editor.cellText(c, r) == QString::number(first->digit)) {
        const int two = first->digit * 10 + digit;
        if (two <= classes) {
            // The first digit's entry is taken back, counter and all, so that
            // the two digits are one entry and one step.
            if (first->stepped)
                stack.undo();
            enterTypedNumber(c, r, two);
            return;
        }
    }
    if (digit < 1 || digit > classes) {
        m_editor.messenger().beep();
        return;
    }
    const int before = stack.index();
    enterTypedNumber(c, r, digit);
    TypedDigit typed{cell, digit, stack.index(), stack.index() != before, {}};
    typed.since.start();
    m_lastDigit = typed;
}

void GridInput::enterTypedNumber(int col, int row, int n)
{
    const QString number = QString::number(n);
    {
        const EditHistory::Step step(m_editor.history(), QStringLiteral("%1の入力").arg(number));
        const bool automatic = m_numberPalette.fitAutoNumberToClassCount();
        if (automatic)
            m_numberPalette.moveAutoNumberTo(n); // the counter stands on n ...
        m_editor.writeCell(col, row, number);
        if (automatic)
            m_numberPalette.advanceAutoNumber();  // ... and goes on from it
    }
}

void GridInput::deleteTeacherName()
{
    if (m_mouseRow >= kFirstTeacherRow) {
        const EditHistory::Step step(m_editor.history(), QStringLiteral("教師名の削除"));
        m_editor.writeCell(kNameCol, m_mouseRow, QString());
    }
}

void GridInput::setTeacherName(const QString &name)
{
    if (m_mouseRow >= kFirstTeacherRow) {
        const EditHistory::Step step(m_editor.history(), QStringLiteral("教師名の入力"));
        m_editor.writeCell(kNameCol, m_mouseRow, name);
    }
}

} // namespace vigilo
