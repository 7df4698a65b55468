/*
 * Tests the fair fill planner, which writes class numbers into empty teacher cells of a grade's
 * pages. It covers as many open classes as the rules allow and keeps the duty counts as even as it
 * can. Helpers build a SchoolYearDocument from drawn pages. On small random instances a
 * brute-force search finds the best coverage and the least sum of squared counts, which the
 * planner must equal, and faultOf checks every placement against the same availability rules.
 * Other cases check why a teacher is kept off a period, the scope the counts span, repeatability,
 * column limits, a comparison with the greedy fill, and a timed whole grade.
 */
#include "store/planning/FairFill.h"

#include "GreedyFill.h"
#include "store/rules/Coverage.h"
#include "store/rules/DutyCounts.h"

#include "DrawnPages.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

#include <algorithm>
#include <functional>
#include <random>

using namespace vigilo;
using namespace vigilo::test;

namespace {

// Dates of the page being filled. Grade 2 pages drawn with these dates share its periods, which is
// what makes them a hindrance.
const QString kDates = QStringLiteral("6/10(水) 6/11(木)");

// Builds a 2026 document with the same class count in all three grades, grade 1's pages, and grade
// 2's pages when given. Each "name:subj subj" entry is split at ':' and then at spaces into the
// subjects that teacher teaches.
std::unique_ptr<SchoolYearDocument> documentOf(int classes, std::vector<Page> grade1, std::vector<Page> grade2 = {},
                              const QStringList &subjects = {})
{
    auto owned = std::make_unique<SchoolYearDocument>(2026);
    SchoolYearDocument &doc = *owned;
    doc.setClasses({classes, classes, classes}, ClassTable{});
    doc.setPages(1, std::move(grade1));
    if (!grade2.empty())
        doc.setPages(2, std::move(grade2));
    TeacherSubjects taught;
    for (const QString &entry : subjects) { // "山田:数"
        const QStringList parts = entry.split(QLatin1Char(':'));
        taught.setSubjects(parts[0], parts[1].split(QLatin1Char(' ')));
    }
    doc.setTeacherSubjects(taught);
    return owned;
}

// The sum of squared after-counts, used as the evenness measure. Counts 2 and 4 give 20 while 3
// and 3 give 18, so a lower sum is a fairer spread.
qint64 squaresOf(const std::vector<FairCount> &counts)
{
    qint64 sum = 0;
    for (const FairCount &c : counts)
        sum += qint64(c.after) * c.after;
    return sum;
}

// --- a small instance, solved by trying every placement

struct Instance {
    int teachers = 0;
    int periods = 0;
    int classes = 0;
    // Duty cap per day across both grades; 0 means no cap, which is how bruteForce and faultOf
    // read it.
    int cap = 0;
    std::vector<int> dayOf;                   // period -> day 0/1
    std::vector<std::vector<QString>> cells;  // [teacher][period] on the page filled: "", "×" or a class
    std::vector<std::vector<QString>> other;  // the same teachers in grade 2 on the same dates
    std::vector<int> elsewhere;               // duties on another test of grade 1
    std::vector<QString> subjectOf;           // period -> 国 or 数
    std::vector<std::vector<QString>> otherSubjects;
    std::vector<bool> teachesMath;            // teacher -> teaches 数
};

// One name per teacher index. randomInstance draws at most five teachers, so the index never runs
// past this array.
const QString kNames[] = {QStringLiteral("髙橋"), QStringLiteral("山﨑"), QStringLiteral("佐藤"),
                          QStringLiteral("鈴木"), QStringLiteral("田中")};

// Draws 3–5 teachers, 2–4 periods and 1–3 classes, with a cap of 0–2. A grade 1 cell becomes ×
// with chance 1/10 and a class with 2/10, a grade 2 cell ☆ with 1/12 and a class with 2/12. A
// class is written only if it is still unheld in that period.
Instance randomInstance(std::mt19937 &rng)
{
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    Instance in;
    in.teachers = pick(3, 5);
    in.periods = pick(2, 4);
    in.classes = pick(1, 3);
    in.cap = pick(0, 2);
    const int firstOfDay2 = pick(1, in.periods); // == periods: one day only
    for (int p = 0; p < in.periods; ++p) {
        in.dayOf.push_back(p < firstOfDay2 ? 0 : 1);
        // 数 with one chance in three, otherwise 国.
        in.subjectOf.push_back(pick(0, 2) == 0 ? QStringLiteral("数") : QStringLiteral("国"));
    }
    in.cells.assign(in.teachers, std::vector<QString>(in.periods));
    in.other.assign(in.teachers, std::vector<QString>(in.periods));
    for (int p = 0; p < in.periods; ++p) {
        // Sized classes + 1 so class numbers 1..classes index directly; slot 0 stays unused.
        std::vector<bool> held(in.classes + 1, false);
        std::vector<bool> otherHeld(in.classes + 1, false);
        for (int t = 0; t < in.teachers; ++t) {
            const int roll = pick(0, 9);
            if (roll == 0) {
                in.cells[t][p] = QStringLiteral("×");
            } else if (roll <= 2) {
                const int cls = pick(1, in.classes);
                if (!held[cls]) {
                    held[cls] = true;
                    in.cells[t][p] = QString::number(cls);
                }
            }
            const int otherRoll = pick(0, 11);
            if (otherRoll == 0) {
                in.other[t][p] = QStringLiteral("☆");
            } else if (otherRoll <= 2) {
                const int cls = pick(1, in.classes);
                if (!otherHeld[cls]) {
                    otherHeld[cls] = true;
                    in.other[t][p] = QString::number(cls);
                }
            }
        }
    }
    for (int t = 0; t < in.teachers; ++t) {
        in.elsewhere.push_back(pick(0, 3));
        // About one teacher in four teaches 数, which makes them patrol the 数 periods.
        in.teachesMath.push_back(pick(0, 3) == 0);
    }
    return in;
}

// Numbers each period within its day, restarting at 1 when the day changes, in full-width digits.
// Days 0, 0, 1 give "１２１"; only digits up to 4 occur since periods are at most 4.
QString periodRowOf(const Instance &in)
{
    QString row;
    int n = 0;
    for (int p = 0; p < in.periods; ++p) {
        n = p > 0 && in.dayOf[p] == in.dayOf[p - 1] ? n + 1 : 1;
        row += QString::number(n).replace(QLatin1Char('1'), QStringLiteral("１")).replace(QLatin1Char('2'), QStringLiteral("２"))
                   .replace(QLatin1Char('3'), QStringLiteral("３")).replace(QLatin1Char('4'), QStringLiteral("４"));
    }
    return row;
}

// Grade 1 gets the page to fill plus an earlier one-day test of four periods holding each
// teacher's elsewhere duties. Grade 2 gets one page on the same dates holding the other cells.
std::unique_ptr<SchoolYearDocument> documentOf(const Instance &in)
{
    const QString periods = periodRowOf(in);
    QString subjects;
    for (const QString &s : in.subjectOf)
        subjects += s;
    QStringList filled, other, earlier;
    for (int t = 0; t < in.teachers; ++t) {
        QString a, b, c;
        for (int p = 0; p < in.periods; ++p) {
            // '.' stands for an empty cell in a drawn line.
            a += in.cells[t][p].isEmpty() ? QStringLiteral(".") : in.cells[t][p];
            b += in.other[t][p].isEmpty() ? QStringLiteral(".") : in.other[t][p];
        }
        // The duties of an earlier test: one column each, all of class 1
        // (the same column twice would be a double booking, which counts
        // all the same).
        for (int k = 0; k < 4; ++k)
            c += k < in.elsewhere[t] ? QStringLiteral("1") : QStringLiteral(".");
        filled << kNames[t] + QLatin1Char('|') + a;
        other << kNames[t] + QLatin1Char('|') + b;
        earlier << kNames[t] + QLatin1Char('|') + c;
    }
    // Grade 2 writes other subjects (英) at the same times; a teacher of 数
    // patrols the grade 2 数 periods there too.
    QString otherSubjects;
    for (int p = 0; p < in.periods; ++p)
        otherSubjects += p % 2 ? QStringLiteral("英") : QStringLiteral("数");
    QStringList taught;
    for (int t = 0; t < in.teachers; ++t)
        if (in.teachesMath[t])
            taught << kNames[t] + QStringLiteral(":数");
    return documentOf(in.classes,
                      {drawnPage(kDates, periods, subjects, filled),
                       drawnPage(QStringLiteral("5/20(水)"), QStringLiteral("１２３４"), QStringLiteral("国数英理"), earlier)},
                      {drawnPage(kDates, periods, otherSubjects, other)}, taught);
}

// What the rules make of an instance, read from the instance itself and not
// from the document: who is free when, duties before, load per day.
struct Rules {
    std::vector<int> before;                 // duties in the grade before the fill
    std::vector<std::array<int, 2>> dayLoad; // duties on each day, both grades
    std::vector<std::vector<bool>> free;     // [teacher][period]
    std::vector<int> open;                   // classes without a proctor per period
};

// Derives what the planner should see from the instance alone, so the check does not depend on how
// the document reads its pages.
Rules rulesOf(const Instance &in)
{
    Rules r;
    r.before.assign(in.teachers, 0);
    r.dayLoad.assign(in.teachers, {0, 0});
    r.free.assign(in.teachers, std::vector<bool>(in.periods));
    for (int t = 0; t < in.teachers; ++t) {
        r.before[t] = in.elsewhere[t];
        for (int p = 0; p < in.periods; ++p) {
            // toInt gives 0 for "", × and ☆, so only class numbers count as duties.
            const bool duty = in.cells[t][p].toInt() >= 1;
            r.before[t] += duty;
            // The day load adds grade 2's classes too, since the cap holds across grades.
            r.dayLoad[t][in.dayOf[p]] += duty + (in.other[t][p].toInt() >= 1);
            const bool patrolsHere = in.teachesMath[t] && in.subjectOf[p] == QStringLiteral("数");
            const bool patrolsThere = in.teachesMath[t] && p % 2 == 0; // grade 2's 数
            // A teacher is free only with both grades' cells empty and no 数 patrol in either
            // grade.
            r.free[t][p] = in.cells[t][p].isEmpty() && in.other[t][p].isEmpty() && !patrolsHere && !patrolsThere;
        }
    }
    for (int p = 0; p < in.periods; ++p) {
        std::vector<bool> held(in.classes + 1, false);
        for (int t = 0; t < in.teachers; ++t)
            if (const int v = in.cells[t][p].toInt(); v >= 1)
                held[v] = true;
        // Open classes are the held slots still false, skipping slot 0. With 3 classes and class 2
        // held, 2 are open.
        r.open.push_back(int(std::count(held.begin() + 1, held.end(), false)));
    }
    return r;
}

struct Best {
    // Starts at -1 so the first complete assignment always replaces it.
    int covered = -1;
    qint64 squares = 0;
};

// Every choice of teachers for every period.
Best bruteForce(const Instance &in)
{
    Rules r = rulesOf(in);
    // count aliases r.before, so the squares at the leaves include the duties held before the
    // fill.
    std::vector<int> &count = r.before;
    Best best;
    int covered = 0;
    // Recurses period by period and tries every subset of teachers. It prefers more covered
    // classes first, then a lower sum of squares.
    const std::function<void(int)> search = [&](int p) {
        if (p == in.periods) {
            qint64 squares = 0;
            for (int n : count)
                squares += qint64(n) * n;
            if (covered > best.covered || (covered == best.covered && squares < best.squares))
                best = {covered, squares};
            return;
        }
        for (int mask = 0; mask < (1 << in.teachers); ++mask) {
            // __builtin_popcount counts set bits: mask 0b101 places teachers 0 and 2. No more
            // teachers may be placed than classes are open.
            bool ok = __builtin_popcount(mask) <= r.open[p];
            for (int t = 0; t < in.teachers && ok; ++t)
                if (mask >> t & 1)
                    ok = r.free[t][p] && (in.cap == 0 || r.dayLoad[t][in.dayOf[p]] < in.cap);
            if (!ok)
                continue;
            for (int t = 0; t < in.teachers; ++t)
                if (mask >> t & 1) {
                    ++count[t];
                    ++r.dayLoad[t][in.dayOf[p]];
                }
            covered += __builtin_popcount(mask);
            search(p + 1);
            // Counts and loads are undone after the recursive call, so each sibling mask starts
            // from the same state.
            covered -= __builtin_popcount(mask);
            for (int t = 0; t < in.teachers; ++t)
                if (mask >> t & 1) {
                    --count[t];
                    --r.dayLoad[t][in.dayOf[p]];
                }
        }
    };
    search(0);
    return best;
}

// What a plan did, checked against the rules: only empty cells of teachers
// free then, open classes once each, no teacher twice in a period, within
// the cap, and a reason for every teacher kept off a class left open.
QString faultOf(const Instance &in, const SchoolYearDocument &doc, const FairFillPlan &plan)
{
    Rules r = rulesOf(in);
    std::vector<std::vector<bool>> taken(in.teachers, std::vector<bool>(in.periods));
    for (const FairPlacement &p : plan.placements) {
        // Placements use sheet coordinates; subtracting the first teacher row and period column
        // maps them back to instance indices.
        const int t = p.row - kFirstTeacherRow;
        const int period = p.col - kFirstPeriodCol;
        if (p.page != 0 || t < 0 || t >= in.teachers || period < 0 || period >= in.periods)
            return QStringLiteral("placed outside the page");
        if (!r.free[t][period] || taken[t][period])
            return QStringLiteral("%1 not free in period %2").arg(kNames[t]).arg(period + 1);
        // Marks the cell taken, so a second placement for the same teacher and period is reported.
        taken[t][period] = true;
        // The pre-increment adds this placement to the day load before comparing it with the cap.
        if (in.cap > 0 && ++r.dayLoad[t][in.dayOf[period]] > in.cap)
            return QStringLiteral("%1 above the cap").arg(kNames[t]);
    }
    std::vector<Page> pages = doc.pages(1);
    // Applying the plan to a copy of grade 1's pages lets the coverage check catch a class placed
    // twice in a column. This includes a clash with an entry that was already there.
    ApplyFairFill(pages, plan);
    for (int c = kFirstPeriodCol; c < kFirstPeriodCol + in.periods; ++c) {
        const ColumnCoverage coverage = CheckColumnCoverage(ColumnOf(pages[0].cells, c), in.classes);
        if (!coverage.doubled.isEmpty())
            return QStringLiteral("a class twice in column %1").arg(c);
    }
    // Every teacher listed for an open class must have a reason other than Free; otherwise an
    // available teacher went unused.
    for (const OpenPeriod &open : plan.open)
        for (const TeacherNotFree &t : open.teachers)
            if (t.reason == NotFree::Free)
                return QStringLiteral("%1 free for an open class in column %2").arg(t.name).arg(open.col);
    return QString();
}

} // namespace

class FairFillTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsTeachersOffWhenNotFree_data();
    void keepsTeachersOffWhenNotFree();
    void countsInTheChosenScope_data();
    void countsInTheChosenScope();
    void matchesBruteForce();
    void givesTheSamePlanForTheSameData();
    void fillsOnlyTheColumnsAsked();
    void beatsTheGreedyFillOnARealisticGrade();
    void fillsAFullGrade();
    void namesThePeriod_data();
    void namesThePeriod();
};

void FairFillTest::keepsTeachersOffWhenNotFree_data()
{
    QTest::addColumn<int>("classes");
    QTest::addColumn<QString>("periods");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("otherGrade"); // lines of grade 2 on the same dates
    QTest::addColumn<QStringList>("subjects");   // "name:subject"
    QTest::addColumn<int>("cap");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QString>("open");

    // Two teachers with two empty periods, shared by the cases that differ only in the other grade
    // or in subjects.
    const QStringList two{QStringLiteral("山田|.."), QStringLiteral("佐藤|..")};
    QTest::newRow("a tie goes to the first row")
        << 1 << QStringLiteral("１") << QStringList{QStringLiteral("山田|."), QStringLiteral("佐藤|.")} << QStringList{}
        << QStringList{} << 0 << QStringList{QStringLiteral("山田|1"), QStringLiteral("佐藤|.")} << QString();
    QTest::newRow("a mark keeps a teacher off the period")
        << 1 << QStringLiteral("１２") << QStringList{QStringLiteral("山田|×."), QStringLiteral("佐藤|..")}
        << QStringList{} << QStringList{} << 0 << QStringList{QStringLiteral("山田|×1"), QStringLiteral("佐藤|1.")}
        << QString();
    // 山田 teaches 国, the subject of period 1, so he patrols then and is placed in period 2 instead.
    QTest::newRow("a teacher of the subject patrols")
        << 1 << QStringLiteral("１２") << two << QStringList{} << QStringList{QStringLiteral("山田:国")} << 0
        << QStringList{QStringLiteral("山田|.1"), QStringLiteral("佐藤|1.")} << QString();
    // In grade 2 on the same dates 山田 holds class 2 in period 1, so grade 1 places him in period
    // 2.
    QTest::newRow("a class in another grade at that time")
        << 1 << QStringLiteral("１２") << two << QStringList{QStringLiteral("鈴木|.."), QStringLiteral("山田|2.")}
        << QStringList{} << 0 << QStringList{QStringLiteral("山田|.1"), QStringLiteral("佐藤|1.")} << QString();
    QTest::newRow("a mark in another grade at that time")
        << 1 << QStringLiteral("１２") << two << QStringList{QStringLiteral("山田|×.")} << QStringList{} << 0
        << QStringList{QStringLiteral("山田|.1"), QStringLiteral("佐藤|1.")} << QString();
    QTest::newRow("a patrol in another grade at that time")
        << 1 << QStringLiteral("１２") << two << QStringList{QStringLiteral("山田|..")}
        << QStringList{QStringLiteral("山田:英")} << 0
        << QStringList{QStringLiteral("山田|.1"), QStringLiteral("佐藤|1.")} << QString();
    // Because the tag contains "another date", the grade 2 page moves to 6/17, and 山田's class
    // there no longer blocks him.
    QTest::newRow("the other grade on another date is no hindrance")
        << 1 << QStringLiteral("１２") << two << QStringList{QStringLiteral("山田|1.")} << QStringList{} << 0
        << QStringList{QStringLiteral("山田|1."), QStringLiteral("佐藤|.1")} << QString();
    // With two classes and one period, 山田 takes class 1 and class 2 stays open. The text then
    // gives one reason per remaining teacher: 山田 already proctoring, 佐藤's mark, 田中's patrol and
    // 鈴木's class in grade 2.
    QTest::newRow("nobody else free: every reason told")
        << 2 << QStringLiteral("１")
        << QStringList{QStringLiteral("山田|."), QStringLiteral("佐藤|×"), QStringLiteral("鈴木|."), QStringLiteral("田中|.")}
        << QStringList{QStringLiteral("鈴木|1")} << QStringList{QStringLiteral("田中:国")} << 0
        << QStringList{QStringLiteral("山田|1"), QStringLiteral("佐藤|×"), QStringLiteral("鈴木|."), QStringLiteral("田中|.")}
        << QStringLiteral("1日目 1時限 国: 2組 — 監督中 1人、印あり 1人、巡回 1人、他学年 1人");
    // Periods "１２１" span two days. With a cap of 1, 山田 can take only one period of day 1, so 佐藤
    // takes period 2.
    QTest::newRow("the cap per day shares the load")
        << 1 << QStringLiteral("１２１") << QStringList{QStringLiteral("山田|..."), QStringLiteral("佐藤|×.×")}
        << QStringList{} << QStringList{} << 1
        << QStringList{QStringLiteral("山田|1.1"), QStringLiteral("佐藤|×1×")} << QString();
    // 山田's hand-entered class in period 1 already uses his day-1 cap, and 佐藤 is marked throughout,
    // so period 2 stays open.
    QTest::newRow("the cap counts a hand entry of that day")
        << 1 << QStringLiteral("１２１") << QStringList{QStringLiteral("山田|1.."), QStringLiteral("佐藤|×××")}
        << QStringList{} << QStringList{} << 1
        << QStringList{QStringLiteral("山田|1.1"), QStringLiteral("佐藤|×××")}
        << QStringLiteral("1日目 2時限 数: 1組 — 印あり 1人、1日の上限 1人");
    // 山田's grade 2 class in period 2 fills his cap for the day. Period 1 is refused by the cap and
    // period 2 by the other grade, so nothing is placed.
    QTest::newRow("the cap counts another grade's classes that day")
        << 1 << QStringLiteral("１２") << QStringList{QStringLiteral("山田|..")} << QStringList{QStringLiteral("山田|.1")}
        << QStringList{} << 1 << QStringList{QStringLiteral("山田|..")}
        << QStringLiteral("1日目 1時限 国: 1組 — 1日の上限 1人; 1日目 2時限 数: 1組 — 他学年 1人");
}

