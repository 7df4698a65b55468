// Undo and redo of every kind of edit on the grade's pages, and the
// automatic fill as one step.

#include "EditorFixture.h"
#include "Typing.h"
#include "editor/EditHistory.h"
#include "editor/PageFill.h"
#include "editor/SubjectPalette.h"
#include "store/files/DataFiles.h"
#include "store/rules/ExamDays.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QUndoStack>

#include <functional>

using namespace vigilo;

namespace {

// Everything an edit can touch, with the shown page taken from the grid (the
// page store follows it only when the page is left).
struct Snapshot {
    std::vector<PageGrid> pages;
    QStringList names;
    QStringList tabs;
    std::vector<DayCaptions> extras;
    QStringList dayLabels;
    int currentPage = 0;
    bool automatic = false;
    int autoNumber = 0;
    QList<QPoint> highlighted;
    bool operator==(const Snapshot &) const = default;
};

Snapshot snapshot(const EditorFixture &f)
{
    Snapshot s;
    for (const Page &page : f.doc.pages(1)) {
        s.pages.push_back(page.cells);
        s.extras.push_back(page.captions);
        s.names << page.name;
    }
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c)
            if (f.cell(c, r) != s.pages[f.editor->page()][r][c])
                s.pages[f.editor->page()][r][c] = QStringLiteral("grid shows %1").arg(f.cell(c, r));
    for (int i = 0; i < f.tabs->count(); ++i)
        s.tabs << f.tabs->tabText(i);
    for (QLabel *label : f.labels)
        s.dayLabels << label->text();
    s.currentPage = f.editor->page();
    s.automatic = f.number->isAutomatic();
    s.autoNumber = f.number->autoNumber();
    for (int c = kFirstPeriodCol; c < kCols; ++c)
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            if (f.grid->highlight(c, r))
                s.highlighted << QPoint(c, r);
    return s;
}

enum class Change {
    AutomaticEntry,
    NumberButton,
    MarkOverRange,
    TypedText,
    DeleteRange,
    Subject,
    ExamDays,
    RenamePage,
    AddPage,
    DeletePage,
    BlankOnlyPage,
    TeacherName,
    AutoFill,
};

// What the teacher did before the edit, then the edit itself.
void prepare(EditorFixture &f, Change change)
{
    // A "2" that the edits can clash with, so the highlight has to follow.
    f.editor->writeCell(2, 9, QStringLiteral("2"));
    f.editor->writeCell(3, 4, QStringLiteral("2"));
    f.editor->writeCell(3, 5, QStringLiteral("☆"));
    switch (change) {
    case Change::AutomaticEntry:
        f.automatic();
        f.click(2, 4); // "1"; the counter stands at 2
        break;
    case Change::MarkOverRange:
        f.number->markButton(0)->click();
        break;
    case Change::Subject:
        f.input->openSubjectPalette();
        break;
    case Change::DeletePage:
        f.editor->addPage();
        f.editor->writeCell(1, 6, QStringLiteral("3"));
        f.editor->renamePage(QStringLiteral("二枚目"));
        break;
    default:
        break;
    }
    f.editor->history().stack().clear();
}

