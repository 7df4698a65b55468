/*
 * Exercises the coverage, clash and patrol rules on grids built in memory. The helpers build a
 * lone column, a period row, or a column inside a page grid. clashDocument builds a year with a
 * fixed grade-1 page and grade-2 pages drawn per case, and dutyTexts flattens ClashingDuty results
 * so they compare as strings. Each data-driven slot pairs a _data function with a QFETCH body. The
 * other slots build a document through test::YearData or test::drawnPage, then set classes, pages,
 * teacher subjects or exam days before querying, because the rules read the document as it stands
 * at the call.
 */
#include "store/rules/Coverage.h"

#include "DrawnPages.h"
#include "YearData.h"
#include "store/rules/Clashes.h"
#include "store/rules/Patrols.h"

#include <QTest>

#include <memory>

using namespace vigilo;

namespace {

// A column with a subject (or none) and the given texts from row 2 on.
PageColumn makeColumn(const QString &subject, const QStringList &cells)
{
    PageColumn column;
    column[kSubjectRow] = subject;
    // Cell i goes to row kFirstTeacherRow + i, so an empty string leaves that row blank and keeps
    // the later rows in place.
    for (int i = 0; i < cells.size(); ++i)
        column[kFirstTeacherRow + i] = cells[i];
    return column;
}

// Builds only the period row: periods[0] lands at kFirstPeriodCol, and each later entry takes the
// next column.
GridRow makeRow0(const QStringList &periods)
{
    GridRow row0;
    for (int i = 0; i < periods.size(); ++i)
        row0[kFirstPeriodCol + i] = periods[i];
    return row0;
}

// Unlike makeColumn, this writes into a whole PageGrid, so the column can sit on a page that a
// document holds.
void fillColumn(PageGrid &page, int col, const QString &subject, const QStringList &cells)
{
    page[kSubjectRow][col] = subject;
    for (int i = 0; i < cells.size(); ++i)
        page[kFirstTeacherRow + i][col] = cells[i];
}

// Used as the period row of every drawn page; in the periodPlace cases below a １ starts a new day,
// so this is two days of two periods each, matching the two dates of the grade-1 page.
const QString kTwoDays = QStringLiteral("１２１２");
const QString kSubjects = QStringLiteral("国数英理");

// Grade 1's page "中間" has 山田 on class 1 in the first period of 6/10 and
// 佐藤 on class 2; grade 2 has the pages drawn by the case, each
// "dates;line;line...", named 二-A, 二-B...
std::unique_ptr<SchoolYearDocument> clashDocument(const QStringList &otherPages)
{
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    // Three classes in each grade, so class numbers 1 to 3 count as real classes in every case.
    doc->setClasses({3, 3, 3}, ClassTable{});
    Page own = test::drawnPage(QStringLiteral("6/10(水) 6/11(木)"), kTwoDays, kSubjects,
                               {QStringLiteral("山田|1..."), QStringLiteral("佐藤|2...")});
    own.name = QStringLiteral("中間");
    doc->setPages(1, {own});
    std::vector<Page> pages;
    for (const QString &drawn : otherPages) {
        // The first field holds the dates and the rest are teacher lines; takeFirst removes the
        // dates, so parts then holds only the lines.
        QStringList parts = drawn.split(QLatin1Char(';'));
        const QString dates = parts.takeFirst().replace(QLatin1Char('_'), QLatin1Char(' '));
        Page page = test::drawnPage(dates, kTwoDays, kSubjects, parts);
        // pages.size() is read before push_back, so the first drawn page gets A, the second B.
        page.name = QStringLiteral("二-") + QChar(char16_t(u'A' + pages.size()));
        pages.push_back(page);
    }
    // Grade 2's pages are set only when the case draws some.
    if (!pages.empty())
        doc->setPages(2, pages);
    return doc;
}

// "2:1:3:1=2": grade 2, page 1, row 3, column 1 holds class 2.
QStringList dutyTexts(const std::vector<ClashingDuty> &duties)
{
    QStringList out;
    for (const ClashingDuty &d : duties)
        out << QStringLiteral("%1:%2:%3:%4=%5").arg(d.grade).arg(d.page).arg(d.row).arg(d.col).arg(d.cls);
    return out;
}

} // namespace

