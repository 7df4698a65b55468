#include "GridToolTip.h"
#include "MainWindowFixture.h"
#include "app/CoverageCheckWindow.h"
#include "app/MainWindow.h"
#include "editor/CoverageMarker.h"
#include "editor/PageEditor.h"
#include "store/rules/ExamDays.h"
#include "widgets/GridWidget.h"

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

using namespace vigilo;

namespace {

// Teacher rows of both grades' pages.
constexpr int kSato = kFirstTeacherRow;      // 佐藤: in both grades
constexpr int kSuzuki = kFirstTeacherRow + 1; // 鈴木 (grade 1), 田中 (grade 2)
constexpr int kTakahashi = kFirstTeacherRow + 2;

const QString kFirstDay = QStringLiteral("6/10(火)");
const QString kSecondDay = QStringLiteral("6/11(水)");

// Grades 1 and 2 of three classes each write their "中間" on the same two
// days of two periods. Grade 1: 佐藤, 鈴木, 高橋; 国 数 | 英 理. Grade 2:
// 佐藤, 田中; 数 国 | 理 英. 佐藤 holds class 1 of grade 1 in the first
// period of 6/10; grade 2's cells are empty. The window shows grade 1.
struct Fixture : test::MainWindowFixture {
    Fixture()
    {
        test::YearData m = folderModel();
        m.ClassCounts = {3, 3, 0};
        m.teacher(1, 1) = QStringLiteral("佐藤");
        m.teacher(1, 2) = QStringLiteral("鈴木");
        m.teacher(1, 3) = QStringLiteral("高橋");
        m.teacher(2, 1) = QStringLiteral("佐藤");
        m.teacher(2, 2) = QStringLiteral("田中");
        SaveRoster(m);
        SaveClasses(m);
        writePage(m, {"佐藤", "鈴木", "高橋"}, {"国", "数", "英", "理"});
        m.cell(0, kSato, kFirstPeriodCol) = QStringLiteral("1");
        SavePages(m, 1);
        writePage(m, {"佐藤", "田中"}, {"数", "国", "理", "英"});
        m.cell(0, kSato, kFirstPeriodCol) = QString();
        SavePages(m, 2);
    }
    static void writePage(test::YearData &m, const QStringList &teachers, const QStringList &subjects)
    {
        m.PageNames = QStringList{QStringLiteral("中間")};
        m.PageCells[0] = PageGrid{};
        m.cell(0, kPeriodRow, kNameCol) = QStringLiteral("教師＼校時");
        m.cell(0, kSubjectRow, kNameCol) = QStringLiteral("教　科");
        const QStringList periods{"１", "２", "１", "２"};
        for (int c = 0; c < periods.size(); ++c) {
            m.cell(0, kPeriodRow, kFirstPeriodCol + c) = periods[c];
            m.cell(0, kSubjectRow, kFirstPeriodCol + c) = subjects[c];
        }
        for (int i = 0; i < teachers.size(); ++i)
            m.cell(0, kFirstTeacherRow + i, kNameCol) = teachers[i];
        m.extra(0, 0) = kFirstDay;
        m.extra(0, 1) = kSecondDay;
    }

    MainWindow &w() { return *window; }
    CoverageMarker &marker() { return window->coverage(); }
    void showGrade(int grade)
    {
        window->gradeButton(grade)->click();
        QCOMPARE(gradeShown(), grade);
    }
    // Types text into a cell of the page shown, as the teacher does.
    void type(int col, int row, const QString &text)
    {
        GridWidget &g = grid();
        g.setFocus();
        g.setCurrentCell(col, row);
        if (text.isEmpty()) {
            QTest::keyClick(&g, Qt::Key_Delete);
            QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
            return;
        }
        g.setAlwaysShowEditor(true);
        QVERIFY(g.editor());
        QTest::keyClicks(g.editor(), text);
        g.setAlwaysShowEditor(false);
        QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    }
    // What the teacher sees of a cell: its tint, frame and corner.
    bool clashTinted(int col, int row)
    {
        const CellStyle *style = grid().cellStyle(col, row);
        const bool tinted = style && style->background == CoverageMarker::clashColor()
            && style->frame == CoverageMarker::clashFrameColor() && style->font && style->font->bold();
        if (tinted != marker().clashAt(col, row))
            qWarning("the marker's flag and the cell's tint differ at %d,%d", col, row);
        return tinted && marker().clashAt(col, row);
    }
    bool patrolMarked(int col, int row)
    {
        const CellStyle *style = grid().cellStyle(col, row);
        const bool marked = style && style->corner == CoverageMarker::patrolColor();
        if (marked != marker().patrolAt(col, row))
            qWarning("the marker's flag and the cell's mark differ at %d,%d", col, row);
        return marked && marker().patrolAt(col, row);
    }
    // Every teacher cell of the page shown that carries either mark.
    QStringList markedCells()
    {
        QStringList out;
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            for (int c = kFirstPeriodCol; c < kCols; ++c) {
                const CellStyle *style = grid().cellStyle(c, r);
                if (style && (style->frame || style->corner || style->background == CoverageMarker::clashColor()))
                    out << QStringLiteral("%1,%2").arg(c).arg(r);
            }
        return out;
    }
    QString tooltipAt(int col, int row) { return gridToolTipAt(grid(), col, row); }
    QString status() { return window->coverageStatus()->text(); }
    void setDates(const QString &first, const QString &second)
    {
        ExamDaysEdit edit;
        edit.headerRow = doc().page(gradeShown(), pageShown()).cells[kPeriodRow];
        edit.captions = {first, second, QString()};
        edit.periods = {2, 2, 0};
        window->pages().applyExamDays(edit);
        window->pages().placeDayLabels();
    }
    void setSubjects(const QString &name, const QStringList &subjects)
    {
        TeacherSubjects all = doc().teacherSubjects();
        all.setSubjects(name, subjects);
        doc().setTeacherSubjects(all);
    }
};

enum class Ending { OwnClassCleared, OtherClassCleared, MarkTyped, OwnDateMoved, OtherDateMoved };

} // namespace

