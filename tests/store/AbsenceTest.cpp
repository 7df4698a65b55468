/*
 * Tests the absence planner on small school-year documents. PlanAbsence lists the absent teacher's
 * duties in a column range and, for each duty, the teachers free at that time with their duty
 * counts and a proposal. ChoiceCount, AbsenceWrites and AbsenceNoticeOf all take that plan, so
 * each of their tests builds the plan first. documentOf and drawnPage build pages from drawn lines
 * of the form name|cells, and proposalsOf folds a plan into one string so that a data row can
 * state the expected choices. ExamDayColumns and ExamDayCount read only a page's cells and map day
 * numbers to columns.
 */
#include "store/planning/Absence.h"

#include "DrawnPages.h"

#include <QTest>

#include <memory>

using namespace vigilo;
using namespace vigilo::test;

namespace {

// The absent teacher in every test; the planner matches this name on every row that bears it.
const QString kAbsent = QStringLiteral("田中");

// Grade 1 with four classes; its first page has two dated days of two
// periods each: 国 数 | 英 理. 佐藤 teaches 数. The other grades' pages are
// given as "dates;periods;subjects;line" (one teacher).
std::unique_ptr<SchoolYearDocument> documentOf(const QStringList &lines, const QString &otherGrade = {},
                                               const QStringList &secondPage = {})
{
    // Three grades of four classes each; only grade 1's pages are set, plus grade 2's page when
    // one is given.
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({4, 4, 4}, ClassTable{});
    // Columns 1–4 carry periods １２１２ and subjects 国数英理, so column 1 is day 1 period 1 with 国, and
    // column 4 is day 2 period 2 with 理.
    std::vector<Page> pages{drawnPage(QStringLiteral("6/10(水) 6/11(木)"), QStringLiteral("１２１２"),
                                      QStringLiteral("国数英理"), lines)};
    // A second test page on another date, whose duties count only when the fair count covers the
    // whole grade.
    if (!secondPage.isEmpty())
        pages.push_back(drawnPage(QStringLiteral("7/1(水)"), QStringLiteral("１２"), QStringLiteral("国数"), secondPage));
    doc->setPages(1, pages);
    if (!otherGrade.isEmpty()) {
        const QStringList parts = otherGrade.split(QLatin1Char(';'));
        // Grade 2's single page is built from four ';'-separated parts; parts[3] becomes its only
        // teacher line.
        doc->setPages(2, {drawnPage(parts[0], parts[1], parts[2], {parts[3]})});
    }
    TeacherSubjects subjects;
    // Teaching 数 keeps 佐藤 from covering any 数 column, in this grade or another, even with no class
    // at that time.
    subjects.setSubjects(QStringLiteral("佐藤"), {QStringLiteral("数")});
    doc->setTeacherSubjects(subjects);
    return doc;
}

// "1:2>山田": column 1, class 2, proposed to 山田 ("1:2>" when nobody is free).
QString proposalsOf(const AbsencePlan &plan)
{
    QStringList out;
    // Duties appear in plan order, separated by spaces, so an expected string also fixes their
    // order.
    for (const AbsentDuty &d : plan.duties)
        out << QStringLiteral("%1:%2>%3").arg(d.col).arg(d.cls).arg(d.proposed);
    return out.join(QLatin1Char(' '));
}

AbsenceRequest dayOne()
{
    AbsenceRequest request;
    request.teacher = kAbsent;
    // An inclusive first–last column pair: {1, 2} covers day 1's two periods and leaves day 2 out.
    request.columns = {1, 2};
    return request;
}

} // namespace

class AbsenceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void proposes_data();
    void proposes();
    void listsFreeTeachersWithTheirCounts();
    void countsInTheScopeAsked_data();
    void countsInTheScopeAsked();
    void countsTheChoicesMade();
    void writes_data();
    void writes();
    void tellsTheStaff_data();
    void tellsTheStaff();
    void findsTheColumnsOfAnExamDay_data();
    void findsTheColumnsOfAnExamDay();
};

