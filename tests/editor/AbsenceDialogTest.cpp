/*
 * Tests AbsenceDialog on a page that setUpDuties prepares. The tests check the replacements it
 * proposes, the note it shows when nobody is free, how the column range follows the day or period
 * choice, and that a mark typed into it is filtered. They also check that confirming through
 * RunAbsence adds one undo step and that cancelling adds none. The modal dialog is driven by a
 * zero-delay timer, which fires inside the dialog's own event loop and so finds it as the active
 * modal widget.
 */
#include "EditorFixture.h"

#include "editor/AbsenceDialog.h"
#include "editor/EditHistory.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDialogButtonBox>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>

using namespace vigilo;

namespace {

// Row 3 onward holds 教師2 and the teachers after, which setUpDuties marks busy in column 2.
constexpr int kAbsentRow = 2; // 教師1

// Two exam days of three periods (国 数 英 | 理 社 音). 教師1 proctors class 1
// in 国, class 2 in 数 and class 3 in 理; 教師2 holds class 4 in 社 (one
// duty); everyone but 教師1 is marked in 数, so nobody is free then.
void setUpDuties(EditorFixture &f)
{
    // Works on a copy of grade 1's first page and writes it back whole with setPage; showPage then
    // redraws the editor so the grid agrees with the document.
    Page page = f.doc.page(1, 0);
    // Numbers the periods of day 2 in columns 4 to 6; the tests below treat columns 1 to 3 as day
    // 1.
    page.cells[kPeriodRow][4] = QStringLiteral("１");
    page.cells[kPeriodRow][5] = QStringLiteral("２");
    page.cells[kPeriodRow][6] = QStringLiteral("３");
    page.cells[kAbsentRow][1] = QStringLiteral("1");
    page.cells[kAbsentRow][2] = QStringLiteral("2");
    page.cells[kAbsentRow][4] = QStringLiteral("3");
    page.cells[3][5] = QStringLiteral("4");
    // Marking column 2 for every row from 3 to kRows−1 leaves no one free in 数, which is what
    // reduces choiceBox(1) to the leave-open entry.
    for (int r = 3; r < kRows; ++r)
        page.cells[r][2] = QStringLiteral("×");
    f.doc.setPage(1, 0, page);
    f.editor->showPage();
}

// At most the first four entries, so a check sees the leave-open entry and the top proposals
// without the whole list.
QStringList choiceTexts(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count() && i < 4; ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class AbsenceDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposesAndSaysWhenNobodyIsFree();
    void choosesTheRange_data();
    void choosesTheRange();
    void confirmedUndoneRedone();
    void cancelChangesNothing();
    void typedMarkIsFiltered_data();
    void typedMarkIsFiltered();
};

void AbsenceDialogTest::proposesAndSaysWhenNobodyIsFree()
{
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDuties(f);
    // Opened on grade 1, page 0, at the absent teacher's row and column 1, so the teacher box
    // starts on 教師1 and the day box on day 1.
    AbsenceDialog dialog(f.doc, 1, 0, kAbsentRow, 1);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("当日欠勤"));
    QCOMPARE(dialog.teacherBox()->currentText(), QStringLiteral("教師1"));
    QCOMPARE(dialog.markBox()->currentText(), QStringLiteral("欠"));
    QVERIFY(dialog.dayButton()->isChecked());
    QCOMPARE(dialog.dayBox()->count(), 2);
    QCOMPARE(dialog.dayBox()->currentData().toInt(), 1);

    // Day 1: 国 and 数.
    QCOMPARE(dialog.dutyTable()->rowCount(), 2);
    // Duty table columns: 1 is the period, 2 the subject, 3 the class.
    QCOMPARE(dialog.dutyTable()->item(0, 1)->text(), QStringLiteral("1時限"));
    QCOMPARE(dialog.dutyTable()->item(0, 2)->text(), QStringLiteral("国"));
    QCOMPARE(dialog.dutyTable()->item(0, 3)->text(), QStringLiteral("1組"));
    // 教師2 has a duty: 教師3 comes first, the rest in row order.
    QCOMPARE(choiceTexts(dialog.choiceBox(0)),
             (QStringList{"（空けておく）", "教師3（0回）", "教師4（0回）", "教師5（0回）"}));
    QCOMPARE(dialog.choiceBox(0)->currentData().toString(), QStringLiteral("教師3"));
    // 教師2, who already has a duty, is placed last, and the absent 教師1 is not offered at all.
    QCOMPARE(dialog.choiceBox(0)->findData(QStringLiteral("教師2")), dialog.choiceBox(0)->count() - 1);
    QCOMPARE(dialog.choiceBox(0)->findData(QStringLiteral("教師1")), -1);