Q_DECLARE_METATYPE(Ending)

class ClashMarkTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clashShownInEitherGrade();
    void clashEndsWith_data();
    void clashEndsWith();
    void patrolMarkedForTheSubjectTeacherOnly();
    void marksStayInSightUnderTheSelection();
    void checkWindowListsClashesAndPatrols();
};

// 佐藤 is given a class of grade 2 in the period he already proctors in
// grade 1: both grades show it, each naming the other.
void ClashMarkTest::clashShownInEitherGrade()
{
    Fixture fx;
    fx.start();
    QCOMPARE(fx.markedCells(), QStringList());

    fx.showGrade(2);
    QCOMPARE(fx.markedCells(), QStringList());
    fx.type(1, kSato, QStringLiteral("2"));
    QCOMPARE(fx.cell(0, kSato, 1), QStringLiteral("2"));
    QVERIFY(fx.clashTinted(1, kSato));
    QCOMPARE(fx.markedCells(), QStringList{QStringLiteral("1,%1").arg(kSato)});
    QCOMPARE(fx.tooltipAt(1, kSato), QStringLiteral("1年 中間 でも同じ時限に監督しています（1組）"));
    QCOMPARE(fx.status(), QStringLiteral("1日目 1時限 数: 未配置 1組・3組　他学年と重複: 佐藤（1年）"));
    // 田中 in the same period holds nothing elsewhere.
    fx.type(1, kSuzuki, QStringLiteral("1"));
    QVERIFY(fx.clashTinted(1, kSato));
    QVERIFY(!fx.clashTinted(1, kSuzuki));
    QCOMPARE(fx.status(), QStringLiteral("1日目 1時限 数: 未配置 3組　他学年と重複: 佐藤（1年）"));

    // Grade 1 reads grade 2's class from the document when it is shown.
    fx.showGrade(1);
    QVERIFY(fx.clashTinted(1, kSato));
    QCOMPARE(fx.markedCells(), QStringList{QStringLiteral("1,%1").arg(kSato)});
    QCOMPARE(fx.tooltipAt(1, kSato), QStringLiteral("2年 中間 でも同じ時限に監督しています（2組）"));
    fx.grid().setCurrentCell(1, kSato);
    QCOMPARE(fx.status(), QStringLiteral("1日目 1時限 国: 未配置 2組・3組　他学年と重複: 佐藤（2年）"));
    // The next column has no clash: the status says so no more.
    fx.grid().setCurrentCell(2, kSato);
    QVERIFY(!fx.status().contains(QStringLiteral("他学年")));
    // The other day's first period is another time: no clash.
    fx.type(3, kSato, QStringLiteral("2"));
    QVERIFY(!fx.clashTinted(3, kSato));

    // A new page has no dates nor classes yet: nothing of the first page
    // stays marked on it, and going back shows the clash again.
    fx.w().pages().addPage();
    QCOMPARE(fx.pageShown(), 1);
    QCOMPARE(fx.markedCells(), QStringList());
    fx.w().tabs().setCurrentIndex(0);
    QCOMPARE(fx.pageShown(), 0);
    QCOMPARE(fx.markedCells(), QStringList{QStringLiteral("1,%1").arg(kSato)});
}

void ClashMarkTest::clashEndsWith_data()
{
    QTest::addColumn<Ending>("ending");
    QTest::newRow("the class cleared in the grade shown") << Ending::OwnClassCleared;
    QTest::newRow("the class cleared in the other grade") << Ending::OtherClassCleared;
    QTest::newRow("a mark typed over the class") << Ending::MarkTyped;
    QTest::newRow("the dates of the grade shown changed") << Ending::OwnDateMoved;
    QTest::newRow("the dates of the other grade changed") << Ending::OtherDateMoved;
}

