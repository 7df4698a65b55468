/*
 * Tests the automatic filling of free teacher cells with class numbers on one page of a grade.
 * Each case draws its pages as text with pageOf, asks PlanFill for a plan, checks that planning
 * leaves the page as it was, then writes the plan with ApplyFill and reads the teacher rows back
 * with linesOf. Columns that could not be fully covered come back as gaps, written as text by
 * gapsText, and hasDoubleBooking checks every filled page. The cases cover which cells count as
 * taken, the order in which teachers are chosen, the column range, names repeated over rows, the
 * before and after counts, a timed fill of a whole grade that must come out even, and
 * PeriodCaption.
 */
#include "store/planning/AutoFill.h"

#include "store/rules/Coverage.h"
#include "store/rules/DutyCounts.h"
#include "store/rules/PageRules.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace vigilo;

namespace {

using Pages = std::vector<Page>;

// Only '.' means an empty cell, so a drawing can never hold a literal '.' as cell text.
QString cellOf(QChar ch)
{
    return ch == QLatin1Char('.') ? QString() : QString(ch);
}

// A page drawn one character per period column: `periods` for row 0 ("１２１":
// two days), `subjects` for row 1, and one "name|cells" line per teacher row,
// '.' standing for an empty cell.
PageGrid pageOf(const QString &periods, const QString &subjects, const QStringList &lines)
{
    // Value-initialised, so every cell the drawing does not reach stays an empty string.
    PageGrid page{};
    for (int i = 0; i < periods.size(); ++i)
        page[kPeriodRow][kFirstPeriodCol + i] = cellOf(periods[i]);
    for (int i = 0; i < subjects.size(); ++i)
        page[kSubjectRow][kFirstPeriodCol + i] = cellOf(subjects[i]);
    for (int i = 0; i < lines.size(); ++i) {
        // Every line must contain a '|', or parts[1] does not exist; "|." draws a row with an
        // empty name.
        const QStringList parts = lines[i].split(QLatin1Char('|'));
        page[kFirstTeacherRow + i][kNameCol] = parts[0];
        for (int c = 0; c < parts[1].size(); ++c)
            page[kFirstTeacherRow + i][kFirstPeriodCol + c] = cellOf(parts[1][c]);
    }
    return page;
}

// The teacher rows as the lines they were drawn with.
QStringList linesOf(const PageGrid &page, int teachers, int periods)
{
    // The inverse of pageOf for the teacher rows: empty cells come back as '.', so a drawn page
    // read back unchanged gives its own lines. Only the first `teachers` rows and `periods`
    // columns are read.
    QStringList out;
    for (int i = 0; i < teachers; ++i) {
        QString cells;
        for (int c = 0; c < periods; ++c) {
            const QString &text = page[kFirstTeacherRow + i][kFirstPeriodCol + c];
            cells += text.isEmpty() ? QStringLiteral(".") : text;
        }
        out << page[kFirstTeacherRow + i][kNameCol] + QLatin1Char('|') + cells;
    }
    return out;
}

// "2:1,3;4:2" -> the gaps of columns 2 and 4.
QString gapsText(const std::vector<FillGap> &gaps)
{
    // Each gap becomes "col:classes", with the classes joined by ',' and the gaps by ';'; no gaps
    // gives the empty string, which is what a fully covered case expects.
    QStringList parts;
    for (const FillGap &g : gaps) {
        QStringList classes;
        for (int cls : g.classes)
            classes << QString::number(cls);
        parts << QStringLiteral("%1:%2").arg(g.col).arg(classes.join(QLatin1Char(',')));
    }
    return parts.join(QLatin1Char(';'));
}

// Whether any period column holds a class twice, or a teacher name stands
// in two rows that both hold something in one column.
bool hasDoubleBooking(const PageGrid &page)
{
    // DuplicateFlags is given the whole column. The nested loop then visits each pair of teacher
    // rows once (s > r), and rows without a name never pair.
    for (int c = kFirstPeriodCol; c < kCols; ++c) {
        const auto flags = DuplicateFlags(ColumnOf(page, c));
        if (std::any_of(flags.begin(), flags.end(), [](bool f) { return f; }))
            return true;
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            for (int s = r + 1; s < kRows; ++s)
                if (!page[r][kNameCol].isEmpty() && page[r][kNameCol] == page[s][kNameCol]
                    && !page[r][c].isEmpty() && !page[s][c].isEmpty())
                    return true;
    }
    return false;
}

} // namespace

class AutoFillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs fillsSmallPages once for each row added here, handing the row's values over
    // through QFETCH.
    void fillsSmallPages_data();
    void fillsSmallPages();
    void countsBeforeAndAfter();
    void fillsARealisticGradeFairly();
    void namesThePeriod_data();
    void namesThePeriod();
};

void AutoFillTest::fillsSmallPages_data()
{
    QTest::addColumn<int>("classCount");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QString>("subjects");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("otherPage"); // the grade's other page, same teachers
    QTest::addColumn<QPoint>("columns");        // first, last
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("gaps");

    // Columns 1 through 14, x being the first column and y the last, as passed to FillColumns.
    const QPoint all(1, 14);
    // Three classes in one column: A's mark, B's text and E's ☆ all make those teachers
    // unavailable, so C, D and F take classes 1, 2 and 3 in row order.
    QTest::newRow("marks and texts mean not available")
        << 3 << "１" << "国" << QStringList{"A|×", "B|補", "C|.", "D|.", "E|☆", "F|."} << QStringList{} << all
        << QStringList{"A|×", "B|補", "C|1", "D|2", "E|☆", "F|3"} << "";
    // In column 2 every teacher holds something (×, 仲, ☆), so classes 1 and 2 stay open and come
    // back as the gap "2:1,2"; column 1 fills normally.
    QTest::newRow("a column with no available teacher")
        << 2 << "１２" << "国数" << QStringList{"A|.×", "B|.仲", "C|.☆"} << QStringList{} << all
        << QStringList{"A|1×", "B|2仲", "C|.☆"} << "2:1,2";
    // A already has a duty on the other page, so B, with none in the grade, takes class 1 ahead of
    // A's earlier row.
    QTest::newRow("fewest duties in the grade first")
        << 1 << "１" << "国" << QStringList{"A|.", "B|.", "C|."} << QStringList{"A|1", "B|.", "C|."} << all
        << QStringList{"A|.", "B|1", "C|."} << "";
    // Column 1 is already covered. In column 2 the three are level on grade duties, but only B has
    // none on this page, so B takes class 1; class 2 goes to A ahead of C.
    QTest::newRow("then fewest on this page")
        // A, B and C have one duty each in the grade; B's is on the other page.
        << 2 << "１２" << "国数" << QStringList{"A|1.", "B|..", "C|2."} << QStringList{"A|..", "B|1.", "C|.."} << all
        << QStringList{"A|12", "B|.1", "C|2."} << "";
    // Column 3 goes to A, who has no duty yet. At column 4 all three have one; C's, in column 1,
    // is the oldest of the day, so C takes it.
    QTest::newRow("then least recently in the day")
        // A, B and C have one duty each by column 4; C's is the oldest of the day.
        << 1 << "１２３４" << "国数英理" << QStringList{"A|....", "B|.1..", "C|1..."} << QStringList{} << all
        << QStringList{"A|..1.", "B|.1..", "C|1..1"} << "";
    // Column 4 opens a new day ("１" again), so recency no longer separates the three; with equal
    // counts A, first in row order, takes it.
    QTest::newRow("a new day starts afresh: row order")
        << 1 << "１２３１" << "国数英理" << QStringList{"A|....", "B|.1..", "C|1..."} << QStringList{} << all
        << QStringList{"A|..11", "B|.1..", "C|1..."} << "";
    // Day one: A and B take column 1, then C and D column 2, since A and B now have more. Day two
    // repeats the same pattern, leaving two duties each.
    QTest::newRow("a fair spread over two days")
        << 2 << "１２１２" << "国数英理" << QStringList{"A|....", "B|....", "C|....", "D|...."} << QStringList{} << all
        << QStringList{"A|1.1.", "B|2.2.", "C|.1.1", "D|.2.2"} << "";
    // Column 2 has no subject and stays empty. In column 1, A's class 2 stays, B takes 1, and
    // class 3 goes to D rather than C because C's existing duty in column 3 already counts. Column
    // 3 keeps C's 3, and A and B fill 1 and 2.
    QTest::newRow("covered classes stay, a column without subject is left")
        << 3 << "１２３" << "国.数" << QStringList{"A|2..", "B|...", "C|..3", "D|..."} << QStringList{} << all
        << QStringList{"A|2.1", "B|1.2", "C|..3", "D|3.."} << "";
    // With the range limited to column 2, columns 1 and 3 stay empty although they have subjects.
    QTest::newRow("only the chosen columns")
        << 1 << "１２３" << "国数英" << QStringList{"A|...", "B|..."} << QStringList{} << QPoint(2, 2)
        << QStringList{"A|.1.", "B|..."} << "";
    // A's × in its first row makes A unavailable in that column, so the second A row is not filled
    // either; B takes class 1, the row without a name gets nothing, and class 2 is the gap "1:2".
    QTest::newRow("a name in two rows is one teacher")
        << 2 << "１" << "国" << QStringList{"A|×", "A|.", "B|.", "|."} << QStringList{} << all
        << QStringList{"A|×", "A|.", "B|1", "|."} << "1:2";
}

