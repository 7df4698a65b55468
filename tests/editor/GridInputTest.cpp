// The main grid's mouse and keys: clicked entries in both modes, typed
// class numbers, text editing, Delete, the teacher column and the subject
// palette.

#include "EditorFixture.h"
#include "editor/EditHistory.h"
#include "editor/SubjectPalette.h"

#include <QApplication>
#include <QPointer>
#include <QUndoStack>
#include <QSignalSpy>

using vigilo::SubjectPalette;

namespace {

// Row-major snapshot of every grid cell's text, for checks that an action changed nothing on
// screen.
QStringList gridTexts(const EditorFixture &f)
{
    QStringList texts;
    for (int r = 0; r < vigilo::kRows; ++r)
        for (int c = 0; c < vigilo::kCols; ++c)
            texts << f.cell(c, r);
    return texts;
}

// Clicks the subject palette's button with that index.
void pressSubject(EditorFixture &f, int button)
{
    f.input->subjectPalette()->button(button)->click();
}

// Subject palette button indices as these tests press them; Delete, index 10, empties the current
// subject cell and moves right as a subject press does.
enum Subject { Koku = 0, Sha = 1, Su = 2, Ri = 3, Ei = 4, Delete = 10 };

} // namespace

class GridInputTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void automaticEntry_data();
    void automaticEntry();
    void closedCellBeepsAndKeepsCounter_data();
    void closedCellBeepsAndKeepsCounter();
    void classCountChangedUnderCounter_data();
    void classCountChangedUnderCounter();
    void markPaintedIntoOpenCells();
    void manualClickWithoutMarkOnlyMoves();
    void textEditing_data();
    void textEditing();
    void doubleClickTypingReplacesCellText_data();
    void doubleClickTypingReplacesCellText();
    void clickOnEditedCellEndsEditing();
    void clearSelection_data();
    void clearSelection();
    void teacherPopup_data();
    void teacherPopup();
    void teacherNameDeletedAndPutBack();
    void subjectEntry();
    void subjectMovesRightUpToColumn12_data();
    void subjectMovesRightUpToColumn12();
    void deletedSubjectClosesColumn();
    void closingClickActsOnClickedCell_data();
    void closingClickActsOnClickedCell();
    void subjectPaletteCloseBox();
    void digitsEnterClasses_data();
    void digitsEnterClasses();
    void twoDigitsAreOneEntry_data();
    void twoDigitsAreOneEntry();
    void slowSecondDigitIsAnEntryOfItsOwn();
    void digitsInAutomaticModeMoveTheCounter();
    void digitAfterDeleteStartsAgain();
};

void GridInputTest::automaticEntry_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<QStringList>("entered");   // one per click, down column 1 from row 2
    QTest::addColumn<QList<int>>("underlines"); // underlined button after each click, 0 = none

    // Each click enters the counter and moves it on, and the underline shows the next class. After
    // 4 of 4 the counter wraps to 1, so the fifth click enters 1 and underlines 2.
    QTest::newRow("4 classes wrap")
        << 4 << QStringList{"1", "2", "3", "4", "1"} << QList<int>{2, 3, 4, 1, 2};
    // With 12 classes, 10..12 have no number button, so nothing is underlined after entering 9, 10
    // and 11. After 12 the counter wraps and button 1 is underlined.
    QTest::newRow("12 classes: past the buttons")
        << 12 << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "1"}
        << QList<int>{2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 1, 2};
}

void GridInputTest::automaticEntry()
{
    QFETCH(int, classes);
    QFETCH(QStringList, entered);
    QFETCH(QList<int>, underlines);
    EditorFixture f(classes);
    QVERIFY(f.ready);
    // Switches the palette to automatic mode before any click.
    f.automatic();

    for (int k = 0; k < entered.size(); ++k) {
        f.click(1, 2 + k);
        QCOMPARE(f.cell(1, 2 + k), entered[k]);
        QCOMPARE(f.stored(1, 2 + k), entered[k]);
        QCOMPARE(f.underlined(), underlines[k]);
    }
    QCOMPARE(f.messenger.beeps, 0);
    QVERIFY(f.number->isVisible());
    // The wrapped "1" repeats the first entry of the period.
    QVERIFY(f.grid->highlight(1, 2));
    // With 4 classes the fifth click lands at row 6. Its 1 and row 2's 1 share column 1, so both
    // are flagged, while the 2 at row 3 is not.
    QVERIFY(f.grid->highlight(1, 1 + entered.size()));
    QVERIFY(!f.grid->highlight(1, 3));

    // A keyboard move enters as a click does.
    QTest::keyClick(f.grid, Qt::Key_Right);
    // The Right key moves from column 1 of the last clicked row to column 2 and enters the
    // counter's 2 there.
    QCOMPARE(f.cell(2, 1 + entered.size()), QStringLiteral("2"));
}

