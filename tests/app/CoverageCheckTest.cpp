#include "FakeMessenger.h"
#include "GridToolTip.h"
#include "MainWindowFixture.h"
#include "app/CoverageCheckWindow.h"
#include "app/DutyCountWindow.h"
#include "app/MainWindow.h"
#include "editor/CoverageMarker.h"
#include "editor/PageEditor.h"
#include "store/files/DataFiles.h"
#include "YearData.h"
#include "store/model/SchoolYearDocument.h"
#include "store/files/Settings.h"
#include "widgets/GridWidget.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include <memory>

using namespace vigilo;

namespace {

using test::kBase;
using test::kToday;
constexpr int kClasses = 3;

// Columns of a page: subject, then the cells of teacher rows 2...
struct ColumnData {
    QString subject;
    QStringList cells;
};

// A data folder whose grade 1 has three classes, four teachers and the given
// pages, all on two exam days of two periods each; and a main window started
// on it (it shows the last page).
struct Fixture : test::MainWindowFixture {
    void writeData(const QStringList &pageNames, const QList<QList<ColumnData>> &pages) const
    {
        test::YearData m = folderModel();
        m.ClassCounts = {kClasses, 2, 0};
        const QStringList teachers{"佐藤", "鈴木", "高橋", "田中"};
        for (int i = 0; i < teachers.size(); ++i)
            m.teacher(1, i + 1) = teachers[i];
        m.PageNames = pageNames;
        const QStringList periods{"１", "２", "１", "２"};
        for (int p = 0; p < pageNames.size(); ++p) {
            m.cell(p, kPeriodRow, kNameCol) = QStringLiteral("教師＼校時");
            m.cell(p, kSubjectRow, kNameCol) = QStringLiteral("教　科");
            for (int i = 0; i < teachers.size(); ++i)
                m.cell(p, kFirstTeacherRow + i, kNameCol) = teachers[i];
            for (int c = 0; c < periods.size(); ++c)
                m.cell(p, kPeriodRow, kFirstPeriodCol + c) = periods[c];
            m.extra(p, 0) = QStringLiteral("6/10(火)");
            m.extra(p, 1) = QStringLiteral("6/11(水)");
            for (int c = 0; c < pages[p].size(); ++c) {
                m.cell(p, kSubjectRow, kFirstPeriodCol + c) = pages[p][c].subject;
                for (int r = 0; r < pages[p][c].cells.size(); ++r)
                    m.cell(p, kFirstTeacherRow + r, kFirstPeriodCol + c) = pages[p][c].cells[r];
            }
        }
        SaveRoster(m);
        SaveClasses(m);
        SavePages(m, 1);
    }

    bool cellTinted(int col, int row)
    {
        const CellStyle *style = grid().cellStyle(col, row);
        return style && style->background == CoverageMarker::gapColor();
    }
    bool tinted(int col)
    {
        const CellStyle *period = grid().cellStyle(col, kPeriodRow);
        const CellStyle *subject = grid().cellStyle(col, kSubjectRow);
        const bool periodTinted = period && period->background == CoverageMarker::gapColor();
        const bool subjectTinted = subject && subject->background == CoverageMarker::gapColor();
        if (periodTinted != subjectTinted)
            qWarning("only one header cell of column %d is tinted", col);
        return periodTinted && subjectTinted;
    }
    QString tooltipAt(int col, int row) { return gridToolTipAt(grid(), col, row); }
};

QStringList rowTexts(QTreeWidgetItem *item)
{
    QStringList out;
    for (int c = 0; c < CoverageCheckWindow::FieldCount; ++c)
        out << item->text(c);
    return out;
}

} // namespace

class CoverageCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tintAndStatusFollowEdits();
    void tintAndStatusFollowTheProgram();
    void checkWindowListsAndGoesToThePeriod();
    void checkWindowFollowsEditsAndSaysWhenAllIsWell();
    void checkWindowWarnsWhenNobodyIsLeftToPatrol_data();
    void checkWindowWarnsWhenNobodyIsLeftToPatrol();
    void dutyCountsSortAndCopy();
    void checkWindowSeesAnEditOnAnotherPage();
    void otherGradesCountedFromTheDocument();
    void numbersAboveTheClassCountFlagged();
};

void CoverageCheckTest::tintAndStatusFollowEdits()
{
    Fixture fx;
    // Column 1 complete, column 2 misses class 3, column 3 has no subject,
    // column 4 gives class 2 twice and misses class 3.
    fx.writeData({"中間"}, {{{"国", {"1", "2", "3"}}, {"数", {"1", "2", ""}}, {"", {}}, {"英", {"2", "1", "2"}}}});
    MainWindow &w = fx.start();
    GridWidget &g = fx.grid();

    QVERIFY(!fx.tinted(1));
    QVERIFY(fx.tinted(2));
    QVERIFY(!fx.tinted(3));
    QVERIFY(fx.tinted(4));
    QCOMPARE(fx.tooltipAt(2, kPeriodRow), QStringLiteral("未配置: 3組"));
    QCOMPARE(fx.tooltipAt(1, kSubjectRow), QString());

    // Deleting class 2 in column 1 opens a gap there at once.
    g.setFocus();
    g.setCurrentCell(1, 3);
    QTest::keyClick(&g, Qt::Key_Delete);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QCOMPARE(fx.cell(0, 3, 1), QString());
    QVERIFY(fx.tinted(1));
    QCOMPARE(fx.tooltipAt(1, kSubjectRow), QStringLiteral("未配置: 2組"));
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 1時限 国: 未配置 2組"));

    // Moving the cursor names the column reached.
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 未配置 3組"));
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(w.coverageStatus()->text(), QString()); // no subject, nothing checked
    QTest::keyClick(&g, Qt::Key_Right);
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("2日目 2時限 英: 未配置 3組　重複 2組"));

    // Typing the missing class closes the gap: tint and status go.
    g.setCurrentCell(2, 4);
    g.setAlwaysShowEditor(true);
    QVERIFY(g.editor());
    QTest::keyClicks(g.editor(), QStringLiteral("3"));
    g.setAlwaysShowEditor(false);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QCOMPARE(g.text(2, 4), QStringLiteral("3"));
    QVERIFY(!fx.tinted(2));
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 全クラス配置済み"));
}

// The cursor and the grid's shape also change without a click: the status
// and the tint must follow all the same.
void CoverageCheckTest::tintAndStatusFollowTheProgram()
{
    Fixture fx;
    fx.writeData({"中間"}, {{{"国", {"1", "2", "3"}}, {"数", {"1", "2", ""}}}});
    MainWindow &w = fx.start();
    GridWidget &g = fx.grid();

    g.setCurrentCell(2, 4);
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 未配置 3組"));
    g.setCurrentCell(1, 3);
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 1時限 国: 全クラス配置済み"));

    // With the subject palette open row 1 is an ordinary row: its tinted
    // cell is drawn as one (text at the top), and as a header again after.
    const auto subjectAlignment = [&] {
        const CellStyle *style = g.cellStyle(2, kSubjectRow);
        return style ? style->alignment : Qt::Alignment();
    };
    QCOMPARE(subjectAlignment(), Qt::Alignment(Qt::AlignCenter));
    w.actions().subjects->trigger();
    QCOMPARE(g.fixedRows(), 1);
    QCOMPARE(subjectAlignment(), Qt::AlignHCenter | Qt::AlignTop);
    QVERIFY(fx.tinted(2));
    g.setFocus();
    QTest::keyClick(&g, Qt::Key_Down); // a data row: the palette closes
    QCOMPARE(g.fixedRows(), 2);
    QCOMPARE(subjectAlignment(), Qt::Alignment(Qt::AlignCenter));
    QVERIFY(fx.tinted(2));
}