void FairFillTest::keepsTeachersOffWhenNotFree()
{
    QFETCH(int, classes);
    QFETCH(QString, periods);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, otherGrade);
    QFETCH(QStringList, subjects);
    QFETCH(int, cap);
    QFETCH(QStringList, filled);
    QFETCH(QString, open);

    // Subjects 国, 数, 英 in order, cut to the number of periods.
    const QString subjectRow = QStringLiteral("国数英").left(periods.size());
    std::vector<Page> other;
    if (!otherGrade.isEmpty()) {
        // The data tag decides the other grade's date, since the table has no date column.
        const bool otherDate = QString::fromUtf8(QTest::currentDataTag()).contains(QStringLiteral("another date"));
        other.push_back(drawnPage(otherDate ? QStringLiteral("6/17(水)") : kDates, periods,
                                  QStringLiteral("英理社").left(periods.size()), otherGrade));
    }
    const auto docOwned = documentOf(classes, {drawnPage(kDates, periods, subjectRow, lines)}, other, subjects);
    const SchoolYearDocument &doc = *docOwned;
    FairFillRequest request = FairFillRequest::forPage(1, 0);
    request.dayCap = cap;
    const FairFillPlan plan = PlanFairFill(doc, request);
    // The plan is applied to a local vector taken from the const document, and only that vector is
    // drawn and compared.
    std::vector<Page> pages = doc.pages(1);
    ApplyFairFill(pages, plan);
    QCOMPARE(drawnLines(pages[0], int(lines.size()), int(periods.size())), filled);
    QStringList texts;
    for (const OpenPeriod &o : plan.open)
        texts << OpenPeriodText(pages[0], o);
    QCOMPARE(texts.join(QStringLiteral("; ")), open);
}