void GridInputTest::closedCellBeepsAndKeepsCounter_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("withoutTeacher");

    // Column 3 is closed by removing its subject; row 9 is closed by clearing its name in the grid
    // only, not through the editor.
    QTest::newRow("column without subject") << 3 << 5 << false;
    QTest::newRow("row without teacher") << 2 << 9 << true;
}

void GridInputTest::closedCellBeepsAndKeepsCounter()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(bool, withoutTeacher);
    EditorFixture f(4);
    QVERIFY(f.ready);
    if (withoutTeacher)
        f.grid->setText(0, row, QString());
    else
        f.removeSubject(col);
    f.automatic();
    f.click(1, 2); // "1"

    // The click on the closed cell beeps, writes nothing and leaves the counter at 2, so the next
    // open click at (2,5) enters 2.
    f.click(col, row);
    QCOMPARE(f.messenger.beeps, 1);
    QCOMPARE(f.cell(col, row), QString());
    QCOMPARE(f.stored(col, row), QString());
    QCOMPARE(f.number->autoNumber(), 2);
    QCOMPARE(f.underlined(), 2);

    f.click(2, 5);
    QCOMPARE(f.cell(2, 5), QStringLiteral("2"));
}

void GridInputTest::classCountChangedUnderCounter_data()
{
    QTest::addColumn<int>("newCount");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("beeps");

    // Five classes with the counter at 5. The count drops to 3, so class 5 no longer exists; the
    // click enters 1 and stays automatic without a beep.
    QTest::newRow("fewer classes than the counter") << 3 << QStringLiteral("1") << true << 0;
    // With no classes nothing can be entered: the click beeps, enters nothing and leaves automatic
    // mode.
    QTest::newRow("no classes left") << 0 << QString() << false << 1;
}

void GridInputTest::classCountChangedUnderCounter()
{
    QFETCH(int, newCount);
    QFETCH(QString, entered);
    QFETCH(bool, automatic);
    QFETCH(int, beeps);
    EditorFixture f(5);
    QVERIFY(f.ready);
    f.automatic();
    // Index 4 is number button 5, the same index-plus-one mapping that underlined() uses.
    f.number->commandButton(4)->click(); // next is 5
    f.setClassCount(1, newCount);   // the class-count dialog changed it

    f.click(2, 5);
    QCOMPARE(f.cell(2, 5), entered);
    QCOMPARE(f.number->isAutomatic(), automatic);
    QCOMPARE(f.messenger.beeps, beeps);
    // In both cases the counter ends within the new count.
    QVERIFY(f.number->autoNumber() <= newCount);
}

void GridInputTest::markPaintedIntoOpenCells()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    // Column 3 is closed by its subject and row 7 by its name.
    f.removeSubject(3);
    f.grid->setText(0, 7, QString());
    QTest::mouseClick(f.number->markButton(1), Qt::LeftButton); // "×" down

    // The drag covers 3 columns by 5 rows. Leaving out column 3 and row 7 leaves 2 × 4 = 8 cells
    // that get the mark, and the closed cells are passed over without a beep.
    f.drag(2, 5, 4, 9);
    QCOMPARE(f.grid->selection(), QRect(QPoint(2, 5), QPoint(4, 9)));
    for (int c = 2; c <= 4; ++c)
        for (int r = 5; r <= 9; ++r) {
            const bool open = c != 3 && r != 7;
            const QString want = open ? QStringLiteral("×") : QString();
            QVERIFY2(f.cell(c, r) == want, qPrintable(QStringLiteral("%1,%2").arg(c).arg(r)));
            QCOMPARE(f.stored(c, r), want);
        }
    // Row 10, just past the drag, stays empty.
    QCOMPARE(f.cell(2, 10), QString());
    QCOMPARE(f.messenger.beeps, 0);
}