void AutoFillTest::fillsSmallPages()
{
    QFETCH(int, classCount);
    QFETCH(QString, periods);
    QFETCH(QString, subjects);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, otherPage);
    QFETCH(QPoint, columns);
    QFETCH(QStringList, expected);
    QFETCH(QString, gaps);

    // The page under test is index 1, with otherPage drawn at index 0 as the grade's other page.
    // Without an other page, the vector shrinks to the one page at index 0.
    Pages pages(2);
    pages[0].cells = pageOf(periods, subjects, otherPage);
    pages[1].cells = pageOf(periods, subjects, lines);
    const int page = otherPage.isEmpty() ? 0 : 1;
    if (page == 0) {
        pages[0] = pages[1];
        pages.resize(1);
    }
    // Kept so the placement check below can confirm that each placement went into a cell that was
    // empty before the fill.
    const PageGrid before = pages[page].cells;

    const FillPlan plan = PlanFill(pages, page, classCount, FillColumns{columns.x(), columns.y()});
    QCOMPARE(pages[page].cells, before); // planning changes nothing
    ApplyFill(pages[page].cells, plan);

    QCOMPARE(linesOf(pages[page].cells, lines.size(), periods.size()), expected);
    QCOMPARE(gapsText(plan.gaps), gaps);
    QVERIFY(!hasDoubleBooking(pages[page].cells));
    // Placements may only go into empty cells; marks, texts and classes already present are never
    // overwritten.
    for (const FillPlacement &p : plan.placements)
        QVERIFY2(before[p.row][p.col].isEmpty(), qPrintable(QStringLiteral("(%1,%2)").arg(p.col).arg(p.row)));
}

void AutoFillTest::countsBeforeAndAfter()
{
    Pages pages(2);
    pages[0].cells = pageOf("１", "国", {"A|1", "B|.", "C|."});
    pages[1].cells = pageOf("１２", "国数", {"A|..", "B|×.", "B|..", "C|.×"});
    // Two classes, filling page 1 with a default-constructed FillColumns; page 0 supplies A's one
    // earlier duty.
    const FillPlan plan = PlanFill(pages, 1, 2, {});
    // B's two rows make one entry, so there are three names, not four, listed in row order.
    QCOMPARE(int(plan.counts.size()), 3);
    QCOMPARE(plan.counts[0].name, QStringLiteral("A"));
    QCOMPARE(plan.counts[1].name, QStringLiteral("B"));
    QCOMPARE(plan.counts[2].name, QStringLiteral("C"));
    // Column 1: B is out, C (0) then A (1). Column 2: B (0) into its first
    // row, then A, C being out.
    QCOMPARE((std::vector<int>{plan.counts[0].before, plan.counts[1].before, plan.counts[2].before}),
             (std::vector<int>{1, 0, 0}));
    // Each after count is the before count plus the placements: A 1 + 2, B 0 + 1, C 0 + 1.
    QCOMPARE((std::vector<int>{plan.counts[0].after, plan.counts[1].after, plan.counts[2].after}),
             (std::vector<int>{3, 1, 1}));
    ApplyFill(pages[1].cells, plan);
    QCOMPARE(linesOf(pages[1].cells, 4, 2), (QStringList{"A|22", "B|×1", "B|..", "C|1×"}));
}

