// The automatic fill as the teacher runs it: the dialog's choices and the
// request they make, the confirmation against the plan, the fill of a whole
// grade as one undo step, the cap per exam day and why a class stays open.

#include "EditorFixture.h"
#include "editor/AutoFillDialog.h"
#include "editor/EditHistory.h"
#include "editor/PageFill.h"
#include "store/rules/Coverage.h"
#include "store/rules/ExamPeriods.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <functional>
#include <map>

using namespace vigilo;

namespace {

// A page: the period numbers of row 0 ("１", "２", "１" starts a second
// day), the subjects, the teachers, and each teacher's cells left to right.
Page makePage(const QString &name, const QStringList &periods, const QStringList &subjects,
              const QStringList &teachers, const QList<QStringList> &cells = {})
{
    Page page;
    page.name = name;
    page.cells[kPeriodRow][kNameCol] = QStringLiteral("教師＼校時");
    page.cells[kSubjectRow][kNameCol] = QStringLiteral("教　科");
    for (int c = 0; c < periods.size(); ++c) {
        page.cells[kPeriodRow][kFirstPeriodCol + c] = periods[c];
        page.cells[kSubjectRow][kFirstPeriodCol + c] = subjects.value(c);
    }
    for (int i = 0; i < teachers.size(); ++i) {
        page.cells[kFirstTeacherRow + i][kNameCol] = teachers[i];
        const QStringList row = cells.value(i);
        for (int c = 0; c < row.size(); ++c)
            page.cells[kFirstTeacherRow + i][kFirstPeriodCol + c] = row[c];
    }
    return page;
}

const QStringList kFourPeriods{"１", "２", "３", "４"};
const QStringList kFourSubjects{"国", "数", "英", "理"};
const QStringList kTeachers{"青木", "伊藤", "上田", "江藤"};

// The grade's pages replace the fixture's; `shown` is shown.
void setPages(EditorFixture &f, std::vector<Page> pages, int shown)
{
    f.doc.setPages(1, std::move(pages));
    f.editor->goToPage(shown);
    f.editor->history().stack().clear();
}

// Runs the command; `inspect` sees the dialog while it is open and answers it.
void runFill(EditorFixture &f, const std::function<void(AutoFillDialog &)> &inspect)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<AutoFillDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        inspect(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    RunAutoFill(*f.editor, f.window.get());
    QVERIFY(seen);
}

QStringList itemTexts(const QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out << list->topLevelItem(i)->text(column);
    return out;
}

// Duties of each teacher per exam day on the pages, by name and day.
std::map<std::pair<QString, int>, int> dutiesPerDay(const std::vector<Page> &pages, int classCount)
{
    std::map<std::pair<QString, int>, int> out;
    for (const Page &page : pages)
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            for (int c = kFirstPeriodCol; c < kCols; ++c)
                if (IsDuty(page.cells, r, c, classCount))
                    ++out[{page.cells[r][kNameCol], PeriodPlaceOf(page.cells[kPeriodRow], c).day}];
    return out;
}

} // namespace

class AutoFillDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choicesMakeTheRequest_data();
    void choicesMakeTheRequest();
    void defaultsAndRememberedChoices();
    void confirmationShowsThePlan_data();
    void confirmationShowsThePlan();
    void gradeFillIsOneUndoStep();
    void capPerDayHolds_data();
    void capPerDayHolds();
    void openClassSaysWhy();
};