void GridInputTest::manualClickWithoutMarkOnlyMoves()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, QStringLiteral("3"));
    const QStringList before = gridTexts(f);

    // In manual mode with no mark down, clicks and drags only move and select; no cell changes and
    // nothing beeps.
    f.click(2, 5);
    f.drag(3, 6, 4, 8);
    QCOMPARE(gridTexts(f), before);
    QCOMPARE(f.grid->selection(), QRect(QPoint(3, 6), QPoint(4, 8)));
    QCOMPARE(f.messenger.beeps, 0);
    QVERIFY(f.number->isVisible());
    // The palette shows without taking the keyboard (it used to be activated).
    QTRY_VERIFY(QApplication::activeWindow() != f.number);
}

void GridInputTest::textEditing_data()
{
    QTest::addColumn<bool>("overType");  // over the whole text, else after it
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("beeps");
    // What the next click enters: text typed over the entered number gives
    // the number back; text added after it keeps the entry.
    QTest::addColumn<QString>("next");

    // Typed over the entered 1, the kanji replaces it and the counter gets the 1 back, so the next
    // click enters 1 again.
    QTest::newRow("kanji") << true << QStringLiteral("補") << QStringLiteral("補") << 0 << QStringLiteral("1");
    QTest::newRow("class number") << true << QStringLiteral("2") << QStringLiteral("2") << 0 << QStringLiteral("1");
    // Appended to the entered 1, the ASCII comma is stored in full-width form. The entry is kept,
    // so the next click enters 2.
    QTest::newRow("comma") << false << QStringLiteral(",2") << QStringLiteral("1，2") << 0 << QStringLiteral("2");
    // A character outside CP932 is refused with one beep, and the cell keeps its 1.
    QTest::newRow("not in CP932") << false << QStringLiteral("😀") << QStringLiteral("1") << 1 << QStringLiteral("2");
}

void GridInputTest::textEditing()
{
    QFETCH(bool, overType);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, beeps);
    QFETCH(QString, next);
    EditorFixture f(4);
    QVERIFY(f.ready);
    // A 2 further down column 2, so a kept 2 at (2,5) duplicates it and is flagged.
    f.editor->writeCell(2, 9, QStringLiteral("2"));
    f.automatic();

    f.doubleClick(2, 5); // the first click of the pair enters "1"
    QVERIFY(f.grid->alwaysShowEditor());
    QLineEdit *editor = f.grid->editor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    // Either the whole text is selected so that typing replaces it, or the cursor goes to the end
    // without a selection so that typing appends.
    if (overType)
        editor->selectAll();
    else
        editor->end(false);
    typeText(editor, typed);
    QCOMPARE(f.messenger.beeps, beeps);

    // This click ends editing and enters nothing; afterwards the editor is neither shown nor
    // editing.
    f.click(2, 6);
    QVERIFY(!f.grid->alwaysShowEditor());
    QVERIFY(!f.grid->isEditing());
    QCOMPARE(f.cell(2, 5), kept);
    QCOMPARE(f.stored(2, 5), kept); // the grid shows the document: the text is there at once
    QCOMPARE(f.cell(2, 6), QString());
    QCOMPARE(f.messenger.beeps, beeps);
    QCOMPARE(f.grid->highlight(2, 9), kept == QLatin1String("2"));

    // The second click on (2,6) enters whatever the counter now holds.
    f.click(2, 6);
    QCOMPARE(f.cell(2, 6), next);
}

void GridInputTest::doubleClickTypingReplacesCellText_data()
{
    QTest::addColumn<QString>("mode"); // "自動", "手動", or the caption of the mark down
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("next"); // what a click on another cell enters then
    QTest::addColumn<int>("counter");

    // In automatic mode the double click's first click enters 1 and the typed kanji replaces it,
    // so the counter returns to 1. The click after the ending click then enters 1, leaving the
    // counter at 2, whether the cell held nothing or a class.
    QTest::newRow("automatic, empty cell") << QStringLiteral("自動") << QString() << QStringLiteral("1") << 2;
    QTest::newRow("automatic, cell held a class")
        << QStringLiteral("自動") << QStringLiteral("3") << QStringLiteral("1") << 2;
    // In manual mode with no mark, nothing is entered before or after editing, and the counter
    // reads 0.
    QTest::newRow("manual") << QStringLiteral("手動") << QStringLiteral("3") << QString() << 0;
    // With mark 1 down, the click after editing paints it at (3,5).
    QTest::newRow("manual with a mark down") << QStringLiteral("×") << QString() << QStringLiteral("×") << 0;
}