    // Nobody is free in 数: only "leave open", and the window says so.
    QCOMPARE(choiceTexts(dialog.choiceBox(1)), QStringList{"（空けておく）"});
    QVERIFY(dialog.noteLabel()->isVisibleTo(&dialog));
    QVERIFY2(dialog.noteLabel()->text().contains(QStringLiteral("この時限に空いている先生がいません")),
             qPrintable(dialog.noteLabel()->text()));
    QVERIFY(dialog.noteLabel()->text().contains(QStringLiteral("2時限 数 2組")));
    // One entry per duty row, with an empty string where the duty is left open.
    QCOMPARE(dialog.chosen(), (QStringList{"教師3", ""}));

    // Both days: the 理 duty counts the one proposed before it, and follows
    // a changed choice.
    dialog.periodsButton()->click();
    // Periods mode with the to box on its last entry spans both days, so there are three duties:
    // 国, 数 and 理.
    dialog.toBox()->setCurrentIndex(dialog.toBox()->count() - 1);
    QCOMPARE(dialog.dutyTable()->rowCount(), 3);
    QCOMPARE(dialog.choiceBox(2)->currentData().toString(), QStringLiteral("教師4"));
    QComboBox *later = dialog.choiceBox(2);
    // 教師3 is proposed for 国, so 理 counts one for 教師3, and the proposal for 理 moves on to 教師4.
    QCOMPARE(later->itemText(later->findData(QStringLiteral("教師3"))), QStringLiteral("教師3（1回）"));
    dialog.choiceBox(0)->setCurrentIndex(dialog.choiceBox(0)->findData(QStringLiteral("教師5")));
    QCOMPARE(later->itemText(later->findData(QStringLiteral("教師3"))), QStringLiteral("教師3（0回）"));
    QCOMPARE(later->itemText(later->findData(QStringLiteral("教師5"))), QStringLiteral("教師5（1回）"));
    QCOMPARE(dialog.chosen(), (QStringList{"教師5", "", "教師4"}));
}

void AbsenceDialogTest::choosesTheRange_data()
{
    QTest::addColumn<int>("column"); // the current cell's column
    QTest::addColumn<bool>("byPeriods");
    QTest::addColumn<int>("from");   // indexes of the period boxes
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QString>("teacher");
    QTest::addColumn<int>("duties");
    // Column 5 lies in day 2, columns 4 to 6, where 教師1 has only 理.
    QTest::newRow("the day of the current cell") << 5 << false << 0 << 0 << 4 << 6 << "教師1" << 1;
    QTest::newRow("a column before any day: day 1") << 0 << false << 0 << 0 << 1 << 3 << "教師1" << 2;
    // From index 1 to index 3 gives columns 2 to 4, so index i stands for column i+1; 教師1 has 数
    // and 理 there.
    QTest::newRow("periods") << 1 << true << 1 << 3 << 2 << 4 << "教師1" << 2;
    QTest::newRow("periods given backwards") << 1 << true << 3 << 1 << 2 << 4 << "教師1" << 2;
    // On day 2, 教師2's one duty is 社.
    QTest::newRow("another teacher") << 5 << false << 0 << 0 << 4 << 6 << "教師2" << 1;
}

void AbsenceDialogTest::choosesTheRange()
{
    QFETCH(int, column);
    QFETCH(bool, byPeriods);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QString, teacher);
    QFETCH(int, duties);
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDuties(f);
    AbsenceDialog dialog(f.doc, 1, 0, kAbsentRow, column);
    if (byPeriods) {
        dialog.periodsButton()->click();
        dialog.fromBox()->setCurrentIndex(from);
        dialog.toBox()->setCurrentIndex(to);
    }
    // The teacher is changed after the range is set, so the plan has to follow the teacher box.
    dialog.teacherBox()->setCurrentIndex(dialog.teacherBox()->findText(teacher));
    QCOMPARE(dialog.columns(), (AbsenceColumns{first, last}));
    QCOMPARE(dialog.plan().columns, (AbsenceColumns{first, last}));
    QCOMPARE(dialog.plan().teacher, teacher);
    QCOMPARE(dialog.dutyTable()->rowCount(), duties);
    // The day box works only in day mode and the from box only in periods mode.
    QCOMPARE(dialog.dayBox()->isEnabled(), !byPeriods);
    QCOMPARE(dialog.fromBox()->isEnabled(), byPeriods);
}