void ClashMarkTest::clashEndsWith()
{
    QFETCH(Ending, ending);
    Fixture fx;
    fx.start();
    fx.doc().setCell(2, 0, kSato, kFirstPeriodCol, QStringLiteral("2"));
    QVERIFY(fx.clashTinted(1, kSato));
    fx.grid().setCurrentCell(1, kSato);
    QVERIFY(fx.status().contains(QStringLiteral("他学年と重複: 佐藤（2年）")));

    switch (ending) {
    case Ending::OwnClassCleared:
        fx.type(1, kSato, QString());
        break;
    case Ending::OtherClassCleared:
        fx.doc().setCell(2, 0, kSato, kFirstPeriodCol, QString());
        break;
    case Ending::MarkTyped:
        fx.type(1, kSato, QStringLiteral("×"));
        break;
    case Ending::OwnDateMoved:
        fx.setDates(QStringLiteral("6/12(木)"), QStringLiteral("6/13(金)"));
        QCOMPARE(fx.extra(0, 0), QStringLiteral("6/12(木)"));
        break;
    case Ending::OtherDateMoved: {
        const Page &other = fx.doc().page(2, 0);
        fx.doc().setExamDays(2, 0, other.cells[kPeriodRow], {kSecondDay, QStringLiteral("6/12(木)"), QString()});
        break;
    }
    }
    QCOMPARE(fx.markedCells(), QStringList());
    QCOMPARE(fx.tooltipAt(1, kSato), QString());
    fx.grid().setCurrentCell(1, kSato);
    QVERIFY2(!fx.status().contains(QStringLiteral("他学年")), qPrintable(fx.status()));
}

// 巡回: a teacher whose subject is written in a period goes round the rooms.
// A class given to him then by hand is marked as a warning; the class of a
// teacher of another subject is not.
void ClashMarkTest::patrolMarkedForTheSubjectTeacherOnly()
{
    Fixture fx;
    fx.start();
    fx.type(2, kTakahashi, QStringLiteral("1"));
    fx.type(2, kSuzuki, QStringLiteral("2"));
    QCOMPARE(fx.markedCells(), QStringList()); // nobody's subjects known yet

    // The subjects arrive: 高橋 teaches 数, 鈴木 英.
    fx.setSubjects(QStringLiteral("高橋"), {QStringLiteral("数")});
    fx.setSubjects(QStringLiteral("鈴木"), {QStringLiteral("英")});
    QVERIFY(fx.patrolMarked(2, kTakahashi));
    QVERIFY(!fx.patrolMarked(2, kSuzuki));
    QVERIFY(!fx.clashTinted(2, kTakahashi)); // a warning, not a clash
    QCOMPARE(fx.markedCells(), QStringList{QStringLiteral("2,%1").arg(kTakahashi)});
    QCOMPARE(fx.tooltipAt(2, kTakahashi), QStringLiteral("この時限は担当教科（数）の巡回です"));
    QCOMPARE(fx.tooltipAt(2, kSuzuki), QString());
    fx.grid().setCurrentCell(2, kTakahashi);
    QCOMPARE(fx.status(), QStringLiteral("1日目 2時限 数: 未配置 3組　巡回の時限に監督: 高橋（数）"));

    // 鈴木 in his own 英 gets the mark as it is typed; a mark is no class.
    fx.type(3, kSuzuki, QStringLiteral("3"));
    fx.type(3, kTakahashi, QStringLiteral("×"));
    QVERIFY(fx.patrolMarked(3, kSuzuki));
    QVERIFY(!fx.patrolMarked(3, kTakahashi));

    // 高橋 no longer teaches 数: the mark goes.
    fx.setSubjects(QStringLiteral("高橋"), {});
    QVERIFY(!fx.patrolMarked(2, kTakahashi));
    QCOMPARE(fx.markedCells(), QStringList{QStringLiteral("3,%1").arg(kSuzuki)});
}