void FairFillTest::countsInTheChosenScope_data()
{
    QTest::addColumn<int>("scope");
    QTest::addColumn<QStringList>("filled");
    QTest::addColumn<QString>("counts"); // name before→after
    // 山田 has two duties on another test of the grade, 佐藤 three in grade 2.
    QTest::newRow("this test") << int(FairCountScope::Test)
                               << QStringList{QStringLiteral("山田|1"), QStringLiteral("佐藤|.")}
                               << QStringLiteral("山田 0→1, 佐藤 0→0");
    // Grade scope adds 山田's two duties on the 5/20 test, so 佐藤 with none gets the one class.
    QTest::newRow("the grade") << int(FairCountScope::Grade)
                               << QStringList{QStringLiteral("山田|."), QStringLiteral("佐藤|1")}
                               << QStringLiteral("山田 2→2, 佐藤 0→1");
    // School-year scope also counts 佐藤's three grade 2 duties, so 山田 at 2 is chosen over 佐藤 at 3.
    QTest::newRow("the school year") << int(FairCountScope::SchoolYear)
                                     << QStringList{QStringLiteral("山田|1"), QStringLiteral("佐藤|.")}
                                     << QStringLiteral("山田 2→3, 佐藤 3→3");
}

void FairFillTest::countsInTheChosenScope()
{
    QFETCH(int, scope);
    QFETCH(QStringList, filled);
    QFETCH(QString, counts);
    // Grade 1 holds the one-period page being filled and a 5/20 test where 山田 has two duties.
    // Grade 2 holds a 5/21 test with three duties for 佐藤.
    const auto docOwned = documentOf(
        1,
        {drawnPage(kDates, QStringLiteral("１"), QStringLiteral("国"), {QStringLiteral("山田|."), QStringLiteral("佐藤|.")}),
         drawnPage(QStringLiteral("5/20(水)"), QStringLiteral("１２"), QStringLiteral("国数"),
                   {QStringLiteral("山田|11"), QStringLiteral("佐藤|..")})},
        {drawnPage(QStringLiteral("5/21(木)"), QStringLiteral("１２３"), QStringLiteral("国数英"),
                   {QStringLiteral("佐藤|111")})});
    const SchoolYearDocument &doc = *docOwned;
    FairFillRequest request = FairFillRequest::forPage(1, 0);
    request.scope = FairCountScope(scope);
    const FairFillPlan plan = PlanFairFill(doc, request);
    std::vector<Page> pages = doc.pages(1);
    ApplyFairFill(pages, plan);
    QCOMPARE(drawnLines(pages[0], 2, 1), filled);
    QStringList got;
    for (const FairCount &c : plan.counts)
        got << QStringLiteral("%1 %2→%3").arg(c.name).arg(c.before).arg(c.after);
    QCOMPARE(got.join(QStringLiteral(", ")), counts);
}