void AbsenceDialogTest::confirmedUndoneRedone()
{
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDuties(f);
    // Puts the current cell in column 1, which lies in day 1; the teacher comes from the row
    // handed to RunAbsence.
    f.grid->setCurrentCell(1, 10);
    const Page before = f.doc.page(1, 0);
    // The count before, to check that exactly one step is added.
    const int steps = f.editor->history().stack().count();

    // Day 1, 教師1: 国 goes to 教師3, 数 stays open; the mark is 休.
    bool shown = false;
    // Fires once RunAbsence's dialog is running its own loop; if no modal AbsenceDialog is found,
    // shown stays false and the test fails.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<AbsenceDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        // Replaces the default mark 欠.
        dialog->markBox()->setEditText(QStringLiteral("休"));
        dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
    });
    // Blocks until the dialog closes and returns a notice only when Ok was pressed.
    const std::optional<AbsenceNotice> notice = RunAbsence(*f.editor, f.window.get(), kAbsentRow);
    QVERIFY(shown);
    QVERIFY(notice.has_value());
    QCOMPARE(notice->teacher, QStringLiteral("教師1"));
    QCOMPARE(notice->lines.size(), size_t(2));
    QCOMPARE(notice->lines[0].replacement, QStringLiteral("教師3"));
    // The duty left open is reported as 未定.
    QCOMPARE(notice->lines[1].replacement, QStringLiteral("未定"));

    const auto after = [&] {
        // Column 1, row 4 is 教師3's 国 cell.
        QCOMPARE(f.stored(1, 4), QStringLiteral("1"));        // 教師3 takes 国 class 1
        QCOMPARE(f.cell(1, 4), QStringLiteral("1"));
        for (int c = 1; c <= 3; ++c)                          // 教師1's day 1, the empty 英 too
            QCOMPARE(f.stored(c, kAbsentRow), QStringLiteral("休"));
        QCOMPARE(f.stored(4, kAbsentRow), QStringLiteral("3")); // day 2 untouched
        // The other teachers' marks are not touched.
        QCOMPARE(f.stored(2, 3), QStringLiteral("×"));
    };
    after();
    QCOMPARE(f.editor->history().stack().count(), steps + 1);
    // The undo step is named after the dialog's title.
    QCOMPARE(f.editor->history().stack().undoText(), QStringLiteral("当日欠勤"));

    // Undo restores the whole page, not only the cells written.
    f.editor->history().stack().undo();
    QCOMPARE(f.doc.page(1, 0), before);
    QCOMPARE(f.cell(1, 4), QString());
    QCOMPARE(f.cell(1, kAbsentRow), QStringLiteral("1"));
    f.editor->history().stack().redo();
    after();
}

void AbsenceDialogTest::cancelChangesNothing()
{
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDuties(f);
    const Page before = f.doc.page(1, 0);
    const int steps = f.editor->history().stack().count();
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<AbsenceDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
        }
    });
    // Cancel gives no notice; the page and the undo stack stay as they were.
    QVERIFY(!RunAbsence(*f.editor, f.window.get(), kAbsentRow).has_value());
    QVERIFY(shown);
    QCOMPARE(f.doc.page(1, 0), before);
    QCOMPARE(f.editor->history().stack().count(), steps);
}

// The mark goes into cells and so into the pages' file: it is typed under
// the same rules as a cell (a comma would split the file's line).
void AbsenceDialogTest::typedMarkIsFiltered_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("mark");
    QTest::newRow("plain") << QStringLiteral("病欠") << QStringLiteral("休病欠");
    // A comma would split the file's line, so it arrives as a full-width comma.
    QTest::newRow("comma") << QStringLiteral(",出張") << QStringLiteral("休，出張");
    // A character with no Shift-JIS form is dropped, leaving only 休.
    QTest::newRow("no Shift-JIS form") << QStringLiteral("\U0001F600") << QStringLiteral("休");
}

void AbsenceDialogTest::typedMarkIsFiltered()
{
    QFETCH(QString, typed);
    QFETCH(QString, mark);
    EditorFixture f;
    QVERIFY(f.ready);
    setUpDuties(f);
    AbsenceDialog dialog(f.doc, 1, 0, kAbsentRow, 1);
    QLineEdit *edit = dialog.markBox()->lineEdit();
    QVERIFY(edit);
    edit->setText(QStringLiteral("休"));
    edit->setFocus();
    // Moves the cursor to the end without selecting, so the typed text is added after 休 instead of
    // replacing it.
    edit->end(false);
    typeText(edit, typed);
    QCOMPARE(dialog.mark(), mark);
}

QTEST_MAIN(AbsenceDialogTest)
#include "AbsenceDialogTest.moc"