void AbsenceTest::proposes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("otherGrade");
    QTest::addColumn<QString>("proposals");
    // Fewest duties: 山田 holds two on day 2, 鈴木 one and 高橋 none, so 高橋 covers class 1 in column 1.
    const QString none;
    // Day 2 (columns 3 and 4) holds the duties that make the counts.
    QTest::newRow("fewest duties") << QStringList{"田中|1...", "山田|..12", "鈴木|..3.", "高橋|...."} << none
                                   << "1:1>高橋";
    QTest::newRow("tie goes to the first row") << QStringList{"田中|1...", "鈴木|..1.", "山田|....", "高橋|...."}
                                               << none << "1:1>山田";
    QTest::newRow("a mark is not free") << QStringList{"田中|1...", "山田|×...", "鈴木|..1."} << none << "1:1>鈴木";
    QTest::newRow("a class is not free") << QStringList{"田中|1...", "山田|2...", "鈴木|..1."} << none << "1:1>鈴木";
    // 山田's second row holds × in column 1, so a mark on any row with the name makes that name
    // busy.
    QTest::newRow("a second row of the name") << QStringList{"田中|1...", "山田|....", "鈴木|..1.", "山田|×..."}
                                              << none << "1:1>鈴木";
    // Column 2 is 数, which 佐藤 teaches, so 佐藤 is passed over despite holding no duty.
    QTest::newRow("patrolling the subject") << QStringList{"田中|.2..", "佐藤|....", "鈴木|..1."} << none << "2:2>鈴木";
    // 田中's second row is never a candidate, so 山田 covers despite holding two duties.
    QTest::newRow("the absent teacher's other row")
        << QStringList{"田中|1...", "田中|....", "山田|..12"} << none << "1:1>山田";
    // Both start at zero; 山田 takes column 1 on row order and then counts one, so column 2 goes to
    // 鈴木.
    QTest::newRow("a later duty counts the earlier proposal")
        << QStringList{"田中|12..", "山田|....", "鈴木|...."} << none << "1:1>山田 2:2>鈴木";
    // 鈴木 is marked in both columns, which leaves 山田 for each duty.
    QTest::newRow("one free teacher takes both")
        << QStringList{"田中|12..", "山田|..12", "鈴木|××.."} << none << "1:1>山田 2:2>山田";
    // Column 3 lies outside {1, 2}, so it gives no duty.
    QTest::newRow("only the range") << QStringList{"田中|1.3.", "山田|...."} << none << "1:1>山田";
    // 山田 is marked and 佐藤 teaches class 2 at that time, so the duty gets no proposal.
    QTest::newRow("nobody free") << QStringList{"田中|1...", "山田|×...", "佐藤|2..."} << none << "1:1>";
    // Grade 2's page shares date 6/10 and period 1, when 山田 teaches class 2 there, so 山田 is busy
    // across grades.
    QTest::newRow("class in another grade")
        << QStringList{"田中|1...", "山田|....", "鈴木|..1."} << "6/10(水);１２;社国;山田|2." << "1:1>鈴木";
    QTest::newRow("mark in another grade")
        << QStringList{"田中|1...", "山田|....", "鈴木|..1."} << "6/10(水);１２;社国;山田|休." << "1:1>鈴木";
    QTest::newRow("patrol in another grade")
        << QStringList{"田中|1...", "佐藤|....", "鈴木|..1."} << "6/10(水);１２;数国;佐藤|.." << "1:1>鈴木";
    // 山田 is busy only in grade 2's period 2, so stays free for period 1.
    QTest::newRow("another grade's later period")
        << QStringList{"田中|1...", "山田|....", "鈴木|..1."} << "6/10(水);１２;社国;山田|.2" << "1:1>山田";
    // A different date frees 山田 again: other grades are matched by both date and period.
    QTest::newRow("another grade on another date")
        << QStringList{"田中|1...", "山田|....", "鈴木|..1."} << "6/12(金);１２;社国;山田|2." << "1:1>山田";
}