void AutoFillDialogTest::choicesMakeTheRequest_data()
{
    QTest::addColumn<QRect>("selection"); // on the grid; a single cell selects nothing
    QTest::addColumn<FillReach>("reach");
    QTest::addColumn<FairCountScope>("scope");
    QTest::addColumn<int>("cap");
    QTest::addColumn<std::vector<int>>("pages");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    const QRect none(QPoint(2, 3), QPoint(2, 3));
    const QRect periods(QPoint(2, 2), QPoint(3, 4));
    QTest::newRow("selected columns") << periods << FillReach::Selection << FairCountScope::Test << 0
                                      << std::vector<int>{1} << 2 << 3;
    QTest::newRow("selection from the names") << QRect(QPoint(0, 2), QPoint(2, 2)) << FillReach::Selection
                                              << FairCountScope::Grade << 1 << std::vector<int>{1} << 1 << 2;
    QTest::newRow("page, a selection aside") << periods << FillReach::Page << FairCountScope::SchoolYear << 2
                                             << std::vector<int>{1} << kFirstPeriodCol << kCols - 1;
    QTest::newRow("page") << none << FillReach::Page << FairCountScope::Grade << 0 << std::vector<int>{1}
                          << kFirstPeriodCol << kCols - 1;
    QTest::newRow("grade") << periods << FillReach::Grade << FairCountScope::Test << 3
                           << std::vector<int>{0, 1, 2} << kFirstPeriodCol << kCols - 1;
}

void AutoFillDialogTest::choicesMakeTheRequest()
{
    QFETCH(QRect, selection);
    QFETCH(FillReach, reach);
    QFETCH(FairCountScope, scope);
    QFETCH(int, cap);
    QFETCH(std::vector<int>, pages);
    QFETCH(int, first);
    QFETCH(int, last);
    EditorFixture f(2);
    QVERIFY(f.ready);
    const Page page = makePage(QStringLiteral("考査"), kFourPeriods, kFourSubjects, kTeachers);
    setPages(f, {page, page, page}, 1);
    f.grid->setSelection(selection, selection.left(), selection.top());

    // The dialog starts on the page with the other defaults; the choices are clicked.
    AutoFillDialog dialog(f.doc, 1, 1, SelectedFillColumns(*f.editor), FillChoice{}, f.window.get());
    QCOMPARE(dialog.reachButton(FillReach::Selection)->isEnabled(), selection.width() > 1 || selection.height() > 1);
    QVERIFY(dialog.reachButton(FillReach::Page)->isChecked());
    QVERIFY(dialog.scopeButton(FairCountScope::Grade)->isChecked());
    QCOMPARE(dialog.capBox()->value(), 0);
    QCOMPARE(dialog.capBox()->text(), QStringLiteral("なし"));
    dialog.reachButton(reach)->click();
    dialog.scopeButton(scope)->click();
    dialog.capBox()->setValue(cap);

    const FairFillRequest &request = dialog.request();
    QCOMPARE(request.grade, 1);
    QCOMPARE(request.pages, pages);
    QCOMPARE(request.columns.first, first);
    QCOMPARE(request.columns.last, last);
    QCOMPARE(request.scope, scope);
    QCOMPARE(request.dayCap, cap);
    const FillChoice choice{reach, scope, cap};
    QCOMPARE(dialog.choice(), choice);
    // The plan shown is the plan of that request.
    QCOMPARE(dialog.plan().placements, PlanFairFill(f.doc, request).placements);
    QCOMPARE(dialog.placementList()->topLevelItemCount(), int(dialog.plan().placements.size()));
    QVERIFY(!dialog.plan().placements.empty());
}

// Selection if there is one, else the page; counted over the grade; no cap.
// What the teacher changes stays chosen for the next fill.
void AutoFillDialogTest::defaultsAndRememberedChoices()
{
    EditorFixture f(2);
    QVERIFY(f.ready);
    setPages(f, {makePage(QStringLiteral("考査"), kFourPeriods, kFourSubjects, kTeachers)}, 0);
    f.grid->setSelection(QRect(QPoint(2, 2), QPoint(3, 3)), 2, 2);
    runFill(f, [](AutoFillDialog &d) {
        QVERIFY(d.reachButton(FillReach::Selection)->isChecked());
        QVERIFY(d.scopeButton(FairCountScope::Grade)->isChecked());
        QCOMPARE(d.capBox()->value(), 0);
        d.scopeButton(FairCountScope::SchoolYear)->click();
        d.capBox()->setValue(2);
        d.reject();
    });
    QVERIFY(!f.editor->history().stack().canUndo()); // cancelled: nothing changed
    QCOMPARE(f.cell(2, 2), QString());

    f.grid->setSelection(QRect(QPoint(2, 2), QPoint(2, 2)), 2, 2);
    runFill(f, [](AutoFillDialog &d) {
        QVERIFY(d.reachButton(FillReach::Page)->isChecked());
        QVERIFY(d.scopeButton(FairCountScope::SchoolYear)->isChecked());
        QCOMPARE(d.capBox()->value(), 2);
        d.reachButton(FillReach::Grade)->click();
        d.okButton()->click();
    });
    QCOMPARE(f.editor->history().stack().undoText(), QStringLiteral("自動配置"));

    // A grade fill is offered again even with a selection.
    f.grid->setSelection(QRect(QPoint(2, 2), QPoint(3, 3)), 2, 2);
    f.editor->history().stack().undo();
    runFill(f, [](AutoFillDialog &d) { QVERIFY(d.reachButton(FillReach::Grade)->isChecked()); });
}

