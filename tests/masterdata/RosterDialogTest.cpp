/*
 * Tests the roster dialog in both of its modes. In edit mode, as the settings open it, the dialog
 * works on copies of the document's roster and teacher subjects, which the tests fill before
 * show(). Names and subjects that are typed, pasted or chosen in the modal subject window go only
 * into those copies, and SettingsTransaction::commit alone puts them into the document. In pick
 * mode, opened by openPicker, it is a non-modal tool window that emits namePicked on a click and
 * then deletes itself. The helpers build a document with 4, 6 and 0 classes and five named
 * teachers per grade, and drive the grid with clicks, keys and the clipboard.
 */
#include "FakeMessenger.h"
#include "masterdata/RosterDialog.h"
#include "masterdata/RosterTable.h"
#include "masterdata/RosterSubjectPicker.h"
#include "masterdata/SettingsTransaction.h"
#include "store/files/Cp932.h"
#include "store/files/SubjectsFile.h"
#include "Typing.h"
#include "YearData.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>
#include <QClipboard>
#include <QLabel>
#include <QMimeData>
#include <QLineEdit>
#include <QScrollBar>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QHeaderView>
#include <QTableWidget>
#include <QTest>

using namespace vigilo;

namespace {

std::unique_ptr<SchoolYearDocument> rosterDocument()
{
    // Grades get 4, 6 and 0 classes, and rows 1..5 of each grade get the names '先生g-i'; rows 6..30
    // stay empty.
    test::YearData d;
    d.ClassCounts = {4, 6, 0};
    for (int g = 1; g <= 3; ++g)
        for (int i = 1; i <= 5; ++i)
            d.teacher(g, i) = QStringLiteral("先生%1-%2").arg(g).arg(i);
    return d.document();
}

// The roster dialog as 設定 opens it: the document's roster as the work
// copy, shown.
struct OpenRoster {
    std::unique_ptr<SchoolYearDocument> m = rosterDocument();
    FakeMessenger msg;
    // Declared after m, so *m exists when the dialog is built.
    RosterDialog dlg{*m, msg};
    OpenRoster()
    {
        // The work copy is filled before show(); what a shown grade displays is expected to come
        // from that copy.
        dlg.workRoster() = m->roster();
        dlg.show();
    }
};

// Opens the editor on name row r (1..30) of the shown grade.
QLineEdit *openNameEditor(RosterDialog &dlg, int r)
{
    QTableWidget *grid = dlg.grid();
    // Column 1 holds the names; editItem opens the in-cell line edit, and the cast gives null when
    // none opened, so callers can check whether editing is possible.
    grid->setCurrentCell(r - 1, 1);
    grid->editItem(grid->item(r - 1, 1));
    auto *edit = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    // Selecting the text means whatever is typed next replaces it.
    if (edit)
        edit->selectAll();
    return edit;
}

void clickName(RosterDialog &dlg, int r, int col = 1)
{
    QTableWidget *grid = dlg.grid();
    // Rows are 1-based here; the default column 1 is the name, column 0 the class number and
    // column 2 the subjects.
    const QRect rect = grid->visualRect(grid->model()->index(r - 1, col));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
}

QStringList classColumn(const RosterDialog &dlg)
{
    QStringList texts;
    // Reads the class column of all 30 rows of the shown grade.
    for (int r = 0; r < kTeachersPerGrade; ++r)
        texts << dlg.grid()->item(r, 0)->text();
    return texts;
}

const QString kT11 = QStringLiteral("先生1-1");

// The roster above with subjects: 先生1-1 teaches 数 and 理 (and is in the
// third grade's list too, row 6, when inGrade3), 先生2-1 技 and 家, and 転出
// (in no list) 英.
std::unique_ptr<SchoolYearDocument> subjectsDocument(bool inGrade3 = true)
{
    auto m = rosterDocument();
    // Also puts 先生1-1 into grade 3, row 6, so one name stands in two grades.
    if (inGrade3) {
        Roster roster = m->roster();
        roster[RosterIndex(3, 6)] = kT11;
        m->setRoster(roster);
    }
    TeacherSubjects s;
    s.setSubjects(kT11, {"数", "理"});
    s.setSubjects(QStringLiteral("先生2-1"), {"技", "家"});
    // 転出 has subjects but no roster row.
    s.setSubjects(QStringLiteral("転出"), {"英"});
    m->setTeacherSubjects(s);
    return m;
}

// The roster as 設定 opens it, with the teachers' subjects.
struct SubjectsRoster {
    std::unique_ptr<SchoolYearDocument> m;
    FakeMessenger msg;
    RosterDialog dlg;
    // Members are initialised in declaration order (m, msg, dlg), so the document exists before
    // the dialog takes it.
    explicit SubjectsRoster(bool inGrade3 = true) : m(subjectsDocument(inGrade3)), dlg(*m, msg)
    {
        dlg.workRoster() = m->roster();
        // The subjects are a separate work copy, set beside the roster copy before the dialog is
        // shown.
        dlg.setWorkSubjects(m->teacherSubjects());
        dlg.show();
    }
    // Column 2 shows a row's subjects joined by '・', or nothing when there are none.
    QString caption(int r) const { return dlg.grid()->item(r - 1, 2)->text(); }
    void showGrade(int grade)
    {
        // Switching by a click on the tab, as the user does, is what stores the grade being left.
        QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(grade - 1).center());
    }
    QStringList subjectsOf(const QString &name) const { return dlg.workSubjects().subjectsOf(name); }
};