void FairFillTest::matchesBruteForce()
{
    // A fixed seed makes the 300 instances the same on every run, so a reported instance number
    // can be reproduced.
    std::mt19937 rng(20260610);
    int instances = 0, withOpen = 0, withCap = 0;
    for (; instances < 300; ++instances) {
        const Instance in = randomInstance(rng);
        const auto docOwned = documentOf(in);
        const SchoolYearDocument &doc = *docOwned;
        FairFillRequest request = FairFillRequest::forPage(1, 0);
        request.dayCap = in.cap;
        // Grade scope matches rulesOf, whose before counts the earlier test's duties plus those
        // already on the page.
        request.scope = FairCountScope::Grade;
        const FairFillPlan plan = PlanFairFill(doc, request);
        const Best best = bruteForce(in);
        const QString where = QStringLiteral("instance %1").arg(instances);
        const QString fault = faultOf(in, doc, plan);
        QVERIFY2(fault.isEmpty(), qPrintable(where + QLatin1Char(' ') + fault));
        // The planner must cover exactly as many classes as the brute force and reach the same
        // least sum of squares; the placements themselves may differ.
        QVERIFY2(int(plan.placements.size()) == best.covered,
                 qPrintable(where + QStringLiteral(": covered %1, best %2").arg(plan.placements.size()).arg(best.covered)));
        QVERIFY2(squaresOf(plan.counts) == best.squares,
                 qPrintable(where + QStringLiteral(": squares %1, best %2").arg(squaresOf(plan.counts)).arg(best.squares)));
        // The plan's own squaresAfter must agree with the least sum the brute force found.
        QCOMPARE(plan.squaresAfter, best.squares);
        withOpen += !plan.open.empty();
        withCap += in.cap > 0;
    }
    // The instances reach the cases that matter.
    QVERIFY(withOpen > 30);
    // More than a third of the instances must have a cap, so the cap rules are well exercised.
    QVERIFY(withCap > 100);
}