// Four teachers, one class. The first test left 青木 with 2 duties and 伊藤
// with 1; in grade 2, 上田 has 3. The four periods of the second test are
// filled with the counts taken over each scope.
void AutoFillDialogTest::confirmationShowsThePlan_data()
{
    QTest::addColumn<FairCountScope>("scope");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<int>("spreadBefore");
    QTest::addColumn<int>("spreadAfter");
    QTest::addColumn<QStringList>("fixedCounts"); // rows of the count list that the plan cannot vary
    QTest::newRow("this test") << FairCountScope::Test << "監督回数（配置するページ）" << 0 << 0
                               << QStringList{"青木 0 → 1", "伊藤 0 → 1", "上田 0 → 1", "江藤 0 → 1"};
    QTest::newRow("grade") << FairCountScope::Grade << "監督回数（学年）" << 2 << 1
                           << QStringList{"青木 2"};
    QTest::newRow("school year") << FairCountScope::SchoolYear << "監督回数（年間）" << 3 << 1
                                 << QStringList{"上田 3"};
}

void AutoFillDialogTest::confirmationShowsThePlan()
{
    QFETCH(FairCountScope, scope);
    QFETCH(QString, heading);
    QFETCH(int, spreadBefore);
    QFETCH(int, spreadAfter);
    QFETCH(QStringList, fixedCounts);
    EditorFixture f(1);
    QVERIFY(f.ready);
    const Page first = makePage(QStringLiteral("中間"), {"１", "２", "３"}, {"国", "数", "英"}, kTeachers,
                                {{"1", "", "1"}, {"", "1"}});
    const Page second = makePage(QStringLiteral("期末"), kFourPeriods, kFourSubjects, kTeachers);
    f.doc.setPages(2, {makePage(QStringLiteral("中間"), {"１", "２", "３"}, {"国", "数", "英"}, {"上田"},
                                {{"1", "2", "3"}})});
    setPages(f, {first, second}, 1);

    AutoFillDialog dialog(f.doc, 1, 1, std::nullopt, FillChoice{FillReach::Page, scope, 0}, f.window.get());
    const FairFillPlan &plan = dialog.plan();
    QCOMPARE(plan.spreadBefore, spreadBefore);
    QCOMPARE(plan.spreadAfter, spreadAfter);
    QCOMPARE(int(plan.placements.size()), 4);
    QVERIFY(plan.open.empty());

    QVERIFY(dialog.summaryLabel()->text().startsWith(QStringLiteral("4クラスに監督の先生を配置します。")));
    QVERIFY(dialog.spreadLabel()->text().endsWith(QStringLiteral(": %1 → %2").arg(spreadBefore).arg(spreadAfter)));
    QCOMPARE(dialog.countList()->headerItem()->text(1), heading);
    QVERIFY(dialog.okButton()->isEnabled());
    QVERIFY(dialog.openList()->isHidden());

    // Every teacher with the count before and after; the changed ones stand out.
    const QTreeWidget *counts = dialog.countList();
    QCOMPARE(counts->topLevelItemCount(), int(plan.counts.size()));
    QStringList shown;
    for (int i = 0; i < counts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = counts->topLevelItem(i);
        const FairCount &count = plan.counts[i];
        const bool changed = count.after != count.before;
        QCOMPARE(item->text(0), count.name);
        QCOMPARE(item->text(1), changed ? QStringLiteral("%1 → %2").arg(count.before).arg(count.after)
                                        : QString::number(count.after));
        QCOMPARE(item->font(1).bold(), changed);
        shown << item->text(0) + QLatin1Char(' ') + item->text(1);
    }
    QCOMPARE(itemTexts(counts, 0), kTeachers);
    for (const QString &row : fixedCounts)
        QVERIFY2(shown.contains(row), qPrintable(shown.join(QStringLiteral(", "))));

    // The placements: page, period, class and teacher of each.
    QCOMPARE(itemTexts(dialog.placementList(), 0), QStringList(4, QStringLiteral("期末")));
    QCOMPARE(itemTexts(dialog.placementList(), 1),
             (QStringList{"1日目 1時限 国", "1日目 2時限 数", "1日目 3時限 英", "1日目 4時限 理"}));
    QCOMPARE(itemTexts(dialog.placementList(), 2), QStringList(4, QStringLiteral("1組")));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(dialog.placementList()->topLevelItem(i)->text(3),
                 second.cells[plan.placements[i].row][kNameCol]);
}