// Thirty teachers, five classes and twelve pages of three days: every
// teacher has a few periods marked, and the pages are filled one after the
// other as a teacher would.
void AutoFillTest::fillsARealisticGradeFairly()
{
    constexpr int classCount = 5;
    constexpr int teachers = kTeachersPerGrade;
    constexpr int pageCount = kMaxPages;
    // Eleven period columns, making three days of 4, 3 and 4 periods.
    const QString periods = QStringLiteral("１２３４１２３１２３４");
    const QString subjects = QStringLiteral("国数英理社音美保技家英");
    Pages pages(pageCount);
    quint32 seed = 12345;
    // A fixed-seed linear congruential generator yields 15-bit values, so every run marks the same
    // cells and the timing and evenness figures can be repeated.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
    for (int p = 0; p < pageCount; ++p) {
        QStringList lines;
        for (int t = 0; t < teachers; ++t) {
            // About 15 cells in 100 get a ×, leaving each teacher a few periods unavailable.
            QString cells;
            for (int c = 0; c < periods.size(); ++c)
                cells += next() % 100 < 15 ? QStringLiteral("×") : QStringLiteral(".");
            lines << QStringLiteral("先生%1|%2").arg(t + 1).arg(cells);
        }
        pages[p].cells = pageOf(periods, subjects, lines);
    }
    // A copy of the pages as drawn, taken before any fill, so that each page can later be checked
    // against its original cells.
    const Pages before = pages;

    qint64 slowest = 0;
    qint64 total = 0;
    // Pages are filled in index order, and each PlanFill call is given every page, including those
    // already filled.
    for (int p = 0; p < pageCount; ++p) {
        QElapsedTimer timer;
        timer.start();
        const FillPlan plan = PlanFill(pages, p, classCount, {});
        ApplyFill(pages[p].cells, plan);
        // The time covers both planning and applying one page.
        const qint64 ns = timer.nsecsElapsed();
        slowest = std::max(slowest, ns);
        total += ns;
        // With thirty teachers and five classes, every page must be fully covered, with no gaps.
        QVERIFY2(plan.gaps.empty(), qPrintable(QStringLiteral("page %1").arg(p)));
        QVERIFY(!hasDoubleBooking(pages[p].cells));
        // The loop starts at column 0, so names as well as marks must survive the fill unchanged.
        for (int r = kFirstTeacherRow; r < kRows; ++r)
            for (int c = 0; c < kCols; ++c)
                if (!before[p].cells[r][c].isEmpty())
                    QCOMPARE(pages[p].cells[r][c], before[p].cells[r][c]);
    }
    // Nanoseconds divided by 1e6 give milliseconds for the log line.
    qInfo("page fill: slowest %.3f ms, mean %.3f ms", slowest / 1e6, total / 1e6 / pageCount);
    // The aim is well under 50 ms a page; the bound leaves room for a
    // sanitizer build on a busy machine.
    QVERIFY2(slowest < 500'000'000, qPrintable(QString::number(slowest / 1e6)));

    const auto duties = CountGradeDuties(pages, classCount);
    QCOMPARE(int(duties.size()), teachers);
    std::vector<int> totals;
    for (const TeacherDuties &d : duties)
        totals.push_back(d.gradeTotal);
    const auto [low, high] = std::minmax_element(totals.begin(), totals.end());
    // The totals must add up to every class in every column of every page; with twelve pages that
    // is 12 × 11 × 5 = 660.
    QCOMPARE(std::accumulate(totals.begin(), totals.end(), 0), int(pageCount * periods.size() * classCount));
    // 660 duties over thirty teachers is 22 each, so a spread of at most one means every teacher
    // has 21, 22 or 23 duties.
    QVERIFY2(*high - *low <= 1, qPrintable(QStringLiteral("%1..%2").arg(*low).arg(*high)));
}

void AutoFillTest::namesThePeriod_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("caption");
    // Column 4 of "１２１２" is the second period of the second day, and its subject is 理.
    QTest::newRow("second day") << "１２１２" << 4 << "2日目 2時限 理";
    // Column 1 has no period number and comes before any day starts, so the caption falls back to
    // the column number and keeps the subject.
    QTest::newRow("before any day") << ".１２" << 1 << "1列目 国";
}

void AutoFillTest::namesThePeriod()
{
    QFETCH(QString, periods);
    QFETCH(int, col);
    QFETCH(QString, caption);
    // The page is drawn with periods and subjects only; no teacher rows are needed for a caption.
    QCOMPARE(PeriodCaption(pageOf(periods, QStringLiteral("国数英理"), {}), col), caption);
}

QTEST_GUILESS_MAIN(AutoFillTest)
#include "AutoFillTest.moc"