// Opens the subject window of row r (1..30) as the teacher does: a double
// click, Enter or F2 on the subjects.
RosterSubjectPicker *openSubjects(RosterDialog &dlg, int r, const QString &how = QStringLiteral("F2"))
{
    QTableWidget *grid = dlg.grid();
    grid->setCurrentCell(r - 1, 2);
    // Column 2 is made current first so that Enter and F2 act on the subjects cell.
    if (how == QLatin1String("double click")) {
        const QRect rect = grid->visualRect(grid->model()->index(r - 1, 2));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, rect.center()); // the first click of the two
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, rect.center());
    } else {
        QTest::keyClick(grid, how == QLatin1String("Enter") ? Qt::Key_Return : Qt::Key_F2);
    }
    // Returns null when no subject window opened, as for a row without a name.
    return dlg.findChild<RosterSubjectPicker *>();
}

// Ticks the boxes of `toggle` and presses OK.
void toggleSubjects(RosterSubjectPicker *picker, const QStringList &toggle)
{
    // Each click lands 4 pixels in, on the box's indicator, and flips that box, so a subject that
    // is already ticked gets unticked.
    for (const QString &s : toggle)
        QTest::mouseClick(picker->box(s), Qt::LeftButton, {}, QPoint(4, picker->box(s)->height() / 2));
    QTest::mouseClick(picker->okButton(), Qt::LeftButton);
}

// Types text over the subjects of row r and takes it with Enter.
void typeSubjects(RosterDialog &dlg, int r, const QString &text)
{
    QTableWidget *grid = dlg.grid();
    grid->setCurrentCell(r - 1, 2);
    grid->editItem(grid->item(r - 1, 2));
    auto *edit = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(edit);
    edit->selectAll();
    // Delete empties the cell's text first, so an empty text leaves the cell empty when Enter
    // takes it.
    QTest::keyClick(edit, Qt::Key_Delete);
    if (!text.isEmpty())
        typeText(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}

} // namespace