// QTest runs the private slots in declaration order, and each foo_data slot supplies the rows for
// foo.
class CoverageTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checkColumn_data();
    void checkColumn();
    void periodPlace_data();
    void periodPlace();
    void columnText_data();
    void columnText();
    void numbersBeyondTheClassCount_data();
    void numbersBeyondTheClassCount();
    void listsProblemsOfEveryPage();
    void findsTheClassesHeldInOtherGrades_data();
    void findsTheClassesHeldInOtherGrades();
    void flagsClassesOfPatrollingTeachers();
    void warnsOfAPeriodNobodyPatrols();
    void listsConflictsOfAGrade();
};

void CoverageTest::checkColumn_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("classCount");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QList<int>>("uncovered");
    QTest::addColumn<QList<int>>("doubled");

    // Classes 3, 1 and 2 each appear once; the blank cell counts for nothing.
    QTest::newRow("every class once") << "国" << QStringList{"3", "1", "", "2"} << 3 << true << QList<int>{}
                                      << QList<int>{};
    QTest::newRow("no subject: not checked") << "" << QStringList{"1", "1"} << 4 << false << QList<int>{}
                                             << QList<int>{};
    QTest::newRow("empty column") << "数" << QStringList{} << 3 << true << QList<int>{1, 2, 3} << QList<int>{};
    // With five classes, 1 appears twice and 3 and 4 once each, so 2 and 5 have nobody (uncovered
    // {2, 5}) and 1 is doubled.
    QTest::newRow("one class twice, another by none")
        << "英" << QStringList{"1", "3", "1", "", "4"} << 5 << true << QList<int>{2, 5} << QList<int>{1};
    // With no classes nothing can be uncovered, and a single 1 is no double.
    QTest::newRow("class count 0") << "理" << QStringList{"1"} << 0 << true << QList<int>{} << QList<int>{};
    // 4 lies above three classes, so it neither fills class 3's gap nor counts as a double.
    QTest::newRow("number above the class count covers nothing")
        << "社" << QStringList{"1", "2", "4"} << 3 << true << QList<int>{3} << QList<int>{};
    // Only cells that read as numbers count: the full-width １ and 2組 stay user text, so both
    // classes remain uncovered.
    QTest::newRow("marks and user texts are never a class")
        << "音" << QStringList{"☆", "×", "仲", "休", "１", "2組"} << 2 << true << QList<int>{1, 2}
        << QList<int>{};
    QTest::newRow("same mark twice is no double")
        << "音" << QStringList{"☆", "☆", "1"} << 1 << true << QList<int>{} << QList<int>{};
    // 02 and " 2" both read as 2, which with the plain 2 makes class 2 doubled while 1 is covered.
    QTest::newRow("read by value") << "美" << QStringList{"02", "1", " 2"} << 2 << true << QList<int>{}
                                   << QList<int>{2};
    // 7 twice is reported as doubled even though only two classes exist; class 2 stays uncovered.
    QTest::newRow("double beyond the classes, as highlighted")
        << "技/家" << QStringList{"7", "7", "1"} << 2 << true << QList<int>{2} << QList<int>{7};
    // 2 appears three times and 3 twice; doubled lists them ascending and class 1 is uncovered.
    QTest::newRow("two doubles sorted") << "保体" << QStringList{"3", "2", "3", "2", "2"} << 3 << true
                                        << QList<int>{1} << QList<int>{2, 3};
    // The list has one entry per teacher row, so the 1 in the last entry lands in the grid's final
    // row and shows the scan reaches it.
    QStringList lastRow(kRows - kFirstTeacherRow);
    lastRow.back() = "1";
    QTest::newRow("last teacher row counts") << "国" << lastRow << 1 << true << QList<int>{} << QList<int>{};
    // 20 and 19 cover only the top two classes, leaving 1 to 18 uncovered.
    QTest::newRow("twenty classes") << "国" << QStringList{"20", "19"} << 20 << true
                                    << [] { QList<int> l; for (int i = 1; i <= 18; ++i) l << i; return l; }()
                                    << QList<int>{};
}