void GridInputTest::doubleClickTypingReplacesCellText()
{
    QFETCH(QString, mode);
    QFETCH(QString, before);
    QFETCH(QString, next);
    QFETCH(int, counter);
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, before);
    // The automatic caption switches to automatic mode, the manual caption leaves the fixture's
    // default, and anything else presses mark button 1.
    if (mode == QStringLiteral("自動"))
        f.automatic();
    else if (mode != QStringLiteral("手動"))
        f.number->markButton(1)->click();

    // Nothing selects the editor's text here, yet typing replaces the whole cell text in every
    // mode and whatever the cell held.
    f.doubleClick(2, 5);
    QLineEdit *editor = f.grid->editor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    typeText(editor, QStringLiteral("補")); // straight away, as a teacher types
    f.click(3, 5);
    QCOMPARE(f.cell(2, 5), QStringLiteral("補"));
    QCOMPARE(f.cell(3, 5), QString()); // the click that ends editing enters nothing

    f.click(3, 5);
    QCOMPARE(f.cell(3, 5), next);
    QCOMPARE(f.number->autoNumber(), counter);
}

void GridInputTest::clickOnEditedCellEndsEditing()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.automatic();
    f.doubleClick(2, 5); // the first click enters "1", the counter moves to 2
    QLineEdit *editor = f.grid->editor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    editor->end(false);
    typeText(editor, QStringLiteral("補"));
    // Clicking inside the open editor also ends editing; the check polls until the editor is no
    // longer always shown.
    QTest::mouseClick(editor, Qt::LeftButton);
    QTRY_VERIFY(!f.grid->alwaysShowEditor());
    // The kanji was appended after the entered 1, so the entry stays and the counter is not given
    // back.
    QCOMPARE(f.cell(2, 5), QStringLiteral("1補"));
    QCOMPARE(f.number->autoNumber(), 2); // the click that ends editing enters nothing
}

void GridInputTest::clearSelection_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Delete on the grid") << "grid";
    QTest::newRow("Delete on the palette") << "palette";
    QTest::newRow("palette button 削除") << "button";
}

void GridInputTest::clearSelection()
{
    QFETCH(QString, how);
    EditorFixture f(4);
    QVERIFY(f.ready);
    // Row 30 loses its name, yet its cells are still cleared.
    f.grid->setText(0, 30, QString()); // no teacher: cleared all the same
    int k = 0;
    // Fills columns 2..3 by rows 29..31 column by column: column 2 gets 1, 2, 3 and column 3 gets
    // 4, 5, 6.
    for (int c = 2; c <= 3; ++c)
        for (int r = 29; r <= 31; ++r)
            f.editor->writeCell(c, r, QString::number(++k));
    // The 1 at (2,28) duplicates the 1 at (2,29), so it is flagged.
    f.editor->writeCell(2, 28, QStringLiteral("1"));
    f.editor->checkDuplicates();
    QVERIFY(f.grid->highlight(2, 28));

    // Each of the three ways clears the whole dragged range. (2,28) keeps its 1 but loses its
    // flag, because its partner is gone.
    f.drag(2, 29, 3, 31);
    if (how == QLatin1String("grid"))
        QTest::keyClick(f.grid, Qt::Key_Delete);
    else if (how == QLatin1String("palette"))
        QTest::keyClick(f.number, Qt::Key_Delete);
    else
        f.number->commandButton(10)->click();

    for (int c = 2; c <= 3; ++c)
        for (int r = 29; r <= 31; ++r) {
            QCOMPARE(f.cell(c, r), QString());
            QCOMPARE(f.stored(c, r), QString());
        }
    QCOMPARE(f.cell(2, 28), QStringLiteral("1"));
    QVERIFY(!f.grid->highlight(2, 28));
}

void GridInputTest::teacherPopup_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("menu");

    // Only a right click on a teacher's name in column 0 asks for the menu; the header cell in
    // column 0, the other cells and a left click do not.
    QTest::newRow("right on a teacher") << 0 << 7 << int(Qt::RightButton) << true;
    QTest::newRow("right on a data cell") << 3 << 7 << int(Qt::RightButton) << false;
    QTest::newRow("right on a period number") << 3 << 0 << int(Qt::RightButton) << false;
    QTest::newRow("right on 教　科") << 0 << 1 << int(Qt::RightButton) << false;
    QTest::newRow("left on a teacher") << 0 << 7 << int(Qt::LeftButton) << false;
}

