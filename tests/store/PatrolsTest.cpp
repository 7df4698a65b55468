/*
 * Checks the patrol rules of Patrols against small pages drawn from text. IsPatrolConflict marks a
 * teacher holding a class in a period of a subject they teach. ListPatrols lists, for each column
 * of a page, the teachers free to patrol it. ListUnpatrolledPeriods with UnpatrolledPeriodText
 * reports periods no one can patrol. documentOf puts one page into grade 1 of a fresh document
 * with class counts and teacher subjects set, and testPage draws the two-day page all cases share,
 * adding only teacher rows per case.
 */
#include "store/rules/Patrols.h"

#include "DrawnPages.h"

#include <QTest>

#include <algorithm>
#include <memory>

using namespace vigilo;
using namespace vigilo::test;

namespace {

std::unique_ptr<SchoolYearDocument> documentOf(const Page &page)
{
    auto owned = std::make_unique<SchoolYearDocument>(2026);
    SchoolYearDocument &doc = *owned;
    // Three classes in each grade, so a class number such as 9 names no class.
    doc.setClasses({3, 3, 3}, ClassTable{});
    doc.setPages(1, {page});
    TeacherSubjects subjects;
    // 佐藤's 保 matches the caption 保体 and 鈴木's 家 matches 技/家, as the list of patrols below expects.
    subjects.setSubjects(QStringLiteral("山田"), {QStringLiteral("数")});
    subjects.setSubjects(QStringLiteral("佐藤"), {QStringLiteral("保"), QStringLiteral("国")});
    subjects.setSubjects(QStringLiteral("鈴木"), {QStringLiteral("家")});
    doc.setTeacherSubjects(subjects);
    return owned;
}

// Two days: 国 数 | 保体 技/家, and a column before the first day.
Page testPage(const QStringList &lines)
{
    Page page = drawnPage(QStringLiteral("6/10(水) 6/11(木)"), QStringLiteral(".１２１２"), QStringLiteral("英国数.."), lines);
    page.cells[kSubjectRow][4] = QStringLiteral("保体");
    page.cells[kSubjectRow][5] = QStringLiteral("技/家");
    return page;
}

} // namespace

class PatrolsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void flagsHandEntries_data();
    void flagsHandEntries();
    void listsWhoPatrolsEachPeriod();
    void leavesAwayTeachersOut_data();
    void leavesAwayTeachersOut();
};

void PatrolsTest::flagsHandEntries_data()
{
    QTest::addColumn<QString>("line"); // 山田's row
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("conflict");
    // col is the column looked at in 山田's row; only a class number within the three classes in
    // column 3, his 数 period, is a conflict.
    QTest::newRow("class in own subject") << QStringLiteral("山田|..1..") << 3 << true;
    QTest::newRow("class in another subject") << QStringLiteral("山田|.1...") << 2 << false;
    QTest::newRow("mark in own subject") << QStringLiteral("山田|..×..") << 3 << false;
    QTest::newRow("empty cell in own subject") << QStringLiteral("山田|.....") << 3 << false;
    QTest::newRow("number beyond the classes") << QStringLiteral("山田|..9..") << 3 << false;
}

void PatrolsTest::flagsHandEntries()
{
    QFETCH(QString, line);
    QFETCH(int, col);
    QFETCH(bool, conflict);
    const auto docOwned = documentOf(testPage({line, QStringLiteral("佐藤|...1.")}));
    const SchoolYearDocument &doc = *docOwned;
    // Row kFirstTeacherRow is 山田's and the next is 佐藤's, whose class in column 4 is checked in
    // every row of the table.
    QCOMPARE(IsPatrolConflict(doc, 1, 0, kFirstTeacherRow, col), conflict);
    // 佐藤 teaches 保: a class in the 保体 period is one to warn about.
    QVERIFY(IsPatrolConflict(doc, 1, 0, kFirstTeacherRow + 1, 4));
}

void PatrolsTest::listsWhoPatrolsEachPeriod()
{
    // 佐藤 has two rows, yet each period lists him once; a column's teachers are those whose
    // subjects match its caption, and column 1, before the first day, has no date and nobody.
    const auto docOwned = documentOf(testPage({QStringLiteral("山田|....."), QStringLiteral("佐藤|....."),
                                                        QStringLiteral("鈴木|....."), QStringLiteral("佐藤|.....")}));
    const SchoolYearDocument &doc = *docOwned;
    const std::vector<PatrolPeriod> list = ListPatrols(doc, 1, 0);
    QStringList lines;
    for (const PatrolPeriod &p : list)
        lines << QStringLiteral("%1 %2/%3 %4 %5: %6")
                     .arg(p.col)
                     .arg(p.place.day)
                     .arg(p.place.period)
                     .arg(p.date.isEmpty() ? QStringLiteral("-") : p.date, p.subject, p.teachers.join(QLatin1Char(' ')));
    QCOMPARE(lines, (QStringList{
                        QStringLiteral("1 0/0 - 英: "),
                        QStringLiteral("2 1/1 6/10(水) 国: 佐藤"),
                        QStringLiteral("3 1/2 6/10(水) 数: 山田"),
                        QStringLiteral("4 2/1 6/11(木) 保体: 佐藤"),
                        QStringLiteral("5 2/2 6/11(木) 技/家: 鈴木"),
                    }));
}