void CoverageTest::checkColumn()
{
    QFETCH(QString, subject);
    QFETCH(QStringList, cells);
    QFETCH(int, classCount);
    QFETCH(bool, checked);
    QFETCH(QList<int>, uncovered);
    QFETCH(QList<int>, doubled);

    const ColumnCoverage coverage = CheckColumnCoverage(makeColumn(subject, cells), classCount);
    QCOMPARE(coverage.checked, checked);
    QCOMPARE(coverage.uncovered, uncovered);
    QCOMPARE(coverage.doubled, doubled);
    // hasGaps follows uncovered alone; a column with only doubles has no gaps.
    QCOMPARE(coverage.hasGaps(), !uncovered.isEmpty());
}

void CoverageTest::periodPlace_data()
{
    QTest::addColumn<QStringList>("row0");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("period");
    // Day 1 has two periods, day 2 three and day 3 four. In these rows column c reads entry c:
    // column 5 is the 3 of the second group (day 2, period 3), and column 9 is the 4 of the third
    // group.
    const QStringList days{"１", "２", "１", "２", "３", "１", "２", "３", "４"};
    QTest::newRow("first period") << days << 1 << 1 << 1;
    QTest::newRow("second day, third period") << days << 5 << 2 << 3;
    QTest::newRow("last period of day 3") << days << 9 << 3 << 4;
    // Column 1 reads the empty entry before any 1, so it belongs to no day and gives {0, 0}.
    QTest::newRow("before the first day") << QStringList{"", "１", "２"} << 1 << 0 << 0;
    // With no period row at all, every column gives day 0, period 0.
    QTest::newRow("no periods at all") << QStringList{} << 3 << 0 << 0;
}

void CoverageTest::periodPlace()
{
    QFETCH(QStringList, row0);
    QFETCH(int, col);
    QFETCH(int, day);
    QFETCH(int, period);
    QCOMPARE(PeriodPlaceOf(makeRow0(row0), col), (PeriodPlace{day, period}));
}

void CoverageTest::columnText_data()
{
    QTest::addColumn<QStringList>("row0");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("text");
    const QStringList days{"１", "２", "３", "１", "２", "３"};
    // Column 6 is day 2, period 3; seven classes.
    QTest::newRow("gaps") << days << "英" << QStringList{"1", "2", "3", "5", "6"}
                          << "2日目 3時限 英: 未配置 4組・7組";
    // 5 appears twice and 4 is missing, so the gap part comes first and a full-width space
    // separates it from the double part.
    QTest::newRow("gap and double") << days << "英" << QStringList{"1", "2", "3", "5", "6", "7", "5"}
                                    << "2日目 3時限 英: 未配置 4組　重複 5組";
    QTest::newRow("complete") << days << "英" << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                              << "2日目 3時限 英: 全クラス配置済み";
    // A column without a subject is not checked and yields an empty text.
    QTest::newRow("no subject") << days << "" << QStringList{} << "";
    // With no period row the place is unknown, so the text drops the day and period and starts
    // with the subject.
    QTest::newRow("no exam days yet") << QStringList{} << "英" << QStringList{"1", "2", "3", "4", "5", "6"}
                                      << "英: 未配置 7組";
}

void CoverageTest::columnText()
{
    QFETCH(QStringList, row0);
    QFETCH(QString, subject);
    QFETCH(QStringList, cells);
    QFETCH(QString, text);
    // Column 6 and seven classes, as the data rows assume.
    QCOMPARE(ColumnCoverageText(makeColumn(subject, cells), makeRow0(row0), 6, 7), text);
}