void AbsenceTest::proposes()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, otherGrade);
    QFETCH(QString, proposals);
    const auto doc = documentOf(lines, otherGrade);
    const AbsencePlan plan = PlanAbsence(*doc, dayOne());
    QCOMPARE(proposalsOf(plan), proposals);
    // A duty has a proposal exactly when someone is free, and the absent teacher is never offered
    // as cover.
    for (const AbsentDuty &d : plan.duties) {
        QCOMPARE(d.free.empty(), d.proposed.isEmpty());
        for (const FreeTeacher &t : d.free)
            QVERIFY2(t.name != kAbsent, qPrintable(proposals));
    }
}

void AbsenceTest::listsFreeTeachersWithTheirCounts()
{
    const auto doc = documentOf({"田中|12.3", "山田|..1.", "佐藤|..2.", "鈴木|....", "高橋|××.."});
    const AbsencePlan plan = PlanAbsence(*doc, dayOne());
    QCOMPARE(plan.teacher, kAbsent);
    // plan.rows holds the absent teacher's rows; 田中 is the first drawn line, so sits on
    // kFirstTeacherRow.
    QCOMPARE(plan.rows, QList<int>{kFirstTeacherRow});
    QCOMPARE(plan.duties.size(), size_t(2));

    // FreeTeacher holds name, row and count: 鈴木 on row 5 has no duty, while 山田 (row 3) and 佐藤 (row
    // 4) have one each in column 3, so 鈴木 leads and 山田 precedes 佐藤.
    const AbsentDuty &first = plan.duties[0];
    QCOMPARE(first.subject, QStringLiteral("国"));
    QCOMPARE(first.date, QStringLiteral("6/10(水)"));
    // Column 1 is day 1, period 1 as the period row numbers it.
    QCOMPARE(first.place, (PeriodPlace{1, 1}));
    QCOMPARE(first.row, kFirstTeacherRow);
    // Fewest first, then row order; 高橋 is marked.
    const std::vector<FreeTeacher> firstFree{{"鈴木", 5, 0}, {"山田", 3, 1}, {"佐藤", 4, 1}};
    QCOMPARE(first.free, firstFree);
    QCOMPARE(first.proposed, QStringLiteral("鈴木"));

    // 佐藤 patrols 数; 鈴木 counts the duty proposed before.
    const AbsentDuty &second = plan.duties[1];
    QCOMPARE(second.place, (PeriodPlace{1, 2}));
    // 鈴木's count rises to 1 from the first proposal, tying 山田, who wins on row 3.
    const std::vector<FreeTeacher> secondFree{{"山田", 3, 1}, {"鈴木", 5, 1}};
    QCOMPARE(second.free, secondFree);
    QCOMPARE(second.proposed, QStringLiteral("山田"));

    // A name not on the page has no duties to give away.
    AbsenceRequest stranger = dayOne();
    stranger.teacher = QStringLiteral("伊藤");
    const AbsencePlan none = PlanAbsence(*doc, stranger);
    QVERIFY(none.duties.empty());
    QVERIFY(none.rows.isEmpty());
}

void AbsenceTest::countsInTheScopeAsked_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QString>("proposals");
    // 山田 has two duties on the second page, 鈴木 one on the first.
    QTest::newRow("this test") << int(FairCountScope::Test) << "1:1>山田";
    QTest::newRow("the grade") << int(FairCountScope::Grade) << "1:1>鈴木";
}

void AbsenceTest::countsInTheScopeAsked()
{
    QFETCH(int, scope);
    QFETCH(QString, proposals);
    // The second page lists 山田 and 鈴木 again, and their duties there add to the grade-wide counts.
    const auto doc = documentOf({"田中|1...", "山田|....", "鈴木|..1."}, {}, {"山田|12", "鈴木|.."});
    AbsenceRequest request = dayOne();
    request.scope = FairCountScope(scope);
    QCOMPARE(proposalsOf(PlanAbsence(*doc, request)), proposals);
    // The default weighs the whole grade.
    QCOMPARE(AbsenceRequest().scope, FairCountScope::Grade);
}