void FairFillTest::givesTheSamePlanForTheSameData()
{
    // Each instance is planned twice on one document and once on a second document built the same
    // way. All three plans must agree in placements, and the counts must match too.
    std::mt19937 rng(7);
    for (int i = 0; i < 20; ++i) {
        const Instance in = randomInstance(rng);
        FairFillRequest request = FairFillRequest::forPage(1, 0);
        request.dayCap = in.cap;
        const auto aOwned = documentOf(in);
        const SchoolYearDocument &a = *aOwned;
        const auto bOwned = documentOf(in);
        const SchoolYearDocument &b = *bOwned;
        const FairFillPlan first = PlanFairFill(a, request);
        QCOMPARE(PlanFairFill(a, request).placements, first.placements);
        QCOMPARE(PlanFairFill(b, request).placements, first.placements);
        QCOMPARE(PlanFairFill(b, request).counts, first.counts);
    }
}

void FairFillTest::fillsOnlyTheColumnsAsked()
{
    const auto docOwned = documentOf(
        2, {drawnPage(kDates, QStringLiteral("１２１２"), QStringLiteral("国数英理"),
                      {QStringLiteral("山田|...."), QStringLiteral("佐藤|...."), QStringLiteral("鈴木|....")})});
    const SchoolYearDocument &doc = *docOwned;
    // forColumns(1, 0, 2, 3) limits the fill to columns 2 and 3 of grade 1's first page.
    // openBefore counts only those columns: 2 columns × 2 classes = 4.
    const FairFillPlan plan = PlanFairFill(doc, FairFillRequest::forColumns(1, 0, 2, 3));
    QCOMPARE(plan.openBefore, 4);
    QCOMPARE(int(plan.placements.size()), 4);
    for (const FairPlacement &p : plan.placements)
        QVERIFY(p.col == 2 || p.col == 3);
    // Three teachers, four classes: the counts differ by one at most.
    QCOMPARE(plan.spreadAfter, 1);
}