// A number above the class count gets no proctor sheet: the check must name
// it, also when the count was lowered under a page already filled.
void CoverageTest::numbersBeyondTheClassCount_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("classesWhenFilled");
    QTest::addColumn<int>("classCount");
    QTest::addColumn<QList<int>>("beyond");
    QTest::addColumn<QString>("summary"); // of the listed period; empty when none is listed

    // Five classes are named in a four-class grade, so 5 is listed as beyond.
    QTest::newRow("5 in a 4-class grade") << "国" << QStringList{"1", "2", "5", "3", "4"} << 4 << 4
                                          << QList<int>{5} << "学級数を超える番号 5組";
    // The page is filled for four classes and the count then drops to three, so 4 becomes beyond.
    QTest::newRow("4 left after lowering to 3") << "数" << QStringList{"1", "2", "3", "4"} << 4 << 3
                                                << QList<int>{4} << "学級数を超える番号 4組";
    // With two classes, 1 and 7 each appear twice, 2 is missing, and 7 and 12 lie above the count;
    // the summary gives the gap, then the doubles, then the beyond numbers.
    QTest::newRow("beside a gap and a double, in order")
        << "英" << QStringList{"7", "1", "1", "12", "7"} << 2 << 2 << QList<int>{7, 12}
        << "未配置 2組　重複 1組・7組　学級数を超える番号 7組・12組";
    // 0, marks and user texts are not class numbers, and classes 1 and 2 are covered, so the
    // column has nothing to report.
    QTest::newRow("0 and marks are not beyond") << "理" << QStringList{"0", "☆", "×", "仲", "補", "1", "2"} << 2
                                                << 2 << QList<int>{} << "";
    QTest::newRow("column without subject is not checked") << "" << QStringList{"1", "9"} << 2 << 2 << QList<int>{}
                                                           << "";
}

void CoverageTest::numbersBeyondTheClassCount()
{
    QFETCH(QString, subject);
    QFETCH(QStringList, cells);
    QFETCH(int, classesWhenFilled);
    QFETCH(int, classCount);
    QFETCH(QList<int>, beyond);
    QFETCH(QString, summary);

    test::YearData m;
    // One count per grade; only grade 1 is filled here.
    m.ClassCounts = {classesWhenFilled, 0, 0};
    m.PageNames = QStringList{"中間"};
    // A single period header makes column 1 a real period column.
    m.PageCells[0][kPeriodRow] = makeRow0({"１"});
    fillColumn(m.PageCells[0], 1, subject, cells);
    const auto doc = m.document();
    auto counts = doc->classCounts();
    // counts[0] is grade 1, which classCount(1) reads back. Setting it after the page is filled
    // models lowering the count under existing entries.
    counts[0] = classCount;
    doc->setClasses(counts, doc->classTable());

    const ColumnCoverage coverage = CheckColumnCoverage(ColumnOf(doc->page(1, 0).cells, 1), doc->classCount(1));
    QCOMPARE(coverage.beyond, beyond);
    const auto problems = ListCoverageProblems(*doc, 1);
    // A column is listed only when it has something to report, so an empty summary means no entry
    // at all.
    QCOMPARE(problems.size(), size_t(summary.isEmpty() ? 0 : 1));
    if (!problems.empty())
        QCOMPARE(CoverageSummary(problems[0].coverage), summary);
}