void GridInputTest::teacherPopup()
{
    QFETCH(int, col);
    QFETCH(int, row);
    QFETCH(int, button);
    QFETCH(bool, menu);
    EditorFixture f(4);
    QVERIFY(f.ready);
    QSignalSpy spy(f.input, &vigilo::GridInput::teacherMenuRequested);

    f.click(col, row, Qt::MouseButton(button));
    // The clicked cell is recorded as the mouse cell in every case, menu or not.
    QCOMPARE(f.input->mouseCol(), col);
    QCOMPARE(f.input->mouseRow(), row);
    QCOMPARE(spy.size(), menu ? 1 : 0);
    if (menu)
        QCOMPARE(spy.at(0).at(0).toPoint(), f.grid->viewport()->mapToGlobal(f.at(col, row)));
}

void GridInputTest::teacherNameDeletedAndPutBack()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    QSignalSpy spy(f.input, &vigilo::GridInput::teacherMenuRequested);
    // The right click makes row 7 the mouse cell, which is the row deleteTeacherName and
    // setTeacherName act on.
    f.click(0, 7, Qt::RightButton);
    QCOMPARE(spy.size(), 1);

    f.input->deleteTeacherName();
    QCOMPARE(f.cell(0, 7), QString());
    QCOMPARE(f.stored(0, 7), QString()); // the grid shows the document: gone from it at once
    f.automatic();
    // A row without a name is closed, so the automatic click beeps and enters nothing.
    f.click(2, 7);
    QCOMPARE(f.messenger.beeps, 1);
    QCOMPARE(f.cell(2, 7), QString());

    f.input->setTeacherName(QStringLiteral("新任"));
    QCOMPARE(f.cell(0, 7), QStringLiteral("新任"));
    // The new name reopens the row; the beep did not move the counter, so 1 is entered.
    f.click(2, 7);
    QCOMPARE(f.cell(2, 7), QStringLiteral("1"));
}

void GridInputTest::subjectEntry()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    // All six subjects are removed, so row 1 is empty. The click at (5,9) sets the mouse row that
    // the right click below must leave unchanged.
    for (int c = 1; c <= 6; ++c)
        f.removeSubject(c);
    f.click(5, 9);
    QVERIFY(f.number->isVisible());
    f.automatic();

    // Opening the subject palette drops to one fixed row so that row 1 can be chosen. It also
    // hides the number palette and places the subject palette at the saved position.
    f.input->openSubjectPalette();
    QCOMPARE(f.grid->fixedRows(), 1);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(1, 1));
    QVERIFY(f.number->isHidden());
    QVERIFY(f.number->isAutomatic()); // hidden, mode kept
    QPointer<SubjectPalette> kyoka = f.input->subjectPalette();
    QVERIFY(kyoka && kyoka->isVisible());
    QCOMPARE(kyoka->pos(), QPoint(f.settings.subjectLeft, f.settings.subjectTop));

    // Each press writes into row 1 at the cursor and moves one column right. Columns 1..3 get the
    // three subjects, and column 4 stays empty and holds the cursor.
    pressSubject(f, Koku);
    pressSubject(f, Su);
    pressSubject(f, Ei);
    const QStringList want{QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("英"), QString()};
    for (int c = 1; c <= 4; ++c) {
        QCOMPARE(f.cell(c, 1), want[c - 1]);
        QCOMPARE(f.stored(c, 1), want[c - 1]);
    }
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(4, 1));

    // Its own Delete key empties the current cell.
    f.grid->setCurrentCell(2, 1);
    QTest::keyClick(kyoka, Qt::Key_Delete);
    QCOMPARE(f.cell(2, 1), QString());
    QCOMPARE(f.stored(2, 1), QString());

    // No pop-up and no mouse cell in subject-entry mode.
    QSignalSpy spy(f.input, &vigilo::GridInput::teacherMenuRequested);
    f.click(0, 8, Qt::RightButton);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(f.input->mouseRow(), 9);

    // Choosing the command again keeps the one palette, on row 1 of the column.
    f.grid->setCurrentCell(3, 1);
    f.input->openSubjectPalette();
    // The same object is checked by pointer, and the window's SubjectPalette children are counted.
    QCOMPARE(f.input->subjectPalette(), kyoka.data());
    QCOMPARE(f.window->findChildren<SubjectPalette *>().size(), 1);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(3, 1));
}