void makeChange(EditorFixture &f, Change change)
{
    switch (change) {
    case Change::AutomaticEntry:
        f.click(2, 5);
        break;
    case Change::NumberButton:
        f.grid->setCurrentCell(2, 6);
        f.number->commandButton(NumberPalette::FirstNumberButton + 1)->click();
        break;
    case Change::MarkOverRange:
        f.drag(2, 4, 4, 8);
        break;
    case Change::TypedText: {
        f.doubleClick(3, 5);
        QLineEdit *editor = f.grid->editor();
        QVERIFY(editor);
        QTRY_VERIFY(editor->hasFocus());
        editor->selectAll();
        typeText(editor, QStringLiteral("補"));
        f.click(2, 6);
        break;
    }
    case Change::DeleteRange:
        f.grid->setSelection(QRect(QPoint(2, 4), QPoint(3, 9)), 2, 4);
        QTest::keyClick(f.grid, Qt::Key_Delete);
        break;
    case Change::Subject:
        f.input->subjectPalette()->button(2)->click();
        break;
    case Change::ExamDays: {
        ExamDaysEdit edit;
        edit.periods = {2, 3, 0};
        WritePeriodNumbers(edit.headerRow, edit.periods, {true, true, false});
        edit.captions = {QStringLiteral("5/20(火)"), QStringLiteral("5/21(水)"), QString()};
        f.editor->applyExamDays(edit);
        f.editor->placeDayLabels();
        break;
    }
    case Change::RenamePage:
        f.editor->renamePage(QStringLiteral("一学期期末"));
        break;
    case Change::AddPage:
        f.editor->addPage();
        break;
    case Change::DeletePage:
    case Change::BlankOnlyPage:
        f.editor->deletePage(); // the messenger answers yes
        break;
    case Change::TeacherName:
        f.click(0, 7, Qt::RightButton);
        f.input->deleteTeacherName();
        break;
    case Change::AutoFill:
        ApplyFairFillPlan(*f.editor, PlanFairFill(f.doc, FairFillRequest::forPage(1, f.editor->page())));
        break;
    }
}

} // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void undoAndRedoRestoreExactly_data();
    void undoAndRedoRestoreExactly();
    void stepsUndoneInTurnReachTheStart();
    void typingOverAnEntryUndoesWithItsCounter();
    void newEditDropsTheRedo();
    void undoFollowsTheEditToItsGradeAndPage_data();
    void undoFollowsTheEditToItsGradeAndPage();
    void masterDataAndPagesAreOneStep();
    void fillOfSelectedColumnsOnly();
};

void EditHistoryTest::undoAndRedoRestoreExactly_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("caption");
    QTest::newRow("automatic entry") << Change::AutomaticEntry << "2の入力";
    QTest::newRow("number button") << Change::NumberButton << "2の入力";
    QTest::newRow("mark over a range") << Change::MarkOverRange << "☆の入力";
    QTest::newRow("text typed in place") << Change::TypedText << "補の入力";
    QTest::newRow("cells deleted") << Change::DeleteRange << "削除";
    QTest::newRow("subject") << Change::Subject << "教科の入力";
    QTest::newRow("exam days") << Change::ExamDays << "考査日時の入力";
    QTest::newRow("page renamed") << Change::RenamePage << "ページ名の変更";
    QTest::newRow("page added") << Change::AddPage << "ページの追加";
    QTest::newRow("page deleted") << Change::DeletePage << "ページの削除";
    QTest::newRow("only page blanked") << Change::BlankOnlyPage << "ページを白紙に";
    QTest::newRow("teacher name deleted") << Change::TeacherName << "教師名の削除";
    QTest::newRow("automatic fill") << Change::AutoFill << "自動配置";
}

void EditHistoryTest::undoAndRedoRestoreExactly()
{
    QFETCH(Change, change);
    QFETCH(QString, caption);
    EditorFixture f(4);
    QVERIFY(f.ready);
    prepare(f, change);
    QUndoStack &stack = f.editor->history().stack();
    const Snapshot before = snapshot(f);

    makeChange(f, change);
    const Snapshot after = snapshot(f);
    QVERIFY(after != before);
    QCOMPARE(stack.count(), 1); // however many cells it wrote
    QCOMPARE(stack.undoText(), caption);

    stack.undo();
    QCOMPARE(snapshot(f), before);
    QVERIFY(!stack.canUndo());
    stack.redo();
    QCOMPARE(snapshot(f), after);
    stack.undo();
    QCOMPARE(snapshot(f), before);
    QCOMPARE(stack.count(), 1); // replaying recorded nothing new
}