void PatrolsTest::leavesAwayTeachersOut_data()
{
    // What stands in a row of 山田 (who teaches 数) in the 数 period, 6/10(水) 2時限.
    QTest::addColumn<QString>("cell");
    QTest::addColumn<bool>("secondRow");  // in a second row bearing the name, the first one empty
    QTest::addColumn<bool>("otherGrade"); // in grade 2's page of the same date instead
    QTest::addColumn<bool>("colleague");  // 田中 teaches 数 too
    // patrolling is whom ListPatrols gives for the 数 column; check is the joined output of
    // ListUnpatrolledPeriods for grade 1.
    QTest::addColumn<QString>("patrolling");
    QTest::addColumn<QString>("check"); // what the check says, empty for nothing
    const QString nobody = QStringLiteral("1日目 2時限 数: 巡回できる先生がいません");
    QTest::newRow("free") << "" << false << false << false << "山田" << "";
    // Any mark other than a class number takes 山田 out, and as the only 数 teacher that leaves the
    // period unpatrolled.
    QTest::newRow("×") << "×" << false << false << false << "" << nobody;
    QTest::newRow("出張") << "出張" << false << false << false << "" << nobody;
    QTest::newRow("休") << "休" << false << false << false << "" << nobody;
    QTest::newRow("a mark of the school's own") << "☆" << false << false << false << "" << nobody;
    QTest::newRow("mark in a second row") << "×" << true << false << false << "" << nobody;
    // The grade 2 page has the same dates, so a mark there at that time counts against 山田 in grade
    // 1 as well.
    QTest::newRow("mark in another grade at that time") << "出張" << false << true << false << "" << nobody;
    QTest::newRow("a colleague is left") << "×" << false << false << true << "田中" << "";
    // Holding a class is the patrol conflict the check warns about, not an absence.
    QTest::newRow("holds a class") << "1" << false << false << false << "山田" << "";
}

void PatrolsTest::leavesAwayTeachersOut()
{
    QFETCH(QString, cell);
    QFETCH(bool, secondRow);
    QFETCH(bool, otherGrade);
    QFETCH(bool, colleague);
    QFETCH(QString, patrolling);
    QFETCH(QString, check);
    QStringList lines{QStringLiteral("山田|....."), QStringLiteral("佐藤|.....")};
    if (secondRow)
        lines << QStringLiteral("山田|.....");
    Page page = testPage(lines);
    Page other = testPage({QStringLiteral("山田|.....")});
    (otherGrade ? other : page).cells[kFirstTeacherRow + (secondRow ? 2 : 0)][3] = cell;
    auto docOwned = documentOf(page);
    SchoolYearDocument &doc = *docOwned;
    // Grade 2 always has a page with 山田, empty unless otherGrade put the mark in it.
    doc.setPages(2, {other});
    if (colleague) {
        TeacherSubjects subjects = doc.teacherSubjects();
        subjects.setSubjects(QStringLiteral("田中"), {QStringLiteral("数")});
        doc.setTeacherSubjects(subjects);
        Page withColleague = doc.page(1, 0);
        // 田中's name goes in the fourth teacher row, and the edited page then replaces grade 1's
        // list.
        withColleague.cells[kFirstTeacherRow + 3][kNameCol] = QStringLiteral("田中");
        doc.setPages(1, {withColleague});
    }
    const std::vector<PatrolPeriod> list = ListPatrols(doc, 1, 0);
    // The 数 period is column 3; QVERIFY stops the case before the iterator could be read at the
    // end.
    const auto math = std::find_if(list.begin(), list.end(), [](const PatrolPeriod &p) { return p.col == 3; });
    QVERIFY(math != list.end());
    QCOMPARE(math->teachers.join(QLatin1Char(' ')), patrolling);
    QStringList said;
    // All unpatrolled periods of the grade are joined with |, so any extra period would show in
    // the comparison.
    for (const UnpatrolledPeriod &u : ListUnpatrolledPeriods(doc, 1))
        said << UnpatrolledPeriodText(u.period);
    QCOMPARE(said.join(QLatin1Char('|')), check);
}

QTEST_GUILESS_MAIN(PatrolsTest)
#include "PatrolsTest.moc"