// Filling every page of the grade while the second is shown: every page
// changes, hand entries and marks stay, and undo and redo take all pages
// back and forth in one step, the second page shown throughout.
void AutoFillDialogTest::gradeFillIsOneUndoStep()
{
    EditorFixture f(2);
    QVERIFY(f.ready);
    const QList<QStringList> handWork{{"×", "", "2"}, {"", "1"}, {}, {"☆"}};
    std::vector<Page> pages{makePage(QStringLiteral("一"), kFourPeriods, kFourSubjects, kTeachers, handWork),
                            makePage(QStringLiteral("二"), kFourPeriods, kFourSubjects, kTeachers),
                            makePage(QStringLiteral("三"), {"１", "２"}, {"社", "音"}, kTeachers, {{"", "補"}})};
    setPages(f, pages, 1);
    const std::vector<Page> before = f.doc.pages(1);

    runFill(f, [](AutoFillDialog &d) {
        d.reachButton(FillReach::Grade)->click();
        QCOMPARE(d.plan().placements.size(), size_t(8 - 2 + 8 + 4));
        d.okButton()->click();
    });
    const std::vector<Page> after = f.doc.pages(1);
    QCOMPARE(f.editor->page(), 1);
    for (int p = 0; p < 3; ++p) {
        QVERIFY2(!(after[p] == before[p]), qPrintable(QString::number(p)));
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            const auto coverage = CheckColumnCoverage(ColumnOf(after[p].cells, c), 2);
            QVERIFY(!coverage.hasProblems());
            for (int r = kFirstTeacherRow; r < kRows; ++r)
                if (!before[p].cells[r][c].isEmpty()) // what was there stays
                    QCOMPARE(after[p].cells[r][c], before[p].cells[r][c]);
        }
    }
    for (int c = kFirstPeriodCol; c <= 4; ++c) // the grid shows the page it had shown
        for (int r = kFirstTeacherRow; r < kFirstTeacherRow + 4; ++r)
            QCOMPARE(f.cell(c, r), after[1].cells[r][c]);

    QUndoStack &stack = f.editor->history().stack();
    QCOMPARE(stack.count(), 1);
    QCOMPARE(stack.undoText(), QStringLiteral("自動配置"));
    stack.undo();
    QVERIFY(f.doc.pages(1) == before);
    QCOMPARE(f.editor->page(), 1);
    QCOMPARE(f.cell(1, kFirstTeacherRow), QString());
    stack.redo();
    QVERIFY(f.doc.pages(1) == after);
    QCOMPARE(f.editor->page(), 1);
    QCOMPARE(f.cell(1, kFirstTeacherRow), after[1].cells[kFirstTeacherRow][1]);
}

// Three teachers, two classes, two exam days of two periods: eight classes.
void AutoFillDialogTest::capPerDayHolds_data()
{
    QTest::addColumn<int>("cap");
    QTest::addColumn<int>("placed");
    QTest::newRow("no cap") << 0 << 8;
    QTest::newRow("one a day") << 1 << 6;
    QTest::newRow("two a day") << 2 << 8;
}