// The frame and the corner are drawn over the selection, where the tint is
// covered: the teacher sees them under the cursor too.
void ClashMarkTest::marksStayInSightUnderTheSelection()
{
    Fixture fx;
    fx.start();
    fx.doc().setCell(2, 0, kSato, kFirstPeriodCol, QStringLiteral("2"));
    fx.setSubjects(QStringLiteral("佐藤"), {QStringLiteral("国")});
    QVERIFY(fx.clashTinted(1, kSato));
    QVERIFY(fx.patrolMarked(1, kSato));
    GridWidget &g = fx.grid();
    const QRect cell = g.cellRect(1, kSato);
    const auto pixel = [&](const QPoint &at) { return g.viewport()->grab().toImage().pixelColor(at); };
    const QPoint frame(cell.left() + 1, cell.center().y()); // inside the cursor's dotted box
    const QPoint inside(cell.left() + cell.width() / 4, cell.bottom() - 3);
    const QPoint corner(cell.right() - 1, cell.top() + 1);

    g.setCurrentCell(2, kSuzuki); // elsewhere
    QCOMPARE(pixel(frame), CoverageMarker::clashFrameColor());
    QCOMPARE(pixel(inside), CoverageMarker::clashColor());
    QCOMPARE(pixel(corner), CoverageMarker::patrolColor());

    g.setCurrentCell(1, kSato);
    const QColor selected = g.palette().color(QPalette::Active, QPalette::Highlight);
    QCOMPARE(pixel(inside), selected);
    QCOMPARE(pixel(frame), CoverageMarker::clashFrameColor());
    QCOMPARE(pixel(corner), CoverageMarker::patrolColor());
}

// 配置点検 lists the clash (both grades and pages named) and the patrol
// warning with the coverage of the periods, and goes to the teacher's cell.
void ClashMarkTest::checkWindowListsClashesAndPatrols()
{
    Fixture fx;
    MainWindow &w = fx.start();
    // Every class of grade 1's first two periods proctored; 佐藤 also holds
    // grade 2's class 2 at 6/10's first period and 高橋 (数) gets class 3 in 数.
    fx.doc().setCell(2, 0, kSato, kFirstPeriodCol, QStringLiteral("2"));
    fx.setSubjects(QStringLiteral("高橋"), {QStringLiteral("数")});
    fx.type(1, kSuzuki, QStringLiteral("2"));
    fx.type(1, kTakahashi, QStringLiteral("3"));
    fx.type(2, kSato, QStringLiteral("1"));
    fx.type(2, kSuzuki, QStringLiteral("2"));
    fx.type(2, kTakahashi, QStringLiteral("3"));

    w.actions().checkCoverage->trigger();
    CoverageCheckWindow *check = w.coverageCheckWindow();
    QVERIFY(check && check->isVisible());
    QTreeWidget *list = check->list();
    QStringList lines;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList fields;
        for (int f = 0; f < CoverageCheckWindow::FieldCount; ++f)
            fields << list->topLevelItem(i)->text(f);
        lines << fields.join(QLatin1Char('|'));
    }
    QCOMPARE(lines, (QStringList{
                        "中間|6/10(火)|1日目 1時限|国|他学年と重複: 佐藤 1組（2年 中間 でも 2組）",
                        "中間|6/10(火)|1日目 2時限|数|巡回の時限に監督: 高橋 3組（担当教科 数）",
                        "中間|6/11(水)|2日目 1時限|英|未配置 1組・2組・3組",
                        "中間|6/11(水)|2日目 2時限|理|未配置 1組・2組・3組",
                    }));
    QVERIFY(list->topLevelItem(0)->icon(CoverageCheckWindow::ProblemField).isNull());
    QVERIFY(!list->topLevelItem(1)->icon(CoverageCheckWindow::ProblemField).isNull()); // a warning
    QCOMPARE(check->summary()->text(),
             QStringLiteral("1年: 未配置・重複・学級数を超える番号のある時限が 2 件、ほかの学年と同じ時限に監督が重なって"
                            "いるところが 1 件あります。担当教科の巡回の時限に監督をしている先生が 1 件あります（注意）。"));

    // Enter on the patrol line puts the cursor on 高橋's cell.
    fx.grid().setCurrentCell(4, kSuzuki);
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_Return);
    QCOMPARE(fx.grid().col(), 2);
    QCOMPARE(fx.grid().row(), kTakahashi);
    QVERIFY(fx.status().endsWith(QStringLiteral("巡回の時限に監督: 高橋（数）")));

    // Mending the clash in the grid takes its line away and keeps the place.
    fx.type(1, kSato, QString());
    QCOMPARE(list->topLevelItemCount(), 4);
    QCOMPARE(list->topLevelItem(0)->text(CoverageCheckWindow::ProblemField), QStringLiteral("未配置 1組"));
    QCOMPARE(list->currentItem(), list->topLevelItem(1));

    // Put back, it is listed from grade 2's side too.
    fx.type(1, kSato, QStringLiteral("1"));
    fx.showGrade(2);
    QTest::qWait(2 * PageEditor::kSettleMs); // the year's windows follow when the edits pause
    QVERIFY(check->isVisible());
    bool listed = false;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        listed = listed
            || list->topLevelItem(i)->text(CoverageCheckWindow::ProblemField)
                   == QStringLiteral("他学年と重複: 佐藤 2組（1年 中間 でも 1組）");
    QVERIFY(listed);
}

QTEST_MAIN(ClashMarkTest)
#include "ClashMarkTest.moc"