void FairFillTest::beatsTheGreedyFillOnARealisticGrade()
{
    // 4 classes, 12 teachers, 3 days of 3 periods; a few marks, an earlier
    // test that left the counts uneven.
    const QStringList lines{
        QStringLiteral("髙橋|×........"), QStringLiteral("山﨑|.........."), QStringLiteral("佐藤|...☆☆...."),
        QStringLiteral("鈴木|........."), QStringLiteral("田中|××......."), QStringLiteral("伊藤|......×××"),
        QStringLiteral("渡辺|........."), QStringLiteral("中村|....☆...."), QStringLiteral("小林|........."),
        QStringLiteral("加藤|.×......."), QStringLiteral("吉田|........."), QStringLiteral("山本|......☆.."),
    };
    QStringList earlier;
    // Earlier duties falling from 4 to 0 leave the counts uneven before the fill, so fairness has
    // something to correct.
    const int earlierDuties[] = {4, 3, 3, 2, 2, 2, 1, 1, 1, 0, 0, 0};
    for (int t = 0; t < 12; ++t)
        earlier << lines[t].section(QLatin1Char('|'), 0, 0) + QLatin1Char('|')
                       + QStringLiteral("1234").left(earlierDuties[t]).leftJustified(4, QLatin1Char('.'));
    std::vector<Page> pages{
        drawnPage(QStringLiteral("7/1(水) 7/2(木) 7/3(金)"), QStringLiteral("１２３１２３１２３"),
                  QStringLiteral("国数英理社音美技家"), lines),
        drawnPage(QStringLiteral("5/20(水)"), QStringLiteral("１２３４"), QStringLiteral("国数英理"), {}),
    };
    // The earlier test: its four periods with the earlier duties spread
    // over them, no class twice in a period.
    int next[4] = {1, 1, 1, 1};
    for (int t = 0; t < 12; ++t) {
        pages[1].cells[kFirstTeacherRow + t][kNameCol] = lines[t].section(QLatin1Char('|'), 0, 0);
        for (int k = 0; k < earlierDuties[t]; ++k) {
            // Teacher t starts at column t mod 4 and wraps around, while next[c] hands out class
            // numbers per column in turn. Because of that, no class repeats in a period.
            const int c = (t + k) % 4;
            pages[1].cells[kFirstTeacherRow + t][kFirstPeriodCol + c] = QString::number(next[c]++);
        }
    }
    const auto docOwned = documentOf(4, pages);
    const SchoolYearDocument &doc = *docOwned;

    // The greedy fill runs on the same grade 1 pages for comparison.
    const FillPlan greedy = PlanFill(doc.pages(1), 0, 4);
    FairFillRequest request = FairFillRequest::forPage(1, 0);
    request.scope = FairCountScope::Grade;
    const FairFillPlan fair = PlanFairFill(doc, request);

    std::vector<int> greedyAfter;
    qint64 greedySquares = 0;
    for (const FillCount &c : greedy.counts) {
        greedyAfter.push_back(c.after);
        greedySquares += qint64(c.after) * c.after;
    }
    const CountSpread g = SpreadOf(greedyAfter);
    qInfo("before: spread %d, squares %lld", fair.spreadBefore, fair.squaresBefore);
    qInfo("greedy: %zu placed, spread %d (%d..%d), squares %lld", greedy.placements.size(), g.max - g.min, g.min,
          g.max, greedySquares);
    qInfo("fair:   %zu placed, spread %d, squares %lld", fair.placements.size(), fair.spreadAfter, fair.squaresAfter);
    // 9 periods × 4 classes = 36, since the drawn lines hold only marks and no classes.
    QCOMPARE(fair.openBefore, 36);
    // The fair plan must place at least as many classes. Only on a tie is the sum of squares
    // compared, and its spread may never be wider than the greedy one.
    QVERIFY(fair.placements.size() >= greedy.placements.size());
    if (fair.placements.size() == greedy.placements.size())
        QVERIFY(fair.squaresAfter <= greedySquares);
    QVERIFY(fair.spreadAfter <= g.max - g.min);
}