void CoverageTest::listsProblemsOfEveryPage()
{
    test::YearData m;
    m.CurrentGrade = 2;
    // Grade 2, the current grade, has two classes.
    m.ClassCounts = {5, 2, 4};
    m.PageNames = QStringList{"前期中間", "前期期末"};
    // Every page slot gets the same header and dates, including slots beyond the named pages, so
    // only the page count decides what is listed.
    for (int p = 0; p < kMaxPages; ++p) {
        // Columns 1 and 2 are day 1, and columns 3 and 4 are day 2, whose date is the second
        // extra.
        m.PageCells[p][kPeriodRow] = makeRow0({"１", "２", "１", "２"});
        m.PageExtras[p] = {"5/20(火)", "5/21(水)", ""};
    }
    // Page 0: column 1 complete, column 2 gap, column 3 without subject,
    // column 4 double.
    fillColumn(m.PageCells[0], 1, "国", {"1", "2"});
    fillColumn(m.PageCells[0], 2, "数", {"2"});
    fillColumn(m.PageCells[0], 3, "", {"1"});
    // Classes 1 and 2 are both covered, but 2 is doubled: a problem without a gap.
    fillColumn(m.PageCells[0], 4, "理", {"1", "2", "2"});
    // Page 1: a gap.
    fillColumn(m.PageCells[1], 1, "英", {"2", ""});
    // Page 2 is beyond the page count: never listed.
    fillColumn(m.PageCells[2], 1, "音", {});
    const auto doc = m.document();
    // Another grade's gaps are not this grade's: grade 3 has four classes.
    Page third = doc->newPage(3);
    third.cells[kPeriodRow] = makeRow0({"１"});
    fillColumn(third.cells, 1, "社", {"1"});
    doc->setPages(3, {third});
    const auto ofThird = ListCoverageProblems(*doc, 3);
    QCOMPARE(ofThird.size(), size_t(1));
    QCOMPARE(ofThird[0].coverage.uncovered, (QList<int>{2, 3, 4}));
    const auto problems = ListCoverageProblems(*doc, 2);
    // The complete column and the column without a subject are skipped; the rest come out ordered
    // by page and then column.
    QCOMPARE(problems.size(), size_t(3));
    QCOMPARE(problems[0].page, 0);
    QCOMPARE(problems[0].column, 2);
    // Column 2 is the second period of day 1.
    QCOMPARE(problems[0].place, (PeriodPlace{1, 2}));
    QCOMPARE(problems[0].date, QString("5/20(火)"));
    QCOMPARE(problems[0].subject, QString("数"));
    QCOMPARE(problems[0].coverage.uncovered, QList<int>{1});
    QCOMPARE(problems[1].page, 0);
    QCOMPARE(problems[1].column, 4);
    QCOMPARE(problems[1].date, QString("5/21(水)"));
    // Column 4 is listed only for its double; its uncovered list is empty.
    QCOMPARE(problems[1].coverage.uncovered, QList<int>{});
    QCOMPARE(problems[1].coverage.doubled, QList<int>{2});
    QCOMPARE(problems[2].page, 1);
    QCOMPARE(problems[2].column, 1);
    QCOMPARE(problems[2].coverage.uncovered, QList<int>{1});
}

void CoverageTest::findsTheClassesHeldInOtherGrades_data()
{
    QTest::addColumn<QStringList>("otherPages"); // grade 2, "dates;line;line..." ('_' for a space)
    QTest::addColumn<QString>("own");            // 山田's cell in grade 1, column 1
    QTest::addColumn<QStringList>("expected");

    const QString sameDays = QStringLiteral("6/10(水)_6/11(木)");
    // On the drawn page 鈴木 is the first teacher row and 山田 the next, so 山田's class 2 sits in row
    // 3, column 1 of grade 2's page 0.
    QTest::newRow("same date and period") << QStringList{sameDays + QStringLiteral(";鈴木|1...;山田|2...")}
                                          << QStringLiteral("1") << QStringList{"2:0:3:1=2"};
    // 6/10 is the other page's second day, whose first period is column 3, where 山田 holds class 3.
    QTest::newRow("the date on the other page's second day")
        << QStringList{QStringLiteral("6/9(火)_6/10(水);山田|..3.")} << QStringLiteral("1") << QStringList{"2:0:2:3=3"};
    // The second page has only one date, so 6/10 is its day 1; 山田 is its second teacher line,
    // giving row 3, column 1, class 3. Both pages' duties are returned in page order.
    QTest::newRow("two pages of the other grade on that day")
        << QStringList{sameDays + QStringLiteral(";山田|1..."), QStringLiteral("6/10(水);鈴木|....;山田|3...")}
        << QStringLiteral("1") << QStringList{"2:0:2:1=1", "2:1:3:1=3"};
    // 山田's class is in period 2, not period 1.
    QTest::newRow("another period of the day") << QStringList{sameDays + QStringLiteral(";山田|.1..")}
                                               << QStringLiteral("1") << QStringList{};
    QTest::newRow("the same period number on another date")
        << QStringList{QStringLiteral("6/17(水);山田|1...")} << QStringLiteral("1") << QStringList{};
    QTest::newRow("a mark there is no class") << QStringList{sameDays + QStringLiteral(";山田|×...")}
                                              << QStringLiteral("1") << QStringList{};
    QTest::newRow("another teacher there") << QStringList{sameDays + QStringLiteral(";田中|1...")}
                                           << QStringLiteral("1") << QStringList{};
    // A page without dates matches no day, so period numbers alone never clash.
    QTest::newRow("the other page has no dates") << QStringList{QStringLiteral(";山田|1...")} << QStringLiteral("1")
                                                 << QStringList{};
    // The clash needs a class in the teacher's own cell too, so a mark or an empty cell clashes
    // with nothing.
    QTest::newRow("a mark of the teacher's own clashes with nothing")
        << QStringList{sameDays + QStringLiteral(";山田|1...")} << QStringLiteral("×") << QStringList{};
    QTest::newRow("an empty cell of the teacher's own") << QStringList{sameDays + QStringLiteral(";山田|1...")}
                                                        << QString() << QStringList{};
}