void CoverageCheckTest::checkWindowListsAndGoesToThePeriod()
{
    Fixture fx;
    // Page 0 misses class 3 in column 2 and doubles class 1 in column 3;
    // page 1 (shown at start) is complete.
    fx.writeData({"中間", "期末"}, {{{"国", {"1", "2", "3"}}, {"数", {"1", "2"}}, {"理", {"1", "1", "2", "3"}}},
                                  {{"英", {"3", "2", "1"}}}});
    MainWindow &w = fx.start();
    QCOMPARE(w.tabs().currentIndex(), 1);

    QVERIFY(w.menuBar()->actions().size() > 2);
    QMenu *data = nullptr;
    for (QAction *a : w.menuBar()->actions())
        if (a->text() == QStringLiteral("データ(&D)"))
            data = a->menu();
    QVERIFY(data && data->actions().contains(w.actions().checkCoverage));
    QVERIFY(w.toolBar()->actions().contains(w.actions().checkCoverage));

    w.actions().checkCoverage->trigger();
    CoverageCheckWindow *check = w.coverageCheckWindow();
    QVERIFY(check && check->isVisible());
    QVERIFY(!check->isModal());
    QTreeWidget *list = check->list();
    QCOMPARE(list->topLevelItemCount(), 2);
    QCOMPARE(rowTexts(list->topLevelItem(0)),
             (QStringList{"中間", "6/10(火)", "1日目 2時限", "数", "未配置 3組"}));
    QCOMPARE(rowTexts(list->topLevelItem(1)), (QStringList{"中間", "6/11(水)", "2日目 1時限", "理", "重複 1組"}));

    // Renaming a page shows at once in the open list.
    w.tabs().setCurrentIndex(0);
    w.pages().renamePage(QStringLiteral("中間考査"));
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("中間考査"));
    w.tabs().setCurrentIndex(1);

    // A double click on the second line shows page 0 at column 3.
    QTreeWidgetItem *second = list->topLevelItem(1);
    const QPoint at = list->visualItemRect(second).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w.tabs().currentIndex(), 0);
    QCOMPARE(fx.pageShown(), 0);
    QCOMPARE(fx.grid().col(), 3);
    QCOMPARE(fx.grid().text(1, 4), QStringLiteral("3")); // page 0 is in the grid
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("2日目 1時限 理: 重複 1組"));

    // Enter on the first line goes to column 2.
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(0));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(fx.grid().col(), 2);
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 未配置 3組"));
}

void CoverageCheckTest::checkWindowFollowsEditsAndSaysWhenAllIsWell()
{
    Fixture fx;
    fx.writeData({"中間"}, {{{"国", {"1", "2", "3"}}, {"理", {"1", "1", "2", "3"}}}});
    MainWindow &w = fx.start();
    w.actions().checkCoverage->trigger();
    CoverageCheckWindow *check = w.coverageCheckWindow();
    QCOMPARE(check->list()->topLevelItemCount(), 1);
    QVERIFY(check->summary()->text().contains(QStringLiteral("1 件")));

    // The window stays open while the grid is mended.
    GridWidget &g = fx.grid();
    g.setCurrentCell(2, 3);
    QTest::keyClick(&g, Qt::Key_Delete);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QVERIFY(check->isVisible());
    QCOMPARE(check->list()->topLevelItemCount(), 0);
    QCOMPARE(check->summary()->text(),
             QStringLiteral("1年: 未配置・重複のクラスはありません。すべての時限に全クラスの監督がいます。"));

    // Emptying a subject's cells leaves a gap the list shows again.
    g.setSelection(QRect(QPoint(1, 2), QPoint(1, 4)), 1, 2);
    QTest::keyClick(&g, Qt::Key_Delete);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QCOMPARE(check->list()->topLevelItemCount(), 1);
    QCOMPARE(check->list()->topLevelItem(0)->text(CoverageCheckWindow::ProblemField),
             QStringLiteral("未配置 1組・2組・3組"));
}

