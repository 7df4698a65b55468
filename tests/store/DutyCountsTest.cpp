#include "store/rules/DutyCounts.h"

#include <QTest>

using namespace vigilo;

namespace {

using Pages = std::vector<Page>;

// Page p (added if the grade has fewer): teachers in column 0 from row 2,
// subjects in row 1 from column 1.
void setPage(Pages &pages, int p, const QStringList &teachers, const QStringList &subjects)
{
    if (pages.size() <= size_t(p))
        pages.resize(size_t(p) + 1);
    for (int i = 0; i < teachers.size(); ++i)
        pages[p].cells[kFirstTeacherRow + i][kNameCol] = teachers[i];
    for (int i = 0; i < subjects.size(); ++i)
        pages[p].cells[kSubjectRow][kFirstPeriodCol + i] = subjects[i];
}

// Row of teacher i (0-based) on page p, from column 1.
void setDuties(Pages &pages, int p, int i, const QStringList &cells)
{
    for (int c = 0; c < cells.size(); ++c)
        pages[p].cells[kFirstTeacherRow + i][kFirstPeriodCol + c] = cells[c];
}

const TeacherDuties *find(const std::vector<TeacherDuties> &teachers, const QString &name)
{
    for (const TeacherDuties &t : teachers)
        if (t.name == name)
            return &t;
    return nullptr;
}

} // namespace

class DutyCountsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void countsDutiesAndMarksPerPage();
    void addsGradesByName();
    void listsMarks();
    void spread_data();
    void spread();
};

void DutyCountsTest::countsDutiesAndMarksPerPage()
{
    Pages pages;
    // Four classes. Page 0 has three periods, the third without a subject;
    // row 3 of page 0 has no teacher.
    setPage(pages, 0, {"佐藤", "鈴木", "", "高橋"}, {"国", "数", ""});
    setDuties(pages, 0, 0, {"1", "☆", "2"});     // the "2" stands in a column without subject
    setDuties(pages, 0, 1, {"04", "5", "0"});    // 5 lies beyond the classes, 0 is no class
    setDuties(pages, 0, 2, {"3", "3", "3"});     // no teacher: ignored
    setDuties(pages, 0, 3, {"×", "休", ""});
    setPage(pages, 1, {"佐藤", "鈴木", "", "高橋"}, {"英", "理"});
    setDuties(pages, 1, 0, {"2", "3"});
    setDuties(pages, 1, 1, {"仲", "休"});
    setDuties(pages, 1, 3, {"1", ""});

    const auto teachers = CountGradeDuties(pages, 4);
    QCOMPARE(teachers.size(), size_t(3));
    QCOMPARE(teachers[0].name, QString("佐藤"));
    QCOMPARE(teachers[1].name, QString("鈴木"));
    QCOMPARE(teachers[2].name, QString("高橋"));

    QCOMPARE(teachers[0].perPage, (std::vector<int>{1, 2}));
    QCOMPARE(teachers[0].gradeTotal, 3);
    QCOMPARE(teachers[0].schoolTotal, 3);
    QCOMPARE(teachers[0].marksOf("☆"), 1);

    QCOMPARE(teachers[1].perPage, (std::vector<int>{1, 0}));
    QCOMPARE(teachers[1].gradeTotal, 1);
    QCOMPARE(teachers[1].marksOf("仲"), 1);
    QCOMPARE(teachers[1].marksOf("休"), 1);
    QCOMPARE(teachers[1].marks.size(), size_t(2)); // "5" and "0" are no marks

    QCOMPARE(teachers[2].perPage, (std::vector<int>{0, 1}));
    QCOMPARE(teachers[2].marksOf("×"), 1);
    QCOMPARE(teachers[2].marksOf("休"), 1);
}

void DutyCountsTest::addsGradesByName()
{
    // 田中 stands in the rosters of grades 1 and 3; a name in two rows of one
    // grade is one teacher.
    std::array<Pages, kGrades> pages{};
    setPage(pages[0], 0, {"田中", "伊藤"}, {"国", "数"});
    setDuties(pages[0], 0, 0, {"1", "2"});
    setDuties(pages[0], 0, 1, {"2", "1"});
    setPage(pages[1], 0, {"伊藤", "渡辺"}, {"英"});
    setDuties(pages[1], 0, 1, {"1"});
    setPage(pages[2], 0, {"山本", "田中", "田中"}, {"理"});
    setDuties(pages[2], 0, 0, {"1"});
    setDuties(pages[2], 0, 1, {"2"});
    setDuties(pages[2], 0, 2, {"3"});

    std::array<std::vector<TeacherDuties>, kGrades> grades;
    for (int g = 0; g < kGrades; ++g)
        grades[g] = CountGradeDuties(pages[g], 3);
    QCOMPARE(grades[2].size(), size_t(2));
    QCOMPARE(find(grades[2], "田中")->gradeTotal, 2);

    AddSchoolTotals(grades);
    QCOMPARE(find(grades[0], "田中")->schoolTotal, 4);
    QCOMPARE(find(grades[2], "田中")->schoolTotal, 4);
    QCOMPARE(find(grades[0], "田中")->gradeTotal, 2);
    QCOMPARE(find(grades[0], "伊藤")->schoolTotal, 2);   // no duty in grade 2
    QCOMPARE(find(grades[1], "伊藤")->schoolTotal, 2);
    QCOMPARE(find(grades[1], "渡辺")->schoolTotal, 1);
    QCOMPARE(find(grades[2], "山本")->schoolTotal, 1);
}

void DutyCountsTest::listsMarks()
{
    std::vector<TeacherDuties> teachers(2);
    teachers[0].marks = {{"出張", 1}, {"仲", 2}};
    teachers[1].marks = {{"☆", 1}, {"研修", 3}, {"出張", 1}};
    // The palette's marks first in palette order, × left out as unused.
    QCOMPARE(MarksOf(teachers), (QStringList{"☆", "仲", "出張", "研修"}));
}

void DutyCountsTest::spread_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<double>("mean");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QList<int>>("standingOut");
    QTest::newRow("even") << QList<int>{4, 4, 4} << 4.0 << 4 << 4 << QList<int>{};
    // Mean 4: 5 is within one of it, 6 is not.
    QTest::newRow("one above") << QList<int>{2, 4, 4, 5, 5, 4} << 4.0 << 2 << 5 << QList<int>{};
    QTest::newRow("two above") << QList<int>{3, 3, 3, 7} << 4.0 << 3 << 7 << QList<int>{7};
    QTest::newRow("no teachers") << QList<int>{} << 0.0 << 0 << 0 << QList<int>{};
}

void DutyCountsTest::spread()
{
    QFETCH(QList<int>, counts);
    QFETCH(double, mean);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QList<int>, standingOut);
    const CountSpread s = SpreadOf(std::vector<int>(counts.begin(), counts.end()));
    QCOMPARE(s.mean, mean);
    QCOMPARE(s.min, min);
    QCOMPARE(s.max, max);
    QList<int> out;
    for (int n : counts)
        if (StandsOut(n, s))
            out << n;
    QCOMPARE(out, standingOut);
}

QTEST_GUILESS_MAIN(DutyCountsTest)
#include "DutyCountsTest.moc"