void CoverageTest::findsTheClassesHeldInOtherGrades()
{
    QFETCH(QStringList, otherPages);
    QFETCH(QString, own);
    QFETCH(QStringList, expected);
    auto doc = clashDocument(otherPages);
    // Overwrites 山田's own first-period cell in grade 1 with the case's value before the query.
    doc->setCell(1, 0, kFirstTeacherRow, kFirstPeriodCol, own);
    QCOMPARE(dutyTexts(ClashingDutiesOf(*doc, 1, 0, kFirstTeacherRow, kFirstPeriodCol)), expected);
    // The same answer as the page's flags, which the grid's tint reads.
    QCOMPARE(ClashFlagsOf(*doc, 1, 0)[kFirstTeacherRow][kFirstPeriodCol], !expected.isEmpty());
}

void CoverageTest::flagsClassesOfPatrollingTeachers()
{
    // One day of three periods; the third column's subject is set separately below.
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({3, 3, 3}, ClassTable{});
    // 山田 teaches 数 and 鈴木 家; 佐藤 has no subjects.
    Page page = test::drawnPage(QStringLiteral("6/10(水)"), QStringLiteral("１２３"), QStringLiteral("国数."),
                                {QStringLiteral("山田|12."), QStringLiteral("佐藤|31."), QStringLiteral("鈴木|2.3"),
                                 QStringLiteral("山田|.×.")});
    // A subject with a slash: 鈴木 matches through 家, one part of it.
    page.cells[kSubjectRow][3] = QStringLiteral("技/家");
    doc->setPages(1, {page});
    // With no teacher subjects set, every flag stays false.
    QCOMPARE(PatrolFlagsOf(*doc, 1, 0), DutyFlags{}); // nobody's subjects known yet

    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    subjects.setSubjects(QStringLiteral("鈴木"), {QStringLiteral("家")});
    doc->setTeacherSubjects(subjects);
    const DutyFlags flags = PatrolFlagsOf(*doc, 1, 0);
    QStringList flagged;
    for (int r = kFirstTeacherRow; r < kRows; ++r)
        for (int c = kFirstPeriodCol; c < kCols; ++c) {
            // The whole-page flags must agree cell by cell with the single-cell query.
            QCOMPARE(flags[r][c], IsPatrolConflict(*doc, 1, 0, r, c));
            if (flags[r][c])
                flagged << QStringLiteral("%1:%2").arg(r).arg(c);
        }
    // 山田's class in 数 and 鈴木's in 技/家; not 山田's mark in 数, nor
    // 佐藤's class there.
    QCOMPARE(flagged, (QStringList{"2:2", "4:3"}));
    // Only the subjects of the teacher's that appear in the column's subject are returned; 鈴木 has
    // none in 数.
    QCOMPARE(PatrolSubjectsOf(*doc, QStringLiteral("鈴木"), QStringLiteral("技/家")), QStringList{"家"});
    QCOMPARE(PatrolSubjectsOf(*doc, QStringLiteral("鈴木"), QStringLiteral("数")), QStringList{});
}