void AutoFillDialogTest::capPerDayHolds()
{
    QFETCH(int, cap);
    QFETCH(int, placed);
    EditorFixture f(2);
    QVERIFY(f.ready);
    setPages(f, {makePage(QStringLiteral("期末"), {"１", "２", "１", "２"}, kFourSubjects, kTeachers.mid(0, 3))}, 0);

    runFill(f, [&](AutoFillDialog &d) {
        d.capBox()->setValue(cap);
        QCOMPARE(int(d.plan().placements.size()), placed);
        QCOMPARE(d.plan().openBefore, 8);
        if (placed < 8) {
            // Each day one period keeps a class open: its teacher proctors,
            // the other two have had their duty of the day.
            QCOMPARE(d.openList()->topLevelItemCount(), 2);
            for (const QString &line : itemTexts(d.openList(), AutoFillDialog::OpenReasonField))
                QVERIFY2(line.endsWith(QStringLiteral("組 — 監督中 1人、1日の上限 2人")), qPrintable(line));
            QVERIFY(d.summaryLabel()->text().contains(QStringLiteral("8クラスのうち、2クラスは配置できません")));
        }
        d.okButton()->click();
    });
    const auto perDay = dutiesPerDay(f.doc.pages(1), 2);
    int total = 0;
    for (const auto &[teacherDay, n] : perDay) {
        if (cap > 0)
            QVERIFY2(n <= cap, qPrintable(teacherDay.first));
        total += n;
    }
    QCOMPARE(total, placed);
}

// A class no teacher can take is not placed, and the dialog says why; with
// nothing to place, OK is not offered and nothing changes.
void AutoFillDialogTest::openClassSaysWhy()
{
    EditorFixture f(2);
    QVERIFY(f.ready);
    // 国: 青木 has class 1 by hand, 伊藤 and 上田 are marked; class 2 stays open.
    setPages(f, {makePage(QStringLiteral("期末"), {"１", "２"}, {"国", "数"}, kTeachers.mid(0, 3),
                          {{"1", "1"}, {"×", "2"}, {"☆"}})},
             0);
    const std::vector<Page> before = f.doc.pages(1);
    runFill(f, [](AutoFillDialog &d) {
        QVERIFY(d.plan().placements.empty());
        QCOMPARE(d.summaryLabel()->text(),
                 QStringLiteral("空いている先生がいないため、配置できるクラスはありません。理由は下のとおりです。"));
        QVERIFY(!d.okButton()->isEnabled());
        QVERIFY(!d.openList()->isHidden());
        QCOMPARE(itemTexts(d.openList(), AutoFillDialog::OpenPageField), QStringList{"期末"});
        QCOMPARE(itemTexts(d.openList(), AutoFillDialog::OpenReasonField),
                 QStringList{"1日目 1時限 国: 2組 — 監督中 1人、印あり 2人"});
        d.okButton()->click(); // offered or not, it does nothing now
    });
    QVERIFY(f.doc.pages(1) == before);
    QVERIFY(!f.editor->history().stack().canUndo());

    // 上田 is free once the star goes: class 2 goes to him.
    f.editor->writeCell(1, kFirstTeacherRow + 2, QString());
    runFill(f, [](AutoFillDialog &d) {
        QCOMPARE(d.summaryLabel()->text(), QStringLiteral("1クラスに監督の先生を配置します。よろしいですか？"));
        QVERIFY(d.openList()->isHidden());
        d.okButton()->click();
    });
    QCOMPARE(f.cell(1, kFirstTeacherRow + 2), QStringLiteral("2"));
    QCOMPARE(f.cell(1, kFirstTeacherRow + 1), QStringLiteral("×"));

    // Every class has its proctor: told so, without a dialog.
    f.messenger.clear();
    RunAutoFill(*f.editor, f.window.get());
    QCOMPARE(f.messenger.infos,
             QStringList{QStringLiteral("この学年には、監督の先生が決まっていないクラスはありません。")});
}

QTEST_MAIN(AutoFillDialogTest)
#include "AutoFillDialogTest.moc"