// 田中 teaches 国: a mark of any kind in that period leaves nobody to go
// round the rooms, which the check says as a note.
void CoverageCheckTest::checkWindowWarnsWhenNobodyIsLeftToPatrol_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("warned");
    QTest::newRow("there") << "" << false;
    QTest::newRow("×") << "×" << true;
    QTest::newRow("出張") << "出張" << true;
}

void CoverageCheckTest::checkWindowWarnsWhenNobodyIsLeftToPatrol()
{
    QFETCH(QString, mark);
    QFETCH(bool, warned);
    Fixture fx;
    fx.writeData({"中間"}, {{{"国", {"1", "2", "3", mark}}}});
    MainWindow &w = fx.start();
    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("田中"), {QStringLiteral("国")});
    fx.doc().setTeacherSubjects(subjects);
    w.actions().checkCoverage->trigger();
    CoverageCheckWindow *check = w.coverageCheckWindow();
    QCOMPARE(check->list()->topLevelItemCount(), warned ? 1 : 0);
    QCOMPARE(check->summary()->text().contains(QStringLiteral("巡回できる先生がいない時限が 1 件あります（注意）。")), warned);
    if (warned) {
        QTreeWidgetItem *item = check->list()->topLevelItem(0);
        QCOMPARE(item->text(CoverageCheckWindow::PeriodField), QStringLiteral("1日目 1時限"));
        QCOMPARE(item->text(CoverageCheckWindow::ProblemField),
                 QStringLiteral("巡回できる先生がいません（国: 田中 不在）"));
    }
}

void CoverageCheckTest::dutyCountsSortAndCopy()
{
    Fixture fx;
    // Grade 1: 佐藤, 鈴木, 高橋, 田中 on two pages; a star is no duty.
    fx.writeData({"中間", "期末"}, {{{"国", {"1", "2", "3", ""}}, {"数", {"☆", "1", "2", "3"}}},
                                  {{"英", {"1", "☆", "2", "3"}}, {"社", {"", "1", "2", "3"}}}});
    // 田中 also proctors twice in grade 2.
    {
        test::YearData m = fx.folderModel();
        m.PageNames = QStringList{"中間"};
        m.cell(0, kFirstTeacherRow, kNameCol) = QStringLiteral("田中");
        m.cell(0, kSubjectRow, 1) = QStringLiteral("国");
        m.cell(0, kSubjectRow, 2) = QStringLiteral("数");
        m.cell(0, kFirstTeacherRow, 1) = QStringLiteral("1");
        m.cell(0, kFirstTeacherRow, 2) = QStringLiteral("2");
        SavePages(m, 2);
    }
    MainWindow &w = fx.start();
    QMenu *data = nullptr;
    for (QAction *a : w.menuBar()->actions())
        if (a->text() == QStringLiteral("データ(&D)"))
            data = a->menu();
    QVERIFY(data && data->actions().contains(w.actions().dutyCounts));
    w.actions().dutyCounts->trigger();
    DutyCountWindow *counts = w.dutyCountWindow();
    QVERIFY(counts && counts->isVisible());
    QTableWidget *table = counts->table();
    QCOMPARE(table->rowCount(), 4);

    // Sort by the school total, largest first, with clicks on its heading.
    QHeaderView *header = table->horizontalHeader();
    const int schoolColumn = 4;
    QCOMPARE(table->horizontalHeaderItem(schoolColumn)->text(), QStringLiteral("全学年計"));
    const QPoint heading(header->sectionViewportPosition(schoolColumn) + header->sectionSize(schoolColumn) / 2,
                         header->height() / 2);
    for (int i = 0; i < 2 && !(header->sortIndicatorSection() == schoolColumn
                               && header->sortIndicatorOrder() == Qt::DescendingOrder); ++i)
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, heading);
    QCOMPARE(header->sortIndicatorSection(), schoolColumn);
    QCOMPARE(header->sortIndicatorOrder(), Qt::DescendingOrder);

    const QString expected = QStringLiteral("教師名\t中間\t期末\t学年計\t全学年計\t☆\n"
                                            "田中\t1\t2\t3\t5\t0\n"
                                            "高橋\t2\t2\t4\t4\t0\n"
                                            "鈴木\t2\t1\t3\t3\t1\n"
                                            "佐藤\t1\t1\t2\t2\t1\n"
                                            "平均\t1.5\t1.5\t3.0\t3.5\t0.5\n"
                                            "最小\t1\t1\t2\t2\t0\n"
                                            "最大\t2\t2\t4\t5\t1\n"
                                            "差\t1\t1\t2\t3\t1\n");
    QApplication::clipboard()->clear();
    QTest::mouseClick(counts->copyButton(), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // Only 田中's school total lies more than one above its mean (3.5).
    QVERIFY(table->item(0, schoolColumn)->font().bold());
    QVERIFY(!table->item(1, schoolColumn)->font().bold());
    QVERIFY(!table->item(1, 3)->font().bold()); // 4 is one above the grade mean 3

    // An edit in the grid is counted at once: 佐藤 takes class 3 in 期末's 社.
    GridWidget &g = fx.grid();
    g.setCurrentCell(2, kFirstTeacherRow);
    g.setAlwaysShowEditor(true);
    QTest::keyClicks(g.editor(), QStringLiteral("3"));
    g.setAlwaysShowEditor(false);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QVERIFY(counts->tableText().contains(QStringLiteral("佐藤\t1\t2\t3\t3\t1\n")));
}