void AbsenceTest::countsTheChoicesMade()
{
    const auto doc = documentOf({"田中|12.3", "山田|..1.", "鈴木|...."});
    // Grade 1, page 0, columns 1 to 4: 田中's classes in columns 1, 2 and 4 give three duties.
    const AbsencePlan plan = PlanAbsence(*doc, AbsenceRequest{1, 0, kAbsent, {1, 4}});
    QCOMPARE(plan.duties.size(), size_t(3));
    const QStringList chosen{"山田", "山田", ""};
    // The name's own duty count plus its choices on earlier duties: 山田 holds column 3, so duty 0
    // gives 1, duty 1 gives 1 + 1 and duty 2 gives 1 + 2; a duty's own choice is not counted.
    QCOMPARE(ChoiceCount(plan, chosen, 0, "山田"), 1);
    QCOMPARE(ChoiceCount(plan, chosen, 1, "山田"), 2);
    QCOMPARE(ChoiceCount(plan, chosen, 2, "山田"), 3);
    QCOMPARE(ChoiceCount(plan, chosen, 2, "鈴木"), 0);
    // A duty left open counts for nobody.
    QCOMPARE(ChoiceCount(plan, {"", "", ""}, 2, ""), 0);
}

void AbsenceTest::writes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QStringList>("after");
    // Chosen names fill the duties in plan order, the absent teacher's cells in range take the
    // mark, and column 4, outside the range, keeps its class.
    QTest::newRow("replacements and the mark")
        << QStringList{"田中|12.3", "山田|....", "鈴木|...."} << QStringList{"山田", "鈴木"} << "欠"
        << QStringList{"田中|欠欠.3", "山田|1...", "鈴木|.2.."};
    QTest::newRow("a duty left open") << QStringList{"田中|12..", "山田|....", "鈴木|...."} << QStringList{"", "鈴木"}
                                      << "欠" << QStringList{"田中|欠欠..", "山田|....", "鈴木|.2.."};
    // The 休 already there stays, and the second 田中 row's empty cells in range take the mark too.
    QTest::newRow("an empty period is marked, a mark kept")
        << QStringList{"田中|休1..", "山田|....", "田中|....", "鈴木|...."} << QStringList{"山田"} << "欠"
        << QStringList{"田中|休欠..", "山田|.1..", "田中|欠欠..", "鈴木|...."};
    // With an empty mark the duties' cells are only cleared; the × on the second row is untouched.
    QTest::newRow("no mark: the classes only emptied")
        << QStringList{"田中|1..3", "山田|....", "田中|.×..", "鈴木|...."} << QStringList{"山田"} << ""
        << QStringList{"田中|...3", "山田|1...", "田中|.×..", "鈴木|...."};
    QTest::newRow("no mark, a duty left open") << QStringList{"田中|12..", "山田|....", "鈴木|...."}
                                               << QStringList{"", "鈴木"} << ""
                                               << QStringList{"田中|....", "山田|....", "鈴木|.2.."};
    // 鈴木 has × in column 2, so that choice writes nothing; a mark may also be longer than one
    // character.
    QTest::newRow("a name not free is skipped")
        << QStringList{"田中|12..", "山田|..1.", "鈴木|.×.."} << QStringList{"山田", "鈴木"} << "出張"
        << QStringList{"田中|出張出張..", "山田|1.1.", "鈴木|.×.."};
}

void AbsenceTest::writes()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, chosen);
    QFETCH(QString, mark);
    QFETCH(QStringList, after);
    const auto doc = documentOf(lines);
    const AbsencePlan plan = PlanAbsence(*doc, dayOne());
    // Writes go to a copy of grade 1's first page in the order returned; drawnLines reads back
    // four columns for each listed line.
    Page page = doc->page(1, 0);
    for (const CellWrite &w : AbsenceWrites(page, plan, chosen, mark))
        page.cells[w.row][w.col] = w.text;
    QCOMPARE(drawnLines(page, int(lines.size()), 4), after);
}

