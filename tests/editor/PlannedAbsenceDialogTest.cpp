/*
 * Sets up page (1, 0) with two captioned exam days of three periods and a teacher row that already
 * holds a 休 and a class, then drives PlannedAbsenceDialog. It is driven either through
 * RunPlannedAbsence, whose modal dialog is answered from a zero-delay timer, or directly through
 * writes() and ApplyPlannedAbsence. The checks cover the marks written over a day or a period
 * range, that classes already in the row are kept and listed, that the row below is untouched, and
 * that the whole write is one undo step. They also check that PlanFairFill then places nothing in
 * the marked cells and how the mark list is built from the user's marks.
 */
#include "EditorFixture.h"

#include "editor/EditHistory.h"
#include "editor/PlannedAbsenceDialog.h"
#include "store/planning/FairFill.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QUndoStack>

using namespace vigilo;

namespace {

constexpr int kAwayRow = 2; // 教師1

// Two exam days of three periods (国 数 英 | 理 社 音); 教師1 holds class 2
// in 理 and is marked 休 in 国 already.
void setUpDays(EditorFixture &f)
{
    Page page = f.doc.page(1, 0);
    // Columns 4 to 6 are numbered from １ again; the expected rows treat column 4 as day 2's first
    // period.
    page.cells[kPeriodRow][4] = QStringLiteral("１");
    page.cells[kPeriodRow][5] = QStringLiteral("２");
    page.cells[kPeriodRow][6] = QStringLiteral("３");
    // The third caption is empty, and the dialog is expected to disable that day's box.
    page.captions = {QStringLiteral("6/10(水)"), QStringLiteral("6/11(木)"), QString()};
    page.cells[kAwayRow][1] = QStringLiteral("休");
    page.cells[kAwayRow][4] = QStringLiteral("2");
    f.doc.setPage(1, 0, page);
    f.editor->showPage();
}

QString rowText(EditorFixture &f, int row)
{
    // Writes "." for an empty stored cell so the expected strings can show gaps, e.g. "休 . . 2 ×
    // ×".
    QStringList cells;
    for (int c = 1; c <= 6; ++c)
        cells << (f.stored(c, row).isEmpty() ? QStringLiteral(".") : f.stored(c, row));
    return cells.join(QLatin1Char(' '));
}

} // namespace

class PlannedAbsenceDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheRange_data();
    void writesTheRange();
    void oneUndoStepAndTheFillKeepsOff();
    void offersTheUserMarks();
};

void PlannedAbsenceDialogTest::writesTheRange_data()
{
    QTest::addColumn<QList<int>>("days");   // days ticked; empty: the periods
    QTest::addColumn<QPoint>("periods");    // from, to (period columns) when no day is ticked
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("row");       // 教師1's six periods after OK
    QTest::addColumn<QString>("held");      // what the window lists as kept
    // Day 1 is columns 1 to 3, so the existing 休 is overwritten with ×. Day 1 holds no class, so
    // nothing is listed as kept.
    QTest::newRow("day 1, ×: the 休 becomes ×") << QList<int>{1} << QPoint() << "×" << "× × × 2 . ." << "";
    // Day 2 is columns 4 to 6: the class 2 in column 4 stays and is listed, only columns 5 and 6
    // get 出張, and day 1's 休 is left as it was.
    QTest::newRow("day 2, 出張: the class is kept") << QList<int>{2} << QPoint() << "出張" << "休 . . 2 出張 出張"
                                                  << "2日目 1時限 理 2組";
    QTest::newRow("both days") << QList<int>{1, 2} << QPoint() << "出張" << "出張 出張 出張 2 出張 出張"
                               << "2日目 1時限 理 2組";
    // Period columns 2 to 5 get 休, except column 4, which keeps its class. Column 1 already held 休
    // and column 6 is outside the range.
    QTest::newRow("periods 数..社") << QList<int>{} << QPoint(2, 5) << "休" << "休 休 休 2 休 ." << "2日目 1時限 理 2組";
}