// Steps on two pages, undone one by one: each undo shows its page, and the
// last one leaves the pages as they started.
void EditHistoryTest::stepsUndoneInTurnReachTheStart()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    QUndoStack &stack = f.editor->history().stack();
    const Snapshot start = snapshot(f);
    f.automatic();
    f.click(2, 4);
    f.click(2, 5);
    f.editor->addPage();
    f.editor->renamePage(QStringLiteral("追試"));
    f.tabs->setCurrentIndex(0);
    f.number->markButton(1)->click(); // "×" into the current cell (2, 5)
    QCOMPARE(stack.count(), 5);
    QCOMPARE(f.cell(2, 5), QStringLiteral("×"));

    stack.undo(); // the "×"
    QCOMPARE(f.cell(2, 5), QStringLiteral("2"));
    stack.undo(); // the name of page 2: the page is shown again
    QCOMPARE(f.editor->page(), 1);
    QCOMPARE(f.tabs->currentIndex(), 1);
    QCOMPARE(f.tabs->tabText(1), QStringLiteral("新規"));
    stack.undo(); // the page itself
    QCOMPARE(f.doc.pageCount(1), 1);
    QCOMPARE(f.cell(2, 5), QStringLiteral("2"));
    QVERIFY(!f.number->isAutomatic()); // the mark button chose manual entry, outside any step
    stack.undo(); // the second number: automatic entry comes back with its counter
    QVERIFY(f.number->isAutomatic());
    QCOMPARE(f.number->autoNumber(), 2);
    QCOMPARE(f.underlined(), 2);
    stack.undo();
    QCOMPARE(f.number->autoNumber(), 1);
    QVERIFY(!stack.canUndo());
    Snapshot now = snapshot(f);
    now.automatic = start.automatic; // the mode was switched outside any step
    now.autoNumber = start.autoNumber;
    QCOMPARE(now, start);
}

// Text typed over the number a double click entered gives the class back to
// the counter; that is part of the typed step, so undo and redo move the
// counter with the cell and no class is entered twice.
void EditHistoryTest::typingOverAnEntryUndoesWithItsCounter()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    QUndoStack &stack = f.editor->history().stack();
    f.automatic();
    f.doubleClick(2, 5);
    QLineEdit *editor = f.grid->editor();
    QVERIFY(editor);
    QTRY_VERIFY(editor->hasFocus());
    typeText(editor, QStringLiteral("補"));
    f.click(3, 5);
    QCOMPARE(f.cell(2, 5), QStringLiteral("補"));
    QCOMPARE(f.number->autoNumber(), 1);
    QCOMPARE(stack.count(), 2);

    stack.undo(); // the typing: the number is back, and the counter past it
    QCOMPARE(f.cell(2, 5), QStringLiteral("1"));
    QCOMPARE(f.number->autoNumber(), 2);
    stack.undo();
    QCOMPARE(f.cell(2, 5), QString());
    QCOMPARE(f.number->autoNumber(), 1);
    stack.redo();
    stack.redo();
    QCOMPARE(f.cell(2, 5), QStringLiteral("補"));
    QCOMPARE(f.number->autoNumber(), 1);
}

void EditHistoryTest::newEditDropsTheRedo()
{
    EditorFixture f(4);
    QVERIFY(f.ready);
    QUndoStack &stack = f.editor->history().stack();
    f.editor->writeCell(2, 4, QStringLiteral("1"));
    stack.undo();
    QVERIFY(stack.canRedo());
    f.editor->writeCell(2, 5, QStringLiteral("3"));
    QVERIFY(!stack.canRedo());
    QCOMPARE(stack.undoText(), QStringLiteral("3の入力"));
    stack.undo();
    QCOMPARE(f.cell(2, 4), QString());
    QCOMPARE(f.cell(2, 5), QString());
}

void EditHistoryTest::undoFollowsTheEditToItsGradeAndPage_data()
{
    QTest::addColumn<int>("otherGrade");
    QTest::addColumn<int>("otherPage");
    QTest::newRow("another grade") << 2 << 0;
    QTest::newRow("another page") << 1 << 1;
}