void CoverageTest::warnsOfAPeriodNobodyPatrols()
{
    // 山田 teaches 数 and is away on 6/10 (× in each period); 鈴木 teaches 国
    // and holds a class in it, which is the patrol warning, not an absence.
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({3, 3, 3}, ClassTable{});
    doc->setPages(1, {test::drawnPage(QStringLiteral("6/10(水)"), QStringLiteral("１２"), QStringLiteral("国数"),
                                      {QStringLiteral("山田|××"), QStringLiteral("鈴木|1.")})});
    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    subjects.setSubjects(QStringLiteral("鈴木"), {QStringLiteral("国")});
    doc->setTeacherSubjects(subjects);
    // Each entry reads column, day, period, subject and the conflict text.
    QStringList said;
    for (const DutyConflict &c : ListDutyConflicts(*doc, 1))
        said << QStringLiteral("%1 %2日目%3 %4: %5")
                    .arg(c.column).arg(c.place.day).arg(c.place.period).arg(c.subject, DutyConflictText(*doc, c));
    // Column 1: 鈴木 teaches 国 and holds class 1 there, a patrol warning. Column 2: 数's only
    // teacher, 山田, is marked ×, so nobody is left to patrol.
    QCOMPARE(said, (QStringList{
                       QStringLiteral("1 1日目1 国: 巡回の時限に監督: 鈴木 1組（担当教科 国）"),
                       QStringLiteral("2 1日目2 数: 巡回できる先生がいません（数: 山田 不在）"),
                   }));
}

void CoverageTest::listsConflictsOfAGrade()
{
    // 山田 holds class 1 of grade 1 and class 3 of grade 2 at 6/10's first
    // period, and teaches 数: his grade-1 class in 数 is a patrol warning.
    auto doc = clashDocument({QStringLiteral("6/10(水)_6/11(木);鈴木|.1..;山田|3...")});
    // Puts 山田 on class 2 in grade 1's second column, whose subject is 数, his own subject.
    doc->setCell(1, 0, kFirstTeacherRow, kFirstPeriodCol + 1, QStringLiteral("2"));
    TeacherSubjects subjects;
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    doc->setTeacherSubjects(subjects);

    const auto first = ListDutyConflicts(*doc, 1);
    // The clash at column 1 comes before the patrol warning at column 2.
    QCOMPARE(first.size(), size_t(2));
    QCOMPARE(first[0].kind, DutyConflict::OtherGrade);
    QCOMPARE(first[0].page, 0);
    QCOMPARE(first[0].column, 1);
    QCOMPARE(first[0].row, kFirstTeacherRow);
    QCOMPARE(first[0].place, (PeriodPlace{1, 1}));
    QCOMPARE(first[0].date, QStringLiteral("6/10(水)"));
    QCOMPARE(first[0].subject, QStringLiteral("国"));
    QCOMPARE(DutyConflictText(*doc, first[0]), QStringLiteral("他学年と重複: 山田 1組（2年 二-A でも 3組）"));
    QCOMPARE(first[1].kind, DutyConflict::Patrol);
    QCOMPARE(first[1].column, 2);
    QCOMPARE(first[1].subject, QStringLiteral("数"));
    QCOMPARE(DutyConflictText(*doc, first[1]), QStringLiteral("巡回の時限に監督: 山田 2組（担当教科 数）"));

    // Grade 2 sees the same clash from its side.
    const auto second = ListDutyConflicts(*doc, 2);
    QCOMPARE(second.size(), size_t(1));
    // Seen from grade 2, 山田 is the second teacher line, so the clash is at the next row.
    QCOMPARE(second[0].row, kFirstTeacherRow + 1);
    QCOMPARE(DutyConflictText(*doc, second[0]), QStringLiteral("他学年と重複: 山田 3組（1年 中間 でも 1組）"));

    // Another date for grade 2's test ends the clash; the warning stays.
    doc->setExamDays(2, 0, doc->page(2, 0).cells[kPeriodRow], {QStringLiteral("6/12(金)"), QString(), QString()});
    QVERIFY(ListDutyConflicts(*doc, 2).empty());
    const auto after = ListDutyConflicts(*doc, 1);
    QCOMPARE(after.size(), size_t(1));
    QCOMPARE(after[0].kind, DutyConflict::Patrol);
}

// Runs the tests without a GUI application; the moc include is needed because Q_OBJECT is declared
// in this .cpp file.
QTEST_GUILESS_MAIN(CoverageTest)
#include "CoverageTest.moc"