// The check window reads the document: an edit made on page 3 while page 1
// is shown (as a command or undo makes it) reaches the open list at once.
void CoverageCheckTest::checkWindowSeesAnEditOnAnotherPage()
{
    Fixture fx;
    const QList<ColumnData> complete{{"国", {"1", "2", "3"}}};
    fx.writeData({"一", "二", "三"}, {complete, complete, complete});
    MainWindow &w = fx.start();
    w.tabs().setCurrentIndex(0);
    w.actions().checkCoverage->trigger();
    CoverageCheckWindow *check = w.coverageCheckWindow();
    QCOMPARE(check->list()->topLevelItemCount(), 0);

    fx.doc().setCell(1, 2, kFirstTeacherRow + 1, kFirstPeriodCol, QString());
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QCOMPARE(fx.pageShown(), 0);
    QCOMPARE(check->list()->topLevelItemCount(), 1);
    QCOMPARE(check->list()->topLevelItem(0)->text(CoverageCheckWindow::PageField), QStringLiteral("三"));
    QCOMPARE(check->list()->topLevelItem(0)->text(CoverageCheckWindow::ProblemField), QStringLiteral("未配置 2組"));
}

// The other grades come from the document, not from their files: they are
// counted even after the files have gone from the disk.
void CoverageCheckTest::otherGradesCountedFromTheDocument()
{
    Fixture fx;
    fx.writeData({"中間"}, {{{"国", {"1", "2", "3", ""}}}});
    {
        test::YearData m = fx.folderModel();
        m.PageNames = QStringList{"中間"};
        m.cell(0, kFirstTeacherRow + 3, kNameCol) = QStringLiteral("田中");
        m.cell(0, kSubjectRow, 1) = QStringLiteral("国");
        m.cell(0, kSubjectRow, 2) = QStringLiteral("数");
        m.cell(0, kFirstTeacherRow + 3, 1) = QStringLiteral("1");
        m.cell(0, kFirstTeacherRow + 3, 2) = QStringLiteral("2");
        SavePages(m, 2);
    }
    MainWindow &w = fx.start();
    for (int g = 2; g <= kGrades; ++g)
        QFile::remove(fx.file(kBase + QStringLiteral(".da%1").arg(g)));
    w.actions().dutyCounts->trigger();
    DutyCountWindow *counts = w.dutyCountWindow();
    QVERIFY(counts->tableText().contains(QStringLiteral("田中\t0\t0\t2\n")));
    QVERIFY(!counts->tableText().contains(QStringLiteral("読めなかった")));
}