void GridInputTest::subjectMovesRightUpToColumn12_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("columns11to14"); // after "理", then "社"
    QTest::addColumn<int>("endCol");

    // A press writes at the cursor and moves right only up to column 12. From 11, the first
    // subject lands at 11 and the second at 12; from 12 both land at 12, the second replacing the
    // first; from 14 both land at 14.
    QTest::newRow("from 11") << 11 << QStringList{"理", "社", "", ""} << 12;
    QTest::newRow("12 stays") << 12 << QStringList{"", "社", "", ""} << 12;
    QTest::newRow("14 stays") << 14 << QStringList{"", "", "", "社"} << 14;
}

void GridInputTest::subjectMovesRightUpToColumn12()
{
    QFETCH(int, start);
    QFETCH(QStringList, columns11to14);
    QFETCH(int, endCol);
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.input->openSubjectPalette();
    f.grid->setCurrentCell(start, 1);

    pressSubject(f, Ri);
    pressSubject(f, Sha);
    for (int c = 11; c <= 14; ++c)
        QCOMPARE(f.stored(c, 1), columns11to14[c - 11]);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(endCol, 1));
}

void GridInputTest::deletedSubjectClosesColumn()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.input->openSubjectPalette();
    f.grid->setCurrentCell(2, 1);
    // Delete empties the subject and moves the cursor right, as a subject press would.
    pressSubject(f, Delete);
    QCOMPARE(f.cell(2, 1), QString());
    QCOMPARE(f.stored(2, 1), QString());
    QCOMPARE(f.grid->col(), 3);

    f.number->commandButton(9)->click(); // automatic, palette hidden
    f.click(2, 5);                       // closes the subject palette
    QVERIFY(!f.input->isSubjectPaletteOpen());
    // Column 2 has lost its subject, so the closing click beeps and enters nothing.
    QCOMPARE(f.messenger.beeps, 1);
    QCOMPARE(f.cell(2, 5), QString());
}

void GridInputTest::closingClickActsOnClickedCell_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<QString>("entered");
    QTest::newRow("automatic") << true << QStringLiteral("1");
    QTest::newRow("mark down") << false << QStringLiteral("×");
}

void GridInputTest::closingClickActsOnClickedCell()
{
    QFETCH(bool, automatic);
    QFETCH(QString, entered);
    EditorFixture f(4);
    QVERIFY(f.ready);
    if (automatic) {
        f.automatic();
    } else {
        f.grid->setCurrentCell(9, 20); // the mark goes nowhere yet: no subject there
        QTest::mouseClick(f.number->markButton(1), Qt::LeftButton);
    }
    f.input->openSubjectPalette();
    QPointer<SubjectPalette> kyoka = f.input->subjectPalette();

    // The click that closes the subject palette also acts on (4,10): two fixed rows come back, the
    // cursor moves there and the mode's entry is written, while (1,2) stays untouched.
    f.click(4, 10);
    QVERIFY(!f.input->isSubjectPaletteOpen());
    // Polled until the QPointer reads null, meaning the palette object has been destroyed.
    QTRY_VERIFY(kyoka.isNull());
    QCOMPARE(f.grid->fixedRows(), 2);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(4, 10));
    QCOMPARE(f.cell(4, 10), entered);
    QCOMPARE(f.stored(4, 10), entered);
    QCOMPARE(f.cell(1, 2), QString());
    QVERIFY(f.number->isVisible());
}

void GridInputTest::subjectPaletteCloseBox()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    const QStringList before = gridTexts(f);
    f.input->openSubjectPalette();
    QPointer<SubjectPalette> kyoka = f.input->subjectPalette();
    // Moved before closing, so the close box stores the new position in the settings.
    kyoka->move(555, 444);
    f.grid->setCurrentCell(5, 1);

    kyoka->close();
    QVERIFY(!f.input->isSubjectPaletteOpen());
    QTRY_VERIFY(kyoka.isNull());
    QCOMPARE(f.settings.subjectLeft, 555);
    QCOMPARE(f.settings.subjectTop, 444);
    QCOMPARE(f.grid->fixedRows(), 2);
    // Closing moves the cursor from (5,1) to (1,2) and leaves every cell as it was; the reopened
    // palette comes up at the saved position.
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), QPoint(1, 2));
    QCOMPARE(gridTexts(f), before);

    f.input->openSubjectPalette();
    QCOMPARE(f.input->subjectPalette()->pos(), QPoint(555, 444));
}