class RosterDialogTest : public QObject {
    Q_OBJECT
private slots:
    void editModeNumbersSavedClasses()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.workClassCounts() = {5, 6, 0}; // being edited in the settings: not used here
        dlg.show();
        // Edit mode shows OK and Cancel and hides the close button that the picker uses.
        QVERIFY(!dlg.isPickMode());
        QVERIFY(dlg.okButton()->isVisible() && dlg.cancelButton()->isVisible());
        QVERIFY(!dlg.closeButton()->isVisible());
        QStringList expected{"1", "2", "3", "4"};
        while (expected.size() < kTeachersPerGrade)
            expected << QString();
        // The class column numbers 1..4 from the document's class counts, not from the 5 being
        // edited.
        QCOMPARE(classColumn(dlg), expected);
        QCOMPARE(dlg.grid()->item(0, 1)->text(), QStringLiteral("先生1-1"));
        for (int r : {0, 4, 29}) {
            // On the first, fifth and last rows, names are editable and class numbers are not
            // selectable.
            QVERIFY(dlg.grid()->item(r, 1)->flags() & Qt::ItemIsEditable);
            QVERIFY(!(dlg.grid()->item(r, 0)->flags() & Qt::ItemIsSelectable));
        }
        QVERIFY(openNameEditor(dlg, 30)); // the last row takes a name too
    }

    void typedNames_data()
    {
        QTest::addColumn<QString>("ascii");    // typed with keys
        QTest::addColumn<QString>("japanese"); // then through the input method
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("beeps");
        // ASCII spaces at the ends are trimmed while ideographic ones are kept, and ASCII commas
        // become full-width. A character CP932 cannot hold is refused with one beep, leaving the
        // text as it was before.
        QTest::newRow("ASCII spaces trimmed") << "  " << QStringLiteral("山田　太郎 ") << QStringLiteral("山田　太郎") << 0;
        QTest::newRow("ideographic spaces kept") << "" << QStringLiteral("　山田　") << QStringLiteral("　山田　") << 0;
        QTest::newRow("comma becomes full-width") << "" << QStringLiteral("山田,太郎") << QStringLiteral("山田，太郎") << 0;
        QTest::newRow("typed comma") << "Abe," << QStringLiteral("花子") << QStringLiteral("Abe，花子") << 0;
        QTest::newRow("emoji refused, old text kept") << "Abe" << QStringLiteral("😀") << QStringLiteral("Abe") << 1;
        QTest::newRow("non-CP932 kanji refused") << "" << QStringLiteral("𠮷田") << QString() << 1;
    }
    void typedNames()
    {
        QFETCH(QString, ascii);
        QFETCH(QString, japanese);
        QFETCH(QString, stored);
        QFETCH(int, beeps);
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        // Row 6 of grade 1 starts empty, so a refused name there stores nothing.
        QLineEdit *edit = openNameEditor(dlg, 6);
        QVERIFY(edit);
        QTest::keyClicks(edit, ascii);
        typeText(edit, japanese);
        QCOMPARE(msg.beeps, beeps);
        QTest::mouseClick(dlg.okButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Accepted));
        // Index 5 of the flat roster is grade 1, row 6.
        QCOMPARE(dlg.workRoster()[5], stored);
        QVERIFY(dlg.wasConfirmed());
        QCOMPARE(m->teacher(1, 6), QString()); // only the working copy
    }

    void tabsStoreAndShowGrades()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        QLineEdit *edit = openNameEditor(dlg, 2);
        typeText(edit, QStringLiteral("新任"));
        // Leaving grade 1 by its tab stores the name still being typed in row 2.
        QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(1).center());
        QCOMPARE(dlg.shownGrade(), 2);
        QCOMPARE(dlg.grid()->item(1, 1)->text(), QStringLiteral("先生2-2"));
        // Grade 2 numbers six classes, and row 7 is empty.
        QCOMPARE(classColumn(dlg).mid(0, 7), (QStringList{"1", "2", "3", "4", "5", "6", ""}));
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        // The grade left by the tab stays stored; Cancel confirms nothing.
        QCOMPARE(dlg.workRoster()[1], QStringLiteral("新任"));
        QVERIFY(!dlg.wasConfirmed());
        // The next show starts on grade 1 with the edit.
        dlg.show();
        QCOMPARE(dlg.tabBar()->currentIndex(), 0);
        QCOMPARE(dlg.grid()->item(1, 1)->text(), QStringLiteral("新任"));
    }

    void cancelDropsTheVisibleGrade()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        // The edit stays in the shown grade only, because no tab switch stored it, so Cancel drops
        // it.
        typeText(openNameEditor(dlg, 1), QStringLiteral("捨てる"));
        QTest::mouseClick(dlg.cancelButton(), Qt::LeftButton);
        QCOMPARE(dlg.workRoster()[0], QStringLiteral("先生1-1"));
    }

    void pickName_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("picked");
        // Grade 3 has no classes, yet its names can still be picked; an empty row picks an empty
        // name.
        QTest::newRow("second grade") << 1 << 3 << QStringLiteral("先生2-3");
        QTest::newRow("empty row") << 0 << 12 << QString();
        QTest::newRow("row beyond the classes") << 2 << 2 << QStringLiteral("先生3-2");
    }
    void pickName()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        QFETCH(QString, picked);
        const auto m = rosterDocument();
        FakeMessenger msg;
        QWidget mainWindow;
        mainWindow.move(40, 30);
        mainWindow.show();
        // openPicker shows the picker itself, and the QPointer turns null once the picker is
        // deleted.
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, &mainWindow, msg);
        QVERIFY(picker->isVisible());
        QVERIFY(picker->isPickMode());
        QVERIFY(!picker->isModal());
        // Above the main window, never above the other windows and dialogs.
        QCOMPARE(picker->windowType(), Qt::Tool);
        QVERIFY(!(picker->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(picker->closeButton()->isVisible());
        QVERIFY(!picker->okButton()->isVisible() && !picker->cancelButton()->isVisible());
        // The picker's grid takes no edits, so a click emits namePicked instead.
        QCOMPARE(picker->grid()->editTriggers(), QAbstractItemView::NoEditTriggers);
        QSignalSpy spy(picker.data(), &RosterDialog::namePicked);

        QTest::mouseClick(picker->tabBar(), Qt::LeftButton, {}, picker->tabBar()->tabRect(tab).center());
        clickName(*picker, 1, 0); // the class column picks nothing
        QCOMPARE(spy.count(), 0);
        clickName(*picker, row);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), picked);
        QTRY_VERIFY(picker.isNull()); // closed and deleted
    }

    // The picker opens with no name chosen, and with the grade's top row in
    // view after the grade is changed.
    void pickerOpensWithNoChoice()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        QWidget mainWindow;
        mainWindow.setGeometry(40, 30, 600, 400);
        mainWindow.show();
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, &mainWindow, msg);
        QVERIFY(QTest::qWaitForWindowExposed(picker.data()));
        // The picker opens 100 pixels to the right of the main window's frame, level with its top.
        QCOMPARE(picker->frameGeometry().topLeft(), mainWindow.frameGeometry().topLeft() + QPoint(100, 0));
        for (int tab : {0, 1}) {
            QTest::mouseClick(picker->tabBar(), Qt::LeftButton, {}, picker->tabBar()->tabRect(tab).center());
            // There is no current cell and no selection, both on the first grade and after
            // switching to the second.
            QVERIFY(!picker->grid()->currentIndex().isValid());
            QVERIFY(picker->grid()->selectedItems().isEmpty());
        }
        picker->close();
    }

    // Return on the opened roster goes to the next name instead of closing
    // the roster as OK (it used to open the first name for editing; F2,
    // a double click or typing do that).
    void editModeGridHasTheKeys()
    {
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        // On show, the grid has focus with row 1's name current.
        QCOMPARE(QApplication::focusWidget(), f.dlg.grid());
        QCOMPARE(f.dlg.grid()->currentRow(), 0);
        QCOMPARE(f.dlg.grid()->currentColumn(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(f.dlg.isVisible());
        // A result() of 0 is neither Accepted nor Rejected, so Return neither closed the dialog
        // nor opened an editor.
        QCOMPARE(f.dlg.result(), 0);
        QCOMPARE(f.dlg.grid()->currentRow(), 1);
        QCOMPARE(f.dlg.grid()->currentColumn(), 1);
        QVERIFY(!f.dlg.grid()->indexWidget(f.dlg.grid()->currentIndex()));
    }

    // The class column says what it is for.
    void classColumnHeading()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        QTableWidgetItem *heading = dlg.grid()->horizontalHeaderItem(0);
        QCOMPARE(heading->text(), QStringLiteral("担任"));
        QVERIFY(heading->toolTip().contains(QStringLiteral("担任の先生")));
    }

    // Tab and Enter take the name being typed and go on to the next row,
    // Shift back up; nothing leaves the list or presses OK on the way.
    void tabAndEnterGoToTheNextName_data()
    {
        QTest::addColumn<int>("row");       // 1..30, typed into
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("editing");  // the name is being typed when the key comes
        QTest::addColumn<int>("nextRow");
        // Shift with Tab or Return goes up a row, and Return on row 30 stays put; without an open
        // editor, Tab and the keypad Enter still move down.
        QTest::newRow("Enter while typing") << 3 << int(Qt::Key_Return) << false << true << 4;
        QTest::newRow("Tab while typing") << 3 << int(Qt::Key_Tab) << false << true << 4;
        QTest::newRow("Shift+Tab while typing") << 3 << int(Qt::Key_Backtab) << true << true << 2;
        QTest::newRow("Shift+Enter while typing") << 3 << int(Qt::Key_Return) << true << true << 2;
        QTest::newRow("Enter on the last name stays") << 30 << int(Qt::Key_Return) << false << true << 30;
        QTest::newRow("Tab without typing") << 7 << int(Qt::Key_Tab) << false << false << 8;
        QTest::newRow("Enter without typing") << 7 << int(Qt::Key_Enter) << false << false << 8;
    }
    void tabAndEnterGoToTheNextName()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(bool, shift);
        QFETCH(bool, editing);
        QFETCH(int, nextRow);
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        QWidget *target = f.dlg.grid();
        if (editing) {
            QLineEdit *edit = openNameEditor(f.dlg, row);
            QVERIFY(edit);
            typeText(edit, QStringLiteral("山田"));
            target = edit;
        } else {
            f.dlg.grid()->setCurrentCell(row - 1, 1);
        }
        // The key goes to the line edit while a name is being typed, and to the grid otherwise.
        QTest::keyClick(target, Qt::Key(key), shift ? Qt::ShiftModifier : Qt::NoModifier);
        QVERIFY(f.dlg.isVisible());
        QCOMPARE(f.dlg.result(), 0);
        QCOMPARE(f.dlg.grid()->currentRow(), nextRow - 1);
        QCOMPARE(f.dlg.grid()->currentColumn(), 1);
        // Focus may come back to the grid only after queued events, hence the retrying compare.
        QTRY_COMPARE(QApplication::focusWidget(), f.dlg.grid());
        QVERIFY(!f.dlg.grid()->indexWidget(f.dlg.grid()->currentIndex()));
        // The typed name is kept in the row that was left.
        if (editing)
            QCOMPARE(f.dlg.grid()->item(row - 1, 1)->text(), QStringLiteral("山田"));
        // Typing goes on in the next row.
        QTest::keyClicks(f.dlg.grid(), "K");
        // A letter typed on the grid opens the editor of the new current row, starting with that
        // letter.
        auto *next = qobject_cast<QLineEdit *>(f.dlg.grid()->indexWidget(f.dlg.grid()->currentIndex()));
        QVERIFY(next);
        QCOMPARE(next->text(), QStringLiteral("K"));
    }

    void tabOnTheLastNameLeavesForTheButtons()
    {
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        // Row 30's name is current, with no editor open.
        f.dlg.grid()->setCurrentCell(kTeachersPerGrade - 1, 1);
        QTest::keyClick(f.dlg.grid(), Qt::Key_Tab);
        // Tab here moves focus out of the grid instead of wrapping, and the current row stays on
        // 30.
        QVERIFY(QApplication::focusWidget() != f.dlg.grid());
        QCOMPARE(f.dlg.grid()->currentRow(), kTeachersPerGrade - 1);
    }

    // A column of names copied from a spreadsheet fills the rows from the
    // current one down; what cannot go in is said once.
    void pasteNames_data()
    {
        QTest::addColumn<int>("row"); // 1..30
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names"); // rows from `row` on, after the paste
        QTest::addColumn<QString>("said");      // a line of the message, empty for none
        // Lines may end with CR LF; an empty line empties its row, and rows past the pasted lines
        // keep their names.
        QTest::newRow("a column from Excel") << 1 << QStringLiteral("山田　太郎\r\n佐藤\r\n\r\n鈴木\r\n")
                                             << QStringList{"山田　太郎", "佐藤", "", "鈴木", "先生1-5"} << QString();
        // A single line of tab-separated names goes down the rows, one name per row.
        QTest::newRow("one row of names side by side")
            << 1 << QStringLiteral("山田\t佐藤") << QStringList{"山田", "佐藤", "先生1-3"} << QString();
        QTest::newRow("blanks and commas as when typed")
            << 1 << QStringLiteral(" Abe,花子 \n") << QStringList{"Abe，花子", "先生1-2"} << QString();
        // The second column is the subjects now: what does not read as one
        // is said, and the row keeps the subjects it had.
        QTest::newRow("more columns: the second is the subjects")
            << 1 << QStringLiteral("山田\t3組\n佐藤\t4組") << QStringList{"山田", "佐藤", "先生1-3"}
            << QStringLiteral("・教科として読めないもの：「3組」「4組」");
        // A third column is left out and reported in the message, while the names still go in.
        QTest::newRow("columns past the subjects")
            << 1 << QStringLiteral("山田\t数\t3組\n佐藤\t英") << QStringList{"山田", "佐藤", "先生1-3"}
            << QStringLiteral("・3 列目から右（1 列目は名前、2 列目は教科として使います）");
        // From row 29 only two lines fit, and the rest are listed by name in the message.
        QTest::newRow("past the last row")
            << 29 << QStringLiteral("山田\n佐藤\n鈴木\n高橋") << QStringList{"山田", "佐藤"}
            << QStringLiteral("・30 人目より下にはみ出した名前：「鈴木」「高橋」");
        // The refused name leaves row 1 as it was, and the next line still fills row 2.
        QTest::newRow("a name CP932 cannot hold")
            << 1 << QStringLiteral("𠮷田\n佐藤") << QStringList{"先生1-1", "佐藤"}
            << QStringLiteral("・このプログラムで使えない文字が入っている名前：「𠮷田」");
    }
    void pasteNames()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QFETCH(QString, said);
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        f.dlg.grid()->setCurrentCell(row - 1, 1);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f.dlg.grid(), Qt::Key_V, Qt::ControlModifier);
        // The rows from the current one down are compared with the expected names.
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(f.dlg.grid()->item(row - 1 + i, 1)->text(), names[i]);
        if (said.isEmpty()) {
            QCOMPARE(f.msg.infos, QStringList());
        } else {
            // Every problem goes into one message, and the expected text is one of its lines.
            QCOMPARE(f.msg.infos.size(), 1);
            QVERIFY2(f.msg.infos.front().split(QLatin1Char('\n')).contains(said), qPrintable(f.msg.infos.front()));
        }
        // Taken like typed names at OK.
        QTest::mouseClick(f.dlg.okButton(), Qt::LeftButton);
        QCOMPARE(f.dlg.workRoster()[RosterIndex(1, row)], names.front());
    }

    // Rows copied out of the roster (names and subjects) and pasted back in
    // another place: both columns.
    void rowsGoOutAndComeBack()
    {
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        // Here grid() is the RosterTable, which has the subject accessors.
        auto *table = static_cast<RosterTable *>(f.dlg.grid());
        table->setRowSubjects(0, {QStringLiteral("数"), QStringLiteral("理")});
        table->setRowSubjects(1, {QStringLiteral("英")});
        table->setCurrentCell(0, RosterTable::kNameColumn);
        // Rows 1 and 2 of the name column are selected, and the copy carries their subjects with
        // them.
        table->setRangeSelected(QTableWidgetSelectionRange(0, RosterTable::kNameColumn, 1, RosterTable::kNameColumn), true);
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
        const QMimeData *data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data);
        // The plain text has one CR LF line per row, with the name and the '・'-joined subjects
        // separated by a tab; an HTML table goes along as well.
        QCOMPARE(data->text(), QStringLiteral("先生1-1\t数・理\r\n先生1-2\t英\r\n"));
        QVERIFY(data->html().contains(QStringLiteral(">先生1-2</td>")));

        table->setCurrentCell(9, RosterTable::kNameColumn);
        // Pasting at row 10 brings back both names and both subject lists, with no message.
        QTest::keyClick(table, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(table->item(9, 1)->text(), QStringLiteral("先生1-1"));
        QCOMPARE(table->item(10, 1)->text(), QStringLiteral("先生1-2"));
        QCOMPARE(table->rowSubjects(9), (QStringList{"数", "理"}));
        QCOMPARE(table->rowSubjects(10), QStringList{"英"});
        QCOMPARE(f.msg.infos, QStringList());
    }

    // The class numbers cannot be typed over: a click there goes to the
    // row's name, and a new year says when the numbers come.
    void homeroomColumnTakesNoKeys()
    {
        OpenRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        QTableWidget *grid = f.dlg.grid();
        // The test starts on the subjects cell of row 1.
        grid->setCurrentCell(0, RosterTable::kSubjectColumn);
        // A click on row 5's class number moves the current cell to row 5's name.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 0)).center());
        QCOMPARE(grid->currentRow(), 4);
        QCOMPARE(grid->currentColumn(), RosterTable::kNameColumn);
        // The key is then taken on the name column, so no subject message appears.
        QTest::keyClick(grid, Qt::Key_1);
        QCOMPARE(f.msg.infos, QStringList()); // no "「1」は教科として読めません"
        // A label named homeroomNote explains the class column and is shown with it.
        auto *note = f.dlg.findChild<QLabel *>(QStringLiteral("homeroomNote"));
        QVERIFY(note);
        QVERIFY(note->isVisible());
        QVERIFY2(note->text().contains(QStringLiteral("担任")), qPrintable(note->text()));
    }

    void homeroomNoteInANewYear()
    {
        auto m = rosterDocument();
        // No grade has any classes, so the class column is empty and the note tells when the
        // numbers will come.
        m->setClasses({0, 0, 0}, ClassTable{});
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        QCOMPARE(dlg.grid()->item(0, 0)->text(), QString());
        auto *note = dlg.findChild<QLabel *>(QStringLiteral("homeroomNote"));
        QVERIFY(note);
        QVERIFY2(note->text().contains(QStringLiteral("学級数を確定すると")), qPrintable(note->text()));
    }

    void pickerTakesNoPaste()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog *picker = RosterDialog::openPicker(*m, nullptr, msg);
        QPointer<RosterDialog> guard(picker);
        picker->grid()->setCurrentCell(0, 1);
        QGuiApplication::clipboard()->setText(QStringLiteral("山田"));
        // Ctrl+V on the picker changes nothing, and row 1 keeps its name.
        QTest::keyClick(picker->grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(picker->grid()->item(0, 1)->text(), QStringLiteral("先生1-1"));
        picker->close();
    }

    // Each grade names itself in the list and opens at its top row.
    void gradeShownPlainly_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("heading");
        // The name column's heading carries the grade number.
        QTest::newRow("second grade") << 1 << QStringLiteral("２年　氏　　名");
        QTest::newRow("third grade") << 2 << QStringLiteral("３年　氏　　名");
        QTest::newRow("back to the first") << 0 << QStringLiteral("１年　氏　　名");
    }
    void gradeShownPlainly()
    {
        QFETCH(int, tab);
        QFETCH(QString, heading);
        const auto m = rosterDocument();
        FakeMessenger msg;
        RosterDialog dlg(*m, msg);
        dlg.workRoster() = m->roster();
        dlg.show();
        QTableWidget *grid = dlg.grid();
        if (tab == 0) // leave the first grade and come back to it
            QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(1).center());
        // Scrolled to the bottom with row 30 current, so the reset on a grade switch can be seen.
        grid->setCurrentCell(kTeachersPerGrade - 1, 1);
        grid->scrollToBottom();
        QVERIFY(grid->verticalScrollBar()->value() > 0);
        QTest::mouseClick(dlg.tabBar(), Qt::LeftButton, {}, dlg.tabBar()->tabRect(tab).center());
        QCOMPARE(dlg.shownGrade(), tab + 1);
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), heading);
        // A grade switch scrolls back to the top and makes row 1 current.
        QCOMPARE(grid->verticalScrollBar()->value(), 0);
        QCOMPARE(grid->currentRow(), 0);
    }

    void closeButtonPicksNothing()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, nullptr, msg);
        QSignalSpy spy(picker.data(), &RosterDialog::namePicked);
        // The close button deletes the picker without emitting namePicked.
        QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(picker.isNull());
        QCOMPARE(spy.count(), 0);
    }

    void eachDialogKeepsItsMode()
    {
        const auto m = rosterDocument();
        FakeMessenger msg;
        QPointer<RosterDialog> picker = RosterDialog::openPicker(*m, nullptr, msg);
        // An edit dialog is opened alongside the open picker, on the same document.
        RosterDialog edit(*m, msg);
        edit.workRoster() = m->roster();
        edit.show();
        QVERIFY(!edit.isPickMode());
        QVERIFY(edit.okButton()->isVisible());
        QVERIFY(edit.grid()->editTriggers() != QAbstractItemView::NoEditTriggers);
        QVERIFY(!(edit.windowFlags() & Qt::WindowStaysOnTopHint));

        picker->close();
        QTRY_VERIFY(picker.isNull());
        // Closing the picker leaves the roster in edit mode: a click edits, not picks.
        QSignalSpy spy(&edit, &RosterDialog::namePicked);
        clickName(edit, 1);
        QVERIFY(edit.isVisible());
        QCOMPARE(spy.count(), 0);

        // A second picker opens in pick mode again, and rejecting the edit dialog leaves it open.
        QPointer<RosterDialog> second = RosterDialog::openPicker(*m, nullptr, msg);
        QVERIFY(second->isPickMode());
        QVERIFY(!second->okButton()->isVisible());
        edit.reject();
        QVERIFY(second->isVisible());
        second->close();
    }

    // Each teacher's subjects stand beside the name, in every grade and in
    // the name picker as well, where they pick the name too.
    void subjectsBesideTheNames()
    {
        SubjectsRoster f;
        // Column 2 is the subjects column.
        QCOMPARE(f.dlg.grid()->horizontalHeaderItem(2)->text(), QStringLiteral("教　科"));
        QCOMPARE(f.caption(1), QStringLiteral("数・理"));
        QCOMPARE(f.caption(2), QString());
        f.showGrade(2);
        QCOMPARE(f.caption(1), QStringLiteral("技・家"));
        f.showGrade(3);
        // Grade 3, row 6 holds 先生1-1 and shows the same subjects as grade 1, row 1.
        QCOMPARE(f.caption(6), QStringLiteral("数・理"));
        QCOMPARE(f.caption(1), QString());

        QPointer<RosterDialog> picker = RosterDialog::openPicker(*f.m, nullptr, f.msg);
        QCOMPARE(picker->grid()->item(0, 2)->text(), QStringLiteral("数・理"));
        QSignalSpy spy(picker.data(), &RosterDialog::namePicked);
        // In the picker, a click on the subjects column picks the row's name as well.
        clickName(*picker, 1, 2);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toString(), kT11);
        // The roster's whole width is in view.
        const QHeaderView *columns = f.dlg.grid()->horizontalHeader();
        // The subjects column ends inside the viewport, so no horizontal scrolling is needed to
        // see it.
        QVERIFY(columns->sectionViewportPosition(2) + columns->sectionSize(2) <= f.dlg.grid()->viewport()->width());
    }

    void pickerChoosesSubjects_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("double click") << QStringLiteral("double click");
        QTest::newRow("Enter") << QStringLiteral("Enter");
        QTest::newRow("F2") << QStringLiteral("F2");
    }
    void pickerChoosesSubjects()
    {
        QFETCH(QString, how);
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        RosterSubjectPicker *picker = openSubjects(f.dlg, 1, how);
        QVERIFY(picker);
        QVERIFY(picker->isVisible());
        // The subject window is modal, unlike the name picker.
        QVERIFY(picker->isModal());
        // It opens on the row's subjects.
        QVERIFY(picker->box("数")->isChecked() && picker->box("理")->isChecked());
        QVERIFY(!picker->box("国")->isChecked());
        // Unticks 理 and ticks 英 and 国; the caption lists them as '国・数・英', not in the order they
        // were clicked.
        toggleSubjects(picker, {"理", "英", "国"});
        QCOMPARE(f.caption(1), QStringLiteral("国・数・英"));
        QCOMPARE(f.dlg.grid()->currentRow(), 0);
        QTRY_VERIFY(!f.dlg.findChild<RosterSubjectPicker *>()); // gone, not piled up
        QTest::mouseClick(f.dlg.okButton(), Qt::LeftButton);
        // OK on the roster puts the change into the work subjects, while the document keeps the
        // old ones.
        QCOMPARE(f.subjectsOf(kT11), (QStringList{"国", "数", "英"}));
        QCOMPARE(f.m->teacherSubjects().subjectsOf(kT11), (QStringList{"数", "理"})); // only the copy
    }

    // The subject window's Cancel keeps the row's subjects.
    void pickerCancelKeepsTheRow()
    {
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        RosterSubjectPicker *picker = openSubjects(f.dlg, 1);
        QVERIFY(picker);
        // Unticks 理, then Escape cancels the window.
        QTest::mouseClick(picker->box("理"), Qt::LeftButton, {}, QPoint(4, picker->box("理")->height() / 2));
        QVERIFY(!picker->box("理")->isChecked());
        QTest::keyClick(picker, Qt::Key_Escape);
        QCOMPARE(f.caption(1), QStringLiteral("数・理"));
        QVERIFY(f.dlg.isVisible());
    }

    void typedSubjects_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("refused"); // the word the message names, empty for none
        // The separators ・, 、, commas and both kinds of space split words, and one-character
        // subjects written together split too. Full names shorten to their first character and
        // repeats collapse. A word that reads as no subject rejects the whole text, so the row
        // keeps '数・理' and one message names the word in 「」.
        QTest::newRow("short names with ・") << QStringLiteral("英・国") << QStringLiteral("英・国") << QString();
        QTest::newRow("、 and spaces") << QStringLiteral("国、社 英　音") << QStringLiteral("国・社・英・音") << QString();
        QTest::newRow("written together") << QStringLiteral("技家") << QStringLiteral("技・家") << QString();
        QTest::newRow("full names") << QStringLiteral("数学,保健体育") << QStringLiteral("数・保") << QString();
        QTest::newRow("repeated") << QStringLiteral("数・数学") << QStringLiteral("数") << QString();
        QTest::newRow("nothing") << QString() << QString() << QString();
        QTest::newRow("unknown word") << QStringLiteral("数・化学") << QStringLiteral("数・理") << QStringLiteral("化学");
        QTest::newRow("half a subject") << QStringLiteral("体") << QStringLiteral("数・理") << QStringLiteral("体");
    }
    void typedSubjects()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        QFETCH(QString, refused);
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        typeSubjects(f.dlg, 1, typed);
        QCOMPARE(f.caption(1), caption);
        if (refused.isEmpty()) {
            // Any message could come from a queued call, so qWait(0) lets pending events run
            // before checking that there is none.
            QTest::qWait(0);
            QCOMPARE(f.msg.infos, QStringList());
        } else {
            // The message can arrive after Enter returns, so the compare retries.
            QTRY_COMPARE(f.msg.infos.size(), 1);
            QVERIFY2(f.msg.infos[0].contains(QStringLiteral("「%1」").arg(refused)), qPrintable(f.msg.infos[0]));
        }
        QTest::mouseClick(f.dlg.okButton(), Qt::LeftButton);
        // After OK, the stored list makes the same caption that the row shows.
        QCOMPARE(SubjectsCaption(f.subjectsOf(kT11)), caption);
    }

    // A column pasted on the subjects fills subjects, never names.
    void pasteSubjects_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("captions"); // rows 1.. after the paste
        QTest::addColumn<QString>("said");         // a line of the message, empty for none
        // A paste on column 2 fills only subjects; the loop below checks every row's name against
        // what it held.
        QTest::newRow("a column") << QStringLiteral("国\r\n数・英\r\n\r\n") << QStringList{"国", "数・英", ""}
                                  << QString();
        QTest::newRow("an unknown word") << QStringLiteral("国\n化学") << QStringList{"国", ""}
                                         << QStringLiteral("・教科として読めないもの：「化学」");
        QTest::newRow("past the names") << QStringLiteral("国\n\n\n\n\n社") << QStringList{"国", "", "", "", "", ""}
                                        << QStringLiteral("・名前のない行（6 行目）の教科");
    }
    void pasteSubjects()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, captions);
        QFETCH(QString, said);
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        f.dlg.grid()->setCurrentCell(0, 2);
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f.dlg.grid(), Qt::Key_V, Qt::ControlModifier);
        for (int r = 1; r <= captions.size(); ++r) {
            QCOMPARE(f.caption(r), captions[r - 1]);
            // Names are untouched: rows 1..5 still hold their teachers and later rows stay empty.
            QCOMPARE(f.dlg.grid()->item(r - 1, 1)->text(), r <= 5 ? QStringLiteral("先生1-%1").arg(r) : QString());
        }
        if (said.isEmpty()) {
            QCOMPARE(f.msg.infos, QStringList());
        } else {
            QCOMPARE(f.msg.infos.size(), 1);
            QVERIFY2(f.msg.infos.front().split(QLatin1Char('\n')).contains(said), qPrintable(f.msg.infos.front()));
        }
    }

    // Subjects belong to a name: a row without one takes none.
    void namelessRowTakesNoSubjects()
    {
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        // Row 10 has no name, so no subject window opens and one message mentions the name.
        QVERIFY(!openSubjects(f.dlg, 10));
        QCOMPARE(f.msg.infos.size(), 1);
        QVERIFY(f.msg.infos[0].contains(QStringLiteral("名前")));
        // Typing subjects there is refused as well, with a second message.
        typeSubjects(f.dlg, 10, QStringLiteral("数"));
        QCOMPARE(f.caption(10), QString());
        QCOMPARE(f.msg.infos.size(), 2);
    }

    // A retyped name keeps the row's subjects; a name that leaves the roster
    // takes its subjects along unless another grade still lists it.
    void subjectsBelongToTheName_data()
    {
        QTest::addColumn<bool>("inGrade3"); // 先生1-1 is listed in grade 3 too
        QTest::addColumn<QString>("name");  // typed over 先生1-1
        QTest::addColumn<QStringList>("oldSubjects");
        QTest::addColumn<QStringList>("newSubjects");
        const QStringList mathScience{"数", "理"};
        // Retyping moves the row's subjects to the new name, and 先生1-1 keeps them only while grade
        // 3 still lists it.
        QTest::newRow("retyped") << false << QStringLiteral("山田") << QStringList() << mathScience;
        QTest::newRow("retyped, listed in another grade") << true << QStringLiteral("山田") << mathScience
                                                          << mathScience;
        // Clearing the name drops its subjects, again unless another grade still lists it.
        QTest::newRow("cleared") << false << QString() << QStringList() << QStringList();
        QTest::newRow("cleared, listed in another grade") << true << QString() << mathScience << QStringList();
        // A name that already has subjects brings them into the row, even 転出, which is on no list.
        QTest::newRow("a teacher of other subjects")
            << false << QStringLiteral("先生2-1") << QStringList() << QStringList{"技", "家"};
        QTest::newRow("a teacher read for no row") << false << QStringLiteral("転出") << QStringList()
                                                   << QStringList{"英"};
    }
    void subjectsBelongToTheName()
    {
        QFETCH(bool, inGrade3);
        QFETCH(QString, name);
        QFETCH(QStringList, oldSubjects);
        QFETCH(QStringList, newSubjects);
        SubjectsRoster f(inGrade3);
        QLineEdit *edit = openNameEditor(f.dlg, 1);
        QVERIFY(edit);
        // Delete removes the old name that openNameEditor selected.
        QTest::keyClick(edit, Qt::Key_Delete);
        if (!name.isEmpty())
            typeText(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(f.caption(1), SubjectsCaption(newSubjects));
        QTest::mouseClick(f.dlg.okButton(), Qt::LeftButton);
        QCOMPARE(f.subjectsOf(kT11), oldSubjects);
        if (!name.isEmpty())
            QCOMPARE(f.subjectsOf(name), newSubjects);
        QCOMPARE(f.subjectsOf(QStringLiteral("転出")), QStringList{"英"}); // in no list, kept
        QCOMPARE(f.subjectsOf(QStringLiteral("先生2-1")), (QStringList{"技", "家"}));
    }

    // A teacher listed in two grades has the same subjects in both.
    void subjectsReachEveryRowOfTheName()
    {
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        // Unticks 数 and 理 and ticks 社 on grade 1, row 1.
        toggleSubjects(openSubjects(f.dlg, 1), {"数", "理", "社"});
        f.showGrade(3);
        // Grade 3, row 6 holds the same name and shows the change at once.
        QCOMPARE(f.caption(6), QStringLiteral("社"));
        // And back from there, typed.
        typeSubjects(f.dlg, 6, QStringLiteral("社・英"));
        f.showGrade(1);
        QCOMPARE(f.caption(1), QStringLiteral("社・英"));
        QTest::mouseClick(f.dlg.okButton(), Qt::LeftButton);
        QCOMPARE(f.subjectsOf(kT11), (QStringList{"社", "英"}));
    }

    // Cancel leaves the subjects as they were when the roster was opened,
    // those of a grade left by its tab too.
    void cancelLeavesTheSubjects()
    {
        SubjectsRoster f;
        QVERIFY(QTest::qWaitForWindowActive(&f.dlg));
        // Row 2's teacher gets 英 from the subject window, and grade 2, row 1 gets 国 typed, all
        // before Cancel.
        toggleSubjects(openSubjects(f.dlg, 2), {"英"});
        f.showGrade(2);
        typeSubjects(f.dlg, 1, QStringLiteral("国"));
        QTest::mouseClick(f.dlg.cancelButton(), Qt::LeftButton);
        // Cancel resets the work subjects to the document's.
        QCOMPARE(f.dlg.workSubjects(), f.m->teacherSubjects());
        f.dlg.show();
        // Shown again, both grades show their subjects as they were when the roster was opened.
        QCOMPARE(f.caption(1), QStringLiteral("数・理"));
        QCOMPARE(f.caption(2), QString());
        f.showGrade(2);
        QCOMPARE(f.caption(1), QStringLiteral("技・家"));
    }

    // Through the settings: OK there puts the subjects into the document,
    // and the next save writes their file, once.
    void settingsStoreTheSubjects()
    {
        const auto m = subjectsDocument();
        QTemporaryDir dir;
        YearFiles files(dir.path() + QLatin1Char('/'), m->baseName());
        // The subjects file is written first, so the later save shows only what changed.
        QVERIFY(SaveTeacherSubjects(*m, files));
        ProgramSettings settings;
        FakeMessenger msg;
        {
            // The transaction's scope ends before the document is checked again.
            SettingsTransaction t(*m, files, settings, nullptr, msg);
            t.load();
            RosterDialog &roster = t.rosterDialog();
            roster.show();
            QVERIFY(QTest::qWaitForWindowActive(&roster));
            // 先生1-3 in row 3 has no subjects yet and gets 音.
            toggleSubjects(openSubjects(roster, 3), {"音"});
            QTest::mouseClick(roster.okButton(), Qt::LeftButton);
            // OK on the roster alone changes only the transaction's copy; the document gets the
            // subjects at commit.
            QCOMPARE(m->teacherSubjects().subjectsOf(QStringLiteral("先生1-3")), QStringList());
            t.commit();
        }
        QCOMPARE(m->teacherSubjects().subjectsOf(QStringLiteral("先生1-3")), QStringList{"音"});
        QCOMPARE(m->teacherSubjects().subjectsOf(kT11), (QStringList{"数", "理"}));
        QVERIFY(SaveTeacherSubjects(*m, files));
        QFile file(files.subjectsPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is written in CP932, and its last line is the teacher who was just changed.
        QVERIFY(file.readAll().endsWith(*cp932().encode(QStringLiteral("先生1-3,音\r\n"))));
        // Everything is marked saved, so the check below sees only what the second transaction
        // changed.
        m->setAllSaved();

        // Settings left with OK without a change leave the subjects as read.
        const TeacherSubjects before = m->teacherSubjects();
        // A second transaction loads and commits straight away, with no dialog opened.
        SettingsTransaction again(*m, files, settings, nullptr, msg);
        again.load();
        again.commit();
        QCOMPARE(m->teacherSubjects(), before);
        // A commit without changes leaves the subjects unmodified, so the next save has nothing to
        // write.
        QVERIFY(!m->isModified(DocumentFile::Subjects)); // nothing for the next save
    }
};

QTEST_MAIN(RosterDialogTest)
#include "RosterDialogTest.moc"