void AbsenceTest::tellsTheStaff_data()
{
    QTest::addColumn<QString>("dates");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("lines");
    const QString dated = QStringLiteral("6/10(水) 6/11(木)");
    // Within one day the range reads as the date, then the first to last period; across two days
    // each end carries its date, and so does each line.
    QTest::newRow("one day") << dated << 1 << 2 << QStringList{"山田", "鈴木"} << "6/10(水)　1〜2時限"
                             << QStringList{"1時限 1組 国 山田", "2時限 2組 数 鈴木"};
    QTest::newRow("one period, left open") << dated << 2 << 2 << QStringList{""} << "6/10(水)　2時限"
                                           << QStringList{"2時限 2組 数 未定"};
    // 高橋 is marked in column 1, so choosing 高橋 prints 未定, as for a duty left open.
    QTest::newRow("a teacher not free") << dated << 1 << 1 << QStringList{"高橋"} << "6/10(水)　1時限"
                                        << QStringList{"1時限 1組 国 未定"};
    QTest::newRow("two days") << dated << 2 << 4 << QStringList{"鈴木", "山田"} << "6/10(水) 2時限 〜 6/11(木) 2時限"
                              << QStringList{"6/10(水) 2時限 2組 数 鈴木", "6/11(木) 2時限 3組 理 山田"};
    // Without dates, days are numbered instead (1日目, 2日目).
    QTest::newRow("days without dates") << "" << 1 << 4 << QStringList{"山田", "鈴木", "鈴木"}
                                        << "1日目 1時限 〜 2日目 2時限"
                                        << QStringList{"1日目 1時限 1組 国 山田", "1日目 2時限 2組 数 鈴木",
                                                       "2日目 2時限 3組 理 鈴木"};
}

void AbsenceTest::tellsTheStaff()
{
    QFETCH(QString, dates);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(QStringList, chosen);
    QFETCH(QString, when);
    QFETCH(QStringList, lines);
    // Grade 2 this time, page 0; the page's name becomes the notice's test.
    auto doc = std::make_unique<SchoolYearDocument>(2026);
    doc->setClasses({4, 4, 4}, ClassTable{});
    Page page = drawnPage(dates, QStringLiteral("１２１２"), QStringLiteral("国数英理"),
                          {"田中|12.3", "山田|....", "鈴木|....", "高橋|×..."});
    page.name = QStringLiteral("期末");
    doc->setPages(2, {page});
    const AbsencePlan plan = PlanAbsence(*doc, AbsenceRequest{2, 0, kAbsent, {first, last}});
    const AbsenceNotice notice = AbsenceNoticeOf(*doc, plan, chosen);
    QCOMPARE(notice.grade, 2);
    QCOMPARE(notice.test, QStringLiteral("期末"));
    QCOMPARE(notice.teacher, kAbsent);
    QCOMPARE(notice.when, when);
    QStringList drawn;
    for (const NoticeLine &l : notice.lines)
        drawn << QStringList{l.when, l.className, l.subject, l.replacement}.join(QLatin1Char(' '));
    QCOMPARE(drawn, lines);
}

void AbsenceTest::findsTheColumnsOfAnExamDay_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("days");
    // Days begin where the period numbering restarts at １: here day 1 is columns 1–3 and day 2 is
    // columns 4–5.
    QTest::newRow("first of two") << "１２３１２" << "国数英理社" << 1 << 1 << 3 << 2;
    QTest::newRow("second of two") << "１２３１２" << "国数英理社" << 2 << 4 << 5 << 2;
    // Column 1 has no period and belongs to no day, so day 1 starts at column 2.
    QTest::newRow("after a column without a day") << ".１２" << "英国数" << 1 << 2 << 3 << 1;
    // A missing day gives first = kCols and last = 0, a range that holds no column.
    QTest::newRow("no such day") << "１２" << "国数" << 2 << kCols << 0 << 1;
    QTest::newRow("no days") << "...." << "国数.." << 1 << kCols << 0 << 0;
}

void AbsenceTest::findsTheColumnsOfAnExamDay()
{
    QFETCH(QString, periods);
    QFETCH(QString, subjects);
    QFETCH(int, day);
    QFETCH(int, first);
    QFETCH(int, last);
    QFETCH(int, days);
    const Page page = drawnPage({}, periods, subjects, {});
    QCOMPARE(ExamDayColumns(page.cells, day), (AbsenceColumns{first, last}));
    QCOMPARE(ExamDayCount(page.cells), days);
}

// Runs the slots without an application object, since these tests paint nothing.
QTEST_APPLESS_MAIN(AbsenceTest)
#include "AbsenceTest.moc"