// A digit typed on the grid enters that class into the current cell, as
// the palette's number button would; where the palette has no button for
// it, or the cell takes no numbers, it beeps.
void GridInputTest::digitsEnterClasses_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("beeps");
    QTest::newRow("3 of 4") << 4 << QPoint(2, 5) << int(Qt::Key_3) << 0 << QStringLiteral("3") << 0;
    QTest::newRow("number pad") << 4 << QPoint(2, 5) << int(Qt::Key_4) << int(Qt::KeypadModifier) << QStringLiteral("4") << 0;
    // The grade has 4 classes, so 5 beeps and enters nothing.
    QTest::newRow("a class the grade lacks") << 4 << QPoint(2, 5) << int(Qt::Key_5) << 0 << QString() << 1;
    // There is no class 0, even with 12 classes.
    QTest::newRow("no class 0") << 12 << QPoint(2, 5) << int(Qt::Key_0) << 0 << QString() << 1;
    QTest::newRow("column without subject") << 4 << QPoint(9, 5) << int(Qt::Key_1) << 0 << QString() << 1;
    // Ctrl+1 neither enters anything nor beeps.
    QTest::newRow("Ctrl+1 is no digit") << 4 << QPoint(2, 5) << int(Qt::Key_1) << int(Qt::ControlModifier) << QString() << 0;
}

void GridInputTest::digitsEnterClasses()
{
    QFETCH(int, classes);
    QFETCH(QPoint, cell);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, entered);
    QFETCH(int, beeps);
    EditorFixture f(classes);
    QVERIFY(f.ready);
    // A 3 at row 9 of the same column, so only an entered 3 is flagged as a duplicate.
    f.editor->writeCell(cell.x(), 9, QStringLiteral("3"));
    f.grid->setCurrentCell(cell.x(), cell.y());
    QTest::keyClick(f.grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.stored(cell.x(), cell.y()), entered);
    QCOMPARE(f.messenger.beeps, beeps);
    QCOMPARE(QPoint(f.grid->col(), f.grid->row()), cell); // the cursor stays, as with the button
    QCOMPARE(f.grid->highlight(cell.x(), cell.y()), entered == QLatin1String("3"));
    if (!entered.isEmpty()) {
        // The undo step is labelled with the entered class followed by the entry suffix.
        QCOMPARE(f.editor->history().stack().undoText(), entered + QStringLiteral("の入力"));
        QVERIFY(f.number->isVisible());
    }
}

void GridInputTest::twoDigitsAreOneEntry_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("entered");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<QString>("afterUndo"); // the cell held "×"
    // Digits typed quickly on one cell: with 12 classes, 12 is one entry, and one undo brings back
    // ×.
    QTest::newRow("1 then 2 with 12 classes") << 12 << "12" << "12" << 0 << "×";
    QTest::newRow("1 then 0") << 10 << "10" << "10" << 0 << "×";
    QTest::newRow("2 then 0 with 20 classes") << 20 << "20" << "20" << 0 << "×";
    // With 9 classes, 12 is no class. The 1 stays as its own step and the 2 replaces it, so undo
    // gives back 1.
    QTest::newRow("1 then 2 with 9 classes: the 2 replaces") << 9 << "12" << "2" << 0 << "1";
    QTest::newRow("1 then 3 with 12 classes: 13 is none, 3 replaces") << 12 << "13" << "3" << 0 << "1";
    // With 9 classes neither 10 nor 0 is a class: one beep, the 1 stays, and undo gives back ×.
    QTest::newRow("1 then 0 with 9 classes: beeps, 1 stays") << 9 << "10" << "1" << 1 << "×";
    // The first two digits make 11, and the third starts a new entry of 1, so undo gives back 11.
    QTest::newRow("three digits: the third starts again") << 12 << "111" << "1" << 0 << "11";
}