void EditHistoryTest::undoFollowsTheEditToItsGradeAndPage()
{
    QFETCH(int, otherGrade);
    QFETCH(int, otherPage);
    EditorFixture f(4);
    QVERIFY(f.ready);
    f.doc.appendPage(1);
    f.doc.setPages(2, {f.doc.page(1, 0), f.doc.page(1, 0)});
    f.editor->showLastPage();
    f.editor->goToPage(0);
    QUndoStack &stack = f.editor->history().stack();
    f.editor->writeCell(2, 4, QStringLiteral("1"));
    // Somewhere else now, with an edit of its own there.
    f.editor->selectGrade(otherGrade);
    f.editor->goToPage(otherPage);
    f.editor->writeCell(3, 5, QStringLiteral("2"));
    QCOMPARE(stack.count(), 2); // the switch kept the step before it

    // The first undo takes back the edit where the teacher is...
    f.editor->goToPage(otherPage == 0 ? 1 : 0);
    stack.undo();
    QCOMPARE(f.editor->grade(), otherGrade);
    QCOMPARE(f.editor->page(), otherPage);
    QCOMPARE(f.cell(3, 5), QString());
    // ... the second goes back to grade 1's first page and takes back its entry.
    stack.undo();
    QCOMPARE(f.editor->grade(), 1);
    QCOMPARE(f.editor->page(), 0);
    QCOMPARE(f.cell(2, 4), QString());
    QCOMPARE(f.doc.cell(1, 0, 4, 2), QString());
    // Redo shows each edit again where it was made.
    stack.redo();
    QCOMPARE(f.cell(2, 4), QStringLiteral("1"));
    stack.redo();
    QCOMPARE(f.editor->grade(), otherGrade);
    QCOMPARE(f.editor->page(), otherPage);
    QCOMPARE(f.cell(3, 5), QStringLiteral("2"));
}

void EditHistoryTest::masterDataAndPagesAreOneStep()
{
    // What 初期設定's OK does: roster, classes and subjects, and the names
    // that follow into the pages, as one step that undo takes back whole.
    EditorFixture f(4);
    QVERIFY(f.ready);
    QUndoStack &stack = f.editor->history().stack();
    f.editor->writeCell(2, 4, QStringLiteral("1"));
    const Roster rosterBefore = f.doc.roster();
    const ClassCounts countsBefore = f.doc.classCounts();
    const Page pageBefore = f.doc.page(1, 0);
    {
        const EditHistory::Step step(f.history, QStringLiteral("初期設定"));
        Roster roster = rosterBefore;
        roster[0] = QStringLiteral("髙橋");
        f.doc.setRoster(roster);
        ClassCounts counts = countsBefore;
        counts[0] = 2;
        f.doc.setClasses(counts, f.doc.classTable());
        f.doc.setCell(1, 0, kFirstTeacherRow, kNameCol, QStringLiteral("髙橋"));
    }
    QCOMPARE(stack.count(), 2);
    QCOMPARE(stack.undoText(), QStringLiteral("初期設定"));
    stack.undo();
    QCOMPARE(f.doc.roster(), rosterBefore);
    QCOMPARE(f.doc.classCounts(), countsBefore);
    QCOMPARE(f.doc.page(1, 0), pageBefore);
    QCOMPARE(f.cell(2, 4), QStringLiteral("1")); // the step before stays
    stack.redo();
    QCOMPARE(f.doc.roster()[0], QStringLiteral("髙橋"));
    QCOMPARE(f.doc.classCount(1), 2);
    QCOMPARE(f.cell(kNameCol, kFirstTeacherRow), QStringLiteral("髙橋"));
}

void EditHistoryTest::fillOfSelectedColumnsOnly()
{
    EditorFixture f(3);
    QVERIFY(f.ready);
    f.grid->setSelection(QRect(QPoint(3, 2), QPoint(4, 2)), 3, 2);
    const FairFillPlan plan = PlanFairFill(
        f.doc, FillRequestOf(f.doc, 1, f.editor->page(), SelectedFillColumns(*f.editor), FillChoice{FillReach::Selection}));
    ApplyFairFillPlan(*f.editor, plan);
    QCOMPARE(int(plan.placements.size()), 6);
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        QStringList column;
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            if (!f.cell(c, r).isEmpty())
                column << f.cell(c, r);
        const bool chosen = c == 3 || c == 4;
        const QStringList expected = chosen ? QStringList{"1", "2", "3"} : QStringList{};
        QCOMPARE(column, expected);
    }
    QCOMPARE(f.editor->history().stack().count(), 1);
}

QTEST_MAIN(EditHistoryTest)
#include "EditHistoryTest.moc"