void FairFillTest::fillsAFullGrade()
{
    // 12 tests of 14 periods, 30 teachers, 20 classes, in all three
    // grades; grades 2 and 3 are planned already and share grade 1's dates,
    // and a third of the teachers are in every grade's roster. With a cap
    // of 4 a day not every class can be covered.
    SchoolYearDocument doc(2026);
    doc.setClasses({kMaxClasses, kMaxClasses, kMaxClasses}, ClassTable{});
    const QString subjects[] = {QStringLiteral("国"), QStringLiteral("数"), QStringLiteral("英"), QStringLiteral("理"),
                                QStringLiteral("社"), QStringLiteral("音"), QStringLiteral("美")};
    TeacherSubjects taught;
    for (int g = 1; g <= kGrades; ++g) {
        std::vector<Page> pages;
        for (int p = 0; p < kMaxPages; ++p) {
            Page page;
            for (int d = 0; d < kDays; ++d)
                page.captions[d] = QStringLiteral("%1/%2").arg(6 + p / 4).arg(1 + (p % 4) * 7 + d);
            for (int c = kFirstPeriodCol; c < kCols; ++c) {
                // Period numbers cycle １ to ５ across the period columns.
                page.cells[kPeriodRow][c] = QStringList{QStringLiteral("１"), QStringLiteral("２"), QStringLiteral("３"),
                                                        QStringLiteral("４"), QStringLiteral("５")}[(c - 1) % 5];
                page.cells[kSubjectRow][c] = subjects[(c + g) % 7];
            }
            for (int i = 0; i < kTeachersPerGrade; ++i) {
                const int row = kFirstTeacherRow + i;
                // Teachers 0–9 share the names 共0..共9 in every grade. The rest are named by grade,
                // so only the first ten appear in every roster.
                page.cells[row][kNameCol] = i < 10 ? QStringLiteral("共%1").arg(i) : QStringLiteral("%1年%2").arg(g).arg(i);
                for (int c = kFirstPeriodCol; c < kCols; ++c) {
                    // For a given column and page, slot takes distinct values as i runs over the
                    // teachers. Each class below kMaxClasses is therefore written at most once per
                    // column in grades 2 and 3.
                    const int slot = (i + c * 7 + p * 3) % kTeachersPerGrade;
                    if (g > 1 && slot < kMaxClasses)
                        page.cells[row][c] = QString::number(slot + 1);
                    else if ((i * 5 + c * 3 + p) % 17 == 0)
                        page.cells[row][c] = QStringLiteral("×");
                }
            }
            pages.push_back(page);
        }
        doc.setPages(g, pages);
    }
    for (int i = 0; i < 30; i += 6)
        taught.setSubjects(QStringLiteral("1年%1").arg(i + 10 < 30 ? i + 10 : 29), {subjects[i % 7]});
    doc.setTeacherSubjects(taught);

    // forGrade covers every page of grade 1. School-year scope also counts the shared teachers'
    // classes in grades 2 and 3, and the cap is 4 a day.
    FairFillRequest request = FairFillRequest::forGrade(doc, 1);
    request.scope = FairCountScope::SchoolYear;
    request.dayCap = 4;
    QElapsedTimer timer;
    timer.start();
    const FairFillPlan plan = PlanFairFill(doc, request);
    const qint64 ms = timer.elapsed();
    qInfo("whole grade: %lld ms, %zu placed of %d, spread %d -> %d", ms, plan.placements.size(), plan.openBefore,
          plan.spreadBefore, plan.spreadAfter);
    // Grade 1 cells hold no classes at the start, so every class in every period column of every
    // page is open.
    QCOMPARE(plan.openBefore, kMaxPages * 14 * kMaxClasses);
    // The shared teachers hold classes in grades 2 and 3: grade 1 gives
    // them what the others cannot take.
    QVERIFY(plan.spreadAfter < plan.spreadBefore);
    std::vector<Page> pages = doc.pages(1);
    ApplyFairFill(pages, plan);
    // No class may be placed twice in any column of any page.
    for (int p = 0; p < kMaxPages; ++p) {
        for (int c = kFirstPeriodCol; c < kCols; ++c)
            QVERIFY(CheckColumnCoverage(ColumnOf(pages[p].cells, c), kMaxClasses).doubled.isEmpty());
    }
    // Every teacher named for a class left open must have a reason other than Free.
    for (const OpenPeriod &open : plan.open)
        for (const TeacherNotFree &t : open.teachers)
            QVERIFY(t.reason != NotFree::Free);
    // Far below what a teacher would feel, with room for a sanitizer build
    // on a busy machine; bench/ measures it properly.
    QVERIFY2(ms < 3000, qPrintable(QString::number(ms)));
}

QTEST_GUILESS_MAIN(FairFillTest)
void FairFillTest::namesThePeriod_data()
{
    QTest::addColumn<QString>("periods");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("caption");
    // In "１２１２" column 4 is the second period of day 2, and its subject is the fourth, 理.
    QTest::newRow("second day") << "１２１２" << 4 << "2日目 2時限 理";
    // Column 1 lies before the first １, so the caption names the column and its subject instead of
    // a day and period.
    QTest::newRow("before any day") << ".１２" << 1 << "1列目 国";
}

void FairFillTest::namesThePeriod()
{
    QFETCH(QString, periods);
    QFETCH(int, col);
    QFETCH(QString, caption);
    QCOMPARE(PeriodCaption(drawnPage(QString(), periods, QStringLiteral("国数英理"), {}).cells, col), caption);
}

#include "FairFillTest.moc"