void GridInputTest::twoDigitsAreOneEntry()
{
    QFETCH(int, classes);
    QFETCH(QString, typed);
    QFETCH(QString, entered);
    QFETCH(int, beeps);
    QFETCH(QString, afterUndo);
    EditorFixture f(classes);
    QVERIFY(f.ready);
    f.editor->writeCell(2, 5, QStringLiteral("×"));
    f.grid->setCurrentCell(2, 5);
    const int stepsBefore = f.editor->history().stack().count();
    QTest::keyClicks(f.grid, typed);
    QCOMPARE(f.stored(2, 5), entered);
    QCOMPARE(f.messenger.beeps, beeps);
    // A two-digit class is one step: one undo gives the cell's text before back.
    if (entered.size() == 2)
        QCOMPARE(f.editor->history().stack().count(), stepsBefore + 1);
    f.editor->history().stack().undo();
    QCOMPARE(f.stored(2, 5), afterUndo);
}

void GridInputTest::slowSecondDigitIsAnEntryOfItsOwn()
{
    EditorFixture f(12);
    QVERIFY(f.ready);
    f.grid->setCurrentCell(2, 5);
    QTest::keyClick(f.grid, Qt::Key_1);
    // Waiting past the second-digit window makes the 2 a new entry. With 12 classes, 12 would have
    // been accepted, yet the cell holds 2.
    QTest::qWait(vigilo::GridInput::kSecondDigitMs + 150);
    QTest::keyClick(f.grid, Qt::Key_2);
    QCOMPARE(f.stored(2, 5), QStringLiteral("2"));

    // Quick, but on another cell: an entry of its own too.
    QTest::keyClick(f.grid, Qt::Key_1);
    // The move in between sends the 2 to (2,6) as an entry of its own, leaving (2,5) at 1.
    QTest::keyClick(f.grid, Qt::Key_Down);
    QTest::keyClick(f.grid, Qt::Key_2);
    QCOMPARE(f.stored(2, 5), QStringLiteral("1"));
    QCOMPARE(f.stored(2, 6), QStringLiteral("2"));
}

// In automatic mode a typed class is entered and the counter goes on from
// it; undo takes both back. Two digits move the counter once.
void GridInputTest::digitsInAutomaticModeMoveTheCounter()
{
    EditorFixture f(12);
    QVERIFY(f.ready);
    f.automatic();
    f.click(1, 2); // "1", next is 2
    QCOMPARE(f.number->autoNumber(), 2);

    f.grid->setCurrentCell(1, 3);
    // A typed 5 is entered, and the counter goes on from it to 6.
    QTest::keyClick(f.grid, Qt::Key_5);
    QCOMPARE(f.stored(1, 3), QStringLiteral("5"));
    QCOMPARE(f.number->autoNumber(), 6);
    QCOMPARE(f.underlined(), 6);
    QTest::keyClick(f.grid, Qt::Key_Down); // a keyboard move enters the counter, as before
    QCOMPARE(f.stored(1, 4), QStringLiteral("6"));
    QCOMPARE(f.number->autoNumber(), 7);

    f.grid->setCurrentCell(2, 3);
    // 12 is the last class, so the counter wraps to 1. A single undo removes the 12 and puts the
    // counter back at 7.
    QTest::keyClicks(f.grid, "12");
    QCOMPARE(f.stored(2, 3), QStringLiteral("12"));
    QCOMPARE(f.number->autoNumber(), 1); // wrapped after the last class
    f.editor->history().stack().undo();
    QCOMPARE(f.stored(2, 3), QString());
    QCOMPARE(f.number->autoNumber(), 7);
    QVERIFY(f.number->isAutomatic());
}

void GridInputTest::digitAfterDeleteStartsAgain()
{
    EditorFixture f(12);
    QVERIFY(f.ready);
    f.grid->setCurrentCell(2, 5);
    QTest::keyClick(f.grid, Qt::Key_1);
    // Delete ends the pending digit, so the 2 is entered alone instead of forming 12.
    QTest::keyClick(f.grid, Qt::Key_Delete);
    QCOMPARE(f.stored(2, 5), QString());
    QTest::keyClick(f.grid, Qt::Key_2);
    QCOMPARE(f.stored(2, 5), QStringLiteral("2"));
}

QTEST_MAIN(GridInputTest)
#include "GridInputTest.moc"