void PlannedAbsenceDialogTest::writesTheRange()
{
    QFETCH(QList<int>, days);
    QFETCH(QPoint, periods);
    QFETCH(QString, mark);
    QFETCH(QString, row);
    QFETCH(QString, held);
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDays(f);
    f.grid->setCurrentCell(2, kAwayRow);
    bool shown = false;
    // RunPlannedAbsence blocks in the dialog's own event loop, so the checks run from a zero-delay
    // timer that finds the dialog as the active modal widget. The shown flag proves the timer
    // actually found it.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<PlannedAbsenceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        QCOMPARE(dialog->windowTitle(), QStringLiteral("不在・出張"));
        QCOMPARE(dialog->teacherBox()->currentText(), QStringLiteral("教師1"));
        QVERIFY(dialog->daysButton()->isChecked());
        // The cursor was put on column 2, a day 1 period, so day 1 is ticked on opening.
        QVERIFY(dialog->dayBox(1)->isChecked()); // the cursor's day
        QVERIFY(!dialog->dayBox(3)->isEnabled());
        if (days.isEmpty()) {
            dialog->periodsButton()->setChecked(true);
            dialog->fromBox()->setCurrentIndex(dialog->fromBox()->findData(periods.x()));
            dialog->toBox()->setCurrentIndex(dialog->toBox()->findData(periods.y()));
        } else {
            for (int d = 1; d <= 2; ++d)
                dialog->dayBox(d)->setChecked(days.contains(d));
        }
        dialog->markBox()->setEditText(mark);
        // The held label's first line is a heading. Everything from the second line on lists the
        // classes that will be kept.
        QCOMPARE(dialog->heldLabel()->text().section(QLatin1Char('\n'), 1), held);
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    QVERIFY(RunPlannedAbsence(*f.editor, {}, f.window.get()));
    QVERIFY(shown);
    QCOMPARE(rowText(f, kAwayRow), row);
    // The teacher below must not be touched by the write.
    QCOMPARE(rowText(f, kAwayRow + 1), QStringLiteral(". . . . . ."));
}

void PlannedAbsenceDialogTest::oneUndoStepAndTheFillKeepsOff()
{
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDays(f);
    const Page before = f.doc.page(1, 0);
    const int steps = f.editor->history().stack().count();
    // Column 5 is in day 2, so day 2 is ticked. The default mark is expected to write × into
    // columns 5 and 6 only, since column 4 holds a class.
    PlannedAbsenceDialog dialog(f.doc, 1, 0, kAwayRow, 5, {});
    QVERIFY(dialog.dayBox(2)->isChecked());
    QVERIFY(ApplyPlannedAbsence(*f.editor, dialog.writes()));
    QCOMPARE(f.editor->history().stack().count(), steps + 1);
    QCOMPARE(f.editor->history().stack().undoText(), QStringLiteral("不在・出張"));
    QCOMPARE(rowText(f, kAwayRow), QStringLiteral("休 . . 2 × ×"));
    // The fill gives 教師1 nothing on day 2.
    const FairFillPlan plan = PlanFairFill(f.doc, FairFillRequest::forPage(1, 0));
    // No placement may fall in the teacher's row from column 4 on. These columns are day 2, which
    // now holds either the kept class or ×.
    for (const FairPlacement &p : plan.placements)
        QVERIFY(!(p.row == kAwayRow && p.col >= 4));
    f.editor->history().stack().undo();
    QCOMPARE(f.doc.page(1, 0), before);
    // Nothing left to write: OK is off and nothing is recorded.
    f.editor->history().stack().redo();
    // After the redo, day 2 is already fully written, so the dialog has nothing left to write.
    // Applying its empty writes returns false and adds no undo step.
    PlannedAbsenceDialog again(f.doc, 1, 0, kAwayRow, 5, {});
    QVERIFY(!again.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->isEnabled());
    QVERIFY(!ApplyPlannedAbsence(*f.editor, again.writes()));
    QCOMPARE(f.editor->history().stack().count(), steps + 1);
}

void PlannedAbsenceDialogTest::offersTheUserMarks()
{
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDays(f);
    // Built-in marks come first (×, 出張, 休), then the user's 研. The empty entry and the repeated ×
    // add nothing.
    PlannedAbsenceDialog dialog(f.doc, 1, 0, kAwayRow, 1, {QStringLiteral("研"), QString(), QStringLiteral("×")});
    QStringList marks;
    for (int i = 0; i < dialog.markBox()->count(); ++i)
        marks << dialog.markBox()->itemText(i);
    QCOMPARE(marks, (QStringList{"×", "出張", "休", "研"}));
}

QTEST_MAIN(PlannedAbsenceDialogTest)
#include "PlannedAbsenceDialogTest.moc"