// A class the grade lacks gets no proctor sheet: typed in place, or left when
// the class count is lowered, it is flagged in the grid and in the check.
void CoverageCheckTest::numbersAboveTheClassCountFlagged()
{
    Fixture fx;
    fx.writeData({"中間"}, {{{"国", {"1", "2", "3"}}, {"数", {"1", "2", "3"}}}});
    MainWindow &w = fx.start();
    w.actions().checkCoverage->trigger();
    CoverageCheckWindow *check = w.coverageCheckWindow();
    QCOMPARE(check->list()->topLevelItemCount(), 0);
    const int tanaka = kFirstTeacherRow + 3;

    // Typing a 4 in a 3-class grade is taken, and flagged.
    GridWidget &g = fx.grid();
    g.setCurrentCell(2, tanaka);
    g.setAlwaysShowEditor(true);
    QVERIFY(g.editor());
    QTest::keyClicks(g.editor(), QStringLiteral("4"));
    g.setAlwaysShowEditor(false);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QCOMPARE(fx.cell(0, tanaka, 2), QStringLiteral("4"));
    QVERIFY(fx.tinted(2));
    QVERIFY(fx.cellTinted(2, tanaka));
    QVERIFY(!fx.cellTinted(2, kFirstTeacherRow + 2));
    QVERIFY(!fx.tinted(1));
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 学級数を超える番号 4組"));
    QCOMPARE(fx.tooltipAt(2, kPeriodRow), QStringLiteral("学級数を超える番号: 4組"));
    QCOMPARE(fx.tooltipAt(2, tanaka), QStringLiteral("この学年の学級数は 3 です。4組の監督表は印刷されません。"));
    QCOMPARE(check->list()->topLevelItemCount(), 1);
    QCOMPARE(rowTexts(check->list()->topLevelItem(0)),
             (QStringList{"中間", "6/10(火)", "1日目 2時限", "数", "学級数を超える番号 4組"}));
    QVERIFY(!check->summary()->text().contains(QStringLiteral("全クラスの監督がいます")));

    // Lowering the count to 2 leaves the 3s above it in both columns.
    SchoolYearDocument &doc = fx.doc();
    doc.setClasses({2, 2, 0}, doc.classTable());
    QVERIFY(fx.tinted(1));
    QVERIFY(fx.cellTinted(1, kFirstTeacherRow + 2));
    QCOMPARE(fx.tooltipAt(1, kSubjectRow), QStringLiteral("学級数を超える番号: 3組"));
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 学級数を超える番号 3組・4組"));
    QCOMPARE(check->list()->topLevelItemCount(), 2);
    QCOMPARE(check->list()->topLevelItem(0)->text(CoverageCheckWindow::ProblemField),
             QStringLiteral("学級数を超える番号 3組"));
    QVERIFY(check->summary()->text().contains(QStringLiteral("2 件")));

    // Raised to 4, every number is a class again: the cells' flags go, and
    // column 1 now misses class 4.
    doc.setClasses({4, 2, 0}, doc.classTable());
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QVERIFY(!fx.cellTinted(1, kFirstTeacherRow + 2));
    QVERIFY(!fx.cellTinted(2, tanaka));
    QVERIFY(!fx.tinted(2));
    QCOMPARE(w.coverageStatus()->text(), QStringLiteral("1日目 2時限 数: 全クラス配置済み"));
    QCOMPARE(check->list()->topLevelItemCount(), 1);
    QCOMPARE(rowTexts(check->list()->topLevelItem(0)),
             (QStringList{"中間", "6/10(火)", "1日目 1時限", "国", "未配置 4組"}));
}

QTEST_MAIN(CoverageCheckTest)
#include "CoverageCheckTest.moc"
